#include "app/model/save/model_save.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/files/model_files.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_dump.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "tests/model/save_support.h"

namespace {

// While not empty, every write to a file whose path holds this text fails as
// on a full disc.
std::string fullDiscFor;

}  // namespace

// The system's write, with a full disc on demand for the failed-save tests.
extern "C" ssize_t write(int fd, const void* data, size_t n)
{
    if (!fullDiscFor.empty()) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t len = ::readlink(link.c_str(), target, sizeof target);
        if (len > 0 &&
            std::string_view(target, std::size_t(len)).find(fullDiscFor) != std::string_view::npos) {
            errno = ENOSPC;
            return -1;
        }
    }
    return ssize_t(::syscall(SYS_write, fd, data, n));
}

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// The second line of the report of an element on missing nodes.
const std::string kSolverRefuses = "The solver will refuse the model until these nodes are defined";

model::SaveResult Save(model::ModelStore& store, common::Prompter& prompter, model::SaveOptions options = {})
{
    options.hooks.Now = save_support::FixedTime;
    model::PreparedModel prepared = model::PrepareModelForSave(store);
    return model::SaveModel(store, prepared, prompter, options);
}

std::string Dump(model::ModelStore& store)
{
    std::ostringstream out;
    model::DumpModel(store, out);
    return out.str();
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Files(const TempFolder& folder)
{
    std::map<std::string, std::string> out;
    for (const std::string& name : folder.Names()) {
        out[name] = fs::is_directory(folder / name) ? "<folder>" : TempFolder::Read(folder / name);
    }
    return out;
}

// ---- the fixed point ---------------------------------------------------------------------

// The example models: each base text followed by the texts that continue it
// ("frame_elements.mdl" after "frame.mdl"), in name order.
std::map<std::string, std::vector<fs::path>> ExampleModels()
{
    std::map<std::string, std::vector<fs::path>> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRAV_SOURCE_DIR) / "examples")) {
        if (common::SameNameNoCase(e.path().extension().string(), ".mdl")) {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const std::string stem = f.stem().string();
        // A text continues the example whose whole name it starts with,
        // followed by "_"; any other text is an example of its own.
        auto base = std::find_if(out.begin(), out.end(),
                                 [&](const auto& m) { return stem.rfind(m.first + "_", 0) == 0; });
        out[base == out.end() ? stem : base->first].push_back(f);
    }
    return out;
}

// Interprets `texts` (a model and the texts that continue it) and saves; then
// interprets the saved text into a fresh store and saves, twice over. The
// definition text is the same from the first save on; the whole file set and
// the store are the same from the second on (the first save's .XEC holds a
// taper as the user gave it, before the definition text records it in its
// saved form; .XEL holds a user section as the text names it, from the first).
void ExpectFixedPoint(const std::string& name, const std::vector<fs::path>& texts)
{
    SCOPED_TRACE(name);
    common::ScriptedPrompter prompter;
    TempFolder first, second, third;
    model::ModelStore s1, s2, s3;
    std::vector<model::MdlError> errors;
    model::InterpretModelFile(s1, texts[0], first.Path(), prompter, &errors);
    model::MdlInterpreter in(s1, prompter);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        in.InterpretCommandFile(texts[i]);
    }
    s1.KeepMdlLayout = 0;
    const model::SaveResult r1 = Save(s1, prompter);
    ASSERT_TRUE(r1.Ok) << (r1.Failed.empty() ? "" : r1.Failed[0]);

    auto again = [&](const TempFolder& from, const TempFolder& to, model::ModelStore& s) {
        const fs::path saved = from / (name + ".MDL");
        EXPECT_TRUE(fs::exists(saved));
        errors.clear();
        model::InterpretModelFile(s, saved, to.Path(), prompter, &errors);
        for (const model::MdlError& e : errors) {
            ADD_FAILURE() << e.Message();
        }
        s.KeepMdlLayout = 0;
        return Save(s, prompter);
    };
    const model::SaveResult r2 = again(first, second, s2);
    ASSERT_TRUE(r2.Ok);
    EXPECT_EQ(r2.Messages, r1.Messages);
    for (const auto& [file, bytes] : Files(first)) {
        const std::string ext = fs::path(file).extension().string();
        if (ext != ".XEC") {
            EXPECT_TRUE(bytes == Files(second).at(file)) << file << " differs between the first two saves";
        }
    }
    const model::SaveResult r3 = again(second, third, s3);
    ASSERT_TRUE(r3.Ok);
    EXPECT_EQ(r3.Messages, r2.Messages);

    const auto a = Files(second);
    const auto b = Files(third);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [file, bytes] : a) {
        const auto other = b.find(file);
        ASSERT_NE(other, b.end()) << file << " is missing from the third save";
        EXPECT_TRUE(bytes == other->second) << file << " differs";
    }
    EXPECT_EQ(Dump(s2), Dump(s3));
    EXPECT_EQ(s1.ModelModified, 0);
    EXPECT_EQ(s2.ElementCount, s1.ElementCount);
}

// A saved model read back from its own definition text saves to the same
// bytes.
TEST(ModelSaveFixedPoint, ExamplesSaveToTheSameFilesTwice)
{
    const auto examples = ExampleModels();
    ASSERT_FALSE(examples.empty());
    for (const auto& [name, texts] : examples) {
        ExpectFixedPoint(name, texts);
    }
}

// The same for what the examples lack: a chain of rigid links, a tube with a
// depth taper (stored as a uniform one by the first save), a three-node
// system with a couple oriented by it, a node in the cylindrical system, a
// bend with its third node and pipe parameters, an offset and a plate.
TEST(ModelSaveFixedPoint, LinksTapersAndSystemsSaveToTheSameFilesTwice)
{
    TempFolder source;
    const fs::path text = source.Write("links.mdl",
                                       "REFORMAT\r\n"
                                       "NAME,links\r\n"
                                       "TITLE,Links and tapers\r\n"
                                       "N,1,0,0,0,0\r\nN,2,0,3,0,0\r\nN,3,4,3,0,0\r\nN,4,4,3,1,0\r\n"
                                       "N,5,6,3,1,0\r\nN,6,5,4,1,0\r\nN,7,6,0,1,0\r\nN,8,4,3,2,0\r\n"
                                       "N,9,0,0,5,0\r\nN,10,2,0,5,0\r\nN,11,2,2,5,0\r\nN,12,0,2,5,0\r\n"
                                       "N,13,2,45,0,1\r\n"
                                       "CSYS,7,0,1,2,3,0,0,0,0,0,-1\r\n"
                                       "GTAB1,1,0,USD,-1,I, 0, 0\r\n"
                                       "GTAB2,1,0,0,.004,5E-05,1E-05,1E-07\r\n"
                                       "GTAB1,2,0,USD,-2,O, 0, 0\r\n"
                                       "GTAB2,2,.2,.01,.006,2.8E-05,2.8E-05,5.6E-05\r\n"
                                       "GTAB1,3,0,USD,-3,O, 0, 0\r\n"
                                       "GTAB2,3,.3,.01,.009,9E-05,9E-05,1.8E-04\r\n"
                                       "MTAB,1,2E+11,8E+10,.3,7850,1.2E-05,2.5E+08,S275,4.3E+08\r\n"
                                       "E,1,1,2,0,0,1,1\r\n"
                                       "E,2,2,3,0,0,2,1,0,0,3\r\n"
                                       "E,3,3,4,0,0,-1,1\r\n"
                                       "E,4,4,5,6,0,2,1,0,0,0,2,0,1.5\r\n"
                                       "E,5,5,7,0,0,1,1\r\n"
                                       "E,6,4,8,0,0,-1,1\r\n"
                                       "S, 7 ,50,4,9,10,11,12,1,1,0,0,.2,0\r\n"
                                       "E,8,5,13,0,30,1,1\r\n"
                                       "PPARAM,4,1,3,2,1,1,1.5,0\r\n"
                                       "EOF,1,2,0,0,0,0,0,.1,0,0\r\n"
                                       "SC,1,7,7,0,0,1,7\r\n"
                                       "SC,2,1,13,0,0,1,0\r\n"
                                       "STAB,1,1E+06,1E+06,1E+06,0,0,0,0,0\r\n"
                                       "REST,1,1,1,1,1,1,1\r\n"
                                       "END OF DATA\r\n");
    ExpectFixedPoint("links", {text});
}

// ---- the save's own rules ------------------------------------------------------------------

class ModelSaveTest : public save_support::StoreFixture {
protected:
    ModelSaveTest()
    {
        Node(1, 0, 0, 0);
        Node(2, 3, 0, 0);
        Node(3, 3, 3, 0);
        Node(5, 0, 3, 0);
        Node(7, 0, 6, 0);
        Line(1, 1, 2);
        Line(2, 2, 3);
        Line(3, 3, 5);
        Line(4, 5, 7);
        store.GeomCount = 1;
        store.MatCount = 1;
        store.ModelModified = 1;
    }

    common::ScriptedPrompter prompter;
};

TEST_F(ModelSaveTest, RestraintsAreSortedByNodeAndChecked)
{
    store.RestCount = 4;
    const int nodes[] = {7, 3, 5, 40};
    for (int i = 1; i <= 4; ++i) {
        store.RestNode[i] = std::int16_t(nodes[i - 1]);
        store.RestCodes(i == 2 ? 2 : 1, i) = 1;
    }
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(store.RestNode[1], 3);
    EXPECT_EQ(store.RestNode[2], 5);
    EXPECT_EQ(store.RestNode[3], 7);
    EXPECT_EQ(store.RestNode[4], 40);
    EXPECT_EQ(store.RestCodes(1, 1), 0);  // the codes travel with their node
    EXPECT_EQ(store.RestCodes(2, 1), 1);
    const std::vector<std::string> want{" Fatal Error No Node defined in Restraint No 4"};
    EXPECT_EQ(prompter.Messages(), want);
    // In .XYZ after the 7 node records (14 bytes each): 3, 5, 7, 40.
    const std::string xyz = Read(".XYZ");
    ASSERT_EQ(xyz.size(), (7u + 4u) * 14);
    EXPECT_EQ(xyz[7 * 14], 3);
    EXPECT_EQ(xyz[8 * 14], 5);
}

// A restraint with no direction restrains nothing: the save names it with
// the fault's own message and is refused, writing nothing, so that the
// message and the outcome agree.
TEST_F(ModelSaveTest, ARestraintHoldingNoDirectionRefusesTheSaveNamingIt)
{
    store.RestCount = 2;
    store.RestNode[1] = 5;
    store.RestCodes(3, 1) = 1;
    store.RestNode[2] = 3;  // no direction: every code 0
    const auto r = Save(store, prompter);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(
        prompter.Messages()[0],
        " Fatal Error No Restraint Direction Defined in Restained Node 3\rThe model has not been saved: "
        "give each restraint named a direction, or delete it, and save again");
    ASSERT_EQ(r.Failed.size(), 1u);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_FALSE(fs::exists(folder / "frame.XYZ"));
    EXPECT_FALSE(fs::exists(folder / "frame.MDL"));
}

TEST_F(ModelSaveTest, CountersRiseToTheCodesInUseAndMissingNodesAreReported)
{
    store.ElemMat[4] = 3;
    store.MatName[1] = "S275    ";
    for (int e = 5; e <= 12; ++e) {
        Line(e, 2, 33);  // node 33 lies beyond NodeCount
    }
    Couple(1, 1, 34);
    Couple(2, 34, 1);
    Couple(3, 1, 35);
    Couple(4, 1, 36);
    store.CouplePropCount = 0;
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(store.MatCount, 3);
    EXPECT_EQ(store.MatName[2], "        ");
    EXPECT_EQ(store.MatName[1], "S275    ");
    EXPECT_EQ(store.CouplePropCount, 1);
    // Eight elements and four couples name missing nodes: eleven messages.
    EXPECT_EQ(prompter.Messages().size(), 11u);
    EXPECT_EQ(prompter.Messages()[0], "Nodes for Element  5 not defined: node 33\r" + kSolverRefuses);
    EXPECT_EQ(prompter.Messages()[8], "Nodes for Spring/Couple 1 not defined");
}

TEST_F(ModelSaveTest, ModelNameFileAndDateKeptAfterAnArcHeader)
{
    TempFolder user;
    model::SaveOptions options;
    options.UserFolder = user.Path();
    std::int16_t keep = 1;
    options.KeepSaveDate = &keep;
    store.SaveDate = "01/01/2001";
    store.SaveTime = "10:00:00";
    ASSERT_TRUE(Save(store, prompter, options).Ok);
    EXPECT_EQ(store.SaveDate, "01/01/2001");
    EXPECT_EQ(keep, 0);
    EXPECT_EQ(store.ModelPath, (folder / "frame").string());
    const common::ModelNames names = common::ReadNameFile(user / "MODEL.NAM");
    EXPECT_EQ(names.ModelPath, store.ModelPath);
    EXPECT_EQ(names.ModelName, "frame");
    // The next save takes the time of the save.
    ASSERT_TRUE(Save(store, prompter, options).Ok);
    EXPECT_EQ(store.SaveDate, "05/03/2024");
    EXPECT_EQ(store.SaveTime, "14:07:09");
}

TEST_F(ModelSaveTest, EveryFileIsWrittenWholeAndTheOldTextBecomesMla)
{
    // Leftovers of an older, bigger model and of other runs.
    folder.Write("frame.XSZ", std::string(5000, 'x'));
    folder.Write("frame.xre", "old order");
    folder.Write("frame.WMass", "mass");
    folder.Write("frame.XEPS", "keep");
    folder.Write("frame.MDL", "REFORMAT\r\nN,1,0,0,0\r\n");
    ASSERT_TRUE(Save(store, prompter).Ok);
    EXPECT_LT(Read(".XSZ").size(), 1000u);
    EXPECT_EQ(Read(".XSZ").substr(0, 9), "V8.10.140");
    // A file under another spelling than the one the save writes is not the
    // save's to remove.
    EXPECT_TRUE(fs::exists(folder / "frame.xre"));
    EXPECT_FALSE(fs::exists(folder / "frame.WMass"));
    EXPECT_EQ(Read(".MLA"), "REFORMAT\r\nN,1,0,0,0\r\n");
    EXPECT_EQ(Read(".MDL").substr(0, 10), "REFORMAT\r\n");
    // No element has pipe parameters: .XEPS stays as it was.
    EXPECT_EQ(Read(".XEPS"), "keep");
    // No staging or backup file is left behind.
    for (const std::string& name : folder.Names()) {
        EXPECT_EQ(name.find(".~SV"), std::string::npos) << name;
        EXPECT_EQ(name.find(".~BK"), std::string::npos) << name;
    }
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_EQ(store.ElemCosX[1], 0.0f);
}

// A definition text under another spelling than the one the save writes
// (FRAME.MDL, frame.mdl beside model frame) is a file the user keeps: the
// save writes frame.MDL and leaves each of the others as it stands, whether
// or not the save's own text stood there before.
TEST_F(ModelSaveTest, ADefinitionTextUnderAnotherSpellingIsLeftAsItStands)
{
    struct Row {
        std::vector<const char*> others;
        bool built;  // a model built in memory, with no text of its own on disc
    };
    const Row rows[] = {{{"FRAME.MDL"}, true},
                        {{"FRAME.MDL", "frame.mdl"}, true},
                        {{"FRAME.MDL"}, false},
                        {{"FRAME.MDL", "frame.mdl", "Frame.Mdl"}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.others.size()) +
                     (row.built ? " beside a model built" : " beside a set"));
        if (row.built) {
            fs::remove(folder / "frame.MDL");
            fs::remove(folder / "frame.MLA");
            store.TextsOnDisc.clear();
            store.TextReadFrom.clear();
        }
        for (const char* other : row.others) {
            folder.Write(other, std::string("the user's own text ") + other + "\r\n");
        }
        prompter = {};
        ASSERT_TRUE(Save(store, prompter).Ok)
            << (prompter.Messages().empty() ? "" : prompter.Messages().back());
        for (const char* other : row.others) {
            ASSERT_TRUE(fs::exists(folder / other)) << other;
            EXPECT_EQ(TempFolder::Read(folder / other), std::string("the user's own text ") + other + "\r\n");
            fs::remove(folder / other);
        }
        EXPECT_NE(TempFolder::Read(folder / "frame.MDL").find("END OF DATA"), std::string::npos);
        // No user's text is taken for the model's kept text: it stays.
        if (fs::exists(folder / "frame.MLA")) {
            EXPECT_EQ(TempFolder::Read(folder / "frame.MLA").find("the user's"), std::string::npos);
        }
    }
}

// The wave time history and the added masses are made outside the system for
// the set before: the save removes them in its commit and says so.
TEST_F(ModelSaveTest, TheFilesMadeOutsideForTheSetBeforeAreNamedWhenRemoved)
{
    const std::string text =
        "frame.WTHist and frame.WMass were made outside the system for the model set "
        "before this save and were removed with it.";
    folder.Write("frame.WTHist", "history");
    folder.Write("frame.WMass", "mass");
    const model::SaveResult first = Save(store, prompter);
    ASSERT_TRUE(first.Ok);
    EXPECT_EQ(first.OutsideRemoved, (std::vector<fs::path>{folder / "frame.WTHist", folder / "frame.WMass"}));
    EXPECT_FALSE(fs::exists(folder / "frame.WMass"));
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log().back().text, text);

    // One of them alone, then none: nothing is named that was not there.
    folder.Write("frame.WMass", "mass");
    const std::size_t before = prompter.Log().size();
    const model::SaveResult second = Save(store, prompter);
    EXPECT_EQ(second.OutsideRemoved, std::vector<fs::path>{folder / "frame.WMass"});
    ASSERT_EQ(prompter.Log().size(), before + 1);
    EXPECT_EQ(prompter.Log().back().text,
              "frame.WMass was made outside the system for the model set before this save and was removed "
              "with it.");
    const model::SaveResult third = Save(store, prompter);
    EXPECT_TRUE(third.OutsideRemoved.empty());
    EXPECT_EQ(prompter.Log().size(), before + 1);
}

TEST_F(ModelSaveTest, LayoutKeepingSaveRewritesTheOldText)
{
    folder.Write("frame.MDL", "com, the columns\r\nE,4,5,7\r\nngen,1,2,3,4\r\nE,1,1,2\r\n");
    store.KeepMdlLayout = 1;
    ASSERT_TRUE(Save(store, prompter).Ok);
    const std::string mdl = Read(".MDL");
    const std::size_t comment = mdl.find("COM, THE COLUMNS\r\nE,4,5,7,");
    const std::size_t amend = mdl.find("Model Amendments");
    ASSERT_NE(comment, std::string::npos) << mdl;
    ASSERT_NE(amend, std::string::npos);
    EXPECT_LT(comment, amend);
    EXPECT_EQ(mdl.find("NGEN"), std::string::npos);
    EXPECT_NE(mdl.find("E,2,2,3,", amend), std::string::npos);
    EXPECT_EQ(mdl.find("E,4,", amend), std::string::npos);
}

// A code entered in the window without designation or diameter is a user's
// own section: the set (.XEL), the text and the store all hold it as the text
// names it, in either layout, so the text reads back to the saved set.
TEST_F(ModelSaveTest, AUserSectionIsTheSameInTheSetTheTextAndTheStore)
{
    struct Row {
        const char* name;
        std::int16_t keepLayout;
        const char* oldText;
    };
    const Row rows[] = {
        {"standard order", 0, ""},
        {"layout kept, code 1 in the old text", 1,
         "GTAB1,1,0,   , 0,?, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row saves a model of its own beside the others.
        const std::string name = row.keepLayout == 1 ? "kept" : "frame";
        store.ModelName = name;
        store.ModelPath = (folder / name).string();
        folder.Write(name + ".MDL", row.oldText);
        store.KeepMdlLayout = row.keepLayout;
        store.GeomCount = 2;
        for (int g = 1; g <= 2; ++g) {
            store.GeomKind[g] = g == 1 ? "   " : "W  ";
            store.GeomDesig[g] = 0;
            store.GeomOD[g] = 0;
            store.GeomArea[g] = 0.01f * float(g);
        }
        const model::SaveResult saved = Save(store, prompter);
        ASSERT_TRUE(saved.Ok) << (saved.Failed.empty() ? "" : saved.Failed[0]);

        model::ModelStore set(save_support::SmallCapacities());
        set.InitModelStore();
        set.GeomCount = 2;
        set.MatCount = store.MatCount;
        set.CouplePropCount = store.CouplePropCount;
        model::ReadXelFile(folder / (name + ".XEL"), set);
        TempFolder again;
        model::ModelStore text;
        model::InterpretModelFile(text, folder / (name + ".MDL"), again.Path(), prompter);
        ASSERT_EQ(text.GeomCount, 2);
        for (int g = 1; g <= 2; ++g) {
            SCOPED_TRACE(g);
            EXPECT_EQ(set.GeomKind[g], "USD");
            EXPECT_EQ(set.GeomDesig[g], -g);
            EXPECT_EQ(text.GeomKind[g], set.GeomKind[g]);
            EXPECT_EQ(text.GeomDesig[g], set.GeomDesig[g]);
            EXPECT_EQ(store.GeomDesig[g], set.GeomDesig[g]);
        }
        text.OffsetFile.Close();
        text.PipeParamFile.Close();
    }
}

TEST_F(ModelSaveTest, UserOffsetsSurviveTheSaveAndPipeParametersAreCopied)
{
    model::ElemOffsetRecord own;
    own.Code = 3;
    own.End1RefElem = 2;
    own.End1DY = 0.5f;
    own.End2DZ = -0.25f;
    model::WriteOffsetRecord(store, 1, own);
    store.ElemOffsetCode[1] = 3;
    store.ElemHasPipeParams[2] = 4;
    {
        common::RecordFile xep = model::OpenPipeParamFile(folder / "frame.XEP", common::OpenMode::ReadWrite);
        model::PipeParamRecord p;
        p.Type = 4;
        p.End = 2;
        p.KFlex = 1.5f;
        model::WritePipeParams(xep, 2, p);
    }
    ASSERT_TRUE(Save(store, prompter).Ok);
    EXPECT_EQ(store.ElemOffsetCode[1], 3);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1), own);
    EXPECT_EQ(Read(".XEPS").size(), 2u * 24);
    const std::string mdl = Read(".MDL");
    EXPECT_NE(mdl.find("EOF,1,3,2,0,.5,0,0,0,0,-.25\r\n"), std::string::npos) << mdl;
    EXPECT_NE(mdl.find("PPARAM,2,4,2,1.5,0,0,0,0\r\n"), std::string::npos) << mdl;
}

TEST_F(ModelSaveTest, BendRadiusAndTaperChecks)
{
    Node(9, 6, 0, 0);
    Node(10, 9, 0, 0);
    Line(5, 2, 9);
    Line(6, 9, 10);
    Node(11, 12, 0, 0);
    Line(7, 10, 11);
    for (int e = 1; e <= 7; ++e) {
        store.BeamType[e] = e % 2 == 0 ? 2 : 3;
        store.ElemBendRadius[e] = 1;  // every member is 3 long: 3 / 1.42 > 1
    }
    store.ElemBendRadius[3] = 2.2f;  // 3 / 1.42 = 2.11: a possible bend
    store.ElemTaper[2] = -4;         // no such code, either sign
    // The bend dialog stored a radius in the fittings record of element 2,
    // which the analysis does not take for the bend: the warning says which
    // radius it means. Element 4's record is a flange, whose field is no
    // bend radius.
    {
        common::RecordFile xep = model::OpenPipeParamFile(folder / "frame.XEP", common::OpenMode::ReadWrite);
        model::PipeParamRecord bend;
        bend.Type = 1;
        bend.End = 3;
        bend.KFlex = 6.6f;
        bend.BendRadius = 0.3287f;
        model::WritePipeParams(xep, 2, bend);
        model::PipeParamRecord flange;
        flange.Type = 12;
        flange.BendRadius = 2;
        model::WritePipeParams(xep, 4, flange);
    }
    store.ElemHasPipeParams[2] = 1;
    store.ElemHasPipeParams[4] = 12;
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    const std::vector<std::string> want{
        "Bend radius for E  1 invalid",
        "Bend radius for E  2 invalid: the element's Bend Radius (Beam Element Definition, field 13 of its E "
        "record) is 1, less than its length / 1.42 (2.112676); the radius 0.3287 of its bend coefficients "
        "(PPARAM) is not used for it",
        "Bend radius for E  4 invalid",
        "Bend radius for E  5 invalid",
        "Bend radius for E  6 invalid",
        "No such Geom Property Code for element 2"};
    EXPECT_EQ(prompter.Messages(), want);
}

// A removed couple below a live one keeps the preparation's placeholder
// nodes in the solver files but gets no SC record; a couple turned by a
// system carries its rotation to the solver and 0 in the definition text.
TEST_F(ModelSaveTest, CouplesAreSettledBeforeTheDefinitionText)
{
    Couple(1, 0, 0);
    Couple(2, 2, 2);
    store.CoupleF2[2] = 6;
    store.CoordSysTable(6, 4) = 90;  // a quarter turn about X
    store.CoordSysTable(6, 9) = 1;
    store.CouplePropCount = 1;
    ASSERT_TRUE(Save(store, prompter).Ok);
    const std::string xe1 = Read(".XE1");
    ASSERT_EQ(xe1.size(), 6u * 48);
    EXPECT_NEAR(std::fabs(save_support::Record(xe1, 6).F32(16)), 90.0f, 1e-3);
    EXPECT_EQ(store.CoupleNode1[1], 0);
    EXPECT_EQ(store.CoupleRot[2], 0.0f);
    const std::string mdl = Read(".MDL");
    EXPECT_EQ(mdl.find("SC,1,"), std::string::npos) << mdl;
    EXPECT_NE(mdl.find("SC,2,2,2,0,0,1,6\r\n"), std::string::npos) << mdl;
}

TEST_F(ModelSaveTest, ZeroLengthElementIsReported)
{
    Node(8, 0, 6, 0);  // on top of node 7
    Line(5, 7, 8);
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0], "Element 5 has no length: its two nodes lie at the same point");
    EXPECT_NE(Read(".MDL").find("E,5,7,8,"), std::string::npos);
}

TEST_F(ModelSaveTest, ConnectivityHoldsTheTaperAsGivenUntilTheSectionValuesTurnIt)
{
    // Codes 1 and 2 have equal second moments: a depth taper between them is
    // a uniform one, which the section values of .XE2 record.
    for (int g = 1; g <= 2; ++g) {
        store.GeomArea[g] = 0.01f * float(g);
        store.GeomIy[g] = store.GeomIz[g] = 1E-5f * float(g);
    }
    store.GeomCount = 2;
    store.ElemTaper[2] = 2;
    // Element 2's 28-byte connectivity record: the taper at byte 22.
    auto taperInXec = [&] {
        const std::string xec = Read(".XEC");
        std::int16_t t = 0;
        std::memcpy(&t, xec.data() + 28 + 22, 2);
        return t;
    };
    ASSERT_TRUE(Save(store, prompter).Ok);
    EXPECT_EQ(taperInXec(), 2);
    EXPECT_EQ(store.ElemTaper[2], -2);
    ASSERT_TRUE(Save(store, prompter).Ok);
    EXPECT_EQ(taperInXec(), -2);
}

TEST_F(ModelSaveTest, ElementOnALabelWithoutANodeIsReportedOnceForItsCause)
{
    // Labels 4 and 6 hold no node: element 5 names both, element 6 names 4 as
    // its orientation node. Neither is reported as having no length.
    Line(5, 4, 6);
    Line(6, 1, 5);
    store.ElemNode3[6] = 4;
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    // Each message names the labels without a node, in the element's order.
    EXPECT_EQ(prompter.Messages(),
              (std::vector<std::string>{"Nodes for Element  5 not defined: nodes 4, 6\r" + kSolverRefuses,
                                        "Nodes for Element  6 not defined: node 4\r" + kSolverRefuses}));
}

// ---- a save that cannot be written -------------------------------------------------------------

class FailedSaveTest : public ModelSaveTest {
protected:
    FailedSaveTest()
    {
        EXPECT_TRUE(Save(store, prompter).Ok);
        old = Files(folder);
        store.ModelModified = 1;
        Node(9, 9, 9, 9);
        Line(5, 7, 9);
    }

    void ExpectFailedAndOldSetIntact(const model::SaveResult& r)
    {
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.Failed.empty());
        EXPECT_EQ(store.ModelModified, 1);
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_NE(prompter.Messages().back().find("has not been saved"), std::string::npos)
            << prompter.Messages().back();
        ExpectOldSetIntact();
    }

    void ExpectOldSetIntact()
    {
        const auto now = Files(folder);
        for (const auto& [name, bytes] : old) {
            const auto it = now.find(name);
            ASSERT_NE(it, now.end()) << name << " was removed";
            EXPECT_TRUE(it->second == bytes) << name << " was changed";
        }
        for (const auto& [name, bytes] : now) {
            EXPECT_TRUE(old.count(name) == 1 || fs::is_directory(folder / name))
                << name << " was left behind";
        }
    }

    std::map<std::string, std::string> old;
};

// The disc fills up while the solver element records are written: one
// message, and the whole old set stays, .XE1 and the old definition text
// included.
TEST_F(FailedSaveTest, FullDisc)
{
    fullDiscFor = "XE1";
    const model::SaveResult r = Save(store, prompter);
    fullDiscFor.clear();
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_EQ(prompter.Messages(),
              std::vector<std::string>{"Cannot Save Model - Disc is Full\rThe model has not been saved: its "
                                       "previous files and results are unchanged."});
    ExpectOldSetIntact();
}

// A folder the user may read but not write. Root is not stopped by
// permissions, so a root run saves in a child process that gives root up.
TEST_F(FailedSaveTest, ReadOnlyFolder)
{
    fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(10);
        }
        const model::SaveResult r = Save(store, prompter);
        const bool told = !prompter.Messages().empty() &&
                          prompter.Messages().back().find("has not been saved") != std::string::npos;
        ::_exit(r.Ok ? 1 : store.ModelModified != 1 ? 2 : !told ? 3 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::permissions(folder.Path(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    // 1: reported as saved; 2: no longer marked modified; 3: no message.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectOldSetIntact();
}

TEST_F(FailedSaveTest, FolderThatDoesNotExist)
{
    store.ModelDir = (folder / "gone").string();
    ExpectFailedAndOldSetIntact(Save(store, prompter));
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST_F(FailedSaveTest, TargetNameThatIsAFolder)
{
    fs::remove(folder / "frame.XE2");
    fs::create_directory(folder / "frame.XE2");
    fs::create_directory(folder / "frame.XE2" / "inside");
    old = Files(folder);
    ExpectFailedAndOldSetIntact(Save(store, prompter));
    EXPECT_TRUE(fs::is_directory(folder / "frame.XE2" / "inside"));
}

// The fittings records of the elements flagged with fittings cannot be read:
// the save is refused, rather than writing records of zeros or a set whose
// next read stops at a folder, and the old set stays.
TEST_F(FailedSaveTest, FittingsRecordsThatCannotBeRead)
{
    struct Row {
        const char* what;
        bool folder;
        const char* told;
    };
    const Row rows[] = {
        {".XEP gone", false, "Model file frame.XEP is missing: the fittings records of the elements flagged"},
        {".XEP a folder", true, "Model file frame.XEP is not a file: the fittings records cannot be read"},
    };
    store.ElemHasPipeParams[2] = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder / "frame.XEP");
        if (row.folder) {
            fs::create_directory(folder / "frame.XEP");
        }
        old = Files(folder);
        prompter = {};
        ExpectFailedAndOldSetIntact(Save(store, prompter));
        EXPECT_NE(prompter.Messages().back().find(row.told), std::string::npos) << prompter.Messages().back();
    }
}

// A fittings record outside its ranges is not copied into the saved set.
TEST_F(FailedSaveTest, FittingsRecordOutOfRange)
{
    store.ElemHasPipeParams[2] = 4;
    {
        common::RecordFile xep = model::OpenPipeParamFile(folder / "frame.XEP", common::OpenMode::ReadWrite);
        model::PipeParamRecord p;
        p.Type = 4;
        p.End = 9;
        model::WritePipeParams(xep, 2, p);
    }
    old = Files(folder);
    ExpectFailedAndOldSetIntact(Save(store, prompter));
    EXPECT_NE(
        prompter.Messages().back().find(
            "Model file frame.XEP is damaged: the fittings record of element 2 holds end 9, outside 0..3"),
        std::string::npos)
        << prompter.Messages().back();
}

// MODEL.NAM only says which model the next start offers: once the set is
// saved, the model in hand is the one on disc, and a name file that cannot be
// written is named without undoing the save or calling the model unsaved.
TEST_F(FailedSaveTest, UnwritableModelNameFileIsNamedAndTheSaveStands)
{
    TempFolder user;
    fs::create_directory(user / "MODEL.NAM");
    model::SaveOptions options;
    options.UserFolder = user.Path();
    const auto r = Save(store, prompter, options);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Failed.empty());
    ASSERT_EQ(r.NotWritten.size(), 1u);
    EXPECT_NE(r.NotWritten.front().find("MODEL.NAM"), std::string::npos) << r.NotWritten.front();
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_NE(prompter.Messages().back().find("The model was saved; the name of the model to offer at the "
                                              "next start (MODEL.NAM) was not written."),
              std::string::npos)
        << prompter.Messages().back();
    // The model files themselves went through.
    EXPECT_NE(Read(".MDL").find("E,5,7,9,"), std::string::npos);
}

// ---- display settings ----------------------------------------------------------------------------

TEST_F(ModelSaveTest, DisplaySettingsGoToTheModelAndTheUserSettings)
{
    TempFolder settingsFolder;
    common::IniFile ini(settingsFolder / "user.ini");
    model::DisplaySwitches sw;
    sw.ElementDisplay = 1;
    sw.OrientTriadDisplay = 2;
    sw.PipeCoeffDisplay = 1;
    model::SaveDisplaySettings(store, sw, &ini);
    EXPECT_EQ(model::ReadXdeFile(folder / "frame.XDE"), sw);
    const common::IniFile back(settingsFolder / "user.ini");
    EXPECT_EQ(back.GetInt("ViewEnts", "SHE", -1), 1);
    EXPECT_EQ(back.GetInt("ViewEnts", "SHT", -1), 2);
    EXPECT_EQ(back.GetInt("ViewEnts", "SHN", -1), 0);
    EXPECT_EQ(back.GetInt("ViewEnts", "SHP", -1), 1);
}

}  // namespace
