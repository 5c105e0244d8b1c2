#include "app/model/store/element_offsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/records.h"
#include "tests/common/temp_folder.h"
#include "tests/model/geometry_support.h"

namespace {

using geometry_support::AddLine;
using geometry_support::AddNode;
using geometry_support::Near;
using model::AccessElemOffsets;
using model::ElemOffsetRecord;
using model::OffsetStatus;
using model::Vec3;
using testing_support::TempFolder;

ElemOffsetRecord Offsets(std::int16_t ref1, Vec3 d1, std::int16_t ref2, Vec3 d2)
{
    ElemOffsetRecord r;
    r.End1RefElem = ref1;
    r.End1DX = d1.X;
    r.End1DY = d1.Y;
    r.End1DZ = d1.Z;
    r.End2RefElem = ref2;
    r.End2DX = d2.X;
    r.End2DY = d2.Y;
    r.End2DZ = d2.Z;
    return r;
}

Vec3 End1(const ElemOffsetRecord& r)
{
    return {r.End1DX, r.End1DY, r.End1DZ};
}

Vec3 End2(const ElemOffsetRecord& r)
{
    return {r.End2DX, r.End2DY, r.End2DZ};
}

class OffsetsTest : public ::testing::Test {
protected:
    OffsetsTest()
    {
        geometry_support::InitSmallStore(store);
        store.OffsetFile = common::RecordFile(folder / "frame.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::Truncate);
    }

    std::string FileBytes() const { return TempFolder::Read(folder / "frame.~OF"); }

    TempFolder folder;
    model::ModelStore store;
    model::AxisWork work;
};

// ---- the .~OF records --------------------------------------------------------

TEST_F(OffsetsTest, RecordIsThirtyPackedLittleEndianBytesAtItsPlace)
{
    const ElemOffsetRecord values = Offsets(7, {1.5f, -2, 0.25f}, 0, {0, 100, -0.5f});
    AccessElemOffsets(store, 1, 2, 3, values);

    // Written by hand from the record layout: int16 code, int16 reference,
    // three float32, int16 reference, three float32.
    const std::string record2 = std::string(
        "\x03\x00"
        "\x07\x00"
        "\x00\x00\xC0\x3F"
        "\x00\x00\x00\xC0"
        "\x00\x00\x80\x3E"
        "\x00\x00"
        "\x00\x00\x00\x00"
        "\x00\x00\xC8\x42"
        "\x00\x00\x00\xBF",
        30);
    EXPECT_EQ(FileBytes(), std::string(30, '\0') + record2);

    ElemOffsetRecord want = values;
    want.Code = 3;
    EXPECT_EQ(AccessElemOffsets(store, 0, 2), want);
    EXPECT_EQ(store.OffsetRecord, want);                            // the current record
    EXPECT_EQ(AccessElemOffsets(store, 0, 1), ElemOffsetRecord{});  // never written
    EXPECT_EQ(AccessElemOffsets(store, 0, 9), ElemOffsetRecord{});  // beyond the end of the file
}

TEST_F(OffsetsTest, SettingAnEndRaisesTheCode)
{
    struct Case {
        std::int16_t code, end, want;
        bool end1Set, end2Set;
    };
    const Case cases[] = {
        {0, 1, 1, true, false}, {0, 2, 2, false, true}, {0, 3, 3, true, true},  {2, 1, 3, true, false},
        {1, 2, 3, false, true}, {3, 2, 3, false, true}, {1, 1, 1, true, false}, {1, 4, 1, false, false},
    };
    const ElemOffsetRecord old = Offsets(1, {1, 1, 1}, 1, {2, 2, 2});
    const ElemOffsetRecord given = Offsets(4, {5, 6, 7}, 8, {9, 10, 11});
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " end " + std::to_string(c.end));
        ElemOffsetRecord start = old;
        start.Code = c.code;
        model::WriteOffsetRecord(store, 3, start);
        const ElemOffsetRecord r = AccessElemOffsets(store, 1, 3, c.end, given);
        EXPECT_EQ(r.Code, c.want);
        EXPECT_EQ(r.End1RefElem, c.end1Set ? 4 : 1);
        EXPECT_TRUE(Near(End1(r), c.end1Set ? End1(given) : End1(old), 0));
        EXPECT_EQ(r.End2RefElem, c.end2Set ? 8 : 1);
        EXPECT_TRUE(Near(End2(r), c.end2Set ? End2(given) : End2(old), 0));
        EXPECT_EQ(model::ReadOffsetRecord(store, 3), r);
    }
}

TEST_F(OffsetsTest, ClearingCouplesAndBadItems)
{
    // Mode 5 clears the whole record, whatever end it is given.
    for (std::int16_t end : {0, 1, 3}) {
        AccessElemOffsets(store, 1, 4, 3, Offsets(2, {1, 2, 3}, 2, {4, 5, 6}));
        EXPECT_EQ(AccessElemOffsets(store, 5, 4, end, Offsets(9, {9, 9, 9}, 9, {9, 9, 9})),
                  ElemOffsetRecord{});
        EXPECT_EQ(model::ReadOffsetRecord(store, 4), ElemOffsetRecord{});
    }

    // A couple's record follows the elements': couple 2 of a model of 6 elements is record 8.
    store.ElementCount = 6;
    AccessElemOffsets(store, 1, store.ElementCount + 2, 2, Offsets(0, {}, 0, {0, 0, 1}));
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 8u * 30u);
    EXPECT_EQ(bytes.substr(7 * 30, 2), std::string("\x02\x00", 2));

    EXPECT_THROW(model::ReadOffsetRecord(store, 0), std::out_of_range);
    EXPECT_THROW(model::ReadOffsetRecord(store, store.ElemOffsetCode.Hi() + 1), std::out_of_range);
    store.OffsetFile.Close();
    EXPECT_ANY_THROW(AccessElemOffsets(store, 0, 1));
}

// ---- conversion of offsets ------------------------------------------------------

class OffsetGeometryTest : public OffsetsTest {
protected:
    OffsetGeometryTest()
    {
        AddNode(store, 1, 0, 0, 0);
        AddNode(store, 2, 10, 0, 0);
        AddNode(store, 3, 0, 10, 0);
        AddNode(store, 4, 3, 0, 0);
        AddNode(store, 5, 3, 4, 0);
        AddLine(store, 1, 1, 2, 90);  // along +X, turned 90 degrees
        AddLine(store, 2, 1, 3);      // vertical
        AddLine(store, 3, 4, 4);      // no length
        AddLine(store, 4, 1, 4);
        store.ElemNode1[5] = store.ElemNode2[5] = 0;  // a node-list element
        store.ElemType[5] = 50;
        store.ElementCount = 5;
        // Connected nodes are marked with their own label, as the save prepares them.
        for (int n = 1; n <= store.NodeCount; ++n) {
            store.NodeDefined[n] = std::int16_t(n);
        }
    }
};

TEST_F(OffsetGeometryTest, ComponentsInReferenceAxesBecomeGlobal)
{
    struct Case {
        std::int16_t ref;
        Vec3 global;
        OffsetStatus status;
    };
    const Case cases[] = {
        {0, {1, 2, 3}, OffsetStatus::Ok},              // global already
        {1, {1, -3, 2}, OffsetStatus::Ok},             // x = X, y = Z, z = -Y at 90 degrees
        {2, {-2, 1, 3}, OffsetStatus::Ok},             // vertical: y = -X, z = Z
        {3, {1, 2, 3}, OffsetStatus::RefElemMissing},  // no length
        {5, {1, 2, 3}, OffsetStatus::RefElemMissing},  // a node-list element
        {6, {1, 2, 3}, OffsetStatus::RefElemMissing},  // beyond ElementCount
        {-1, {1, 2, 3}, OffsetStatus::RefElemMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reference " + std::to_string(c.ref));
        ElemOffsetRecord r = Offsets(c.ref, {1, 2, 3}, 0, {4, 5, 6});
        EXPECT_EQ(model::ElemOffsetGeometry(store, work, 1, 4, r), c.status);
        EXPECT_TRUE(Near(End1(r), c.global, 1e-6f));
        EXPECT_TRUE(Near(End2(r), {4, 5, 6}, 0));
        EXPECT_EQ(r.End1RefElem, c.ref);  // the references are not changed
    }
}

TEST_F(OffsetGeometryTest, SaveModeStoresTheAdjustedMemberAndReturnsLocalOffsetsBack)
{
    // Element 4 runs (0,0,0)-(3,0,0); end 2 moved 4 up: the member becomes (3, 4, 0) long 5.
    ElemOffsetRecord r = Offsets(0, {0, 0, 0}, 0, {0, 4, 0});
    EXPECT_EQ(model::ElemOffsetGeometry(store, work, 2, 4, r), OffsetStatus::Ok);
    EXPECT_FLOAT_EQ(store.ElemLength[4], 5);
    EXPECT_FLOAT_EQ(store.ElemCosX[4], 0.6f);
    EXPECT_FLOAT_EQ(store.ElemCosY[4], 0.8f);
    EXPECT_EQ(store.ElemCosZ[4], 0.0f);
    // Local axes x (0.6, 0.8, 0), y (-0.8, 0.6, 0), z (0, 0, 1): the offset
    // (0, 4, 0) is (3.2, 2.4, 0) locally, returned reversed.
    EXPECT_TRUE(Near(End2(r), {-3.2f, -2.4f, 0}, 2e-6f));
    EXPECT_TRUE(Near(End1(r), {0, 0, 0}, 0));

    // A slaved node stands for its master: node 2 taken at node 5.
    store.NodeDefined[2] = -5;
    r = Offsets(0, {}, 0, {});
    model::ElemOffsetGeometry(store, work, 2, 1, r);
    EXPECT_FLOAT_EQ(store.ElemLength[1], 5);

    // Both ends moved onto one point.
    r = Offsets(0, {1.5f, 0, 0}, 0, {-1.5f, 0, 0});
    model::ElemOffsetGeometry(store, work, 2, 4, r);
    EXPECT_EQ(store.ElemLength[4], 1E-10f);
    EXPECT_EQ(store.ElemCosX[4], 0.0f);
}

TEST_F(OffsetGeometryTest, CouplesTakeTheirDirectionAndNoLength)
{
    store.CoupleNode1[2] = 1;
    store.CoupleNode2[2] = 3;
    store.CoupleRot[2] = 0;
    store.CoupleCount = 2;
    const float lengthBefore = store.ElemLength[5];
    ElemOffsetRecord r = Offsets(0, {0, 0, 0}, 0, {0, 0, 10});  // (0,10,0) -> (0,10,10)
    model::ElemOffsetGeometry(store, work, 2, store.ElementCount + 2, r);
    EXPECT_EQ(store.CoupleCosX[2], 0.0f);
    EXPECT_FLOAT_EQ(store.CoupleCosY[2], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(store.CoupleCosZ[2], std::sqrt(0.5f));
    EXPECT_EQ(store.ElemLength[5], lengthBefore);
    EXPECT_THROW(model::ElemOffsetGeometry(store, work, 2, store.ElementCount + 3, r), std::out_of_range);
}

// ---- end geometry -----------------------------------------------------------------

TEST_F(OffsetGeometryTest, EndCoordinatesApplyGlobalOffsetsForTheAngleAndReferenceOffsetsForTheAxes)
{
    // Element 4, (0,0,0)-(3,0,0): one global offset set, one in the axes of element 1.
    struct Case {
        std::int16_t ref;
        float angle;
        float length;
    };
    // End 2 moved 4 along global Y, or along local x of element 1 (= global X).
    const Case cases[] = {
        {0, 0.0f, 5},              // global offsets with the angle call: applied
        {0, model::kAxesOnly, 3},  // global offsets with the axes call: left out
        {1, model::kAxesOnly, 7},  // reference offsets with the axes call: applied
        {1, 0.0f, 3},              // reference offsets with the angle call: left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ref " + std::to_string(c.ref) + " angle " + std::to_string(c.angle));
        const Vec3 d = c.ref == 0 ? Vec3{0, 4, 0} : Vec3{4, 0, 0};
        AccessElemOffsets(store, 1, 4, 2, Offsets(0, {}, c.ref, d));
        store.ElemOffsetCode[4] = 2;
        float angle = c.angle, rotation = 0, length = 0;
        EXPECT_EQ(model::ElemEndCoordinates(store, work, 4, angle, rotation, length, 0), OffsetStatus::Ok);
        EXPECT_FLOAT_EQ(length, c.length);
        EXPECT_TRUE(geometry_support::IsRotation(work.DirCosMatrix));
    }

    // A negative (temporary) code means no offsets for the geometry.
    store.ElemOffsetCode[4] = -2;
    float angle = model::kAxesOnly, rotation = 0, length = 0;
    model::ElemEndCoordinates(store, work, 4, angle, rotation, length, 0);
    EXPECT_FLOAT_EQ(length, 3);

    // Offsets that meet: length 1E-8.
    AccessElemOffsets(store, 1, 4, 3, Offsets(0, {1.5f, 0, 0}, 0, {-1.5f, 0, 0}));
    store.ElemOffsetCode[4] = 3;
    angle = 0;
    model::ElemEndCoordinates(store, work, 4, angle, rotation, length, 0);
    EXPECT_EQ(length, 1E-8f);

    // A reference element that does not exist counts as global axes.
    AccessElemOffsets(store, 1, 4, 3, Offsets(0, {}, 3, {0, 4, 0}));
    angle = model::kAxesOnly;
    EXPECT_EQ(model::ElemEndCoordinates(store, work, 4, angle, rotation, length, 0),
              OffsetStatus::RefElemMissing);
    EXPECT_FLOAT_EQ(length, 5);

    // Offsets in the element's own axes: those axes come from its plain nodes
    // (local y of element 4 is global Y), not from the ends the offset moves.
    AccessElemOffsets(store, 1, 4, 3, Offsets(0, {}, 4, {0, 4, 0}));
    angle = model::kAxesOnly;
    rotation = 0;
    EXPECT_EQ(model::ElemEndCoordinates(store, work, 4, angle, rotation, length, 0), OffsetStatus::Ok);
    EXPECT_FLOAT_EQ(length, 5);
    EXPECT_FLOAT_EQ(store.OffsetRecord.End2DY, 4);  // the record itself is not changed
}

TEST_F(OffsetGeometryTest, ThirdNodeAngleIsTakenFromTheOffsetEnd)
{
    // Element 4 along X with end 1 lifted 2 in Y; a third node at (1, 2, 3)
    // lies straight off the lifted member in +Z: 90 degrees, 3 away.
    AddNode(store, 6, 1, 2, 3);
    AccessElemOffsets(store, 1, 4, 3, Offsets(0, {0, 2, 0}, 0, {0, 2, 0}));
    store.ElemOffsetCode[4] = 3;
    float angle = 0, rotation = 0, length = 0;
    model::ElemEndCoordinates(store, work, 4, angle, rotation, length, 6);
    EXPECT_EQ(angle, 90.0f);
    EXPECT_FLOAT_EQ(length, 3);
}

}  // namespace
