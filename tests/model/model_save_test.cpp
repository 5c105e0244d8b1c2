#include "app/model/model_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/element_offsets.h"
#include "app/model/mdl_interpreter.h"
#include "app/model/model_dump.h"
#include "app/model/pipe_params.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "tests/model/save_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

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

// A saved model read back from its own definition text saves to the same
// bytes: interpret an example, save, interpret the saved text into a fresh
// store, save again; both file sets and both stores are the same.
TEST(ModelSaveFixedPoint, ExamplesSaveToTheSameFilesTwice)
{
    const auto examples = ExampleModels();
    ASSERT_FALSE(examples.empty());
    for (const auto& [name, texts] : examples) {
        SCOPED_TRACE(name);
        common::ScriptedPrompter prompter;
        TempFolder first, second;
        model::ModelStore s1, s2;
        std::vector<model::MdlError> errors;
        model::InterpretModelFile(s1, texts[0], first.Path(), prompter, &errors);
        model::MdlInterpreter in(s1, prompter);
        for (std::size_t i = 1; i < texts.size(); ++i) {
            in.InterpretCommandFile(texts[i]);
        }
        s1.KeepMdlLayout = 0;
        const model::SaveResult r1 = Save(s1, prompter);
        ASSERT_TRUE(r1.Ok) << (r1.Failed.empty() ? "" : r1.Failed[0]);

        const fs::path saved = first / (name + ".MDL");
        ASSERT_TRUE(fs::exists(saved));
        model::InterpretModelFile(s2, saved, second.Path(), prompter, &errors);
        for (const model::MdlError& e : errors) {
            ADD_FAILURE() << e.Message();
        }
        s2.KeepMdlLayout = 0;
        const model::SaveResult r2 = Save(s2, prompter);
        ASSERT_TRUE(r2.Ok);

        const auto a = Files(first);
        const auto b = Files(second);
        EXPECT_EQ(a.size(), b.size());
        for (const auto& [file, bytes] : a) {
            const auto other = b.find(file);
            ASSERT_NE(other, b.end()) << file << " is missing from the second save";
            EXPECT_TRUE(bytes == other->second) << file << " differs";
        }
        EXPECT_EQ(Dump(s1), Dump(s2));
        EXPECT_EQ(s1.ModelModified, 0);
        EXPECT_EQ(s2.ElementCount, s1.ElementCount);
    }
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
        store.RestCodes(1, i) = std::int16_t(i == 2 ? 0 : 1);
    }
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(store.RestNode[1], 3);
    EXPECT_EQ(store.RestNode[2], 5);
    EXPECT_EQ(store.RestNode[3], 7);
    EXPECT_EQ(store.RestNode[4], 40);
    EXPECT_EQ(store.RestCodes(1, 1), 0);  // the codes travel with their node
    const std::vector<std::string> want{" Fatal Error No Restraint Direction Defined in Restained Node 3",
                                        " Fatal Error No Node defined in Restraint No 4"};
    EXPECT_EQ(prompter.Messages(), want);
    // In .XYZ after the 7 node records (14 bytes each): 3, 5, 7, 40.
    const std::string xyz = Read(".XYZ");
    ASSERT_EQ(xyz.size(), (7u + 4u) * 14);
    EXPECT_EQ(xyz[7 * 14], 3);
    EXPECT_EQ(xyz[8 * 14], 5);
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
    EXPECT_EQ(prompter.Messages()[0], "Nodes for Element  5 not defined");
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
    EXPECT_FALSE(fs::exists(folder / "frame.xre"));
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
    const auto r = Save(store, prompter);
    EXPECT_TRUE(r.Ok);
    const std::vector<std::string> want{
        "Bend radius for E  1 invalid", "Bend radius for E  2 invalid",
        "Bend radius for E  4 invalid", "Bend radius for E  5 invalid",
        "Bend radius for E  6 invalid", "No such Geom Property Code for element 2"};
    EXPECT_EQ(prompter.Messages(), want);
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

TEST_F(FailedSaveTest, UnwritableModelNameFileKeepsTheModelModified)
{
    TempFolder user;
    fs::create_directory(user / "MODEL.NAM");
    model::SaveOptions options;
    options.UserFolder = user.Path();
    const auto r = Save(store, prompter, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(store.ModelModified, 1);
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
