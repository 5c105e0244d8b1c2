// The bend coefficients dialog, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/props/forms/frm_bend.h"
#include "forms_fixture.h"

namespace {

using namespace props_test;
using propsforms::FrmBEND;

void SetText(QWidget* w, const char* name, const char* text)
{
    auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->setText(QString::fromLatin1(text));
}

std::string Shown(QWidget* w, const char* name)
{
    if (auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name))) {
        return b->text().toStdString();
    }
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
}

// Element 1 a pipe of OD 168.3 and wall 7.11 of steel; element 2 has no section.
void PipeModel(model::ModelStore& st)
{
    st.ElementCount = 2;
    st.ElemGeom[1] = 1;
    st.ElemMat[1] = 1;
    st.GeomOD[1] = 168.3f;
    st.GeomWall[1] = 7.11f;
    st.MatE[1] = 2.05E5f;
}

TEST(FrmBend, EvaluatesTheElementInItsBoxAndFillsTheRecord)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    EXPECT_EQ(Shown(&d, "Text1(0)"), "252.45");  // long radius 1.5 x D
    d.findChild<QRadioButton*>("Option2(1)")->click();
    EXPECT_EQ(Shown(&d, "Text1(0)"), "168.3");
    // The radius choice leaves the kind chosen.
    EXPECT_TRUE(d.findChild<QRadioButton*>("Option1(0)")->isChecked());
    SetText(&d, "Text1(0)", "228.6");
    // The dispatchers' work index does not choose the element.
    f.s.ItemNo = 2;
    ASSERT_TRUE(d.Evaluate());
    EXPECT_EQ(Shown(&d, "Label2(0)"), "6.594");
    EXPECT_EQ(Shown(&d, "Label2(1)"), "2.267");
    EXPECT_EQ(Shown(&d, "Label2(2)"), "1.889");
    EXPECT_EQ(f.s.FittingRecord.Type, 1);
    EXPECT_EQ(f.s.FittingRecord.End, 3);
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
    EXPECT_FLOAT_EQ(f.s.Interpreter().shared.ArcRadius, 228.6f);
}

TEST(FrmBend, FailuresKeepTheRecordAndTheLabels)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    SetText(&d, "Text1(0)", "228.6");
    ASSERT_TRUE(d.Evaluate());
    const model::PipeParamRecord kept = f.s.FittingRecord;
    struct Row {
        const char *box, *text;
    };
    const Row rows[] = {
        {"Text2", "2"},         // no section
        {"Text2", "0"},         // no element 0
        {"Text2", "3"},         // beyond ElementCount
        {"Text2", "x"},         // not a number
        {"Text1(0)", "0"},      // radius 0
        {"Text1(0)", "abc"},    // radius not a number
        {"txtNODCORD", "1-2"},  // pressure not a number
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.text);
        SetText(&d, "Text2", "1");
        SetText(&d, "Text1(0)", "228.6");
        SetText(&d, "txtNODCORD", "0.0");
        SetText(&d, row.box, row.text);
        const std::size_t before = f.prompter.Messages().size();
        EXPECT_FALSE(d.Evaluate());
        ASSERT_EQ(f.prompter.Messages().size(), before + 1);
        EXPECT_EQ(f.prompter.Messages().back(), "Ensure diameter, wall and material properties are defined");
        EXPECT_EQ(f.s.FittingRecord, kept);
        EXPECT_EQ(Shown(&d, "Label2(0)"), "6.594");
    }
    // A mitre of angle 0.
    SetText(&d, "Text2", "1");
    SetText(&d, "txtNODCORD", "0.0");
    SetText(&d, "Text1(0)", "228.6");
    d.findChild<QRadioButton*>("Option1(3)")->click();
    EXPECT_FALSE(d.Evaluate());
    EXPECT_EQ(f.s.FittingRecord, kept);
    SetText(&d, "Text1(1)", "11.25");
    ASSERT_TRUE(d.Evaluate());
    EXPECT_EQ(f.s.FittingRecord.Type, 4);
    EXPECT_EQ(Shown(&d, "Label2(0)"), "4.822");
}

TEST(FrmBend, SelectArmsTheElementPick)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    f.store->input.SelectMode = 1;
    d.Select();
    EXPECT_EQ(f.s.GenTask, 8);
    EXPECT_EQ(f.s.SelectEntity, 2);
    EXPECT_EQ(f.s.SelectionActive, 1);
}

}  // namespace
