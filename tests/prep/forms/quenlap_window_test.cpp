// The progress window of an interactive preparation run: its two captions
// show their whole text, whatever the case number, inside the window.
#include "prep/forms/quenlap_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "ui/painter_canvas.h"

namespace {

class QuenlapWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
};

TEST_F(QuenlapWindowTest, CaptionsShowTheirWholeText)
{
    prep::QuenlapWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kestrav - Analysis Preparation"));
    EXPECT_FALSE(w.Label1(1)->isVisibleTo(&w));  // the merge caption waits for a merge

    const char* captions[][2] = {
        {" Preparing Load Case 5", " Merging Load Case 7"},
        {" Preparing Load Case 32767", " Merging Load Case 32767"},
    };
    for (const auto& c : captions) {
        SCOPED_TRACE(c[0]);
        for (int i = 0; i < 2; ++i) {
            w.ShowLabel(i, c[i]);
            const QLabel* l = w.Label1(i);
            EXPECT_TRUE(l->isVisibleTo(&w));
            EXPECT_EQ(l->text(), QString::fromLatin1(c[i]));
            // The text with the frame around it fits the caption...
            const int textWidth = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth();
            EXPECT_GE(l->width(), textWidth);
            EXPECT_GE(l->height(), l->fontMetrics().height());
            // ...and the caption fits the window.
            EXPECT_TRUE(w.rect().contains(l->geometry())) << l->geometry().right() << " " << w.width();
        }
    }
    EXPECT_LT(w.Label1(0)->geometry().bottom(), w.Label1(1)->geometry().top());
}

}  // namespace
