// Paste, Interpret File, the command window's lines and the sub-model copy,
// on the portal frame example (nodes 1-5, elements 1-4, geometric code 1).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/model/files/named_sets.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/restraints.h"
#include "app/session/model_commands.h"
#include "app/shell/interp_commands.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/text.h"
#include "shell_fixture.h"
#include "tests/common/refused_fields.h"

namespace shelltest {
namespace {

using namespace shell;
using common::Answer;

class InterpCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        store.ModelPath = BuildModel("examples/portal_frame.mdl", "portal");
        store.InitModelStore();
        ASSERT_TRUE(ReadCurrentModel(*session, model::kLockQuiet));
        ASSERT_EQ(store.NodeCount, 5);
        ASSERT_EQ(store.ElementCount, 4);
        session->TaskMode = kTaskModelDefinition;
        session->services.ViewCommand = [this](std::int16_t code) { views.push_back(code); };
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    // A command file in the user folder.
    std::string Command(const std::string& name, const std::string& text)
    {
        WriteText(user / name, text);
        return (user / name).string();
    }

    std::vector<std::int16_t> views;
};

// Two nodes and one element (geometric code 1) in the clipboard.
constexpr const char* kBuffer = "N,1,0,0,5\r\nN,2,1,0,5\r\nE,1,1,2,0,0,1,1\r\n";
// The property records of its codes, after the element as a copy writes them.
constexpr const char* kBufferProperties =
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";

TEST_F(InterpCommands, PasteShiftsLabelsAndOnAskPropertyCodes)
{
    WriteText(user / "buffer.MDL", kBuffer);  // found in any letter case
    prompter.QueueAnswer(Answer::Yes);        // Model Exists in Clipboard - Recover
    prompter.QueueAnswer(Answer::No);         // Assign Property Codes in paste buffer
    Paste(*session);
    EXPECT_EQ(store.NodeCount, 7);
    EXPECT_EQ(store.ElementCount, 5);
    EXPECT_EQ(store.ElemNode1[5], 6);
    EXPECT_EQ(store.ElemNode2[5], 7);
    EXPECT_EQ(store.ElemGeom[5], 1);
    EXPECT_EQ(store.NodeZ[7], 5.0f);
    EXPECT_EQ(views, (std::vector<std::int16_t>{2}));
    EXPECT_EQ(session->MergeMode, 0);
    EXPECT_TRUE(Asked("Model Exists in Clipboard - Recover"));

    // The buffer's own section and material take codes past the model's.
    WriteText(user / "buffer.MDL", std::string(kBuffer) + kBufferProperties);
    prompter.QueueAnswer(Answer::Yes);
    prompter.QueueAnswer(Answer::Yes);
    const std::int16_t geoms = store.GeomCount;
    Paste(*session);
    EXPECT_EQ(store.ElemNode1[6], 8);
    EXPECT_EQ(store.ElemGeom[6], 1 + geoms);

    // Declined: the paste falls back to Interpret File, whose text keeps
    // its property codes whatever the last paste assigned.
    prompter.QueueAnswer(Answer::No);
    window.files.push_back(Command("part.UM1", kBuffer));
    Paste(*session);
    EXPECT_EQ(store.ElementCount, 7);
    EXPECT_EQ(store.ElemNode1[7], 10);
    EXPECT_EQ(store.ElemGeom[7], 1);
    EXPECT_EQ(session->MergeMode, 0);
    EXPECT_EQ(session->InterpIntoModel, 1);
}

TEST_F(InterpCommands, APasteThatWouldGiveTheModelsOwnPropertiesOtherValuesAsksFirst)
{
    const float area = store.GeomArea[1];
    const std::int16_t geoms = store.GeomCount;
    // Section 1 of the buffer has another area than the model's section 1;
    // its material 1 is the model's.
    WriteText(user / "Buffer.mdl", std::string("GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,") +
                                       (area == 2.5f ? "3.5" : "2.5") + ",1E-05,1E-05,2E-05\r\n" +
                                       "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n" + kBuffer);
    prompter.QueueAnswer(Answer::Yes);  // Model Exists in Clipboard - Recover
    prompter.QueueAnswer(Answer::No);   // Assign Property Codes in paste buffer
    prompter.QueueAnswer(Answer::No);   // the question naming the codes: nothing is pasted
    Paste(*session);
    EXPECT_TRUE(Asked("The paste buffer gives property codes of this model other values: Geom 1."));
    EXPECT_EQ(store.NodeCount, 5);
    EXPECT_EQ(store.ElementCount, 4);
    EXPECT_EQ(store.GeomArea[1], area);
    EXPECT_EQ(session->MergeMode, 0);

    // Yes: the buffer's section takes a new code, the model's stays.
    prompter.QueueAnswer(Answer::Yes);
    prompter.QueueAnswer(Answer::No);
    prompter.QueueAnswer(Answer::Yes);
    Paste(*session);
    EXPECT_EQ(store.ElementCount, 5);
    EXPECT_EQ(store.ElemGeom[5], geoms + 1);
    EXPECT_EQ(store.GeomArea[1], area);
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(store.ElemGeom[e], 1) << e;
    }
}

TEST_F(InterpCommands, InterpretFileOfADefinitionText)
{
    const std::string mdl = Command("extra.MDL", "N,10,1,1,1\r\nN,11,2,2,2\r\n");
    // No: added to the model in memory.
    window.files.push_back(mdl);
    prompter.QueueAnswer(Answer::No);
    InterpretFile(*session);
    EXPECT_EQ(store.NodeCount, 11);
    EXPECT_NE(store.NodeDefined[1], 0);
    EXPECT_TRUE(Asked("Initialise Model Definition"));
    EXPECT_EQ(window.dialogs.back(), "open|" + store.ModelDir + "||" + kInterpretModelFilter);
    EXPECT_EQ(store.ModelPath, (user / "portal").string());

    // Yes: built from an empty model, still under the model's name.
    window.files.push_back(mdl);
    prompter.QueueAnswer(Answer::Yes);
    InterpretFile(*session);
    EXPECT_EQ(store.NodeCount, 11);
    EXPECT_EQ(store.NodeDefined[1], 0);
    EXPECT_EQ(store.ElementCount, 0);
    EXPECT_EQ(store.ModelPath, (user / "portal").string());
    EXPECT_TRUE(common::FileExistsNoCase(store.ModelPath + ".~US"));
    EXPECT_EQ(views.back(), 2);

    // Lines that fail are told with their file and line, and the file is
    // refused whole: the line before them is not kept either.
    const std::size_t messages = prompter.Messages().size();
    window.files.push_back(Command("bad.UM2", "N,12,0,0,0\r\nBOGUS,1\r\n"));
    InterpretFile(*session);
    ASSERT_EQ(prompter.Messages().size(), messages + 1);
    EXPECT_NE(prompter.Messages().back().find("bad.UM2 line 2"), std::string::npos);
    EXPECT_EQ(store.NodeDefined[12], 0);

    // Cancel stays silent and clears the interpretation flags.
    session->MergeMode = 1;
    InterpretFile(*session);
    EXPECT_EQ(prompter.Messages().size(), messages + 1);
    EXPECT_EQ(session->InterpIntoModel, 0);
    EXPECT_EQ(session->MergeMode, 0);
}

// A text that initialises the model and no longer holds an item of it (the
// portal without element 2, element 3 on other nodes) takes that item away
// as a deletion does: the user is told at once which loads go, and the save
// removes them from the load cases and names them, so that no case keeps a
// line on an item the model lost, or gives it to an item the text wrote at
// its label. The loads of the items the text holds as they stood stay.
TEST_F(InterpCommands, AnInitialisingTextTakesAwayTheLoadsOfTheItemsItLeavesOut)
{
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(store.ModelPath, ".NSL", 1, used);
    WriteText(store.ModelPath + ".L1",
              "LCASE,1\r\nUDL,2,0,-1000,0,1\r\nUDL,3,0,-700,0,1\r\nUDL,4,0,-500,0,1\r\n"
              "NF,2,0,-10,0,0,0,0,0\r\nEND OF FILE\r\n");
    std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "portal_frame.mdl");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"E,2,2,5\r\n", ""},
                                   std::pair<std::string, std::string>{"E,3,5,3\r\n", "E,3,2,3\r\n"}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    window.files.push_back(Command("less.MDL", text));
    prompter.QueueAnswer(Answer::Yes);  // Initialise Model Definition
    const std::size_t told = prompter.Messages().size();
    InterpretFile(*session);
    ASSERT_EQ(store.ElementCount, 4);
    ASSERT_EQ(model::ElementPrint(store, 2), model::ItemPrint{0});
    ASSERT_EQ(prompter.Messages().size(), told + 1);
    const std::string going = prompter.Messages().back();
    EXPECT_NE(going.find("UDL,2,0,-1000,0,1"), std::string::npos) << going;
    EXPECT_NE(going.find("UDL,3,0,-700,0,1"), std::string::npos) << going;
    EXPECT_EQ(going.find("UDL,4"), std::string::npos) << going;

    ASSERT_TRUE(SaveCurrentModel(*session));
    const std::string saved = ReadText(store.ModelPath + ".L1");
    EXPECT_EQ(saved.find("UDL,2,"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("UDL,3,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("UDL,4,0,-500,0,1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("NF,2,0,-10,0,0,0,0,0"), std::string::npos) << saved;
    const std::string removed = prompter.Messages().back();
    EXPECT_NE(removed.find(kLoadsRemovedHeading), std::string::npos) << removed;
    EXPECT_NE(removed.find("UDL,2,0,-1000,0,1"), std::string::npos) << removed;
}

TEST_F(InterpCommands, InterpretFileOfALoadCase)
{
    session->TaskMode = kTaskLoadDefinition;
    store.AllocLoadTables();
    fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "portal_frame.L1", user / "portal.L1");
    window.files.push_back((user / "portal.L1").string());
    InterpretFile(*session);
    EXPECT_EQ(window.dialogs.back(), "open|" + store.ModelDir + "||" + kInterpretLoadFilter);
    ASSERT_EQ(store.NodeForceCount, 1);
    EXPECT_EQ(store.NodeForceNode[1], 2);
    EXPECT_EQ(store.NodeForceValue(1, 1), 10000.0f);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_EQ(views.back(), 0);
}

// A load file is a case text: a line that another line of its record on the
// same item overrides acts here as it does in an open of the case and in the
// preparation (the first ND line on a node holds, the last NT line), and is
// named with its line.
TEST_F(InterpCommands, ALoadFileNamesTheLinesThatDoNotAct)
{
    session->TaskMode = kTaskLoadDefinition;
    store.AllocLoadTables();
    const std::size_t messages = prompter.Messages().size();
    window.files.push_back(Command("loads.txt", "ND,2,0,-0.01,0,0,0,0\r\nND,2,0.02,0,0,0,0,0\r\n"));
    InterpretFile(*session);
    ASSERT_EQ(store.NodeDispCount, 1);
    EXPECT_EQ(store.NodeDispNode[1], 2);
    EXPECT_EQ(store.NodeDispValue(1, 1), common::kHeldAtZero);  // X given as 0: held at 0
    EXPECT_EQ(store.NodeDispValue(2, 1), -0.01f);
    ASSERT_EQ(prompter.Messages().size(), messages + 1);
    EXPECT_NE(
        prompter.Messages().back().find("loads.txt line 2: ND,2,0.02,0,0,0,0,0 - node 2 takes its prescribed "
                                        "displacements from line 1, its first ND line"),
        std::string::npos)
        << prompter.Messages().back();
}

// A load file holding a line the case reader refuses is refused whole: the
// message names the file, the line and the field or cause, and nothing of
// the file joins the case, the lines before the refused one included. (A
// line naming what the model does not hold is not applied: named and kept,
// the rest taken; tests/shell/line_verdicts_test.cpp.)
TEST_F(InterpCommands, ALoadFileWithARefusedLineIsRefusedWhole)
{
    session->TaskMode = kTaskLoadDefinition;
    store.AllocLoadTables();
    struct Row {
        std::string line, cause;
    };
    std::vector<Row> rows;
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        const std::string text = f.text;
        rows.push_back({"NF," + text + ",10000,0,0,0,0,0,0", "field 1 is "});
        if (!f.onlyAsLabel) {
            // The case reader quotes the field as the user wrote it.
            rows.push_back({"NF,2,0," + text + ",0,0,0,0,0", "field 3 is not a number: \"" + text + "\""});
        }
    }
    rows.push_back({"XX,5,0,-20000", "unknown record"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::size_t messages = prompter.Messages().size();
        window.files.push_back(
            Command("loads.txt", "NF,3,500,0,0,0,0,0,0\r\nAMBT,20\r\n" + r.line + "\r\nNF,4,7\r\n"));
        store.ModelModified = 0;
        InterpretFile(*session);
        EXPECT_EQ(store.NodeForceCount, 0);
        EXPECT_EQ(store.AmbientTemp, 0);
        EXPECT_EQ(store.ModelModified, 0);
        ASSERT_EQ(prompter.Messages().size(), messages + 1);
        const std::string m = prompter.Messages().back();
        EXPECT_EQ(m.rfind("loads.txt not interpreted", 0), 0u) << m;
        EXPECT_NE(m.find("loads.txt line 3: " + r.cause), std::string::npos) << m;
        EXPECT_NE(m.find(r.line), std::string::npos) << m;
    }
}

// Lines naming what the model does not hold, or a label below 0, read
// through each way lines reach the model in hand. The command box refuses
// the line and hands it back, keeping the others; a file, a user's file
// pasted or the clipboard pasted is refused whole, naming the file, the
// line and the cause, and nothing of it stays: the model keeps its nodes,
// elements and property codes, and the text's good lines are not taken.
struct BadLine {
    const char* line;
    const char* cause;
    const char* pastedCause;  // pasted, the nodes shifted past the model's 5
};

constexpr BadLine kBadLines[] = {
    {"E,10,77,88", "node 77 does not exist", "node 82 does not exist"},
    {"E,12,1,2,0,0,9,9", "geometric code 9 is not defined: the model has codes 1 to 1",
     "geometric code 9 is not defined: the model has codes 1 to 1"},
    {"N,-3,1,1,1", "field 1 is a label below 0: \"-3\"", "field 1 is a label below 0: \"-3\""},
    {"E,-2,1,2", "field 1 is a label below 0: \"-2\"", "field 1 is a label below 0: \"-2\""},
};

void PrintTo(const BadLine& b, std::ostream* os)
{
    *os << b.line;
}

enum class Entry { CommandBox, InterpretFile, PasteUsersFile, PasteClipboard };

class BadLineEntry : public InterpCommands,
                     public ::testing::WithParamInterface<std::tuple<Entry, BadLine>> {};

TEST_P(BadLineEntry, IsRefusedAndNamed)
{
    const auto& [entry, bad] = GetParam();
    // The text defines a node before the bad line and one after it.
    const std::string text = std::string("N,1,0,0,9\r\n") + bad.line + "\r\nN,2,1,0,9\r\n";
    const std::size_t messages = prompter.Messages().size();
    std::string file;
    switch (entry) {
        case Entry::CommandBox: {
            EXPECT_EQ(InterpretTypedLines(*session, text, false), std::vector<std::string>{bad.line});
            EXPECT_EQ(store.NodeZ[2], 9.0f) << "the other lines are taken";
            break;
        }
        case Entry::InterpretFile:
            file = "part.UM1";
            window.files.push_back(Command(file, text));
            InterpretFile(*session);
            break;
        case Entry::PasteUsersFile:
            file = "part.UM1";
            window.files.push_back(Command(file, text));
            Paste(*session);
            break;
        case Entry::PasteClipboard:
            file = "Buffer.mdl";
            WriteText(user / file, text);
            prompter.QueueAnswer(Answer::Yes);  // Model Exists in Clipboard - Recover
            prompter.QueueAnswer(Answer::No);   // Assign Property Codes in paste buffer
            Paste(*session);
            break;
    }
    ASSERT_EQ(prompter.Messages().size(), messages + 1);
    const std::string said = prompter.Messages().back();
    const bool pasted = entry == Entry::PasteUsersFile || entry == Entry::PasteClipboard;
    const std::string cause = pasted ? bad.pastedCause : bad.cause;
    EXPECT_NE(said.find(cause), std::string::npos) << said;
    EXPECT_NE(said.find(bad.line), std::string::npos) << said;
    if (entry != Entry::CommandBox) {
        EXPECT_EQ(said.rfind(file + " not interpreted", 0), 0u) << said;
        EXPECT_NE(said.find(file + " line 2: " + cause), std::string::npos) << said;
        EXPECT_EQ(store.NodeCount, 5);
        EXPECT_EQ(store.NodeZ[1], 0.0f) << "the line before the bad one is not kept";
        EXPECT_EQ(store.ModelModified, 0);
    }
    EXPECT_EQ(store.ElementCount, 4);
    EXPECT_EQ(store.GeomCount, 1);
    EXPECT_EQ(store.MatCount, 1);
    for (int n = 6; n <= store.NodeCount; ++n) {
        EXPECT_EQ(store.NodeDefined[n], 0) << n;
    }
    EXPECT_EQ(session->MergeMode, 0);
}

std::string BadLineEntryName(const ::testing::TestParamInfo<std::tuple<Entry, BadLine>>& info)
{
    const char* const entries[] = {"CommandBox", "InterpretFile", "PasteUsersFile", "PasteClipboard"};
    std::string name = entries[int(std::get<0>(info.param))];
    for (const char c : std::string(std::get<1>(info.param).line)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Entries, BadLineEntry,
                         ::testing::Combine(::testing::Values(Entry::CommandBox, Entry::InterpretFile,
                                                              Entry::PasteUsersFile, Entry::PasteClipboard),
                                            ::testing::ValuesIn(kBadLines)),
                         BadLineEntryName);

TEST_F(InterpCommands, TypedLinesFollowTheTask)
{
    // Two lines, the last without a line break, interpreted in order.
    InterpretTypedLines(*session, "N,30,1,2,3\r\n  N,30,4,5,6  ", true);
    EXPECT_EQ(store.NodeCount, 30);
    EXPECT_EQ(store.NodeX[30], 4.0f);
    EXPECT_EQ(views, (std::vector<std::int16_t>{2}));
    // The context lasts from one Enter to the next.
    InterpretTypedLines(*session, "ACTGEOM,1\n\nN,31,0,0,0", false);
    EXPECT_EQ(store.NodeCount, 31);
    EXPECT_EQ(views.size(), 1u);

    // A failed line is told.
    const std::size_t messages = prompter.Messages().size();
    InterpretTypedLines(*session, "BOGUS,1", false);
    ASSERT_EQ(prompter.Messages().size(), messages + 1);
    EXPECT_NE(prompter.Messages().back().find("BOGUS,1"), std::string::npos);

    // Lines naming a system or a node that does not exist are refused, told
    // and handed back; a node defined further on in the same text is not.
    const std::vector<std::string> refused = InterpretTypedLines(
        *session, "N,32,1,2,3,4\nREST,99,1,1,1,1,1,1\nREST,33,1,1,1,1,1,1\nN,33,0,0,0\nN,34,1,1,1", false);
    EXPECT_EQ(refused, (std::vector<std::string>{"N,32,1,2,3,4", "REST,99,1,1,1,1,1,1"}));
    ASSERT_EQ(prompter.Messages().size(), messages + 2);
    EXPECT_NE(prompter.Messages().back().find("coordinate system 4 does not exist"), std::string::npos);
    EXPECT_NE(prompter.Messages().back().find("node 99 does not exist"), std::string::npos);
    EXPECT_EQ(store.NodeDefined[32], 0);
    EXPECT_EQ(store.NodeCsys[34], 0);
    EXPECT_EQ(model::FindRestraintEntry(store, 99), 0);
    EXPECT_NE(model::FindRestraintEntry(store, 33), 0);
    const std::size_t told = prompter.Messages().size();

    // Load Definition: the load command language.
    session->TaskMode = kTaskLoadDefinition;
    store.AllocLoadTables();
    InterpretTypedLines(*session, "NF,3,0,-500,0,0,0,0,0", false);
    ASSERT_EQ(store.NodeForceCount, 1);
    EXPECT_EQ(store.NodeForceValue(2, 1), -500.0f);

    // Primary: discarded.
    session->TaskMode = kTaskPrimary;
    InterpretTypedLines(*session, "N,40,0,0,0", false);
    EXPECT_EQ(store.NodeCount, 34);
    EXPECT_EQ(prompter.Messages().size(), told);
}

// Lines that write the model's record files at once (fittings, offsets) are
// taken from the command window of the open model, the files opened as the
// reading of a definition text opens them; no message names a working file.
TEST_F(InterpCommands, TypedFittingAndOffsetLinesAreStored)
{
    struct Case {
        const char* line;
        std::function<void()> closeBefore;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"PPARAM,2,1,2,1.5,2.25,3.5,0.4,0", [this] { store.PipeParamFile.Close(); },
         [this] {
             const model::PipeParamRecord r = model::ReadPipeParams(store.PipeParamFile, 2);
             EXPECT_EQ(r.Type, 1);
             EXPECT_EQ(r.End, 2);
             EXPECT_FLOAT_EQ(r.KFlex, 1.5f);
             EXPECT_FLOAT_EQ(r.SifIn, 2.25f);
             EXPECT_FLOAT_EQ(r.SifOut, 3.5f);
             EXPECT_FLOAT_EQ(r.BendRadius, 0.4f);
             EXPECT_EQ(store.ElemHasPipeParams[2], 1);
         }},
        {"PDATA,3,2,3,1.25", [this] { store.PipeParamFile.Close(); },
         [this] {
             const model::PipeParamRecord r = model::ReadPipeParams(store.PipeParamFile, 3);
             EXPECT_EQ(r.Type, 2);
             EXPECT_EQ(r.End, 2);  // node 3 is element 3's second end
             EXPECT_FLOAT_EQ(r.KFlex, 1.25f);
         }},
        {"EOF,4,1,0,0.1,0.2,0.3", [this] { store.OffsetFile.Close(); },
         [this] {
             const model::ElemOffsetRecord r = model::ReadOffsetRecord(store, 4);
             EXPECT_EQ(r.Code, 1);
             EXPECT_FLOAT_EQ(r.End1DX, 0.1f);
             EXPECT_FLOAT_EQ(r.End1DZ, 0.3f);
             EXPECT_EQ(store.ElemOffsetCode[4], 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.closeBefore();
        const std::size_t told = prompter.Messages().size();
        EXPECT_TRUE(InterpretTypedLines(*session, c.line, false).empty());
        for (std::size_t i = told; i < prompter.Messages().size(); ++i) {
            EXPECT_EQ(prompter.Messages()[i].find(store.ModelPath), std::string::npos)
                << prompter.Messages()[i];
        }
        c.check();
    }
}

TEST_F(InterpCommands, CopySubModelSavesUnsavedChangesFirst)
{
    // Without the editing services it is not available.
    CopySubModel(*session);
    EXPECT_EQ(prompter.Messages().back(), "Copy Sub Model - not available in this version");

    std::vector<std::string> calls;
    // The renumbering marks the model as it does in use.
    session->services.RenumberElements = [this, &calls](std::int16_t, std::int16_t, std::int16_t) {
        calls.push_back("elements");
        store.ModelModified = 1;
        return true;
    };
    session->services.RenumberNodes = [&calls](std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                               std::int16_t) {
        calls.push_back("nodes");
        return true;
    };
    session->services.Operations["CompactCouples"] = [&calls] { calls.push_back("couples"); };
    session->services.Operations["DeleteUnusedProperties"] = [&calls] { calls.push_back("properties"); };

    // Unsaved changes and no save: nothing happens.
    store.ModelModified = 1;
    store.ModelTitle = "Changed";
    prompter.QueueAnswer(Answer::No);
    CopySubModel(*session);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store.ModelTitle, "Changed");
    EXPECT_FALSE(common::FileExistsNoCase(user / "Buffer.mdl"));

    // Saved first: the copy runs and the saved model is read back.
    prompter.QueueAnswer(Answer::Yes);  // save first
    prompter.QueueAnswer(Answer::No);   // Copy Property Code Data
    CopySubModel(*session);
    EXPECT_EQ(calls, (std::vector<std::string>{"elements", "couples", "nodes"}));
    EXPECT_EQ(store.ModelTitle, "Changed");  // read back as saved
    EXPECT_EQ(store.ModelModified, 0);       // the model as saved: the next copy asks nothing
    const std::string buffer = ReadText(user / "Buffer.mdl");
    EXPECT_NE(buffer.find("E,1,1,2"), std::string::npos);
    EXPECT_EQ(buffer.find("GTAB"), std::string::npos);
    EXPECT_EQ(buffer.find("REST"), std::string::npos);
    EXPECT_NE(prompter.Messages().back().find("Active Group copied to Clipboard"), std::string::npos);

    // With the property data: the unused codes dropped first, the nodes the
    // elements use still written.
    calls.clear();
    prompter.QueueAnswer(Answer::Yes);  // Copy Property Code Data
    CopySubModel(*session);
    EXPECT_EQ(calls, (std::vector<std::string>{"elements", "couples", "nodes", "properties"}));
    const std::string withCodes = ReadText(user / "Buffer.mdl");
    EXPECT_NE(withCodes.find("GTAB"), std::string::npos);
    EXPECT_NE(withCodes.find("\r\nN,2,"), std::string::npos);
    EXPECT_EQ(withCodes.find("REST"), std::string::npos);
}

TEST_F(InterpCommands, CopyModelEntitiesTellsSuccessOnlyWhenTheClipboardWasWritten)
{
    CopyModelEntities(*session);
    EXPECT_EQ(prompter.Messages().back(), "Copy Model Entities - not available in this version");
    for (const bool written : {false, true}) {
        const std::size_t before = prompter.Messages().size();
        session->services.CopyPropertyBuffer = [written] { return written; };
        CopyModelEntities(*session);
        const std::vector<std::string> said = prompter.Messages();
        EXPECT_EQ(said.size(), before + (written ? 1 : 0)) << written;
        if (written) {
            EXPECT_EQ(said.back(), "Active Group copied to Clipboard");
        }
    }
}

}  // namespace
}  // namespace shelltest
