/*
 * Checks how a model store sizes, fills, clears and releases its arrays, and how two binary record
 * layouts are packed. Most tests set capacities or counts, call one of the store's init, alloc or
 * erase methods, then compare array bounds through a list of extents or read single values. The
 * order matters throughout: capacities must be in place before InitModelStore, and element, node
 * and property counts before the alloc calls that size tables from them. Each test builds its own
 * store, so no state passes between them. The record test needs no store and compares against
 * bytes written out by hand.
 */
#include "app/model/store/model_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors.h"

namespace {

using model::Capacities;
using model::ModelStore;

// A snapshot of one array dimension, with the bounds read when the entry is built, so a list must
// be made after the call under test. The name is kept as a bare pointer; the string literals
// passed here outlive it.
struct Extent {
    const char* name;
    int lo, hi;  // as found
    int wantLo, wantHi;
};

// A template, so that arrays with different element types can stand in one list of extents.
template <class A>
Extent Of1(const char* name, const A& a, int lo, int hi)
{
    return {name, a.Lo(), a.Hi(), lo, hi};
}
// The outer dimension is the one reported by Lo2 and Hi2, the inner one by Lo1 and Hi1. For
// NodeLocal the outer runs to 15024 nodes while the inner stops at 3, so swapping the two helpers
// fails at once.
template <class A>
Extent OfOuter(const char* name, const A& a, int lo, int hi)
{
    return {name, a.Lo2(), a.Hi2(), lo, hi};
}
template <class A>
Extent OfInner(const char* name, const A& a, int lo, int hi)
{
    return {name, a.Lo1(), a.Hi1(), lo, hi};
}

// Uses EXPECT rather than ASSERT, so one wrong bound does not hide the others. All failures come
// from the same two lines, hence the name in each message.
void ExpectExtents(const std::vector<Extent>& extents)
{
    for (const Extent& e : extents) {
        EXPECT_EQ(e.lo, e.wantLo) << e.name;
        EXPECT_EQ(e.hi, e.wantHi) << e.name;
    }
}

TEST(ModelStoreInit, DimensionsTheModelArraysFromTheDefaultCapacities)
{
    ModelStore s;
    s.InitModelStore();
    EXPECT_EQ(s.MaxElems, 15000);
    EXPECT_EQ(s.MaxNodes, 15012);
    // Node arrays end twelve above the capacity, 15012 + 12 = 15024, and restraint arrays at half
    // of it, 15012 / 2 = 7506. Bounds of 0 and -1 mean an array with no elements. GeomKind and
    // GeomDesig start at -1, so loops over them cannot assume a zero base.
    ExpectExtents({
        Of1("NodeX", s.NodeX, 0, 15024),
        Of1("NodeDefined", s.NodeDefined, 0, 15024),
        Of1("NodeCsys", s.NodeCsys, 0, 15024),
        Of1("NodeVisible", s.NodeVisible, 0, 15024),
        OfInner("NodeLocal k", s.NodeLocal, 0, 3),
        OfOuter("NodeLocal n", s.NodeLocal, 0, 15024),
        Of1("RestNode", s.RestNode, 0, 7506),
        OfInner("RestCodes j", s.RestCodes, 0, 6),
        OfOuter("RestCodes r", s.RestCodes, 0, 7506),
        Of1("ElemNode1", s.ElemNode1, 0, 15000),
        Of1("ElemHasPipeParams", s.ElemHasPipeParams, 0, 15000),
        OfInner("ElemNodes j", s.ElemNodes, 0, 10),
        OfOuter("ElemNodes e", s.ElemNodes, 0, 15000),
        Of1("ElemOffsetCode", s.ElemOffsetCode, 0, 20000),
        Of1("CoupleNode1", s.CoupleNode1, 0, 5000),
        Of1("CoupleGroup", s.CoupleGroup, 0, 15000),
        Of1("GeomKind", s.GeomKind, -1, 300),
        Of1("GeomDesig", s.GeomDesig, -1, 300),
        Of1("GeomArea", s.GeomArea, 0, 300),
        OfInner("GeomStressPtY k", s.GeomStressPtY, 0, 4),
        OfInner("GeomSectionPair k", s.GeomSectionPair, 0, 1),
        Of1("MatName", s.MatName, 0, 300),
        OfInner("StabStiff j", s.StabStiff, 0, 6),
        OfOuter("RealConstTab2 s", s.RealConstTab2, 0, 300),
        Of1("ExtDataBuffer", s.ExtDataBuffer, 0, 14),
        Of1("NodeMark", s.NodeMark, 0, 1),
        Of1("RealConstMark", s.RealConstMark, 0, 1),
        Of1("PipeParamMark", s.PipeParamMark, 0, -1),
        Of1("CombCases", s.CombCases, 0, 1),
        Of1("GroupColour", s.GroupColour, 0, 15000),
        Of1("GeomExt1 (not touched)", s.GeomExt1, 0, -1),
        Of1("NodeForceNode (erased)", s.NodeForceNode, 0, -1),
    });
}

TEST(ModelStoreInit, NodeCapacityIsRaisedOnceNotAtEveryInitialisation)
{
    ModelStore s;
    // If each call added the twelve scratch slots again, three calls would take 15000 to 15036
    // instead of 15012.
    for (int i = 0; i < 3; ++i) {
        s.InitModelStore();
    }
    EXPECT_EQ(s.MaxNodes, 15012);
    EXPECT_EQ(s.NodeX.Hi(), 15024);
    EXPECT_EQ(s.RestNode.Hi(), 7506);
}

TEST(ModelStoreInit, NodeAndRestraintCapacitiesFollowTheConfiguredValue)
{
    // Configured value, then the expected capacity, top node slot and top restraint slot. For
    // 15001 these are 15013, 15025 and 7506. The value 32767 cannot grow by twelve within an
    // int16, so the capacity is held at 32755, whose top slot is exactly 32767; half of it,
    // 16377.5, gives 16378.
    struct Case {
        std::int16_t configured, maxNodes;
        int nodeTop, restTop;
    };
    // Twelve scratch slots lie above the capacity, every one an int16 label.
    for (Case c : {Case{0, 12, 24, 6}, Case{15001, 15013, 15025, 7506},  // 7506.5 rounds to even
                   Case{15003, 15015, 15027, 7508},                      // 7507.5 rounds to even
                   Case{32743, 32755, 32767, 16378}, Case{32767, 32755, 32767, 16378}}) {
        Capacities caps;
        caps.MaxNodes = c.configured;
        ModelStore s(caps);
        s.InitModelStore();
        // The second call must change nothing, including for the capped values at the end of the
        // int16 range.
        s.InitModelStore();
        EXPECT_EQ(s.MaxNodes, c.maxNodes) << c.configured;
        EXPECT_EQ(s.NodeX.Hi(), c.nodeTop) << c.configured;
        EXPECT_EQ(s.RestCodes.Hi2(), c.restTop) << c.configured;
    }
}

TEST(ModelStoreInit, SetsTheDefaults)
{
    ModelStore s;
    std::vector<std::pair<int, int>> schemes;
    std::vector<int> options;
    // The hooks go in before InitModelStore because it calls them while it runs. Recording each
    // call in a list checks the number of calls as well as their arguments.
    s.hooks.SetColourScheme = [&](std::int16_t scheme, std::int16_t device) {
        schemes.push_back({scheme, device});
    };
    s.hooks.SetSelectModeOption = [&](std::int16_t index) { options.push_back(index); };
    s.view.WhiteBackground = 1;
    // This value and the model path are set beforehand to show that initialisation leaves them
    // alone; the path has to survive because a caller may set it before or after.
    s.input.ActFENodeVal = 7;
    s.ModelPath = "/models/frame";
    s.InitModelStore();

    EXPECT_EQ(s.ModelTitle, "Model");
    EXPECT_EQ(s.ModelUnits, "S.I.");
    EXPECT_EQ(s.ModelBy, "User");
    // Blank until the user gives them (no placeholder letters).
    EXPECT_EQ(s.ModelRef, "");
    EXPECT_EQ(s.ModelDesc, "");
    EXPECT_EQ(s.MatLibName, "Material");
    EXPECT_EQ(s.ModelPath, "/models/frame");
    // Slot 1 holds eight blanks while slot 2 is an empty string, so the two do not compare equal.
    EXPECT_EQ(s.MatName[1], "        ");
    EXPECT_EQ(s.MatName[2], "");
    EXPECT_EQ(s.PiValue, 3.1415927f);
    // Each entry from 1 up starts as its own index; both ends of the range and the spare slot 0
    // are sampled.
    EXPECT_EQ(s.DrawOrder[1], 1);
    EXPECT_EQ(s.DrawOrder[15000], 15000);
    EXPECT_EQ(s.DrawOrder[0], 0);
    // The number and its text are separate fields that must agree; EraseLoadTables puts both back
    // to this same pair.
    EXPECT_EQ(s.LoadCaseNo, -1);
    EXPECT_EQ(s.LoadCaseText, "-1");
    EXPECT_EQ(s.LoadListCapacity, 0);
    EXPECT_EQ(s.input.DecimalComma, 0);
    EXPECT_EQ(s.input.ActFENodeVal, 7);
    EXPECT_EQ(s.input.ActFEType, 50);
    EXPECT_EQ(s.input.ActFENodes, 4);
    EXPECT_EQ(s.input.ActGeom, 1);
    EXPECT_EQ(s.input.SelectMode, 1);
    EXPECT_EQ(s.input.SnapSetting, 1E-05f);
    EXPECT_EQ(s.input.ScaleFactors[3], 1.0f);
    EXPECT_EQ(s.view.EntityLabelFlags[1], 1);
    EXPECT_EQ(s.view.AnimSign, -1);
    EXPECT_EQ(s.view.ColourByGeomCode[0], 1);
    EXPECT_EQ(s.view.RotMatrix(2, 2), 1.0f);
    EXPECT_EQ(s.view.RotMatrix(1, 2), 0.0f);
    EXPECT_EQ(s.view.CurSavedView, -1);
    EXPECT_EQ(s.view.CurResults, 1);
    EXPECT_EQ((schemes), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(options, std::vector<int>{1});
}

TEST(ModelStoreInit, CoordinateSystemsZeroToTwoAreTheGlobalOnes)
{
    ModelStore s;
    s.InitModelStore();
    for (int n = 0; n <= 20; ++n) {
        for (int j = 0; j <= 9; ++j) {
            // Fills the whole table with a value no default uses, so any cell the second
            // initialisation fails to write shows up.
            s.CoordSysTable(n, j) = 5.5f;
        }
    }
    s.InitModelStore();
    for (int n = 0; n <= 20; ++n) {
        for (int j = 0; j <= 9; ++j) {
            // Rows 0 to 2 hold their own number in column 0 and 1 in column 9. Row 2 thus reads 2,
            // eight zeros, 1, and row 3 onwards is all zero.
            float want = 0;
            if (n <= 2 && j == 0) {
                want = float(n);
            } else if (n <= 2 && j == 9) {
                want = 1;
            }
            EXPECT_EQ(s.CoordSysTable(n, j), want) << n << "," << j;
        }
    }
}

TEST(ModelStoreInit, DiscardsThePreviousModel)
{
    ModelStore s;
    s.InitModelStore();
    s.NodeCount = 3;
    s.ElementCount = 2;
    s.NodeX[3] = 4.5f;
    s.ElemNodes(2, 2) = 3;
    // Index -1 is the lowest slot of GeomKind; a clearing loop that began at 0 would leave the old
    // text there.
    s.GeomKind[-1] = "ABC";
    s.InitModelStore();
    EXPECT_EQ(s.NodeCount, 0);
    EXPECT_EQ(s.ElementCount, 0);
    EXPECT_EQ(s.NodeX[3], 0.0f);
    EXPECT_EQ(s.ElemNodes(2, 2), 0);
    EXPECT_EQ(s.GeomKind[-1], "");
}

TEST(ModelStoreLoadTables, AllocAndErase)
{
    ModelStore s;
    s.InitModelStore();
    // Three different counts, so that the bounds below show which count sizes which table: 7 for
    // the element temperatures, 9 for the node temperatures, 3 for PropUDL. The load lists take
    // the fixed capacity of 5000 instead.
    s.ElementCount = 7;
    s.NodeCount = 9;
    s.GeomCount = 3;
    s.NodeForceCount = 4;  // kept: the caller resets the counts
    s.AllocLoadTables();
    EXPECT_EQ(s.LoadListCapacity, 5000);
    EXPECT_EQ(s.NodeForceCount, 4);
    ExpectExtents({
        Of1("NodeDispNode", s.NodeDispNode, 0, 5000),
        OfInner("NodeDispValue j", s.NodeDispValue, 0, 6),
        OfInner("NodeForceValue j", s.NodeForceValue, 0, 7),
        OfOuter("NodeForceValue i", s.NodeForceValue, 0, 5000),
        Of1("PickList", s.PickList, 0, 5000),
        OfInner("DistLoadStartEnd j", s.DistLoadStartEnd, 0, 2),
        Of1("PointLoadElems", s.PointLoadElems, 0, 5000),
        OfOuter("PointLoadComp i", s.PointLoadComp, 0, 5000),
        OfInner("FacePressValue j", s.FacePressValue, 0, 4),
        OfInner("CFactValue j", s.CFactValue, 0, 1),
        Of1("ElemTemp", s.ElemTemp, 0, 7),
        Of1("ElemForce", s.ElemForce, 0, 7),
        Of1("NodeTempNode", s.NodeTempNode, 0, 9),
        Of1("NodeTempValue", s.NodeTempValue, 0, 9),
        OfInner("PropUDL j", s.PropUDL, 0, 5),
        OfOuter("PropUDL g", s.PropUDL, 0, 3),
    });
    const char* letters[] = {"x", "y", "z", "x", "y", "z", "n"};
    // The store's letters start at index 1, the local array at 0.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(s.LoadLabelLetters[i], letters[i - 1]);
    }

    // Moves the fields off their defaults first, so the checks after the erase can only pass if it
    // resets them.
    s.LoadCaseNo = 3;
    s.LoadCaseText = "3";
    s.LoadDesc = "Dead";
    s.AccelY = -9.81f;
    s.EraseLoadTables();
    EXPECT_TRUE(s.NodeDispNode.Empty());
    EXPECT_TRUE(s.PointLoadComp.Empty());
    EXPECT_TRUE(s.PropUDL.Empty());
    EXPECT_EQ(s.LoadCaseNo, -1);
    EXPECT_EQ(s.LoadCaseText, "-1");
    EXPECT_EQ(s.LoadDesc, "");
    EXPECT_EQ(s.LoadListCapacity, 0);
    // Unlike AllocLoadTables, which left this count at 4, the erase sets it to zero.
    EXPECT_EQ(s.NodeForceCount, 0);
    EXPECT_EQ(s.AccelY, 0.0f);
}

TEST(ModelStoreResultTables, ReplaceThreeLoadListsUntilTheLoadTablesReturn)
{
    ModelStore s;
    s.InitModelStore();
    s.ElementCount = 12;
    s.AllocLoadTables();
    // Shrinks the distributed and point load lists to a slot or two, while the node force list
    // keeps its 5000. Code that needs those load lists again must call AllocLoadTables first, as
    // done below.
    s.AllocResultTables();
    ExpectExtents({
        OfInner("StationBendY s", s.StationBendY, 0, 21),
        OfOuter("StationBendY p", s.StationBendY, 0, 4),
        Of1("StationHoop", s.StationHoop, 0, 21),
        Of1("CaseEntryTitle", s.CaseEntryTitle, 0, 1),
        Of1("PrescDispNodes", s.PrescDispNodes, 0, 1),
        Of1("ReactionNodes", s.ReactionNodes, 0, 1),
        Of1("DistLoadElem", s.DistLoadElem, 0, 1),
        Of1("PointLoadElems", s.PointLoadElems, 0, 1),
        OfInner("PointLoadComp j", s.PointLoadComp, 0, 6),
        OfOuter("PointLoadComp i", s.PointLoadComp, 0, 0),
        OfInner("ETableValues k", s.ETableValues, 0, 1),
        OfOuter("ETableValues e", s.ETableValues, 0, 12),
        Of1("NodeForceNode (load list kept)", s.NodeForceNode, 0, 5000),
    });
    s.AllocLoadTables();
    EXPECT_EQ(s.PointLoadElems.Hi(), 5000);
    EXPECT_EQ(s.PointLoadComp.Hi2(), 5000);

    // Sized by hand so that finding them empty later is the work of EraseResultTables. URCaseEnd2
    // is given a size too, because the erase is expected to keep it.
    s.UnityRatio.Resize(0, 12);
    s.URCase.Resize(0, 12);
    s.URCaseEnd2.Resize(0, 12);
    s.FeRecordOffset.Resize(1, 12);
    s.view.ResultsShown = 2;
    s.EraseResultTables();
    EXPECT_TRUE(s.StationCombined.Empty());
    EXPECT_TRUE(s.ETableValues.Empty());
    EXPECT_TRUE(s.UnityRatio.Empty());
    EXPECT_TRUE(s.URCase.Empty());
    EXPECT_TRUE(s.FeRecordOffset.Empty());
    EXPECT_FALSE(s.URCaseEnd2.Empty());
    EXPECT_EQ(s.view.ResultsShown, 0);
}

TEST(ModelStoreDesignArrays, FollowTheElementCount)
{
    ModelStore s;
    s.InitModelStore();
    s.ElementCount = 40;
    s.AllocDesignArrays();
    s.MemKx[40] = 2;
    ExpectExtents({Of1("MemEffLx", s.MemEffLx, 0, 40), Of1("JointCanFlag", s.JointCanFlag, 0, 40),
                   OfInner("JointCanData k", s.JointCanData, 0, 4),
                   OfOuter("JointCanData e", s.JointCanData, 0, 40)});
    // Allocating again without an erase in between must drop the old contents, so the 2 stored
    // above reads back as zero.
    s.AllocDesignArrays();
    EXPECT_EQ(s.MemKx[40], 0.0f);
    s.EraseDesignArrays();
    EXPECT_TRUE(s.MemKx.Empty());
    EXPECT_TRUE(s.JointCanData.Empty());
}

TEST(ModelStorePipeTables, ModeZeroDimensionsOtherModesReleaseAndKeepTheFlag)
{
    ModelStore s;
    s.InitModelStore();
    s.AmbientTemp = 20;
    s.AllocPipeTables(0);
    EXPECT_EQ(s.PipeTablesPresent, 1);
    EXPECT_EQ(s.AmbientTemp, 0.0f);
    ExpectExtents({Of1("GeomExt7", s.GeomExt7, 0, 300), Of1("MatExt4", s.MatExt4, 0, 300),
                   OfInner("MatTempTab3 t", s.MatTempTab3, 0, 15),
                   OfOuter("MatTempTab3 m", s.MatTempTab3, 0, 300),
                   Of1("MatTempBufAllow", s.MatTempBufAllow, 0, 15)});

    // A non-zero mode releases the tables but not MatTempBufT, and the flag stays at 1. The flag
    // alone therefore does not prove that the tables are still dimensioned.
    s.AllocPipeTables(1);
    EXPECT_EQ(s.PipeTablesPresent, 1);
    EXPECT_TRUE(s.GeomExt1.Empty());
    EXPECT_TRUE(s.MatExt4.Empty());
    EXPECT_TRUE(s.MatTempTab.Empty());
    EXPECT_FALSE(s.MatTempBufT.Empty());

    s.PipeTablesPresent = 0;  // the callers clear the flag themselves
    s.AllocPipeTables(1);
    EXPECT_EQ(s.PipeTablesPresent, 0);
}

// Golden bytes written field by field, independently of the packing code.
template <class T>
void Put(std::vector<std::uint8_t>& out, T v)
{
    // The number of bytes follows the deduced type, which is why the integer fields name
    // std::int16_t: a plain 3 would be an int and write four bytes instead of two.
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));  // the build host is little-endian, like the files
    out.insert(out.end(), b, b + sizeof(T));
}

TEST(StoreRecords, PackAndUnpackTheFileLayouts)
{
    // The layout is two int16 values, three floats, an int16 and three floats with no padding
    // after the middle integer: 2 + 2 + 12 + 2 + 12 = 30 bytes.
    model::ElemOffsetRecord off{3, 7, 1.5f, -2.0f, 0.25f, 0, 10.0f, 0.0f, -1e-3f};
    std::vector<std::uint8_t> want;
    Put<std::int16_t>(want, 3);
    Put<std::int16_t>(want, 7);
    for (float f : {1.5f, -2.0f, 0.25f}) {
        Put(want, f);
    }
    Put<std::int16_t>(want, 0);
    for (float f : {10.0f, 0.0f, -1e-3f}) {
        Put(want, f);
    }
    const auto packed = model::PackOffsetRecord(off);
    EXPECT_EQ(std::vector<std::uint8_t>(packed.begin(), packed.end()), want);
    // Unpacks the hand-written bytes, not the packed ones, so a mistake shared by packing and
    // unpacking cannot cancel itself out.
    EXPECT_EQ(model::UnpackOffsetRecord(want), off);

    model::PipeParamRecord pipe{4, 3, 1.0f, 1.25f, 1.5f, 0.6f, 22.5f};
    std::vector<std::uint8_t> wantPipe;
    Put<std::int16_t>(wantPipe, 4);
    Put<std::int16_t>(wantPipe, 3);
    for (float f : {1.0f, 1.25f, 1.5f, 0.6f, 22.5f}) {
        Put(wantPipe, f);
    }
    const auto packedPipe = model::PackPipeParamRecord(pipe);
    EXPECT_EQ(std::vector<std::uint8_t>(packedPipe.begin(), packedPipe.end()), wantPipe);
    EXPECT_EQ(model::UnpackPipeParamRecord(wantPipe), pipe);

    // A complete record is 2 + 2 + 5 * 4 = 24 bytes; with 23 the unpacking must throw rather than
    // read a partial last float.
    wantPipe.pop_back();
    EXPECT_THROW(model::UnpackPipeParamRecord(wantPipe), common::FormatError);
}

}  // namespace

TEST(ModelStoreInit, CoupleGroupsCoverEveryCoupleLabel)
{
    // More couples than elements: every couple label still has a group slot.
    Capacities caps;
    caps.MaxElems = 100;
    caps.MaxCouples = 400;
    ModelStore s;
    // Sets the capacities on an existing store instead of through the constructor. It has to come
    // before InitModelStore, which dimensions the arrays from them.
    s.SetCapacities(caps);
    s.InitModelStore();
    EXPECT_EQ(s.CoupleNode1.Hi(), 400);
    // The group array covers the larger of the two capacities: 400 couples against 100 elements
    // here, but 15000 elements against 5000 couples with the defaults.
    EXPECT_EQ(s.CoupleGroup.Hi(), 400);
}
