// Deleting unused property codes, closing the gaps in the couple labels and
// writing the active groups to the model clipboard.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/edit/compaction.h"
#include "app/edit/label_carry.h"
#include "app/model/files/named_sets.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using common::Answer;
using edittest::EditFixture;

// Fills a small model store by hand, runs an edit routine on it and checks the moved rows together
// with the references that must follow them. Rows carry values made from their old code or label,
// so a result shows where it came from. The offset file, the load cases and the clipboard share
// one temporary folder. Couple compaction also leaves its label changes waiting in the session,
// and a later step carries them to the case files.
class Compaction : public EditFixture {
protected:
    Compaction()
    {
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::ReadWrite);
        session.UserFolder = folder.Path().string();
    }
    // The store comes from the base fixture and outlives folder, a member here, so the offset file
    // is closed before the folder is destroyed.
    ~Compaction() override { store.OffsetFile.Close(); }
    // Geometric and material codes 1..count, each row marked by its code.
    void Tables(int count)
    {
        store.GeomCount = store.MatCount = std::int16_t(count);
        for (int g = 1; g <= count; ++g) {
            // The numeric geometric columns get different multiples of the code, so a column left
            // behind when a row moves shows up: code 5 has area 5, Iz 50, stress point 500 and
            // section pair 5000.
            store.GeomArea[g] = float(g);
            store.GeomIz[g] = float(10 * g);
            store.GeomStressPtY(3, g) = float(100 * g);
            store.GeomSectionPair(1, g) = float(1000 * g);
            store.GeomKind[g] = "K" + std::to_string(g);
            store.MatE[g] = float(g);
            store.MatName[g] = "M" + std::to_string(g);
        }
    }
    std::string Clipboard() const
    {
        std::ifstream in(folder.Path() / "Buffer.mdl", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    testing_support::TempFolder folder;
};

TEST_F(Compaction, UnusedCodesGoAndTheRestMoveDown)
{
    Tables(5);
    Node(1, 0, 0, 0), Node(2, 1, 0, 0);
    Element(1, 1, 2), Element(2, 1, 2), Element(3, 1, 2);
    // Codes 2 and 5 are in use in both tables, so 1, 3 and 4 go, 2 becomes 1 and 5 becomes 2.
    store.ElemGeom[1] = 2, store.ElemMat[1] = 5;
    // The taper holds code 5 with a minus sign; it must move to -2, with the sign kept.
    store.ElemGeom[2] = 5, store.ElemTaper[2] = -5, store.ElemMat[2] = 2;
    store.ElemGeom[3] = -7, store.ElemMat[3] = 9;  // not table codes
    store.CouplePropCount = 3;
    for (int p = 1; p <= 3; ++p) {
        store.StabStiff(2, p) = float(p);
        store.StabCode[p] = std::int16_t(p);
    }
    Couple(1, 1, 2), Couple(2, 0, 0);
    store.CoupleProp[1] = 3;
    store.CoupleProp[2] = 2;  // a deleted couple keeps its code in use

    edit::DeleteUnusedProperties(ctx);

    EXPECT_EQ(store.GeomCount, 2);
    EXPECT_EQ(store.MatCount, 2);
    EXPECT_EQ(store.ElemGeom[1], 1);
    EXPECT_EQ(store.ElemGeom[2], 2);
    EXPECT_EQ(store.ElemTaper[2], -2);
    EXPECT_EQ(store.ElemGeom[3], -7);
    EXPECT_EQ(store.ElemMat[1], 2);
    EXPECT_EQ(store.ElemMat[2], 1);
    EXPECT_EQ(store.ElemMat[3], 9);
    for (int b = 1; b <= 2; ++b) {
        const int a = b == 1 ? 2 : 5;
        EXPECT_EQ(store.GeomArea[b], float(a));
        EXPECT_EQ(store.GeomIz[b], float(10 * a));
        EXPECT_EQ(store.GeomStressPtY(3, b), float(100 * a));
        EXPECT_EQ(store.GeomSectionPair(1, b), float(1000 * a));
        EXPECT_EQ(store.GeomKind[b], "K" + std::to_string(a));
        EXPECT_EQ(store.MatE[b], b == 1 ? 2.0f : 5.0f);
        EXPECT_EQ(store.MatName[b], b == 1 ? "M2" : "M5");
    }
    // Of couple codes 1 to 3 just 1 is unused: 2 moves to 1 and 3 to 2, and the stiffness and code
    // rows move with them.
    EXPECT_EQ(store.CouplePropCount, 2);
    EXPECT_EQ(store.CoupleProp[1], 2);
    EXPECT_EQ(store.CoupleProp[2], 1);
    EXPECT_EQ(store.StabStiff(2, 1), 2);
    EXPECT_EQ(store.StabCode[2], 3);
}

// Geometric codes still close up, 3 becoming 1, but one element of beam type 7 keeps the couple
// table whole, although no couple uses codes 1 and 2.
TEST_F(Compaction, TypeSevenKeepsTheCoupleCodes)
{
    Tables(3);
    Node(1, 0, 0, 0), Node(2, 1, 0, 0);
    Element(1, 1, 2);
    store.ElemGeom[1] = 3, store.ElemMat[1] = 3;
    store.BeamType[1] = 7;
    store.CouplePropCount = 3;
    Couple(1, 1, 2);
    store.CoupleProp[1] = 3;
    edit::DeleteUnusedProperties(ctx);
    EXPECT_EQ(store.GeomCount, 1);
    EXPECT_EQ(store.ElemGeom[1], 1);
    EXPECT_EQ(store.CouplePropCount, 3);
    EXPECT_EQ(store.CoupleProp[1], 3);
}

// No element uses the one code, yet the load line in m.L3 refers to a property code, so the
// routine has to mention PUDL to the user.
TEST_F(Compaction, LoadsByPropertyCodeAreToldOf)
{
    Tables(1);
    common::WriteFileAtomic(folder.Path() / "m.L3", std::string("PUDL,1,0,-2,0\r\n"));
    edit::DeleteUnusedProperties(ctx);
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_NE(prompter.Log().back().text.find("PUDL"), std::string::npos);
}

// Couples 2 and 5 go, so 1, 3, 4 and 6 become 1 to 4. Offsets are held by item, elements first and
// couples after them, so with one element the offset of couple 6 moves from item 7 to item 5.
TEST_F(Compaction, CouplesCloseUpWithTheirOffsets)
{
    for (int n = 1; n <= 7; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(1, 1, 2);
    for (int k = 1; k <= 6; ++k) {
        Couple(k, k, k + 1);
        store.CoupleProp[k] = std::int16_t(k);
    }
    // Couple 6 has an offset at its item ElementCount + 6.
    model::ElemOffsetRecord rec;
    rec.Code = 2;
    rec.End2DZ = 0.75f;
    model::WriteOffsetRecord(store, 1 + 6, rec);
    store.ElemOffsetCode[1 + 6] = 2;
    for (int k : {2, 5}) {
        store.CoupleNode1[k] = store.CoupleNode2[k] = 0;
    }
    edit::CompactCouples(ctx);
    EXPECT_EQ(store.CoupleCount, 4);
    const int props[] = {1, 3, 4, 6};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(store.CoupleProp[k], props[k - 1]);
        EXPECT_EQ(store.CoupleNode1[k], props[k - 1]);
    }
    EXPECT_EQ(store.ElemOffsetCode[1 + 4], 2);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1 + 4).End2DZ, 0.75f);
    // The item left behind is emptied in the store and in the file; otherwise it would still show
    // an offset that has moved away.
    EXPECT_EQ(store.ElemOffsetCode[1 + 6], 0);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1 + 6), model::ElemOffsetRecord{});
    EXPECT_EQ(store.CoupleNode1[5], 0);
    EXPECT_EQ(View().CoupleTo, 4);
}

// Two compactions before a save: the case's couple records reach the labels
// the couples end on, those of the removed couples go and are named, and a
// sub-model cut out for the clipboard leaves the case alone.
TEST_F(Compaction, TheSaveCarriesTheCasesCoupleRecords)
{
    for (int n = 1; n <= 7; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(1, 1, 2);
    for (int k = 1; k <= 6; ++k) {
        Couple(k, k, k + 1);
    }
    store.MaxNamedSets = 5;
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(store.ModelPath, ".NSL", 1, used);
    // The case names the labels from before the first compaction, so the two moves have to be
    // chained: 6 becomes 5 and then 4, while 1 stays. Couple 2 goes in the first pass; couple 5 is
    // 4 by then and goes in the second.
    common::WriteFileAtomic(folder.Path() / "m.L1",
                            std::string("LCASE,1\r\nCDISP,2, 1, .5\r\nCDISP,5, 3, -1\r\nCFACT,6, 2\r\n"
                                        "CFACT,1, 4\r\nEND OF FILE\r\n"));
    store.CoupleNode1[2] = store.CoupleNode2[2] = 0;
    edit::CompactCouples(ctx);                        // 3..6 -> 2..5
    store.CoupleNode1[4] = store.CoupleNode2[4] = 0;  // the couple the case names 5
    edit::CompactCouples(ctx);                        // 5 -> 4
    // The third compaction must not join the waiting edits: its removals would drop the CFACT
    // records from the case too.
    session.MergeMode = -1;
    session.viewShared.ActEGroup[0] = 9;
    edit::CompactCouples(ctx);  // none in group 9: all go from the cut-out copy
    session.MergeMode = 0;
    edit::CarryPendingLabelEdits(session);
    EXPECT_EQ(testing_support::TempFolder::Read((folder.Path() / "m.L1").string()),
              "LCASE,1\r\nCFACT,4, 2\r\nCFACT,1, 4\r\nEND OF FILE\r\n");
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_NE(prompter.Messages().back().find("m.L1: CDISP,2, 1, .5"), std::string::npos);
    EXPECT_NE(prompter.Messages().back().find("m.L1: CDISP,5, 3, -1"), std::string::npos);
    // The waiting edits are used up; applied a second time they would turn CFACT,4 into CFACT,3.
    EXPECT_TRUE(session.PendingLabelEdits.Empty());
}

TEST_F(Compaction, ClipboardHoldsTheActiveGroupsAndTheirNodes)
{
    Tables(2);
    store.IntConstCount = 1;
    store.IntConstTab(1, 1) = 4;
    store.RealConstCount = 1;
    store.RealConstTab(1, 1) = 2.5f;
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n), 0, 0);
        store.NodeLocal(1, n) = float(n);
        store.NodeGroup[n] = 1;
    }
    // Nodes 2 and 3 stay in group 1, so they reach the clipboard through element 2 alone; node 4
    // belongs to no element and needs its group.
    store.NodeGroup[4] = 2;
    Element(1, 1, 2), Element(2, 2, 3);
    store.ElemGroup[1] = 1;
    store.ElemGroup[2] = 2;
    Couple(1, 1, 3);
    store.CoupleGroup[1] = 1;
    // Node 3 is copied but its restraint is not; the count checked after the loop shows that the
    // model keeps it.
    store.RestCount = 1;
    store.RestNode[1] = 3;
    store.RestCodes(1, 1) = 1;
    session.viewShared.ActEGroup = {2, 2};

    struct Row {
        Answer answer;
        bool tables;
    };
    for (const Row& row : {Row{Answer::Yes, true}, Row{Answer::No, false}}) {
        // The copy asks a question, so the answer has to be queued first: Yes adds the property
        // tables, No leaves them out, and the constants are written either way.
        prompter.QueueAnswer(row.answer);
        ASSERT_TRUE(edit::CopyPropertyBuffer(ctx));
        const std::string text = Clipboard();
        SCOPED_TRACE(text);
        // Element 2 of group 2 with its nodes 2 and 3, and node 4 of node group 2.
        EXPECT_NE(text.find("E,2,"), std::string::npos);
        EXPECT_EQ(text.find("E,1,"), std::string::npos);
        EXPECT_EQ(text.find("\nN,1,"), std::string::npos);
        EXPECT_EQ(text.rfind("N,1,", 0), std::string::npos);
        for (const char* n : {"N,2,", "N,3,", "N,4,"}) {
            EXPECT_NE(text.find(n), std::string::npos) << n;
        }
        EXPECT_EQ(text.find("SC,"), std::string::npos);
        EXPECT_EQ(text.find("REST"), std::string::npos);
        EXPECT_EQ(text.find("END OF DATA"), std::string::npos);
        EXPECT_EQ(text.find("GTAB1,") != std::string::npos, row.tables);
        EXPECT_EQ(text.find("MTAB,") != std::string::npos, row.tables);
        EXPECT_NE(text.find("IC,"), std::string::npos);
        EXPECT_NE(text.find("RC,"), std::string::npos);
    }
    EXPECT_EQ(store.RestCount, 1);

    // Pasted into a second model of two nodes and one element: the items
    // come in above its labels.
    model::ModelStore other(drawtest::SmallCapacities());
    other.InitModelStore();
    common::ScriptedPrompter quiet;
    model::MdlInterpreter paste(other, quiet);
    ASSERT_TRUE(paste.InterpretModelCommand("N,1,0,0,0"));
    ASSERT_TRUE(paste.InterpretModelCommand("N,2,0,1,0"));
    ASSERT_TRUE(paste.InterpretModelCommand("E,1,1,2"));
    // The offsets are taken once the second model has its own two nodes and one element: node n
    // comes in as n + 2 and element n as n + 1, so element 2 becomes 3 between nodes 4 and 5.
    paste.MergeMode = 1;
    paste.MergeNodeOffset = other.NodeCount;
    paste.MergeElemOffset = other.ElementCount;
    std::istringstream lines(Clipboard());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        paste.InterpretModelCommand(line);
    }
    EXPECT_EQ(other.ElementCount, 3);
    EXPECT_EQ(other.ElemNode1[3], 4);
    EXPECT_EQ(other.ElemNode2[3], 5);
    EXPECT_EQ(other.NodeX[5], 3);
    EXPECT_NE(other.NodeDefined[6], 0);
    EXPECT_EQ(other.NodeX[6], 4);
}

}  // namespace
