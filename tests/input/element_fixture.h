// The editing context over a small model for the element input routines and
// dialogs: the undo journal and the offsets file open, the modification
// routines registered and the element and couple dispatchers reachable by
// name, so that a dialog's "OK" runs them.
#pragma once

#include <gtest/gtest.h>

#include "app/edit/dispatchers.h"
#include "app/edit/element_modify.h"
#include "app/model/store/element_offsets.h"
#include "app/session/session.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace inputtest {

class ElementFixture : public edittest::EditFixture {
protected:
    ElementFixture()
    {
        store.ModelPath = (folder / "m").string();
        store.OffsetFile =
            common::RecordFile(folder / "m.~OF", model::kElemOffsetRecordLength, common::OpenMode::ReadWrite);
        ctx.journal.Open(folder / "m.XLog");
        edit::RegisterElementModify(ctx);
        session.TaskMode = shell::kTaskModelDefinition;
        session.SelectionActive = 0;
        session.services.Operations["RunElementTask"] = [this] { edit::RunElementTask(ctx); };
        session.services.Operations["RunCoupleTask"] = [this] { edit::RunCoupleTask(ctx); };
        for (int n = 1; n <= 12; ++n) {
            Node(n, float((n - 1) % 4), float((n - 1) / 4), 0);
        }
        ShowAll();
        Plane();
    }
    ~ElementFixture() override
    {
        store.OffsetFile.Close();
        ctx.journal.Close();
    }

    // How often the prompter asked `text`.
    int AskedText(const std::string& text) const
    {
        int n = 0;
        for (const auto& entry : prompter.Log()) {
            n += entry.kind == "ask" && entry.text == text ? 1 : 0;
        }
        return n;
    }
    // How often it showed message `text`.
    int Told(const std::string& text) const
    {
        int n = 0;
        for (const auto& entry : prompter.Log()) {
            n += entry.kind == "message" && entry.text == text ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder folder;
};

}  // namespace inputtest
