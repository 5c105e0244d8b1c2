// The load entry and load list windows on the portal of the load fixture,
// offscreen: a session without a main window, the windows' owner, and the
// steps a user takes (type into a box and leave it, press a button).
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <string>

#include "../load_fixture.h"
#include "app/loads/forms/load_windows.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "ui/cp1252.h"
#include "ui/painter_canvas.h"

namespace loads_test {

class LoadWindowFixture : public LoadFixture {
protected:
    LoadWindowFixture() : app_((ui::EnsureApplication(), 0)), s(store, prompter, window)
    {
        s.TaskMode = shell::kTaskLoadDefinition;
        for (int n = 1; n <= store.NodeCount; ++n) {
            store.NodeVisible[n] = 1;
        }
        for (int e = 1; e <= store.ElementCount; ++e) {
            store.ElemVisible[e] = 1;
        }
        windows = std::make_unique<loadsforms::LoadWindows>(s, nullptr, nullptr);
    }
    ~LoadWindowFixture() override { windows.reset(); }

    // The entry window of `kind`, shown with DialogResult `result`.
    loadsforms::FrmElemLoad* Entry(loads::ElemLoadKind kind, int result = 0)
    {
        s.DialogResult = std::int16_t(result);
        EXPECT_TRUE(s.ShowForm(loadsforms::FrmElemLoad::FormName(kind), "entry"));
        return windows->Entry(kind);
    }

    static void Type(ui::NumberBox* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        box->Commit();
    }
    static void Press(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static std::string Text(const ui::NumberBox* box) { return box->Bytes(); }

    int app_;
    shell::NoWindow window;
    shell::Session s;
    std::unique_ptr<loadsforms::LoadWindows> windows;
};

}  // namespace loads_test
