// The bundled example's load case read against the example model, written
// back, and merged into a new case by the "L" batch run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/loads/batch_merge.h"
#include "app/loads/combinations.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/load_maintenance.h"
#include "app/model/language/mdl_interpreter.h"
#include "common/text.h"
#include "load_fixture.h"

namespace {

namespace fs = std::filesystem;

class ExampleCaseTest : public ::testing::Test {
protected:
    ExampleCaseTest()
    {
        const fs::path examples = fs::path(KESTRAV_SOURCE_DIR) / "examples";
        std::vector<model::MdlError> errors;
        model::InterpretModelFile(store, examples / "frame.mdl", folder.Path(), prompter, &errors);
        model::MdlInterpreter in(store, prompter);
        in.InterpretCommandFile(examples / "frame_elements.mdl");
        errors.insert(errors.end(), in.Errors().begin(), in.Errors().end());
        for (const model::MdlError& e : errors) {
            ADD_FAILURE() << e.Message();
        }
        fs::copy_file(examples / "frame.L1", File(".L1"));
        loads::ComputeElementLengths(store);
        store.AllocLoadTables();
        session.hooks.Now = loads_test::FixedNow;
    }

    std::string File(const std::string& ext) const { return store.ModelPath + ext; }
    static std::string Read(const std::string& path) { return testing_support::TempFolder::Read(path); }
    // The lines of a file from the given line on (1-based).
    static std::string From(const std::string& text, int line)
    {
        std::size_t p = 0;
        for (int i = 1; i < line; ++i) {
            p = text.find('\n', p) + 1;
        }
        return text.substr(p);
    }

    testing_support::TempFolder folder;
    model::ModelStore store;
    loads::LoadSession session;
    common::ScriptedPrompter prompter;
};

TEST_F(ExampleCaseTest, EveryRecordFitsTheModelAndWritesBackUnchanged)
{
    loads::LoadContext ctx{store, session, prompter};
    store.LoadCaseText = "1";
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    EXPECT_TRUE(prompter.Log().empty());
    // Nodal loads, a point load, uniform and partial distributed loads, a
    // face pressure, the pipes' projected load and the self weight: a record
    // refused by the model would be missing here.
    EXPECT_EQ(store.NodeForceCount, 2);
    EXPECT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(store.DistLoadCount, 4);
    EXPECT_EQ(store.FacePressCount, 1);
    EXPECT_EQ(store.PropUDL(4, 2), -300);  // projected Y
    EXPECT_EQ(store.PropUDL(1, 2), 0);
    EXPECT_FLOAT_EQ(store.AccelY, -9.81f);
    EXPECT_EQ(store.LoadDesc, "Self weight, pipe and floor loads");

    const std::string example = Read(File(".L1"));
    session.CurNamedSet.DateTime = "25/03/2004 14:05:09";
    loads::WriteLoadCase(store, session);
    // Only the date and time of the save differ.
    const std::string saved = Read(File(".L1"));
    EXPECT_EQ(From(saved, 8), From(example, 8));
    EXPECT_EQ(saved.substr(0, saved.find("LDATE,")), example.substr(0, example.find("LDATE,")));
}

TEST_F(ExampleCaseTest, BatchMergeWritesTheFactoredCaseAndItsIndexRecord)
{
    loads::LoadContext ctx{store, session, prompter};
    session.CurComb = "3";
    session.CurCombTitle = "Dead plus wind";
    session.CombCount = 1;
    store.CombCases.Resize(0, 1);
    store.CombFactors.Resize(0, 1);
    store.CombCases[1] = 1;
    store.CombFactors[1] = 1.5f;
    session.CurNamedSet.Flags[1] = 1;
    ASSERT_TRUE(loads::CombinationFile(ctx, 0));

    loads::LoadSession batch;
    batch.hooks.Now = loads_test::FixedNow;
    const auto out = loads::RunBatchMerge(store, batch, "L/3/12/Dead plus wind/");
    EXPECT_EQ(out.ExitStatus, 0);
    EXPECT_TRUE(out.Messages.empty()) << out.Messages.front();
    EXPECT_EQ(Read(File(".L12")),
              "REFORMAT\r\n"
              "MODEL,frame\r\n"
              "TITLE,Pipe rack: portal frames carrying a pipe ring\r\n"
              "LCASE,12\r\n"
              "LDESC,Dead plus wind\r\n"
              "LDATE,25/03/2004\r\n"
              "LTIME,14:05:09\r\n"
              "ACCEL,0,-14.715,0\r\n"
              "NF,9,0,-30000,0,0,0,0,0\r\n"
              "NF,13,0,-7500,0,0,0,0,500\r\n"
              "EP,7,1,2,0,-15000,0,0,0,0\r\n"
              "UDL,2,0,-7500,0,1\r\n"
              "UDL,3,0,-7500,0,1\r\n"
              "UDL,7,0,-7500,0,1\r\n"
              "ED,8,1,0.5,2.5,0,0,-1500,-1500,0,0\r\n"
              "FP,12,1,1,7500,7500,7500,7500\r\n"
              "PUDL,2, -2, -450\r\n"
              "END OF FILE\r\n");
    const std::string index = Read(File(".NSL"));
    ASSERT_EQ(index.size(), 13u * 86);
    const auto rec = loads::ReadNamedSet(store.ModelPath, ".NSL", 12);
    EXPECT_TRUE(rec.InUse());
    EXPECT_EQ(rec.Description, "Dead plus wind" + std::string(36, ' '));
    EXPECT_EQ(rec.DateTime, "25/03/2004 14:05:09 ");

    // A combination that is not there: reported, non-zero, the case as it was.
    const std::string merged = Read(File(".L12"));
    const auto missing = loads::RunBatchMerge(store, batch, "L/4/12/Other/");
    EXPECT_NE(missing.ExitStatus, 0);
    EXPECT_EQ(missing.Messages, std::vector<std::string>{"Combination DOES not Exist"});
    EXPECT_EQ(Read(File(".L12")), merged);
    EXPECT_EQ(Read(File(".NSL")), index);
}

}  // namespace
