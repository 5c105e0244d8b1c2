// A small model built straight into the store for the save tests, with its
// folder, its offset scratch file and readers of the fixed-length records
// the save writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_store.h"
#include "app/model/store/store_records.h"
#include "common/prompter.h"
#include "common/records.h"
#include "tests/common/temp_folder.h"

namespace save_support {

// 30 nodes (42 after the raise), 12 elements, 6 property codes, 6 couples.
inline model::Capacities SmallCapacities()
{
    model::Capacities c;
    c.MaxNodes = 30;
    c.MaxElems = 12;
    c.MaxProps = 6;
    c.MaxCouples = 6;
    c.MaxNamedSets = 5;
    return c;
}

// A fixed moment for every save of a test.
inline std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() : store(SmallCapacities())
    {
        store.InitModelStore();
        store.ModelName = "frame";
        store.ModelDir = folder.Path().string();
        store.ModelPath = (folder / "frame").string();
        store.OffsetFile = common::RecordFile(folder / "frame.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::Truncate);
    }

    // A node entered in global cartesian coordinates, as an N record leaves it.
    void Node(int n, float x, float y, float z)
    {
        store.NodeLocal(1, n) = x;
        store.NodeLocal(2, n) = y;
        store.NodeLocal(3, n) = z;
        store.NodeX[n] = x;
        store.NodeY[n] = y;
        store.NodeZ[n] = z;
        store.NodeCsys[n] = 0;
        store.NodeDefined[n] = -1;
        store.NodeCount = std::int16_t(std::max<int>(store.NodeCount, n));
    }

    void Line(int e, int n1, int n2, int geom = 1, int mat = 1)
    {
        store.ElemNode1[e] = std::int16_t(n1);
        store.ElemNode2[e] = std::int16_t(n2);
        store.ElemGeom[e] = std::int16_t(geom);
        store.ElemMat[e] = std::int16_t(mat);
        store.ElemType[e] = 0;
        store.ElemVisible[e] = 1;
        store.ElementCount = std::int16_t(std::max<int>(store.ElementCount, e));
    }

    void Couple(int c, int n1, int n2, int prop = 1)
    {
        store.CoupleNode1[c] = std::int16_t(n1);
        store.CoupleNode2[c] = std::int16_t(n2);
        store.CoupleProp[c] = std::int16_t(prop);
        store.CoupleVisible[c] = 1;
        store.CoupleCount = std::int16_t(std::max<int>(store.CoupleCount, c));
    }

    std::string Read(const std::string& ext) const
    {
        return testing_support::TempFolder::Read(folder / ("frame" + ext));
    }

    testing_support::TempFolder folder;
    model::ModelStore store;
};

// One 48-byte solver record read field by field.
class Record {
public:
    Record(const std::string& file, int k)
        : bytes_(file.begin() + std::ptrdiff_t((k - 1) * 48), file.begin() + std::ptrdiff_t(k * 48))
    {
    }
    std::int16_t I16(int offset) const
    {
        std::int16_t v;
        std::memcpy(&v, bytes_.data() + offset, 2);
        return v;
    }
    float F32(int offset) const
    {
        float v;
        std::memcpy(&v, bytes_.data() + offset, 4);
        return v;
    }

private:
    std::vector<char> bytes_;
};

// A definition text interpreted and saved as the model set `name` in
// `folder`, at FixedTime, with its scratch files closed and the offsets file
// removed; returns the model path.
inline std::string SaveDefinitionText(const std::filesystem::path& mdl, const std::filesystem::path& folder,
                                      const std::string& name)
{
    common::ScriptedPrompter p;
    model::ModelStore builder;
    model::InterpretModelFile(builder, mdl, folder, p);
    builder.ModelName = name;
    builder.ModelDir = folder.string();
    model::PreparedModel prepared = model::PrepareModelForSave(builder);
    model::SaveOptions options;
    options.hooks.Now = FixedTime;
    EXPECT_TRUE(model::SaveModel(builder, prepared, p, options).Ok);
    builder.OffsetFile.Close();
    builder.PipeParamFile.Close();
    std::filesystem::remove(folder / (name + ".~OF"));
    return (folder / name).string();
}

}  // namespace save_support
