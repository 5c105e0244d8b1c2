// A small model in a fresh folder for the load-case tests: a portal of four
// line elements on nodes 1-5, one shell element, two couples and two
// geometric codes, with a fixed clock (25/03/2004 14:05:09).
//
//   node 2 (0,3,0) --e2-- node 3 (4,3,0)        e1: 1-2, e2: 2-3, e3: 3-4
//      |                     |                  e4: 2-5 (diagonal brace, 5 m)
//   node 1 (0,0,0)        node 4 (4,0,0)        e5: shell on nodes 1-4
//   node 5 (3,-1,0)
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "../common/temp_folder.h"
#include "app/loads/case_selection.h"
#include "app/model/store/model_store.h"
#include "app/session/load_session.h"
#include "common/prompter.h"

namespace loads_test {

inline model::Capacities SmallCapacities()
{
    model::Capacities c;
    c.MaxLoadEntries = 20;
    c.MaxElems = 12;
    c.MaxNodes = 10;
    c.MaxProps = 5;
    c.MaxCouples = 4;
    c.MaxNamedSets = 10;
    return c;
}

inline std::tm FixedNow()
{
    std::tm t{};
    t.tm_mday = 25;
    t.tm_mon = 2;
    t.tm_year = 104;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

class LoadFixture : public ::testing::Test {
protected:
    static constexpr float kTubeDiameter = 0.2f;

    LoadFixture() : store(SmallCapacities())
    {
        store.InitModelStore();
        store.ModelPath = (folder.Path() / "frame").string();
        store.ModelName = "frame";
        store.ModelTitle = "Test frame";
        const float xyz[][3] = {{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}, {3, -1, 0}, {1, 1, 0}};
        store.NodeCount = 6;
        for (int n = 1; n <= 6; ++n) {
            store.NodeX[n] = xyz[n - 1][0];
            store.NodeY[n] = xyz[n - 1][1];
            store.NodeZ[n] = xyz[n - 1][2];
            store.NodeDefined[n] = std::int16_t(n);
        }
        const int ends[][2] = {{1, 2}, {2, 3}, {3, 4}, {2, 5}};
        store.ElementCount = 5;
        for (int e = 1; e <= 4; ++e) {
            store.ElemNode1[e] = std::int16_t(ends[e - 1][0]);
            store.ElemNode2[e] = std::int16_t(ends[e - 1][1]);
            store.ElemGeom[e] = std::int16_t(e == 4 ? 2 : 1);  // each code in use
            store.ElemMat[e] = 1;
        }
        // Element 5 a shell on nodes 1, 4, 3 and 6: the nodes whose
        // temperatures (NT) act.
        store.ElemType[5] = 50;
        store.ElemNodeCount[5] = 4;
        const int shellNodes[] = {1, 4, 3, 6};
        for (int j = 1; j <= 4; ++j) {
            store.ElemNodes(j, 5) = std::int16_t(shellNodes[j - 1]);
        }
        store.CoupleCount = 2;
        store.CoupleNode1[1] = store.CoupleNode2[1] = 1;
        store.CoupleNode1[2] = store.CoupleNode2[2] = 4;
        store.GeomCount = 2;
        // Both sections are tubes: the pressures of a case act on them.
        store.GeomOD[1] = store.GeomOD[2] = kTubeDiameter;
        store.MatCount = 1;
        for (int e = 1; e <= 5; ++e) {
            const int n1 = store.ElemNode1[e], n2 = store.ElemNode2[e];
            const float dx = store.NodeX[n2] - store.NodeX[n1], dy = store.NodeY[n2] - store.NodeY[n1];
            store.ElemLength[e] = std::sqrt(dx * dx + dy * dy);
        }
        store.AllocLoadTables();
        session.hooks.Now = FixedNow;
    }

    loads::LoadContext Ctx() { return loads::LoadContext{store, session, prompter}; }
    std::string File(const std::string& ext) const { return store.ModelPath + ext; }
    static std::string Read(const std::string& path) { return testing_support::TempFolder::Read(path); }
    // Writes a file of the model from lines, each ended with CR LF.
    void WriteLines(const std::string& ext, std::initializer_list<const char*> lines) const
    {
        std::string text;
        for (const char* l : lines) {
            text += l;
            text += "\r\n";
        }
        folder.Write("frame" + ext, text);
    }

    testing_support::TempFolder folder;
    model::ModelStore store;
    loads::LoadSession session;
    common::ScriptedPrompter prompter;
};

// The values the selection of cases and named sets reads besides the load
// session, held by the test in place of the main program.
class SelectionFixture : public LoadFixture {
protected:
    std::int16_t dialogMode = 0, curGroupSet = 0;
    std::string groupTitle, fileName, savedStatus;
    loads::SelectionEnv env{loads::LoadContext{store, session, prompter},
                            dialogMode,
                            2,
                            curGroupSet,
                            groupTitle,
                            fileName,
                            savedStatus,
                            nullptr,
                            nullptr,
                            nullptr,
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {}};
};

// Golden files are kept with CR LF endings; a checkout that turned them into
// LF is brought back before the comparison.
inline std::string Golden(const std::string& name)
{
    std::string text =
        testing_support::TempFolder::Read(std::string(KESTRAV_SOURCE_DIR) + "/tests/loads/golden/" + name);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

}  // namespace loads_test
