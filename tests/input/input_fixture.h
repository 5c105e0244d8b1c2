// A session on a small model with the undo journal open, for the routines
// of the model input dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/edit/undo_journal.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"

namespace inputtest {

inline model::Capacities SmallCaps()
{
    model::Capacities caps;
    caps.MaxLoadEntries = 10;
    caps.MaxElems = 10;
    caps.MaxNodes = 30;
    caps.MaxProps = 10;
    caps.MaxCouples = 10;
    caps.MaxNamedSets = 10;
    return caps;
}

class InputFixture : public ::testing::Test {
protected:
    InputFixture() : store(SmallCaps()), s(store, prompter, window), journal(store, s.ElemOrigin)
    {
        store.InitModelStore();
        s.TaskMode = shell::kTaskModelDefinition;
        journal.Open(folder / "m.XLog");
        s.services.OpenUndoStep = [this] { journal.OpenStep(); };
        s.services.JournalNode = [this](std::int16_t n) { journal.JournalNode(n); };
        s.services.ResetUndoJournal = [this] {
            ++resets;
            journal.Reset();
        };
    }

    // Node n given at (c1, c2, c3) in system csys, its global place from it.
    void Node(int n, std::int16_t csys, float c1, float c2, float c3, float X, float Y, float Z)
    {
        store.NodeLocal(1, n) = c1;
        store.NodeLocal(2, n) = c2;
        store.NodeLocal(3, n) = c3;
        store.NodeCsys[n] = csys;
        store.NodeX[n] = X;
        store.NodeY[n] = Y;
        store.NodeZ[n] = Z;
        store.NodeDefined[n] = -1;
        store.NodeVisible[n] = 1;
        store.NodeCount = std::max<std::int16_t>(store.NodeCount, std::int16_t(n));
    }

    testing_support::TempFolder folder;
    model::ModelStore store;
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session s;
    edit::UndoJournal journal;
    int resets = 0;
};

}  // namespace inputtest
