// Saved views, their files and the dimension lines kept with them, without a
// window: the view record's bytes against the documented layout written out
// here, capture and apply through the record, the refusals of views that
// cannot be shown, and the dimension dialog's commands on the one list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "app/loads/case_selection.h"
#include "app/model/files/named_sets.h"
#include "app/shell/load_commands.h"
#include "app/views/saved_views.h"
#include "common/files.h"
#include "common/records.h"
#include "gfx/recorder.h"
#include "tests/views/views_fixture.h"

namespace viewstest {
namespace {

namespace fs = std::filesystem;

// Little-endian fields at fixed offsets, written without the code's packer.
struct Bytes {
    // Every byte starts at 0, so a comparison against the whole buffer also checks the gaps that
    // no field is written to. In the view record these are bytes 66 to 69 and 72 to 73.
    explicit Bytes(std::size_t n) : b(n, 0) {}
    // Passing through int16 and then uint16 keeps the two's complement pattern of a negative
    // value: -20 becomes 0xFFEC and is laid down as EC, then FF. The caller must leave two bytes
    // from `at`, since nothing checks the range.
    void I16(std::size_t at, int v)
    {
        const auto u = std::uint16_t(std::int16_t(v));
        b[at] = std::uint8_t(u & 0xFF);
        b[at + 1] = std::uint8_t(u >> 8);
    }
    // The bits are copied, not converted, and the shifts then put the lowest byte first on any
    // host. 1.5f is 0x3FC00000 and is written as 00 00 C0 3F. NaN and infinity pass through as
    // well, which the tests of damaged offsets need.
    void F32(std::size_t at, float f)
    {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i) {
            b[at + std::size_t(i)] = std::uint8_t(u >> (8 * i));
        }
    }
    // Fixed width text: short strings are filled up with blanks, longer ones are cut at n, and no
    // terminator or length is written.
    void Text(std::size_t at, const std::string& s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            b[at + i] = std::uint8_t(i < s.size() ? s[i] : ' ');
        }
    }
    std::vector<std::uint8_t> b;
};

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, so a
// missing file and an empty one look alike here; tests that care about the difference ask
// fs::exists.
std::vector<std::uint8_t> FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncation matters where a test puts a shorter file over a longer one. The stream is closed on
// return, so the code under test finds the bytes complete.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Base of the tests here: a session with four nodes, the saved views object, and service hooks
// that write what they were asked into `calls`. Tests compare that log to see which services ran
// and in what order, and write view files directly with StoreView to try records that a capture
// would not produce.
class SavedViewsTest : public ViewsFixture {
protected:
    SavedViewsTest()
    {
        // Nodes 1..4 of a small frame for the dimension lines.
        const float xyz[5][3] = {{0, 0, 0}, {0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 2}};
        // The node arrays are indexed by label, so the loop starts at 1 and row 0 of the table
        // only fills the place.
        for (int n = 1; n <= 4; ++n) {
            store.NodeX[n] = xyz[n][0];
            store.NodeY[n] = xyz[n][1];
            store.NodeZ[n] = xyz[n][2];
            store.NodeDefined[n] = 1;
        }
        saved = views::InstallSavedViews(session, graphics);
        // The hook changes TaskMode itself and reports success, so a test can see from the log
        // whether a switch was asked for and from the session which task is in force.
        saved->SwitchTask = [this](std::int16_t task) {
            calls.push_back("task " + std::to_string(task));
            session.TaskMode = task;
            return true;
        };
        // Clearing the current set and the element group here makes order visible: a record's
        // ViewElemGroup survives only if it is put into the view after this call. The group set
        // test relies on that when it expects 4 at the end.
        session.services.SelectElements = [this](std::int16_t m) {
            calls.push_back("select " + std::to_string(m));
            session.CurGroupSet = 0;
            View().ViewElemGroup = 0;
        };
        // The set number is logged as it stands at the moment of the call. The entry "groupset 0
        // 5" therefore shows that set 5 was made current before its file was asked for, not
        // afterwards.
        session.services.GroupSetFile = [this](std::int16_t m) {
            calls.push_back("groupset " + std::to_string(m) + " " + std::to_string(session.CurGroupSet));
            return true;
        };
        session.services.OpenResultCase = [this](std::int16_t c) {
            calls.push_back("results " + std::to_string(c));
            return true;
        };
    }
    fs::path File(const std::string& ext) const { return store.ModelPath + ext; }
    // A view worth saving: every field of the record set to its own value.
    void ArrangeView(std::int16_t plotKind, float focal)
    {
        // Neighbouring fields get different values where possible, so that two swapped fields show
        // up in the byte comparison. Negative numbers and fractions are mixed in to exercise the
        // sign and the real formats.
        views::ViewRecord& v = View();
        v.ClipActive = 1;
        v.ClipXMin = -1, v.ClipXMax = 2, v.ClipYMin = -3, v.ClipYMax = 4, v.ClipZMin = -5, v.ClipZMax = 6;
        v.ViewNodeGroup = 3, v.ViewElemGroup = -1, v.ViewGeomFilter = 7, v.ViewMatFilter = 8;
        v.ElementLabelKind = 2, v.NodeLabelOn = 1;
        v.PlotLeft = 10, v.PlotRight = 610, v.PlotBottom = -410, v.PlotTop = -10;
        v.ViewXMax = 5.5f, v.ViewXMin = -0.5f, v.ViewYMax = 4.25f, v.ViewYMin = -1.25f;
        v.ViewAngleH = -0.75f, v.ViewAngleV = 1.125f, v.RotMatrixOn = 1, v.ViewScale = 25.5f;
        v.ViewOriginP1 = 0.5f, v.ViewOriginP2 = -0.25f, v.ViewOriginP3 = 2;
        v.ElementDisplay = 1, v.NodeDisplay = 0, v.CoupleDisplay = 1, v.RestraintDisplay = 0;
        v.OrientTriadDisplay = 1, v.CsysTriadDisplay = 0;
        v.NodalLoadDisplay = 1, v.PrescDispDisplay = 0, v.DistLoadDisplay = -1, v.PointLoadDisplay = 1;
        v.ThermalLoadDisplay = 0;
        v.ViewResultCase = 7, v.ViewPlotKind = plotKind, v.ViewPlotItem = 2;
        session.TaskMode = 1;
        session.CurGroupSet = 2;
        session.viewShared.ActEGroup = {5, 6};
        session.viewShared.CoupleStiffFilter = 3, session.viewShared.CoupleRefFilter = 4;
        session.URPlotSource = 1;
        store.view.PerspectiveOn = 1, store.view.SolidFill = 1, store.view.BeamSolidView = 1;
        store.view.FocalDistance = focal;
        graphics.ModelRotAngles = {10, -20, 30};
        for (int i = 0; i <= 6; ++i) {
            store.view.EntityLabelFlags[i] = std::uint8_t(i % 2);
        }
        // The load case is held as text in the store but goes into the record as a 16-bit integer,
        // which Expected writes as 3 at offset 215.
        store.LoadCaseText = "3";
        graphics.results.DeflectionScale = 1.5f;
        results::ResultPlotState& p = session.plot;
        p.AxialForceScale = 2.5f, p.TorsionScale = 3.5f, p.ShearForceScale = 4.5f, p.MomentScale = 5.5f;
        p.StressDiagramScale = 6.5f, p.DiagramPoints = 11, p.DiagramAxis = 1;
        p.LegendMin = -100, p.LegendMax = 200;
        session.colours.ContourCount = 9, store.view.ContourFilled = 1, store.view.ResultEngUnits = 1;
        session.ContourOnDeformed = 1;
        store.view.ResultsShown = 2;
        p.URPlotLowerLimit = 0.25f, p.URPlotUpperLimit = 1.75f, p.URPlotOptions[0] = 1, p.DesignCodeType = 6;
    }
    // The record of ArrangeView written out from the layout table.
    std::vector<std::uint8_t> Expected(std::int16_t plotKind, int focal, const std::string& title)
    {
        // The record is 265 bytes with a fixed layout, except that the bytes from 219 to 246 have
        // two meanings, chosen by the plot kind. The offsets are spelled out as numbers so that an
        // error in the packing code cannot hide in a shared constant.
        Bytes e(265);
        e.Text(0, title, 50);
        e.I16(50, 1);
        e.b[52] = 1, e.b[53] = 2, e.b[54] = 3, e.b[55] = 4;  // as the record held them
        // The two active element groups are stored second first: ActEGroup is {5, 6}, and offset
        // 60 holds 6 while 62 holds 5.
        e.I16(56, 1), e.I16(58, 1), e.I16(60, 6), e.I16(62, 5), e.I16(64, 1);
        e.I16(70, 1);
        const float clip[6] = {-1, 2, -3, 4, -5, 6};
        for (int i = 0; i < 6; ++i) {
            e.F32(74 + 4 * std::size_t(i), clip[i]);
        }
        const int ints[9] = {3, -1, 2, 7, 8, 3, 4, 2, 1};
        for (int i = 0; i < 9; ++i) {
            e.I16(98 + 2 * std::size_t(i), ints[i]);
        }
        // Fifteen reals fill bytes 116 to 175. Each extent is stored as maximum, then minimum, and
        // the 1 in eleventh place is RotMatrixOn, an integer in the view but a real in the file,
        // at 116 + 4 * 10 = 156.
        const float reals[16] = {10,     610,    -410, -10,   5.5f, -0.5f,  4.25f, -1.25f,
                                 -0.75f, 1.125f, 1,    25.5f, 0.5f, -0.25f, 2};
        for (int i = 0; i < 15; ++i) {
            e.F32(116 + 4 * std::size_t(i), reals[i]);
        }
        e.I16(176, 1);
        const int display[6] = {1, 0, 1, 0, 1, 0};
        for (int i = 0; i < 6; ++i) {
            e.I16(178 + 2 * std::size_t(i), display[i]);
        }
        // The focal distance is a real in the store and a 16-bit integer here, so its fraction is
        // lost on saving. The caller passes the value already rounded.
        e.I16(190, focal);
        e.I16(192, 10), e.I16(194, -20), e.I16(196, 30);
        const int loads[5] = {1, 0, -1, 1, 0};
        for (int i = 0; i < 5; ++i) {
            e.I16(198 + 2 * std::size_t(i), loads[i]);
        }
        // Seven single bytes, 208 to 214, which puts the integers after them at the odd offsets
        // 215 and 217. The layout is packed, with no alignment.
        for (int i = 0; i <= 6; ++i) {
            e.b[208 + std::size_t(i)] = std::uint8_t(i % 2);
        }
        e.I16(215, 3), e.I16(217, 7);
        // Below 20 the shared area holds six diagram scales and two diagram settings; from 20 on
        // it holds the legend limits and contour settings. The second form leaves one real and one
        // integer unset, and those must come through a capture with whatever the record held.
        if (plotKind < 20) {
            const float scales[6] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
            for (int i = 0; i < 6; ++i) {
                e.F32(219 + 4 * std::size_t(i), scales[i]);
            }
            e.I16(243, 11), e.I16(245, 1);
        } else {
            e.F32(219, -100), e.F32(223, 200), e.F32(227, 9), e.F32(231, 1);
            e.F32(235, 7.5f);  // kept from before
            e.F32(239, 1);
            e.I16(243, 1), e.I16(245, 9);  // 245 kept
        }
        e.I16(247, 2), e.I16(249, plotKind), e.I16(251, 2);
        e.F32(253, 0.25f), e.F32(257, 1.75f), e.I16(261, 1), e.I16(263, 6);
        return e.b;
    }
    // Writes record `r` as saved view n with its index entry in use.
    void StoreView(int n, const views::SavedViewRecord& r)
    {
        // View n is record n + 1 of the file, records being counted from 1, so it starts at byte n
        // * 265: view 12 begins at 3180.
        common::RecordFile f(File(".BVU"), 265, common::OpenMode::ReadWrite);
        f.Write(n + 1, views::PackSavedView(r));
        // Without an index entry in use the view counts as not saved, whatever the view file
        // holds, and SavedView would refuse it before looking at the record.
        loads::NamedSetRecord entry = loads::FreeNamedSet();
        entry.Flags[1] = 1;
        loads::WriteNamedSet(store.ModelPath, loads::kSavedViewIndex, n, entry);
    }
    // A record that passes every check on opening, so that a test which spoils one field knows the
    // refusal comes from that field. The scale must be set because 0 is refused.
    views::SavedViewRecord UsableRecord()
    {
        views::SavedViewRecord r;
        r.Title = "Stored";
        r.ViewScale = 2;
        r.ViewAngleH = 0.5f;
        r.Task = 1;
        return r;
    }
    // The messages shown since the last Mark().
    std::vector<std::string> Messages() const
    {
        // Questions are in the same log under another kind. Leaving them out lets a test count
        // what the user was told apart from what was asked.
        std::vector<std::string> out;
        for (std::size_t i = since_; i < prompter.Log().size(); ++i) {
            if (prompter.Log()[i].kind == "message") {
                out.push_back(prompter.Log()[i].text);
            }
        }
        return out;
    }
    void Mark() { since_ = prompter.Log().size(); }
    std::size_t since_ = 0;
    // Adds a line the way two node queries do: the first node waits in EditNode[0], the second is
    // the label just picked, and FillDimensionList(1) joins them along the current DimDirection.
    // New lines go to the end of DimLines, which is counted from 1. FillDimensionList(0) empties
    // the list instead.
    void AddLine(int n1, int n2)
    {
        session.EditNode[0] = std::int16_t(n1);
        session.PickedLabel = std::int16_t(n2);
        ASSERT_TRUE(graphics.FillDimensionList(1));
    }

    std::shared_ptr<views::SavedViews> saved;
};

// ---- the view file -------------------------------------------------------------------------

TEST_F(SavedViewsTest, CaptureAndSaveWriteTheDocumentedRecordAndIndexEntry)
{
    struct Row {
        std::int16_t plotKind;
        float focal;
        int stored;
    };
    // Both focal distances lie halfway between integers and go to the even one: 12.5 to 12 and
    // 13.5 to 14. Rounding up would give 13 for the first, cutting off would give 13 for the
    // second. The plot kinds 3 and 21 take one form each of the shared area.
    for (const Row& row : {Row{3, 12.5f, 12}, Row{21, 13.5f, 14}}) {
        SCOPED_TRACE(row.plotKind);
        ArrangeView(row.plotKind, row.focal);
        views::SavedViewRecord& r = saved->Record();
        // Set before the capture to see what it leaves alone. The reserved bytes stay for both
        // kinds. PlotReals[4] is offset 235 and PlotInts[1] is offset 245: kind 21 keeps them,
        // while kind 3 writes 5.5 and 1 over them.
        r.Reserved = {1, 2, 3, 4};
        r.PlotReals[4] = 7.5f;
        r.PlotInts[1] = 9;
        r.Title = "Golden view";
        saved->CaptureViewRecord();
        // ViewFiles writes the index entry from the session's current named set, so a direct
        // caller must mark it in use and describe it first. SavedView takes the title as an
        // argument instead.
        session.loads.CurNamedSet.Flags[1] = 1;
        session.loads.CurNamedSet.Description = "Golden view";
        ASSERT_TRUE(saved->ViewFiles(1, 12));
        const std::vector<std::uint8_t> bytes = FileBytes(File(".BVU"));
        ASSERT_GE(bytes.size(), 13u * 265u);
        const std::vector<std::uint8_t> record(bytes.begin() + 12 * 265, bytes.begin() + 13 * 265);
        EXPECT_EQ(record, Expected(row.plotKind, row.stored, "Golden view"));
        const loads::NamedSetRecord entry = loads::ReadNamedSet(store.ModelPath, loads::kSavedViewIndex, 12);
        EXPECT_EQ(entry.Flags[1], 1);
        EXPECT_EQ(common::Trim(entry.Description), "Golden view");
    }
    EXPECT_TRUE(prompter.Log().empty()) << "task 1 asks nothing";
}

// Saves a view, changes the view and the shared state, and opens it again. Geometry, groups and
// clipping must return in both rounds, but the display switches only when ViewUpdateSwitch is not
// 0; with 0 they stay as the user has them now.
TEST_F(SavedViewsTest, RetrievingASavedViewBringsBackWhatWasCapturedAndTheSwitchesOnlyWhenAsked)
{
    for (const std::int16_t update : {std::int16_t(0), std::int16_t(-1)}) {
        SCOPED_TRACE(update);
        ArrangeView(3, 12.5f);
        // ArrangeView left set 2 current. With 0 stored, opening the view has no group set to look
        // for, and the test stays on the view's own fields.
        session.CurGroupSet = 0;
        ASSERT_TRUE(saved->SavedView(1, 3, "  Round trip"));
        EXPECT_EQ(common::Trim(loads::ReadNamedSet(store.ModelPath, loads::kSavedViewIndex, 3).Description),
                  "Round trip");
        // A copy, not a reference: the lines below overwrite the live view.
        const views::ViewRecord before = View();

        views::ViewRecord& v = View();
        v.ViewAngleH = 0, v.ViewAngleV = 0, v.ViewScale = 1, v.ViewXMax = 9, v.ViewOriginP1 = 0;
        v.PlotLeft = 0, v.PlotTop = 0, v.ViewElemGroup = 0, v.ViewGeomFilter = 0, v.ClipXMin = 0;
        v.ElementDisplay = 0, v.NodeLabelOn = 0;
        session.viewShared.ActEGroup = {0, 0};
        graphics.ModelRotAngles = {0, 0, 0};
        store.view.SolidFill = 0;
        // Set after the save, so that only the opening can depend on it.
        store.view.ViewUpdateSwitch = update;

        ASSERT_TRUE(saved->SavedView(0, 3, {}));
        const views::ViewRecord& after = View();
        EXPECT_EQ(after.ViewAngleH, before.ViewAngleH);
        EXPECT_EQ(after.ViewAngleV, before.ViewAngleV);
        EXPECT_EQ(after.ViewScale, before.ViewScale);
        EXPECT_EQ(after.ViewXMax, before.ViewXMax);
        EXPECT_EQ(after.ViewOriginP1, before.ViewOriginP1);
        EXPECT_EQ(after.PlotLeft, before.PlotLeft);
        EXPECT_EQ(after.PlotTop, before.PlotTop);
        EXPECT_EQ(after.ViewElemGroup, before.ViewElemGroup);
        EXPECT_EQ(after.ViewGeomFilter, before.ViewGeomFilter);
        EXPECT_EQ(after.ClipXMin, before.ClipXMin);
        EXPECT_EQ(session.viewShared.ActEGroup, (std::array<std::int16_t, 2>{5, 6}));
        EXPECT_EQ(graphics.ModelRotAngles, (std::array<std::int16_t, 3>{10, -20, 30}));
        // Saved from 12.5, but the record keeps an integer, so the round trip is not exact for
        // this field.
        EXPECT_EQ(store.view.FocalDistance, 12.0f);
        // The title is "V", the number, a dash and the description, followed by blanks. "V3-Round
        // trip" is 13 characters, so 14 are compared to include the first blank, and the label
        // title, which carries no blanks, equals the first 13.
        EXPECT_EQ(after.ViewTitle.substr(0, 14), "V3-Round trip ");
        EXPECT_EQ(store.EntityLabelTitle, after.ViewTitle.substr(0, 13));
        const bool follows = update != 0;
        EXPECT_EQ(after.ElementDisplay, follows ? 1 : 0);
        EXPECT_EQ(after.NodeLabelOn, follows ? 1 : 0);
        EXPECT_EQ(store.view.SolidFill, follows ? 1 : 0);
        // The redraw has to be the last thing logged; drawn any earlier, the picture would miss
        // settings applied after it.
        EXPECT_EQ(calls.back(), "view 0");
    }
}

// The same save and open, reached through the case chooser: dialog mode 13 saves and mode 12
// opens. The mode is set before the environment is built each time, and the scale is changed to 1
// in between, so 25.5 can only have come from the file.
TEST_F(SavedViewsTest, TheCaseChooserSavesAndRetrievesThroughTheSavedViews)
{
    ArrangeView(3, 12.5f);
    {
        session.DialogMode = 13;
        loads::SelectionEnv env = shell::SelectionEnvOf(session);
        ASSERT_TRUE(env.SavedView);
        EXPECT_EQ(loads::SelectionOk(env, "5", "  From the chooser"), loads::SelectionOutcome::Close);
    }
    EXPECT_TRUE(loads::ReadNamedSet(store.ModelPath, loads::kSavedViewIndex, 5).InUse());
    View().ViewScale = 1;
    {
        session.DialogMode = 12;
        loads::SelectionEnv env = shell::SelectionEnvOf(session);
        loads::SelectionOk(env, "5", {});
    }
    EXPECT_EQ(View().ViewScale, 25.5f);
    EXPECT_EQ(View().ViewTitle.substr(0, 20), "V5-From the chooser ");
    EXPECT_EQ(store.view.CurSavedView, 5);
    EXPECT_TRUE(session.controls.Checked(shell::kCaptionPromptSwitch));
}

// ---- applying ----------------------------------------------------------------------------------

TEST_F(SavedViewsTest, ApplyRules)
{
    // A title of 50 characters as view 12: "V12-" and its first 46.
    views::SavedViewRecord r = UsableRecord();
    r.Title = std::string(25, 'a') + std::string(25, 'b');
    StoreView(12, r);
    ASSERT_TRUE(saved->SavedView(0, 12, {}));
    EXPECT_EQ(View().ViewTitle, "V12-" + r.Title.substr(0, 46));

    // "Nodes - Only by Elem Assoc" forces -2 whatever the record says.
    session.NodesByElemAssoc = 1;
    // Any ordinary node group would do here; 3 shows that the switch wins over the record.
    r.ViewNodeGroup = 3;
    StoreView(1, r);
    ASSERT_TRUE(saved->SavedView(0, 1, {}));
    EXPECT_EQ(View().ViewNodeGroup, -2);
    // Now the other way round: with the switch off, a stored -2 turns it on and ticks its menu
    // item, so the menu and the node group in force agree.
    session.NodesByElemAssoc = 0;
    r.ViewNodeGroup = -2;
    StoreView(1, r);
    ASSERT_TRUE(saved->SavedView(0, 1, {}));
    EXPECT_EQ(session.NodesByElemAssoc, 1);
    EXPECT_TRUE(session.controls.Get(shell::kNodesByElemAssoc).Checked);
}

// A set deleted since the view was saved (6) leaves the groups in force and
// says so.
TEST_F(SavedViewsTest, AStoredGroupSetIsReadOnlyWhenItDiffersFromTheCurrentOneAndIsThere)
{
    // The four rows are: no set stored, the set already current, another set whose file exists,
    // and another set whose file is gone. Only the third may touch the groups.
    struct Row {
        std::int16_t stored;
        std::vector<std::string> expected;
    };
    WriteBytes(File(".G5"), {'F', 'i', 'v', 'e', '\r', '\n'});
    for (const Row& row : {Row{0, {}}, Row{2, {}}, Row{5, {"select 10", "groupset 0 5"}}, Row{6, {}}}) {
        SCOPED_TRACE(row.stored);
        // The prompter keeps its messages from row to row, so each row compares only those added
        // after this count.
        const std::size_t said = prompter.Messages().size();
        session.CurGroupSet = 2;
        views::SavedViewRecord r = UsableRecord();
        r.GroupSet = row.stored;
        r.ViewElemGroup = 4;
        StoreView(2, r);
        calls.clear();
        ASSERT_TRUE(saved->SavedView(0, 2, {}));
        std::vector<std::string> groups;
        for (const std::string& c : calls) {
            if (c.rfind("select", 0) == 0 || c.rfind("groupset", 0) == 0) {
                groups.push_back(c);
            }
        }
        EXPECT_EQ(groups, row.expected);
        EXPECT_EQ(session.CurGroupSet, row.stored == 5 ? 5 : 2);
        // Holds in the row with set 5 too, although selecting the elements cleared the group on
        // the way: the record's own group is applied last.
        EXPECT_EQ(View().ViewElemGroup, 4);
        const std::vector<std::string> messages = prompter.Messages();
        EXPECT_EQ(
            std::vector<std::string>(messages.begin() + std::ptrdiff_t(said), messages.end()),
            row.stored == 6
                ? std::vector<std::string>{"Group SET 6 of this view no longer exists: the groups in force "
                                           "are kept"}
                : std::vector<std::string>{});
    }
}

// Two sides of the task number. A capture outside task 1 asks whether to keep the task's settings,
// and a No stores 0, which leaves the task alone when applied. On opening, a stored task is
// switched to only if it differs from the current one and has the case it needs.
TEST_F(SavedViewsTest, TheStoredTaskSwitchesAsItSays)
{
    // Captured in task 5 and answered No: task 0, which keeps the task.
    ArrangeView(3, 0);
    session.TaskMode = 5;
    prompter.QueueAnswer(common::Answer::No);
    saved->CaptureViewRecord();
    EXPECT_EQ(saved->Record().Task, 0);
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].text, "Save TASK dependent settings");
    calls.clear();
    saved->ApplyViewRecord(-1);
    EXPECT_EQ(session.TaskMode, 5);

    // Task 1 is already current, so nothing is switched. Task 2 needs a load case: 4 switches, -1
    // does not. Task 5 goes by the result case.
    struct Row {
        std::int16_t task, loadCase, resultCase;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {1, 4, -1, {}},
        {2, 4, -1, {"task 2"}},
        {2, -1, -1, {}},
        {5, 0, 3, {"task 5"}},  // no results file: the case is set, nothing read
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.task);
        // Each row starts from task 1 with no result case, since the row before may have switched
        // the task.
        session.TaskMode = 1;
        View().ViewResultCase = -1;
        views::SavedViewRecord r = UsableRecord();
        r.Task = row.task, r.LoadCase = row.loadCase, r.ResultCase = row.resultCase;
        r.LoadDisplay = {1, 1, 1, 1, 1};
        StoreView(6, r);
        calls.clear();
        ASSERT_TRUE(saved->SavedView(0, 6, {}));
        std::vector<std::string> tasks;
        for (const std::string& c : calls) {
            if (c.rfind("task", 0) == 0 || c.rfind("results", 0) == 0) {
                tasks.push_back(c);
            }
        }
        EXPECT_EQ(tasks, row.expected);
        EXPECT_EQ(calls.back(), "view 0");
        if (row.task == 2 && row.loadCase >= 0) {
            EXPECT_EQ(store.LoadCaseText, "4");
            EXPECT_EQ(View().ThermalLoadDisplay, 1);
        }
        if (row.task == 5) {
            EXPECT_EQ(View().ViewResultCase, 3);
        }
    }
}

TEST_F(SavedViewsTest, ViewsThatCannotBeShownAreRefusedAndTheViewStays)
{
    // Nothing captured yet.
    saved->ApplyViewRecord(-1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{views::kNothingCaptured}));

    // Stores a record with one field spoiled and opens it. The live view is given scale 3 and
    // angle 0.25, values the record does not have (2 and 0.5), so a refusal that came after part
    // of the record was applied would show. An empty call log means no redraw, task switch or
    // group selection either.
    const auto refused = [&](const std::function<void(views::SavedViewRecord&)>& spoil,
                             const std::string& why) {
        SCOPED_TRACE(why);
        views::SavedViewRecord r = UsableRecord();
        spoil(r);
        StoreView(8, r);
        Mark();
        calls.clear();
        View().ViewScale = 3;
        View().ViewAngleH = 0.25f;
        EXPECT_FALSE(saved->SavedView(0, 8, {}));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find(why), std::string::npos) << Messages()[0];
        EXPECT_EQ(View().ViewScale, 3);
        EXPECT_EQ(View().ViewAngleH, 0.25f);
        EXPECT_TRUE(calls.empty());
    };
    refused([](auto& r) { r.ViewScale = 0; }, "view scale");
    // Infinity is greater than 0, so a test for a positive scale alone would let it through.
    refused([](auto& r) { r.ViewScale = std::numeric_limits<float>::infinity(); }, "view scale");
    refused([](auto& r) { r.ViewAngleV = std::numeric_limits<float>::quiet_NaN(); }, "not a number");
    refused([](auto& r) { r.GroupSet = 21; }, "group SET 21");
    refused([](auto& r) { r.PlotKind = 300; }, "plot kind 300");
    refused([](auto& r) { r.Task = 6; }, "task 6");
    // Extents no view of a model reaches, or reversed.
    refused([](auto& r) { r.Extents = {10, 0, 5, -1e38f}; }, "its Y min in ");
    // Extents are in the order X max, X min, Y max, Y min. The same record is tried twice because
    // the message has changing text between the two parts looked for.
    refused([](auto& r) { r.Extents = {10, 0, 5, -1e38f}; }, "is -1E+38, outside -1E+09 to 1E+09");
    refused([](auto& r) { r.Extents = {-1e38f, 0, 5, 0}; }, "its X max in ");
    refused([](auto& r) { r.Extents = {1, 5, 5, 0}; }, "is 1, below its X min 5");

    // A view number whose entry is not in use.
    Mark();
    EXPECT_FALSE(saved->SavedView(0, 9, {}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"View 9 has not been saved"}));
    EXPECT_EQ(View().ViewScale, 3);

    // A damaged dimension file of the view: told once, the view and the
    // lines as they were.
    StoreView(10, UsableRecord());
    Bytes damaged(2);
    // A count of 5 promises 2 + 5 * 18 = 92 bytes, but the file ends after the count.
    damaged.I16(0, 5);
    WriteBytes(File(".dm10"), damaged.b);
    AddLine(1, 2);
    Mark();
    // Reading and applying are separate calls here, so the refusal found by the first must stop
    // the second without a second message. The scale staying 3, not the stored 2, shows that
    // nothing was applied.
    saved->ViewFiles(0, 10);
    saved->ApplyViewRecord(10);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(View().ViewScale, 3);
    EXPECT_EQ(graphics.DimCount, 1);
}

// ---- dimension lines -----------------------------------------------------------------------------

TEST_F(SavedViewsTest, SavingAViewWritesOrDeletesItsDimensionFile)
{
    saved->CaptureViewRecord();
    const fs::path dm4 = File(".dm4");
    // Longer than the 38 bytes of two lines, so a save that wrote over the start without cutting
    // the file would leave sevens at its end.
    WriteBytes(dm4, std::vector<std::uint8_t>(100, 7));
    ASSERT_TRUE(saved->ViewFiles(1, 4));
    EXPECT_FALSE(fs::exists(dm4)) << "no lines: the file goes";

    AddLine(1, 2);
    graphics.DimDirection = 3;
    AddLine(2, 4);
    graphics.DimLines[2].Off = {1.5f, -2, 0.2f};
    WriteBytes(dm4, std::vector<std::uint8_t>(100, 7));
    ASSERT_TRUE(saved->ViewFiles(1, 4));
    Bytes e(38);
    e.I16(0, 2);
    e.I16(2, 1), e.I16(4, 2), e.I16(6, 1), e.F32(8, 0.2f), e.F32(12, 0), e.F32(16, 0);
    e.I16(20, 2), e.I16(22, 4), e.I16(24, 3), e.F32(26, 1.5f), e.F32(30, -2), e.F32(34, 0.2f);
    EXPECT_EQ(FileBytes(dm4), e.b) << "written whole: nothing of the older file follows";
}

// A dimension file whose read was refused (a view's or the dialog's scratch
// file) is cut to the lines shown, or removed, only after a Yes to a question
// that says why it was refused and what takes its place; No or Cancel keeps
// it byte for byte, and with it the view.
TEST_F(SavedViewsTest, ARefusedDimensionFileIsWrittenOverOnlyAfterAYes)
{
    // Two lines, the second naming node 16 of a model of 15.
    Bytes refusedBytes(38);
    refusedBytes.I16(0, 2);
    refusedBytes.I16(2, 1), refusedBytes.I16(4, 2), refusedBytes.I16(6, 1);
    refusedBytes.I16(20, 2), refusedBytes.I16(22, 16), refusedBytes.I16(24, 1);
    struct Row {
        bool scratch;  // the dialog's scratch file, else saved view 5's
        int shown;     // the dimension lines shown at the save
        common::Answer answer;
    };
    std::vector<Row> rows;
    // Twelve cases in all: two files, two line counts and three answers.
    for (const bool scratch : {false, true}) {
        for (const int shown : {0, 1}) {
            for (const common::Answer a : {common::Answer::No, common::Answer::Cancel, common::Answer::Yes}) {
                rows.push_back({scratch, shown, a});
            }
        }
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.scratch ? "scratch" : "view") + " shown " + std::to_string(r.shown) +
                     " answer " + std::to_string(int(r.answer)));
        const fs::path file = r.scratch ? File(".~dm") : File(".dm5");
        StoreView(5, UsableRecord());
        WriteBytes(file, refusedBytes.b);
        // Taken after StoreView, so it holds the view as it was before the save that is refused or
        // confirmed below.
        const std::vector<std::uint8_t> viewsBefore = FileBytes(File(".BVU"));
        Mark();
        if (r.scratch) {
            EXPECT_FALSE(saved->DimRestoreScratch());
        } else {
            // The refused read is part of the setup: the save that follows asks only because this
            // file could not be read, and repeats the reason in its question.
            saved->ViewFiles(0, 5);
        }
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find("line 2 names node 16, outside 1..15"), std::string::npos)
            << Messages()[0];

        // Lines may be left from the row before; the question names the number shown, so it has to
        // be exact.
        graphics.FillDimensionList(0);
        if (r.shown == 1) {
            AddLine(1, 3);
        }
        const std::size_t asked = prompter.Log().size();
        prompter.QueueAnswer(r.answer);
        const bool saved1 = r.scratch ? saved->DimSaveScratch() : saved->SavedView(1, 5, "Again");
        ASSERT_EQ(prompter.Log().size(), asked + 1);
        const std::string question = prompter.Log()[asked].text;
        EXPECT_EQ(prompter.Log()[asked].kind, "ask");
        EXPECT_NE(question.find("could not be read"), std::string::npos) << question;
        EXPECT_NE(question.find("line 2 names node 16, outside 1..15"), std::string::npos) << question;
        // With nothing to show, a view's file is removed, while the scratch file stays and is
        // written with a count of 0. That is why only the first wording speaks of removal.
        const std::string replace = r.shown == 0 && !r.scratch
                                        ? "Replace it with no dimension lines (the file is removed)?"
                                    : r.shown == 0 ? "Replace it with no dimension lines?"
                                                   : "Replace it with the 1 dimension line shown?";
        EXPECT_NE(question.find(replace), std::string::npos) << question;
        // The view file must be unchanged too, so the question has to come before the record is
        // written. Otherwise a No would leave a new view beside old lines.
        if (r.answer != common::Answer::Yes) {
            EXPECT_FALSE(saved1);
            EXPECT_EQ(FileBytes(file), refusedBytes.b);
            EXPECT_EQ(FileBytes(File(".BVU")), viewsBefore);
            continue;
        }
        EXPECT_TRUE(saved1);
        if (r.shown == 0 && !r.scratch) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(FileBytes(file), views::PackDimensions(graphics));
        }
        // Written whole: the next save asks nothing.
        WriteBytes(file, views::PackDimensions(graphics));
        // After a Yes the refusal is forgotten. If it were remembered, each later save would ask
        // again about a file that now reads well.
        EXPECT_TRUE(r.scratch ? saved->DimSaveScratch() : saved->SavedView(1, 5, "Again"));
        EXPECT_EQ(prompter.Log().size(), asked + 1);
        fs::remove(file);
    }
}

// Walks through the dialog's commands on one list, each step starting from what the last one left:
// undo, a close answered No, the scratch save and restore, and a close answered Yes.
TEST_F(SavedViewsTest, TheDimensionDialogsCommands)
{
    // "Undo Last" on an empty list leaves 0.
    saved->DimUndo();
    EXPECT_EQ(graphics.DimCount, 0);

    // "No" keeps the lines and unchecks "Align to Last" and "Link".
    AddLine(1, 2);
    AddLine(2, 3);
    // Both switches are turned on first, so that the zeros below show the No clearing them.
    saved->DimAlign(true);
    saved->DimLinkSwitch(true);
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_FALSE(saved->DimRemoveAll(true));
    EXPECT_EQ(graphics.DimCount, 2);
    EXPECT_EQ(graphics.DimAlignToLast, 0);
    EXPECT_EQ(graphics.DimLink, 0);
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].kind, "ask");
    EXPECT_EQ(prompter.Log()[0].text, "All dimensions will be lost.  Close?");
    EXPECT_EQ(prompter.Log()[0].title, " Add Dimensions");

    // "S", then "R": the same lines; new lines then take ratio 0 and the
    // placement of the line before them.
    graphics.DimLines[2].Off = {0.2f, 0, 0};
    graphics.DrawDimensions(2, 0, 0);  // placed
    // Drawing turns the ratio set above into real offsets. They are noted here because the scratch
    // file must bring back the placement, not the ratio.
    const std::array<float, 3> placed = graphics.DimLines[2].Off;
    ASSERT_TRUE(saved->DimSaveScratch());
    // Empties the list, so the two lines found afterwards must have come from the file.
    graphics.FillDimensionList(0);
    ASSERT_TRUE(saved->DimRestoreScratch());
    ASSERT_EQ(graphics.DimCount, 2);
    EXPECT_EQ(graphics.DimLines[2].Off, placed);
    AddLine(3, 4);
    EXPECT_EQ(graphics.DimLines[3].Off[0], 0) << "ratio 0";
    graphics.DrawDimensions(3, graphics.DimAlignToLast, 0);
    EXPECT_EQ(graphics.DimLines[3].Off[1], placed[1]);
    EXPECT_EQ(graphics.DimLines[3].Off[2], placed[2]);

    // "Yes" to "Close": no lines, creation off.
    prompter.QueueAnswer(common::Answer::Yes);
    graphics.DimActive = 1;
    EXPECT_TRUE(saved->DimRemoveAll(true));
    EXPECT_EQ(graphics.DimCount, 0);
    EXPECT_EQ(graphics.DimActive, 0);
}

TEST_F(SavedViewsTest, TheScratchFileIsReadByItsCountAndADamagedOneKeepsTheList)
{
    const fs::path scratch = File(".~dm");
    // Two lines and stray bytes after them.
    Bytes two(2 + 36 + 7);
    two.I16(0, 2);
    two.I16(2, 1), two.I16(4, 2), two.I16(6, 2), two.F32(8, 0.5f);
    two.I16(20, 2), two.I16(22, 3), two.I16(24, 1), two.F32(26, 0.2f);
    // Seven bytes, 38 to 44, fewer than a line needs. The count decides what is read, so they must
    // be ignored and not refused.
    for (std::size_t i = 38; i < two.b.size(); ++i) {
        two.b[i] = 0xEE;
    }
    WriteBytes(scratch, two.b);
    ASSERT_TRUE(saved->DimRestoreScratch());
    ASSERT_EQ(graphics.DimCount, 2);
    EXPECT_EQ(graphics.DimLines[2].Node2, 3);
    EXPECT_EQ(graphics.DimLines[2].Off[0], 0.2f);
    // Slot 0 is unused, so two lines make a size of 3.
    EXPECT_EQ(graphics.DimLines.size(), 3u);

    // A count below 0 or beyond what the file holds: refused, list kept.
    for (const int count : {-1, 3}) {
        SCOPED_TRACE(count);
        Bytes bad = two;
        bad.I16(0, count);
        WriteBytes(scratch, bad.b);
        Mark();
        EXPECT_FALSE(saved->DimRestoreScratch());
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(graphics.DimCount, 2);
    }
    // Lines no dimension command makes: a node label outside the model's
    // table, an axis that is none, an offset that is not a number.
    const struct {
        std::size_t at;
        bool real;
        float value;
        const char* told;
    } spoiled[] = {
        {22, false, -1, "line 2 names node -1, outside 1.."},
        {20, false, 32767, "line 2 names node 32767, outside 1.."},
        {22, false, 16, "line 2 names node 16, outside 1..15"},  // the model's 15 nodes
        {24, false, 32767, "line 2 measures along axis 32767, not 1, 2 or 3"},
        {30, true, -std::numeric_limits<float>::infinity(),
         "line 2 holds the offset -Inf, which is not a number"},
        {8, true, std::numeric_limits<float>::quiet_NaN(),
         "line 1 holds the offset NaN, which is not a number"},
    };
    for (const auto& spoil : spoiled) {
        SCOPED_TRACE(spoil.told);
        // Each case starts again from the good file, so just one field is wrong and the message
        // can name it.
        Bytes bad = two;
        if (spoil.real) {
            bad.F32(spoil.at, spoil.value);
        } else {
            bad.I16(spoil.at, int(spoil.value));
        }
        WriteBytes(scratch, bad.b);
        Mark();
        EXPECT_FALSE(saved->DimRestoreScratch());
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find("The dimension file "), std::string::npos) << Messages()[0];
        EXPECT_NE(Messages()[0].find(spoil.told), std::string::npos) << Messages()[0];
        // The good list read at the start is still there after each refusal: a file is checked as
        // a whole before any of its lines replace the list.
        EXPECT_EQ(graphics.DimCount, 2);
    }
    // An empty or missing file: an empty list.
    WriteBytes(scratch, {});
    // No bytes at all is not damage, although a count is missing: it reads as no lines, and
    // replaces the list without a message.
    EXPECT_TRUE(saved->DimRestoreScratch());
    EXPECT_EQ(graphics.DimCount, 0);
    AddLine(1, 2);
    fs::remove(scratch);
    EXPECT_TRUE(saved->DimRestoreScratch());
    EXPECT_EQ(graphics.DimCount, 0);
}

// ---- the model rotation dialog's rules ----------------------------------------------------------

// Views drawn on recorders: the picture and an overlay above it.
class OverlayHost : public draw::ViewHost {
public:
    gfx::Canvas* ViewCanvas(int) override { return &picture; }
    // The overlay is made on first use and then handed out again, so lines from several calls
    // collect on one recorder until it is cleared.
    gfx::Canvas* OverlayCanvas(int) override
    {
        if (!overlay) {
            overlay = std::make_unique<gfx::Recorder>(gfx::Size{640, 480});
        }
        return overlay.get();
    }
    // Dropping the recorder, not just emptying it, lets a test see a cleared overlay as a null
    // pointer. The next request starts a fresh one.
    void ClearOverlay(int) override
    {
        overlay.reset();
        ++clears;
    }
    gfx::Recorder picture{gfx::Size{640, 480}};
    std::unique_ptr<gfx::Recorder> overlay;
    int clears = 0;
};

// Adds a drawing host and a model box of 4 by 3 by 2 to the saved view tests. The focal distance
// must not be 0, which stands for no model and would make activation fail, and the view
// coefficients are worked out last because they follow from the values set before.
class ModelRotationTest : public SavedViewsTest {
protected:
    ModelRotationTest()
    {
        graphics.host = &host;
        shell::SetColourScheme(session.colours, 0, 1);
        saved->RotationLoad();
        graphics.ModelXMin = 0, graphics.ModelXMax = 4;
        graphics.ModelYMin = 0, graphics.ModelYMax = 3;
        graphics.ModelZMin = 0, graphics.ModelZMax = 2;
        store.view.FocalDistance = 10;
        View().ViewScale = 40;
        graphics.ViewCoefficients();
    }
    // The overlay's lines drawn with `pen`.
    int LinesWith(const gfx::Pen& pen) const
    {
        // Needs an overlay to be present, so tests that expect it to be gone check the pointer
        // instead. Comparing pens tells the starting box from the moving one.
        int n = 0;
        for (const auto& e : host.overlay->OfKind("line")) {
            n += e.state.pen == pen ? 1 : 0;
        }
        return n;
    }
    OverlayHost host;
};

TEST_F(ModelRotationTest, WithoutAModelTheDialogClosesOnActivation)
{
    store.view.FocalDistance = 0;
    views::SavedViews::RotationRows rows;
    EXPECT_FALSE(saved->RotationActivate(rows));
}

TEST_F(ModelRotationTest, TheStepBarSetsQuarterDegreesAndTheHRowShowsTheAngleItSet)
{
    // One notch is a quarter of a degree: 8 gives 2, 1 gives 0.25 and 60 gives 15. Activation has
    // to turn the step back into the same notch.
    for (const auto& [bar, step] : {std::pair{8, 2.0f}, std::pair{1, 0.25f}, std::pair{60, 15.0f}}) {
        saved->RotationStep(bar);
        EXPECT_EQ(store.view.RotateStep, step);
        views::SavedViews::RotationRows rows;
        ASSERT_TRUE(saved->RotationActivate(rows));
        EXPECT_EQ(rows.StepBar, bar);
    }
    // The outline step of the H row, then activation: the row shows the
    // value that set the angle (the slider is minus the angle).
    views::SavedViews::RotationRows rows;
    ASSERT_TRUE(saved->RotationActivate(rows));
    saved->DrawBox(4, 0);  // the starting box
    int label = 0;
    saved->DrawBox(4, 40, &label);
    EXPECT_EQ(label, 40);
    EXPECT_NEAR(View().ViewAngleH, -40 * store.PiValue / 180, 1E-6);
    ASSERT_TRUE(saved->RotationActivate(rows));
    EXPECT_EQ(rows.Slider[4], 40);
    // "RI": the iso angles reset and the H row by the same convention.
    View().ViewAngleH = -store.PiValue / 2;
    // The row follows the view's angle, not the iso angle: minus -90 degrees shows as 90, while
    // the iso angle is reset to -1.0471, about -60 degrees.
    rows = saved->ResetIso();
    EXPECT_EQ(rows.Slider[4], 90);
    EXPECT_EQ(store.view.IsoAngleH, -1.0471f);
}

TEST_F(ModelRotationTest, InOutlineModeADragShowsTheStartingBoxAndOneMovingBox)
{
    views::SavedViews::RotationRows rows;
    ASSERT_TRUE(saved->RotationActivate(rows));
    graphics.OutlineShown = 0;
    graphics.ModelRotAngles[0] = 10;
    saved->DrawBox(0, 20);  // first after a redraw: the starting box, value not read
    EXPECT_EQ(graphics.ModelRotAngles[0], 10) << "the slider's value is not read by the starting box";
    // Three moves, so that a box left behind by an earlier one would be counted: 24 or 36 lines
    // below in place of 12.
    for (const int v : {25, 30, 35}) {
        saved->DrawBox(0, v);
    }
    EXPECT_EQ(graphics.ModelRotAngles[0], 35);
    ASSERT_NE(host.overlay, nullptr);
    const gfx::Pen grey = draw::CanvasPen(session.colours.PenGreyDot);
    const gfx::Pen moving = draw::CanvasPen(session.colours.PenNodeHighlight);
    // A box has 12 edges, each drawn as one line.
    EXPECT_EQ(LinesWith(grey), 12) << "one starting box";
    EXPECT_EQ(LinesWith(moving), 12) << "one moving box";
    EXPECT_NE(saved->StartOutline(), saved->MovingOutline());
    EXPECT_TRUE(host.picture.OfKind("line").empty()) << "the picture beneath is untouched";

    // A redraw drops the boxes; the next drag starts a new starting box.
    graphics.ViewCommand(0);
    EXPECT_EQ(host.overlay, nullptr);
    EXPECT_EQ(graphics.OutlineShown, 0);
    saved->DrawBox(0, 50);
    // The first call after a redraw again draws only the starting box, so 50 is not taken and the
    // angle stays at 35.
    EXPECT_EQ(graphics.ModelRotAngles[0], 35);
    EXPECT_EQ(LinesWith(grey), 12);
    EXPECT_EQ(LinesWith(moving), 0);
}

TEST_F(ModelRotationTest, LiveStepsTurnTenDegreesAndTheViewRowsRunTheViewCommands)
{
    views::SavedViews::RotationRows rows;
    ASSERT_TRUE(saved->RotationActivate(rows));
    graphics.ModelRotAngles = {0, 0, 0};
    calls.clear();
    // The slider is compared with its last value: 1 is above 0, giving -10; 90 is above 1, giving
    // -20; 50 is below 90, giving -10 again. Only the direction counts, not the distance.
    saved->RotationScroll(0, 1, false);   // greater: the angle falls
    saved->RotationScroll(0, 90, false);  // whatever the value
    saved->RotationScroll(0, 50, false);  // not greater: it grows
    EXPECT_EQ(graphics.ModelRotAngles[0], -10);
    // One notch up and one back on each of the view rows. Row 3 gives commands 7 and 8, row 4
    // gives 9 and 6, after the three redraws of the model row.
    saved->RotationScroll(3, rows.Slider[3] + 1, false);
    saved->RotationScroll(3, rows.Slider[3], false);
    saved->RotationScroll(4, rows.Slider[4] + 1, false);  // H is minus the angle: growing turns it back
    saved->RotationScroll(4, rows.Slider[4], false);
    EXPECT_EQ(calls, (std::vector<std::string>{"view 0", "view 0", "view 0", "view 7", "view 8", "view 9",
                                               "view 6"}));

    // "In": the model angles to zero and a redraw.
    graphics.ModelRotAngles = {10, 20, 30};
    calls.clear();
    saved->RotationIn();
    EXPECT_EQ(graphics.ModelRotAngles, (std::array<std::int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"view 0"}));
}

}  // namespace
}  // namespace viewstest
