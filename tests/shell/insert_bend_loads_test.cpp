// Insert Bend on a loaded corner of the portal frame, in the real main window
// (offscreen): each arm keeps its loads on its shorter length, the bend takes
// over what lay on the part of each arm it rounds with its total, a point
// load keeps its place, the bend's segments take their arm's temperature,
// group and design entries, and what cannot be kept is named at "Accept
// Changes" before the user says yes. The totals and places are read from the
// saved files and worked out here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/input/forms/generation_forms.h"
#include "app/loads/group_sets.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/element_offsets.h"
#include "app/props/forms/frm_insert_bend.h"
#include "app/shell/interp_commands.h"
#include "app/views/pick_services.h"
#include "common/files.h"
#include "common/old_labels.h"
#include "tests/shell/face_pressures.h"
#include "tests/shell/member_load_places.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace shelltest {
namespace bendloads {

using common::Answer;
using shell::Indexed;

// The column 1 from node 1 (0, 0) to the corner node 2 (0, 3), the beam 2
// from the corner to node 3 (4, 3): a bend of radius 1 takes 1 m off each.
constexpr const char* kCornerCase =
    "LCASE,1\r\n"
    "UDL,1,500,0,0,1\r\n"                   // 1,500 N along x over the column
    "UDL,2,0,-3000,0,1\r\n"                 // -12,000 N over the beam
    "EP,2,1,2,0,-1000,0,0,0,0\r\n"          // on the beam's part that stays
    "EP,1,1,2.5,300,0,0,0,0,0\r\n"          // on the column's part the bend rounds
    "ED,2,1,0.5,1.5,0,0,-400,-400,0,0\r\n"  // half on the bend, half on the beam
    "ED,2,2,0,0.5,0,0,-200,-200,0,0\r\n"    // the member's own axes, on the part rounded
    "TEPR,1,30,0,0,0\r\n"
    "TEPR,2,40,0,0,0\r\n"
    "NF,2,1000,0,0,0,0,0,0\r\n"  // on the corner node
    "END OF FILE\r\n";

struct SavedMember {
    int n1 = 0, n2 = 0;
};

std::map<int, SavedMember> SavedMembers(const std::string& mdl)
{
    std::map<int, SavedMember> m;
    for (const std::string& line : SavedLines(mdl)) {
        const std::vector<std::string> f = CommaFields(line);
        if (f[0] == "E" && f.size() >= 4) {
            m[int(FieldOf(f, 1))] = {int(FieldOf(f, 2)), int(FieldOf(f, 3))};
        }
    }
    return m;
}

// The global forces of a case's member loads and node forces, and the places
// of its point loads. A load projected on its member (code 3) acts with each
// value times the share of the member's length seen across that axis; one in
// the member's axes (code 2) is worked out only on a member along global X
// at rotation 0 (local y is global Y, local x and z are global X and Z
// turned with the member's direction), and named in `unturned` elsewhere.
// `unplacedX`, `unplacedY`: the force of the ED and EP lines of code 2 and 3,
// which ReadSavedMemberLoads leaves out.
struct Totals {
    double x = 0, y = 0;
    double unplacedX = 0, unplacedY = 0;
    std::vector<Corner> points;
    std::map<int, int> temperatures;  // element -> TEPR lines
    std::vector<std::string> unturned;
};

Totals TotalsOf(const std::string& lcase, const SavedMesh& mesh, const std::map<int, SavedMember>& members)
{
    Totals t;
    for (const std::string& line : SavedLines(lcase)) {
        const std::vector<std::string> f = CommaFields(line);
        if (f.size() < 2) {
            continue;
        }
        const int e = int(FieldOf(f, 1));
        const auto member = members.find(e);
        Corner a{}, b{};
        double length = 0;
        if (member != members.end()) {
            a = mesh.nodes.at(member->second.n1);
            b = mesh.nodes.at(member->second.n2);
            length = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        }
        // The global force along x and y of values (vx, vy) given in load code
        // `code` (a component along z adds to neither here).
        const auto force = [&](int code, double vx, double vy) -> std::array<double, 2> {
            const double cx = (b[0] - a[0]) / length, cy = (b[1] - a[1]) / length,
                         cz = (b[2] - a[2]) / length;
            if (code == 3) {
                return {std::hypot(cy, cz) * vx, std::hypot(cx, cz) * vy};
            }
            if (code == 2) {
                if (std::fabs(cy) > 1E-9 || std::fabs(cz) > 1E-9) {
                    t.unturned.push_back(line);
                    return {0, 0};
                }
                return {cx * vx, vy};
            }
            return code == 1 ? std::array<double, 2>{vx, vy} : std::array<double, 2>{0, 0};
        };
        const auto add = [&](const std::array<double, 2>& g, bool placed) {
            t.x += g[0];
            t.y += g[1];
            if (!placed) {
                t.unplacedX += g[0];
                t.unplacedY += g[1];
            }
        };
        if (f[0] == "UDL") {
            const int code = FieldOf(f, 5) == 0 ? 1 : int(FieldOf(f, 5));
            add(force(code, FieldOf(f, 2) * length, FieldOf(f, 3) * length), true);
        } else if (f[0] == "ED") {
            const int code = int(FieldOf(f, 2));
            const double start = FieldOf(f, 3), end = FieldOf(f, 4) == 0 ? length : FieldOf(f, 4);
            add(force(code, (FieldOf(f, 5) + FieldOf(f, 6)) / 2 * (end - start),
                      (FieldOf(f, 7) + FieldOf(f, 8)) / 2 * (end - start)),
                code == 1);
        } else if (f[0] == "EP") {
            const int code = int(FieldOf(f, 2));
            add(force(code, FieldOf(f, 4), FieldOf(f, 5)), code == 1);
            const double s = FieldOf(f, 3) / length;
            t.points.push_back(
                {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])});
        } else if (f[0] == "NF") {
            t.x += FieldOf(f, 2);
            t.y += FieldOf(f, 3);
        } else if (f[0] == "TEPR") {
            ++t.temperatures[e];
        }
    }
    return t;
}

struct BendRow {
    const char* name;
    // "Standard Beam Elements" 0, "Use Bend Elements (Type 2 TanInt)" 1,
    // "(Type 3 CeofCu)" 2 (both of these keep the corner as third node)
    int option;
    const char* segments;
    int bendElements;
    // A rigid offset given to the column first (its end 2 is the corner).
    const char* offset = nullptr;
};

void PrintTo(const BendRow& row, std::ostream* os)
{
    *os << row.name;
}

// The portal in view with kCornerCase as its load case 1, the column in
// group 5 and the beam in group 3 of group set 1, and a member design entry
// for each.
class PortalCornerCase : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
        if (HasFatalFailure()) {
            return;
        }
        mdi->show();
        QApplication::processEvents();
        modelPath = mdiStore.ModelPath;
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(modelPath, ".NSL", 1, used);
        loads::WriteNamedSet(modelPath, ".NSG", 1, used);
        WriteText(modelPath + ".L1", kCornerCase);
        WriteText(modelPath + ".G1", "Groups\r\n" + loads::GroupLine(1, 1, 5) + "\r\n" +
                                         loads::GroupLine(1, 2, 3) + "\r\n" + loads::GroupLine(2, 2, 1) +
                                         "\r\n");
        WriteText(modelPath + ".ELN",
                  "Member design data\r\nME, 1         3.000 1.000    3.000 1.000    3.000\r\n"
                  "ME, 2         4.000 0.700    4.000 1.000    2.000\r\n");
    }
    // The saved model and its load case 1, read back: the totals and the
    // places of the loads worked out on the members as saved.
    struct Saved {
        std::string mdl, lcase;
        SavedMesh mesh;
        std::map<int, SavedMember> members;
        Totals totals;
        SavedMemberLoads placed;
    };
    Saved ReadSaved() const
    {
        Saved s;
        s.mdl = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
        s.mesh = ReadSavedMesh(s.mdl);
        s.members = SavedMembers(s.mdl);
        s.lcase = ReadText(modelPath + ".L1");
        s.totals = TotalsOf(s.lcase, s.mesh, s.members);
        s.placed = ReadSavedMemberLoads(s.lcase, s.mdl);
        return s;
    }
    // The totals (x, y) of saved case `s`, of which node forces give
    // `onNodesX` along x; every place lies on its element as the saved
    // model gives its length, so the case can be prepared, and the member
    // loads keep their totals on those lengths.
    static void ExpectTotals(const Saved& s, double x, double y, double onNodesX = 0)
    {
        EXPECT_NEAR(s.totals.x, x, 0.5) << s.lcase;
        EXPECT_NEAR(s.totals.y, y, 0.5) << s.lcase;
        EXPECT_TRUE(s.placed.offElement.empty()) << ::testing::PrintToString(s.placed.offElement) << "\n"
                                                 << s.lcase;
        EXPECT_TRUE(s.totals.unturned.empty()) << ::testing::PrintToString(s.totals.unturned);
        EXPECT_NEAR(s.placed.x, x - onNodesX - s.totals.unplacedX, 0.05) << s.lcase;
        EXPECT_NEAR(s.placed.y, y - s.totals.unplacedY, 0.05) << s.lcase;
    }
    // The last "Accept Changes" asked, with what it names; "" when none was.
    std::string LastAccept() const
    {
        std::string notice;
        for (const auto& e : prompter.Log()) {
            if (e.kind == "ask" && e.text.rfind("Accept Changes", 0) == 0) {
                notice = e.text;
            }
        }
        return notice;
    }
    std::string modelPath;
};

class InsertBendLoads : public PortalCornerCase, public ::testing::WithParamInterface<BendRow> {
protected:
    // The Insert Bend dialog set to radius 1 and the row's elements (and
    // `startNode` when given), then the column and the beam picked; `answer`
    // given to "Accept Changes".
    void InsertBend(const BendRow& row, Answer answer, const char* startNode = nullptr)
    {
        if (row.offset != nullptr) {
            ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), row.offset, false).empty());
        }
        const auto dialog =
            when_shown::WhenModal<propsforms::FrmInsertBend>([&](propsforms::FrmInsertBend& d) {
                d.findChild<QRadioButton*>(QStringLiteral("Option1(%1)").arg(row.option))->click();
                auto* segments = d.findChild<QLineEdit*>(QStringLiteral("Text2(0)"));
                if (segments->isEnabled()) {
                    segments->setText(QString::fromLatin1(row.segments));
                }
                d.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("1"));
                if (startNode != nullptr) {
                    d.findChild<QLineEdit*>(QStringLiteral("Text2(1)"))
                        ->setText(QString::fromLatin1(startNode));
                }
                for (QPushButton* b : d.findChildren<QPushButton*>()) {
                    if (b->text() == QStringLiteral("Pick Elements")) {
                        b->click();
                    }
                }
            });
        Trigger(Indexed("mnuElems2", 1));
        QApplication::processEvents();
        ClickModelPoint(activeView, 0, 1.5f, 0);
        prompter.QueueAnswer(answer);
        ClickModelPoint(activeView, 2, 3, 0);
        QApplication::processEvents();
    }
};

TEST_P(InsertBendLoads, KeepsEachLoadWhereItWasOrNamesIt)
{
    const BendRow& row = GetParam();
    InsertBend(row, Answer::Ok);
    ASSERT_EQ(mdiStore.ElementCount, 3 + row.bendElements);
    const std::string notice = LastAccept();
    // What cannot be kept is named before the user says yes: the corner
    // node's force and, where the save removes the corner, its group entry;
    // a corner kept as the bend elements' third node keeps its group entry.
    // The load in the beam's axes on the part the bend rounds goes to the
    // segments in global axes.
    const bool cornerKept = row.option != 0;
    EXPECT_EQ(notice.find("ED,2,2,0,0.5"), std::string::npos) << notice;
    EXPECT_NE(notice.find("NF,2,1000"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("node 2 in group 1") != std::string::npos, !cornerKept) << notice;
    EXPECT_EQ(notice.find("stays as the bend's third node with its group entries and restraint") !=
                  std::string::npos,
              cornerKept)
        << notice;
    EXPECT_EQ(notice.find("UDL"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("EP,"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("ED,2,1"), std::string::npos) << notice;
    // An offset at the corner end of an arm now acts at its tangent node.
    EXPECT_EQ(notice.find("These offsets stood at the corner node 2, which the bend replaces, and now act at "
                          "their arm's tangent node:\rOffset of element 1, end 2") != std::string::npos,
              row.offset != nullptr)
        << notice;
    // The column's uniform load acted over its clear span to the offset end,
    // sqrt(3^2 + 0.1^2); once the bend is in, over sqrt(2^2 + 0.1^2) on the
    // arm and 1 from node to node on the bend: the change is named with both.
    EXPECT_EQ(notice.find("its total changes by its value per unit length times the change of that length:\r"
                          "Element 1: 3.0017 before, 3.0025 after (2.0025 to its offset end, 1.0000 on the "
                          "bend)") != std::string::npos,
              row.offset != nullptr)
        << notice;
    if (row.offset != nullptr) {
        EXPECT_NEAR(model::MemberClearSpan(mdiStore, 1).length, std::sqrt(4.01), 1E-4);
    }

    Trigger(shell::kSave);
    const Saved saved = ReadSaved();
    const std::string& lcase = saved.lcase;
    const Totals& t = saved.totals;
    // 1,500 + 300 along x; -12,000 - 1,000 - 400 - 100 (in the beam's axes)
    // along y: the totals stand but for the corner's force, named (it goes
    // too where the corner stays as the bend elements' third node, on no
    // member). The places lie on the elements as saved: the save rounds the
    // co-ordinates after the bend measured its segments.
    ExpectTotals(saved, 1800, -13500);
    // The beam's point load stays at (2, 3); the column's, 0.5 m before the
    // corner, lies on the bend a quarter of the way round it from the column
    // (centre (1, 2), radius 1), within the segments' sag.
    ASSERT_EQ(t.points.size(), 2u) << lcase;
    int onBeam = 0, onBend = 0;
    const double angle = 3.14159265358979 / 8;
    const Corner bendPoint{1 - std::cos(angle), 2 + std::sin(angle), 0};
    const double sag = 2 * std::sin(3.14159265358979 / 4 / row.bendElements);  // a segment's chord
    for (const Corner& p : t.points) {
        if (std::hypot(p[0] - 2, p[1] - 3) < 1E-4) {
            ++onBeam;
        } else if (std::hypot(p[0] - bendPoint[0], p[1] - bendPoint[1]) < 0.5 * sag) {
            ++onBend;
        }
    }
    EXPECT_EQ(onBeam, 1) << lcase;
    EXPECT_EQ(onBend, 1) << lcase;
    // Every element takes one temperature: a segment two arms share takes
    // the column's.
    for (int e = 1; e <= 3 + row.bendElements; ++e) {
        EXPECT_EQ(t.temperatures.count(e) ? t.temperatures.at(e) : 0, e == 3 ? 0 : 1) << e << "\n" << lcase;
    }
    // Each segment stands in its arm's group and takes its design entry; a
    // corner kept as the bend's third node keeps its own group entry.
    const std::string groups = ReadText(common::ResolveNoCase(modelPath + ".G1"));
    bool cornerGrouped = false;
    for (const std::string& line : SavedLines(groups)) {
        const auto v = loads::ParseGroupLine(line);
        cornerGrouped = cornerGrouped || (v && (*v)[0] == 2 && (*v)[1] == 2 && (*v)[2] == 1);
    }
    EXPECT_EQ(cornerGrouped, cornerKept) << groups;
    const std::string design = ReadText(common::ResolveNoCase(modelPath + ".ELN"));
    const int half = (row.bendElements + 1) / 2;  // the column's segments
    for (int e = 1; e <= 3 + row.bendElements; ++e) {
        const bool column = e == 1 || (e >= 4 && e < 4 + half);
        SCOPED_TRACE(e);
        if (e == 3) {
            continue;
        }
        bool grouped = false;
        for (const std::string& line : SavedLines(groups)) {
            const auto v = loads::ParseGroupLine(line);
            grouped = grouped || (v && (*v)[0] == 1 && (*v)[1] == e && (*v)[2] == (column ? 5 : 3));
        }
        EXPECT_TRUE(grouped) << groups;
        EXPECT_NE(design.find("ME, " + std::to_string(e) +
                              (column ? "         3.000 1.000" : "         4.000 0.700")),
                  std::string::npos)
            << design;
    }
}

// Declined at "Accept Changes", the bend changes nothing.
TEST_P(InsertBendLoads, DeclinedChangesNothing)
{
    InsertBend(GetParam(), Answer::Cancel);
    EXPECT_EQ(mdiStore.ElementCount, 3);
    EXPECT_EQ(mdiStore.NodeCount, 4);
    EXPECT_EQ(mdiStore.ElemNode2[1], 2);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCornerCase);
}

// A node renumbering left out of a save leaves the case and the group set
// on the node labels before it: the save takes the corner's force from the
// case there and, where it clears the corner, its group entry; "Accept
// Changes" names them first.
TEST_P(InsertBendLoads, NamesTheCornerInTheFilesOnOldLabels)
{
    SaveLeavingNodeRenumberingOut("1,1,0");
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(common::FilesWithOldLabels(modelPath).empty());
    InsertBend(GetParam(), Answer::Ok);
    const std::string notice = LastAccept();
    EXPECT_NE(notice.find("NF,2,1000"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("node 2 in group 1") != std::string::npos, GetParam().option == 0) << notice;
    // The save, leaving the renumbering out again, takes from those files
    // what was named.
    prompter.QueueAnswer(Answer::No);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1").find("NF,2,"), std::string::npos) << ReadText(modelPath + ".L1");
    const std::string groups = ReadText(common::ResolveNoCase(modelPath + ".G1"));
    EXPECT_EQ(groups.find(loads::GroupLine(2, 2, 1)) != std::string::npos, GetParam().option != 0) << groups;
}

// A corner that a third member and a couple also join is refused before
// anything changes: the arms would leave them on the bend's reference node,
// cut off from the frame.
class InsertBendJoinedCorner : public InsertBendLoads {};

TEST_P(InsertBendJoinedCorner, RefusedNamingWhatElseJoins)
{
    // Element 3 becomes a brace from the corner to node 4; couple 1 joins
    // the corner to node 3.
    ASSERT_GE(mdiStore.CoupleNode1.Hi(), 1);
    (mdiStore.ElemNode1[3] == 3 ? mdiStore.ElemNode1[3] : mdiStore.ElemNode2[3]) = 2;
    mdiStore.CoupleCount = 1;
    mdiStore.CoupleNode1[1] = 2;
    mdiStore.CoupleNode2[1] = 3;
    mdiStore.CoupleProp[1] = 1;
    mdiStore.CoupleVisible[1] = 1;
    const std::array<float, 3> corner{mdiStore.NodeX[2], mdiStore.NodeY[2], mdiStore.NodeZ[2]};
    const std::array<int, 4> ends{mdiStore.ElemNode1[1], mdiStore.ElemNode2[1], mdiStore.ElemNode1[2],
                                  mdiStore.ElemNode2[2]};

    InsertBend(GetParam(), Answer::Ok);
    std::vector<std::string> messages;
    for (const auto& e : prompter.Log()) {
        EXPECT_NE(e.kind, "ask") << e.text;
        if (e.kind == "message") {
            messages.push_back(e.text);
        }
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Node 2 also joins element 3 and couple 1: a bend can be inserted only where the two picked "
              "members alone meet. Nothing was changed");
    EXPECT_EQ(mdiStore.ElementCount, 3);
    EXPECT_EQ(mdiStore.NodeCount, 4);
    EXPECT_EQ((std::array<int, 4>{mdiStore.ElemNode1[1], mdiStore.ElemNode2[1], mdiStore.ElemNode1[2],
                                  mdiStore.ElemNode2[2]}),
              ends);
    EXPECT_EQ((std::array<float, 3>{mdiStore.NodeX[2], mdiStore.NodeY[2], mdiStore.NodeZ[2]}), corner);
    EXPECT_EQ(mdiStore.CoupleNode1[1], 2);
    EXPECT_TRUE(mdi->session().PendingLabelEdits.replaced.empty());
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCornerCase);
}

// Given its own Start Node, the bend takes its elements' labels from the
// Element Generation dialog: labelled 3, its element would be written over
// the column 3 with its load, group and design entries. They are named
// before anything changes (declined: nothing changes); accepted, the save
// drops them while the arms' loads still reach the bend.
class InsertBendOverAStandingElement : public InsertBendLoads {};

TEST_P(InsertBendOverAStandingElement, NamesItFirstAndTheSaveDropsWhatNamedIt)
{
    std::string lcase = kCornerCase;
    lcase.insert(lcase.find("END OF FILE"), "UDL,3,0,-700,0,1\r\n");
    WriteText(modelPath + ".L1", lcase);
    WriteText(modelPath + ".G1", ReadText(modelPath + ".G1") + loads::GroupLine(1, 3, 4) + "\r\n");
    const std::string column = "ME, 3         3.000 0.700    3.000 1.000    3.000";
    WriteText(modelPath + ".ELN", ReadText(modelPath + ".ELN") + column + "\r\n");
    shell::Session& s = mdi->session();
    s.services.Forms["frmELEGEN"] = [&s] { s.DialogInts2Start = 3; };
    // The first answer is the bend's own question (the corner's NF).
    prompter.QueueAnswer(Answer::Ok);
    InsertBend(GetParam(), Answer::Cancel, "10");
    EXPECT_EQ(mdiStore.ElementCount, 3);
    EXPECT_EQ(mdiStore.NodeCount, 4);
    EXPECT_EQ(mdiStore.ElemNode2[1], 2);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode1[3], 4);
    EXPECT_EQ(mdiStore.ElemNode2[3], 3);

    prompter.QueueAnswer(Answer::Ok);
    InsertBend(GetParam(), Answer::Ok, "10");
    ASSERT_EQ(mdiStore.ElemNode1[3], 10) << "the bend element is not at label 3";
    std::string accept;
    for (const auto& e : prompter.Log()) {
        if (e.kind == "ask" && e.text.find("element 3") != std::string::npos) {
            accept = e.text;
        }
    }
    for (const char* named :
         {"portal.L1: UDL,3,0,-700,0,1", "portal.G1: element 3 in group 4", "portal.ELN: ME, 3 "}) {
        EXPECT_NE(accept.find(named), std::string::npos) << named << "\n" << accept;
    }
    Trigger(shell::kSave);
    const std::string saved = ReadText(modelPath + ".L1");
    EXPECT_EQ(saved.find("UDL,3,0,-700"), std::string::npos) << saved;
    // The beam's load per metre over the part the bend rounds reaches it.
    EXPECT_NE(saved.find("ED,3,"), std::string::npos) << saved;
    EXPECT_EQ(ReadText(modelPath + ".G1").find(loads::GroupLine(1, 3, 4) + "\r\n"), std::string::npos);
    EXPECT_EQ(ReadText(common::ResolveNoCase(modelPath + ".ELN")).find(column), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Elements, InsertBendOverAStandingElement,
                         ::testing::Values(BendRow{"OneBendElement", 1, "1", 1}),
                         [](const ::testing::TestParamInfo<BendRow>& info) {
                             return std::string(info.param.name);
                         });

// Given a Start Node that stands (the column 3's foot), the tangent and arc
// nodes would be written over it, moving it and the column with it: the
// bend is refused as a copy refuses a node label in use, before anything
// is asked or changed.
class InsertBendOverAStandingNode : public InsertBendLoads {};

TEST_P(InsertBendOverAStandingNode, IsRefusedAndNothingChanges)
{
    shell::Session& s = mdi->session();
    s.services.Forms["frmELEGEN"] = [&s] { s.DialogInts2Start = 4; };
    const std::array<float, 3> node4{mdiStore.NodeX[4], mdiStore.NodeY[4], mdiStore.NodeZ[4]};
    InsertBend(GetParam(), Answer::Ok, "4");
    bool told = false;
    for (const std::string& m : prompter.Messages()) {
        told =
            told || m.find("Node label 4 is in use: the new nodes need free labels. Nothing was changed") !=
                        std::string::npos;
    }
    EXPECT_TRUE(told);
    for (const auto& e : prompter.Log()) {
        EXPECT_NE(e.kind, "ask") << e.text;
    }
    EXPECT_EQ((std::array<float, 3>{mdiStore.NodeX[4], mdiStore.NodeY[4], mdiStore.NodeZ[4]}), node4);
    EXPECT_EQ(mdiStore.ElementCount, 3);
    EXPECT_EQ(mdiStore.NodeCount, 4);
    EXPECT_EQ(mdiStore.ElemNode2[1], 2);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode1[3], 4);
}

INSTANTIATE_TEST_SUITE_P(Elements, InsertBendOverAStandingNode,
                         ::testing::Values(BendRow{"OneBendElement", 1, "1", 1},
                                           BendRow{"ThreeBeamSegments", 0, "3", 3}),
                         [](const ::testing::TestParamInfo<BendRow>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Elements, InsertBendJoinedCorner,
                         ::testing::Values(BendRow{"OneBendElement", 1, "1", 1}),
                         [](const ::testing::TestParamInfo<BendRow>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    Elements, InsertBendLoads,
    ::testing::Values(BendRow{"FourBeams", 0, "4", 4}, BendRow{"ThreeBeams", 0, "3", 3},
                      BendRow{"OneBendElement", 1, "1", 1}, BendRow{"OneBendElementOnItsCentre", 2, "1", 1},
                      BendRow{"FourBeamsOffsetAtTheCorner", 0, "4", 4, "EOF,1,2,0,0,0,0,0,0,0,.1"}),
    [](const ::testing::TestParamInfo<BendRow>& info) { return std::string(info.param.name); });

// Every edit that splits a member (Node on Element, on the member's line or
// on an arc, and Connect Intersecting) keeps each of its loads on the piece
// that holds the place, with its total, and the pieces stand in the member's
// group with its design entry: read from the saved files, through Undo and
// Re-do across the saves. Pieces on an arc take what lies over the part of
// the beam under them; a load in the beam's own axes or projected on it,
// whose axes they do not share, in global axes with the same force.
struct SplitRow {
    const char* name;
    // Node on Element on the beam, measured from node `reference`: `count`
    // new nodes (evenly spaced), a single one at `distance`. Reference 0:
    // Connect Intersecting of the beam and a brace from node 4 to a node
    // at (0, 5), which crosses it at (1.6, 3).
    int reference;
    const char* count;
    const char* distance;
    // Then, before any save, the piece on the beam's label split again by
    // one node at this distance from its node 1 (null: not).
    const char* again = nullptr;
    // With Arc Generation, the arc's radius (null: on the beam's line) and
    // how far the arc stands off the beam at its middle, worked out from
    // the 4 m chord: 2.5 - sqrt(2.5^2 - 2^2) = 1.
    const char* radius = nullptr;
    double rise = 0;
    // Node on Element by label (Nodes > On Element) instead of by pick.
    bool byLabel = false;
};

void PrintTo(const SplitRow& row, std::ostream* os)
{
    *os << row.name;
}

// kCornerCase with loads projected on the beam and one more in its own axes.
// Projected, the beam (along x) sees its full length across y and none across
// x: the uniform load gives -2,000 N along y, the partial one -1,000 N and
// nothing along x. The point load in the beam's axes gives -600 N along y.
constexpr const char* kSplitCase =
    "LCASE,1\r\n"
    "UDL,1,500,0,0,1\r\n"
    "UDL,2,0,-3000,0,1\r\n"
    "EP,2,1,2,0,-1000,0,0,0,0\r\n"
    "EP,1,1,2.5,300,0,0,0,0,0\r\n"
    "ED,2,1,0.5,1.5,0,0,-400,-400,0,0\r\n"
    "ED,2,2,0,0.5,0,0,-200,-200,0,0\r\n"
    "UDL,2,0,-500,0,3\r\n"
    "ED,2,3,1,3,300,300,-500,-500,0,0\r\n"
    "EP,2,2,2,0,-600,0,0,0,0\r\n"
    "TEPR,1,30,0,0,0\r\n"
    "TEPR,2,40,0,0,0\r\n"
    "NF,2,1000,0,0,0,0,0,0\r\n"
    "END OF FILE\r\n";

class MemberSplitLoads : public PortalCornerCase, public ::testing::WithParamInterface<SplitRow> {
protected:
    void SetUp() override
    {
        PortalCornerCase::SetUp();
        WriteText(modelPath + ".L1", kSplitCase);
    }
    // Node on Element on element `e` from node `reference`, on an arc of
    // `radius` when given, the Node Generation dialog answered with "OK  Use
    // El Def".
    void NodeOnElement(int e, int reference, const char* count, const char* distance,
                       const char* radius = nullptr, bool byLabel = false)
    {
        shell::Session& s = mdi->session();
        const auto dialog = when_shown::WhenModal<inputforms::FrmNODEGEN>([&](inputforms::FrmNODEGEN& d) {
            Type(&d, "txtRANGE(1)", count);
            Type(&d, "txtNODCORD(0)", distance);
            if (radius != nullptr) {
                d.findChild<QCheckBox*>(QStringLiteral("chkARC"))->setChecked(true);
                Type(&d, "txtNODCORD(2)", radius);
            }
            Press(&d, "Command2(2)");
        });
        if (byLabel) {
            mdiStore.input.SelectMode = shell::kSelectLabel;
            Trigger(Indexed("mnuNodes", 2));
            auto* d = mdi->findChild<inputforms::FrmEANDN*>(QStringLiteral("frmEANDN"));
            ASSERT_NE(d, nullptr);
            Type(d, "txtNODE(0)", std::to_string(e).c_str());
            Type(d, "txtNODE(1)", std::to_string(reference).c_str());
            Press(d, "Command2(0)");
        } else {
            s.ItemNo = std::int16_t(e);
            s.DialogReal = float(reference);
            View().Calls.at("GenerateNodeOnElement")({});
        }
        QApplication::processEvents();
    }
    views::ViewPickServices& View()
    {
        return dynamic_cast<views::ViewPickServices&>(mdi->pickMachine().Services());
    }
    // The row's splits; returns how many steps they made.
    int Split(const SplitRow& row)
    {
        if (row.reference == 0) {
            View().Calls.at("IntersectElements")({2, 4});
            QApplication::processEvents();
            return 1;
        }
        NodeOnElement(2, row.reference, row.count, row.distance, row.radius, row.byLabel);
        if (row.again == nullptr) {
            return 1;
        }
        NodeOnElement(2, mdiStore.ElemNode1[2], "1", row.again);
        return 2;
    }
    // The saved case holds every load with its total and place, each place
    // lies on its element as saved, and every piece of the beam stands in
    // its group with its design entry.
    void ExpectCarried(const SplitRow& row)
    {
        const Saved saved = ReadSaved();
        const std::string& lcase = saved.lcase;
        const Totals& t = saved.totals;
        // 1,500 + 300 + 1,000 (on node 2) along x; -12,000 - 1,000 - 400 along
        // y in global axes, -100 - 600 in the beam's, -2,000 - 1,000 projected.
        ExpectTotals(saved, 2800, -17100, 1000);
        // The point loads stay at (2, 3) on the beam (on an arc, over it at
        // the arc's middle) and (0, 2.5) on the column.
        ASSERT_EQ(t.points.size(), 3u) << lcase;
        const auto off = [](const Corner& p) { return std::hypot(p[1] - 3, p[2]); };  // off the beam's line
        EXPECT_EQ(std::count_if(t.points.begin(), t.points.end(),
                                [&](const Corner& p) {
                                    return std::fabs(p[0] - 2) < 1E-4 && std::fabs(off(p) - row.rise) < 1E-4;
                                }),
                  2)
            << lcase;
        EXPECT_EQ(std::count_if(t.points.begin(), t.points.end(),
                                [](const Corner& p) { return std::hypot(p[0], p[1] - 2.5) < 1E-4; }),
                  1)
            << lcase;
        const std::string groups = ReadText(common::ResolveNoCase(modelPath + ".G1"));
        const std::string design = ReadText(common::ResolveNoCase(modelPath + ".ELN"));
        int pieces = 0;
        for (const auto& [e, m] : saved.members) {
            const Corner &a = saved.mesh.nodes.at(m.n1), &b = saved.mesh.nodes.at(m.n2);
            if (a[1] < 3 || b[1] < 3 || off(a) > row.rise + 1E-4 || off(b) > row.rise + 1E-4) {
                continue;
            }
            SCOPED_TRACE(e);
            ++pieces;
            bool grouped = false;
            for (const std::string& line : SavedLines(groups)) {
                const auto v = loads::ParseGroupLine(line);
                grouped = grouped || (v && (*v)[0] == 1 && (*v)[1] == e && (*v)[2] == 3);
            }
            EXPECT_TRUE(grouped) << groups;
            EXPECT_NE(design.find("ME, " + std::to_string(e) + "         4.000 0.700"), std::string::npos)
                << design;
        }
        EXPECT_GE(pieces, 2);
        // Each new node on (or over) the beam stands in the group of the
        // beam's node 2, on the line or on an arc alike.
        int nodes = 0;
        for (const auto& [n, p] : saved.mesh.nodes) {
            if (n == 2 || n == 3 || p[1] < 3 || off(p) > row.rise + 1E-4) {
                continue;
            }
            SCOPED_TRACE(n);
            ++nodes;
            EXPECT_NE(groups.find(loads::GroupLine(loads::kGroupNode, n, 1) + "\r\n"), std::string::npos)
                << groups;
            EXPECT_EQ(mdiStore.NodeGroup[n], mdiStore.NodeGroup[2]);
        }
        EXPECT_GE(nodes, 1);
    }
};

TEST_P(MemberSplitLoads, KeepsEachLoadOnThePieceThatHoldsItThroughUndoAndRedo)
{
    const SplitRow& row = GetParam();
    shell::Session& s = mdi->session();
    if (row.reference == 0) {
        ASSERT_TRUE(shell::InterpretTypedLines(s, "N,5,0,5,0\r\nE,4,4,5", false).empty());
    }
    // The column 3's top offset, 0.1 along the beam, and couple 1 from node 2
    // to node 3 on the beam's axes.
    model::ElemOffsetRecord top;
    top.End2RefElem = 2;
    top.End2DX = 0.1f;
    mdiStore.ElemOffsetCode[3] = model::AccessElemOffsets(mdiStore, 1, 3, 2, top).Code;
    ASSERT_TRUE(shell::InterpretTypedLines(s, "SC,1,2,3,0,2,0", false).empty());
    // The new nodes take node 2's group, not the active one.
    s.viewShared.ActEGroup[1] = std::int16_t(mdiStore.NodeGroup[2] + 1);
    const int elements = mdiStore.ElementCount;
    const int steps = Split(row);
    ASSERT_GT(mdiStore.ElementCount, elements + steps - 1);
    const std::string notice = LastAccept();
    // On an arc no piece runs the beam's way, the one on its label neither:
    // the offset and the couple are named and put into global axes, which
    // here are the beam's (the offset stays 0.1 along x). A straight piece on
    // the beam's label runs its way, and they stay on it.
    const auto expectAxes = [&] {
        const model::ElemOffsetRecord offset = model::AccessElemOffsets(mdiStore, 0, 3);
        EXPECT_EQ(offset.End2RefElem, row.radius != nullptr ? 0 : 2);
        EXPECT_EQ(offset.End2DX, 0.1f);
        EXPECT_EQ(offset.End2DY, 0.0f);
        EXPECT_EQ(mdiStore.CoupleF1[1], row.radius != nullptr ? 0 : 2);
    };
    expectAxes();
    for (const char* named :
         {"These offsets and couples take their axes from the divided elements: each offset's "
          "reference goes and it is kept in global axes where it stands; each couple takes "
          "the global axes:",
          "Offset of element 3, end 2: axes of element 2", "Couple 1: axes of element 2"}) {
        EXPECT_EQ(notice.find(named) != std::string::npos, row.radius != nullptr) << named << "\n" << notice;
    }
    for (const char* kept : {"UDL", "EP,", "ED,", "TEPR"}) {
        EXPECT_EQ(notice.find(kept), std::string::npos) << notice;
    }
    Trigger(shell::kSave);
    {
        SCOPED_TRACE("split");
        ExpectCarried(row);
    }
    for (int k = 0; k < steps; ++k) {
        s.RunOperation("UndoStep", "Undo");
    }
    ASSERT_EQ(mdiStore.ElementCount, elements);
    EXPECT_EQ(model::AccessElemOffsets(mdiStore, 0, 3).End2RefElem, 2);
    EXPECT_EQ(mdiStore.CoupleF1[1], 2);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kSplitCase);
    for (int k = 0; k < steps; ++k) {
        s.RunOperation("RedoStep", "Redo");
    }
    ASSERT_GT(mdiStore.ElementCount, elements + steps - 1);
    expectAxes();
    Trigger(shell::kSave);
    SCOPED_TRACE("split again");
    ExpectCarried(row);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MemberSplitLoads,
    ::testing::Values(SplitRow{"NodeOnElementTwoNodes", 2, "2", "1"},
                      SplitRow{"NodeOnElementFromTheFarEnd", 3, "1", "1"},
                      SplitRow{"NodeOnElementThenItsPieceAgain", 2, "1", "1", "2"},
                      SplitRow{"ConnectIntersecting", 0, "", ""},
                      SplitRow{"NodeOnElementOnAnArc", 2, "1", "1", nullptr, "2.5", 1},
                      SplitRow{"NodeOnElementThreeOnAnArc", 3, "3", "1", nullptr, "2.5", 1},
                      SplitRow{"NodeOnElementOnAnArcByLabel", 2, "1", "1", nullptr, "2.5", 1, true}),
    [](const ::testing::TestParamInfo<SplitRow>& info) { return std::string(info.param.name); });

}  // namespace bendloads
}  // namespace shelltest
