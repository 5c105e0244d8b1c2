#include "common/model_names.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "tests/common/temp_folder.h"

namespace {

using common::ModelNames;
using testing_support::TempFolder;

bool Same(const ModelNames& a, const ModelNames& b)
{
    return a.ModelPath == b.ModelPath && a.ModelName == b.ModelName && a.ModelDir == b.ModelDir;
}

TEST(ModelPaths, StripExt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/m/BEAM.XYZ", "/m/BEAM"},
        {"/m/BEAM", "/m/BEAM"},
        {"/m/MY.BEAM.XYZ", "/m/MY.BEAM"},
        {"/m.d/BEAM", "/m"},  // a point in a folder name counts like any other
        {"", ""},
        {".XYZ", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(common::StripExt(text), expected) << text;
    }
}

TEST(ModelPaths, SplitAtTheLastSeparator)
{
    const ModelNames previous{"/old/OLD", "OLD", "/old"};
    const ModelNames split = common::SplitModelPath("/home/u/m/BEAM", previous);
    EXPECT_TRUE(Same(split, ModelNames{"/home/u/m/BEAM", "BEAM", "/home/u/m"}));
    EXPECT_TRUE(Same(common::SplitModelPath("/BEAM"), ModelNames{"/BEAM", "BEAM", ""}));
    // With no separator the name and folder stay as they were.
    EXPECT_TRUE(Same(common::SplitModelPath("BEAM", previous), ModelNames{"BEAM", "OLD", "/old"}));
}

TEST(ModelPaths, ModelAndCaseFiles)
{
    EXPECT_EQ(common::ModelFile("/m/BEAM", ".XYZ"), "/m/BEAM.XYZ");
    EXPECT_EQ(common::CaseFile("/m/BEAM", ".L", 12), "/m/BEAM.L12");
    EXPECT_EQ(common::CaseFile("/m/BEAM", ".RAF", 1), "/m/BEAM.RAF1");
    EXPECT_EQ(common::CaseFile("/m/BEAM", ".C", -3), "/m/BEAM.C-3");
}

TEST(NameFiles, WrittenAsSixCrLfLinesAndReadBack)
{
    TempFolder dir;
    const auto file = dir / common::kModelNameFile;
    const ModelNames names{"/home/u/m/BEAM", "BEAM", "/home/u/m"};
    common::WriteNameFile(file, names);
    EXPECT_EQ(TempFolder::Read(file), "/home/u/m/BEAM\r\nBEAM\r\n/home/u/m\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(Same(common::ReadNameFile(file), names));
}

// A comma would split the field for every list-input reader, and blanks at
// either end would be dropped: such values go in quotes and come back whole.
TEST(NameFiles, ValuesWithCommasOrEdgeBlanksAreQuoted)
{
    TempFolder dir;
    const auto file = dir / "MODEL.NAM";
    const ModelNames names{"/m/Jacket, phase 2/ J1", " J1", "/m/Jacket, phase 2"};
    common::WriteNameFile(file, names);
    EXPECT_EQ(TempFolder::Read(file),
              "\"/m/Jacket, phase 2/ J1\"\r\n\" J1\"\r\n\"/m/Jacket, phase 2\"\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(Same(common::ReadNameFile(file), names));

    // A quote inside such a value cannot be written: nothing is changed.
    EXPECT_THROW(common::WriteNameFile(file, ModelNames{"/m/a\",b", "a\",b", "/m"}), common::FileError);
    EXPECT_TRUE(Same(common::ReadNameFile(file), names));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"MODEL.NAM"});
}

TEST(NameFiles, ReadsFilesOfOtherWriters)
{
    TempFolder dir;
    // Written by the batch controller: LF endings, lower-case name, extra fields.
    dir.Write("batch.nam", "  /m/BEAM,extra\n\"BEAM\" ,x\n\n");
    EXPECT_TRUE(Same(common::ReadNameFile(dir / common::kBatchNameFile), ModelNames{"/m/BEAM", "BEAM", ""}));

    dir.Write("SHORT.NAM", "/m/BEAM\r\nBEAM\r\n");
    EXPECT_THROW(common::ReadNameFile(dir / "SHORT.NAM"), common::FileError);
    try {
        common::ReadNameFile(dir / "MODEL.NAM");
        FAIL() << "read a missing file";
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("MODEL.NAM"), std::string::npos) << e.what();
    }
    EXPECT_THROW(common::WriteNameFile(dir / "no-folder" / "MODEL.NAM", ModelNames{}), common::FileError);
}

}  // namespace
