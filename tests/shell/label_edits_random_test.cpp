// Random sequences of the edits that take labels away or give them back
// (deletions by menu and by definition line, sub-meshes, elements and
// couples written over standing labels, pastes whose buffer deletes its own
// items, renumberings of elements, couples and nodes answered Yes and No, bends
// inserted at a corner accepted and declined, Undo and Re-do, saves and saves
// under another name), in the real main window on the portal frame with a
// couple on the beam's axes, an offset of the right column's top taken in
// the beam's axes, a load case, a group set and member design data that
// name every item, and a plate on the columns' feet with a pressure with a
// twist across it, which sub-meshes in every mode divide. After every save the
// saved files alone are checked:
// every entry stands on the physical item it was written for (nodes and
// couples by their coordinates, elements lying on the member they came
// from, every element lying on its member as the offsets place it, an axes
// reference naming an element on the beam) or, for a load, was named as
// removed; while no finite element was deleted, each of the plate's pieces
// carries within 0.1 % the plate's pressure over its own area (or, divided
// after a save, that of the record saved for the piece it came from), and
// together the plate's force; a
// bend's segments stand for the member whose half of the bend they lie on,
// and across an accepted bend each member carries the force it carried; a
// file listed as still on the labels before a renumbering is
// passed over.
//
// A third suite draws its steps from the menus' own table of the Model
// Definition commands (shell::ModelMenuItems: every item, so that a command
// added later is drawn with no change here), each over a random label
// range, its questions answered to go on or to stop, its windows accepted
// as they open or closed and its picks cancelled (but Insert Bend's, whose
// window takes a radius and whose two picks a corner answers, the bend
// made or declined), with Undo, Re-do, Save and Save As; the portal then
// also carries a load on the beam's property code, a point load where the
// beam's halves meet and the beam's joint design entry at node 3, each
// checked from the saved files too.
//
// The seeds below run in the suite; KESTRAV_LABEL_EDIT_SEEDS adds more
// (a comma-separated list of numbers).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "app/loads/group_sets.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/label_removal.h"
#include "app/session/operations.h"
#include "app/shell/interp_commands.h"
#include "app/shell/model_menus.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "common/files.h"
#include "common/old_labels.h"
#include "tests/shell/face_pressures.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace shelltest {
namespace {

using shell::Indexed;

using Point = std::array<double, 3>;

// The portal's nodes and members as built: what each entry was written for.
const Point kNodes[] = {{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}};
const std::array<int, 2> kMembers[] = {{1, 2}, {2, 3}, {4, 3}};

// The physical members: the right column's top is offset 0.1 along the beam.
const std::array<Point, 2> kPhysical[] = {
    {{{0, 0, 0}, {0, 3, 0}}}, {{{0, 3, 0}, {4, 3, 0}}}, {{{4, 0, 0}, {4.1, 3, 0}}}};

// The plate 4 on nodes 1, 4, 6, 5 and the pressure of the case on it, P1..P4
// at those corners (with a twist, which triangles and skewed pieces cannot
// follow: each piece must carry the plate's pressure over its own area), and
// its force.
const std::array<Corner, 4> kPlate = {Corner{0, 0, 0}, Corner{4, 0, 0}, Corner{4, 0, -2}, Corner{0, 0, -2}};
const std::array<double, 4> kPlatePressure = {-1000, -2000, -3000, -4000};
constexpr double kPlateForce = -2500 * 8;

// A bend the test made between two members' elements at a portal corner:
// its centre and radius, and the tangent points on each member.
struct Bend {
    Point centre{};
    double radius = 0, inner = 0;  // inner: the segments' chords come this near the centre
    std::array<long, 2> member{};
    std::array<Point, 2> tangent{};
};

// An end offset as saved: the reference element and the components.
struct SavedOffset {
    int ref = 0;
    Point d{};
};

// The model as a save wrote it.
struct Saved {
    std::map<int, Point> nodes;
    std::map<int, std::array<int, 2>> elements, couples;
    std::map<int, int> coupleAxes;  // couple -> reference element
    std::map<int, std::array<std::optional<SavedOffset>, 2>> offsets;
    std::vector<Bend> bends;  // the bends made so far (some may be undone)
};

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string item;
    while (std::getline(in, item, ',')) {
        f.push_back(common::Trim(item));
    }
    return f;
}

double Number(const std::string& f)
{
    return f.empty() ? 0.0 : std::stod(f);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') {
            l.pop_back();
        }
        lines.push_back(l);
    }
    return lines;
}

Saved ReadSaved(const std::string& mdl)
{
    Saved m;
    for (const std::string& l : Lines(mdl)) {
        const std::vector<std::string> f = Fields(l);
        if (f.size() >= 5 && f[0] == "N") {
            m.nodes[int(Number(f[1]))] = {Number(f[2]), Number(f[3]), Number(f[4])};
        } else if (f.size() >= 4 && f[0] == "E") {
            m.elements[int(Number(f[1]))] = {int(Number(f[2])), int(Number(f[3]))};
        } else if (f.size() >= 4 && f[0] == "SC") {
            m.couples[int(Number(f[1]))] = {int(Number(f[2])), int(Number(f[3]))};
            m.coupleAxes[int(Number(f[1]))] = f.size() > 5 ? int(Number(f[5])) : 0;
        } else if (f.size() >= 3 && f[0] == "EOF") {
            const int code = int(Number(f[2]));
            auto& ends = m.offsets[int(Number(f[1]))];
            for (int end = 0; end < 2; ++end) {
                if ((code & (end + 1)) != 0) {
                    const auto at = [&f](std::size_t k) { return k < f.size() ? Number(f[k]) : 0.0; };
                    const std::size_t k = 3 + 4 * std::size_t(end);
                    ends[std::size_t(end)] = SavedOffset{int(at(k)), {at(k + 1), at(k + 2), at(k + 3)}};
                }
            }
        }
    }
    return m;
}

bool Same(const Point& a, const Point& b)
{
    return std::fabs(a[0] - b[0]) < 1e-3 && std::fabs(a[1] - b[1]) < 1e-3 && std::fabs(a[2] - b[2]) < 1e-3;
}

// True when point p lies on the segment a-b.
bool OnSegment(const Point& p, const Point& a, const Point& b)
{
    const double len = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    const double pa = std::hypot(p[0] - a[0], p[1] - a[1], p[2] - a[2]);
    const double pb = std::hypot(p[0] - b[0], p[1] - b[1], p[2] - b[2]);
    return std::fabs(pa + pb - len) < 1e-3;
}

double Distance(const Point& a, const Point& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// True when point p lies on the half of bend b made from member `member`:
// on its arc or a segment's chord (pieces of a segment lie there), no
// further from that member's tangent point than from the other's.
bool OnBendHalf(const Point& p, const Bend& b, long member)
{
    for (std::size_t k = 0; k < 2; ++k) {
        const double r = Distance(p, b.centre);
        if (b.member[k] == member && r < b.radius + 1e-3 && r > b.inner - 1e-3 &&
            Distance(p, b.tangent[k]) < Distance(p, b.tangent[1 - k]) + 1e-3) {
            return true;
        }
    }
    return false;
}

// What is wrong with element `label` standing for member `member` (1..3)
// in the saved model; empty when it lies on that member, or (unless
// `straight`) on the half of a bend made from it.
std::string ElementWrong(const Saved& m, long label, long member, bool straight = false)
{
    const auto e = m.elements.find(int(label));
    if (e == m.elements.end()) {
        return "element " + std::to_string(label) + " is not in the model";
    }
    if (member < 1 || member > 3) {
        return "member " + std::to_string(member) + " is none of the portal's";
    }
    const Point& a = kNodes[kMembers[member - 1][0] - 1];
    const Point& b = kNodes[kMembers[member - 1][1] - 1];
    const auto onArc = [&](const Bend& bend) {
        return std::all_of(e->second.begin(), e->second.end(), [&](int end) {
            const auto n = m.nodes.find(end);
            return n != m.nodes.end() && OnBendHalf(n->second, bend, member);
        });
    };
    if (!straight && std::any_of(m.bends.begin(), m.bends.end(), onArc)) {
        return {};
    }
    for (int end : e->second) {
        const auto n = m.nodes.find(end);
        if (n == m.nodes.end() || !OnSegment(n->second, a, b)) {
            return "element " + std::to_string(label) + " does not lie on member " + std::to_string(member);
        }
    }
    return {};
}

// True when element `e` of the saved model lies on the beam and runs the
// way it runs (its axes are the beam's).
bool AlongTheBeam(const Saved& m, int e)
{
    const auto el = m.elements.find(e);
    if (el == m.elements.end() || ElementWrong(m, e, 2, true) != "") {
        return false;
    }
    const auto a = m.nodes.find(el->second[0]), b = m.nodes.find(el->second[1]);
    return a != m.nodes.end() && b != m.nodes.end() && b->second[0] > a->second[0];
}

// What is wrong with the offsets and axes references of the saved model:
// every offset's reference names an element along the beam, a couple's an
// element on the beam (a piece reversed turns the couple's axes with it:
// its spring acts along each of them either way, and its displacement is
// turned with them), and every element with offsets lies, with them, on
// its member as it physically runs.
std::string AxesWrong(const Saved& m)
{
    for (const auto& [c, ref] : m.coupleAxes) {
        if (ref != 0 && !ElementWrong(m, ref, 2, true).empty()) {
            return "couple " + std::to_string(c) + " takes the axes of element " + std::to_string(ref) +
                   ", which is not on the beam";
        }
    }
    for (const auto& [e, ends] : m.elements) {
        const auto off = m.offsets.find(e);
        if (off == m.offsets.end()) {
            continue;
        }
        int member = 0;
        for (int k = 1; k <= 3 && member == 0; ++k) {
            if (ElementWrong(m, e, k, true).empty()) {
                member = k;
            }
        }
        // Only the column's top and what comes of it carries an offset.
        if (member == 0) {
            return "element " + std::to_string(e) + " carries an offset and is no member of the portal";
        }
        for (int end = 0; end < 2; ++end) {
            Point p = m.nodes.at(ends[std::size_t(end)]);
            if (off->second[std::size_t(end)]) {
                const SavedOffset& o = *off->second[std::size_t(end)];
                if (o.ref != 0 && !AlongTheBeam(m, o.ref)) {
                    return "the offset of element " + std::to_string(e) + " takes the axes of element " +
                           std::to_string(o.ref) + ", which is not along the beam";
                }
                // The beam's own axes: x along global x; nothing is written across it.
                for (std::size_t k = 0; k < 3; ++k) {
                    p[k] += o.d[k];
                }
            }
            const auto& phys = kPhysical[member - 1];
            if (!OnSegment(p, phys[0], phys[1])) {
                return "element " + std::to_string(e) + " end " + std::to_string(end + 1) +
                       " does not lie on member " + std::to_string(member) + " as it runs";
            }
        }
    }
    return {};
}

std::string NodeWrong(const Saved& m, long label, long node)
{
    const auto n = m.nodes.find(int(label));
    if (node < 1 || node > 4 || n == m.nodes.end() || !Same(n->second, kNodes[node - 1])) {
        return "node " + std::to_string(label) + " is not node " + std::to_string(node) + " of the portal";
    }
    return {};
}

// The force each member carries in a saved load case (global components),
// from its elements' lengths in the saved model: a UDL times the element's
// length, an ED's mean intensity times its span. An element counts for the
// member it lies on, or the bend half made from it. Every load of this case
// is in global axes.
using Force = std::array<double, 3>;
std::array<Force, 3> MemberForces(const Saved& m, const std::string& lcase)
{
    std::array<Force, 3> total{};
    for (const std::string& l : Lines(lcase)) {
        const std::vector<std::string> f = Fields(l);
        if (f.size() < 5 || (f[0] != "UDL" && f[0] != "ED")) {
            continue;
        }
        const int e = int(Number(f[1]));
        long member = 0;
        for (long k = 1; k <= 3 && member == 0; ++k) {
            if (ElementWrong(m, e, k).empty()) {
                member = k;
            }
        }
        if (member == 0) {
            continue;  // the entry checks name a load on no member
        }
        const auto& ends = m.elements.at(e);
        const double length = Distance(m.nodes.at(ends[0]), m.nodes.at(ends[1]));
        const auto at = [&f](std::size_t k) { return k < f.size() ? Number(f[k]) : 0.0; };
        Force& t = total[std::size_t(member - 1)];
        for (std::size_t k = 0; k < 3; ++k) {
            if (f[0] == "UDL") {
                t[k] += at(2 + k) * length;
            } else {
                const double span = (at(4) == 0 ? length : at(4)) - at(3);
                t[k] += (at(5 + 2 * k) + at(6 + 2 * k)) / 2 * span;
            }
        }
    }
    return total;
}

// What is wrong with the point load of `force` on element `label` at
// `place`: only the beam carries one (-4000 N), 2 m along it from node 2.
std::string PointLoadWrong(const Saved& m, long label, double place, double force)
{
    if (force != -4000) {
        return "a point load of " + std::to_string(force) + " N";
    }
    if (std::string why = ElementWrong(m, label, 2, true); !why.empty()) {
        return why;
    }
    const auto& ends = m.elements.at(int(label));
    const Point& a = m.nodes.at(ends[0]);
    const Point& b = m.nodes.at(ends[1]);
    const double along = a[0] + (b[0] > a[0] ? place : -place);
    return std::fabs(along - 2) < 1e-4
               ? std::string()
               : "the point load stands " + std::to_string(along) + " m along the beam";
}

// What is wrong with a load on property code `code` in the saved model
// `mdl`: it is the beam's, the section written for it (UB 254146).
std::string BeamCodeWrong(const std::string& mdl, int code)
{
    for (const std::string& l : Lines(mdl)) {
        const std::vector<std::string> f = Fields(l);
        if (f.size() >= 5 && f[0] == "GTAB1" && int(Number(f[1])) == code) {
            return f[4] == "254146" ? std::string() : "code " + std::to_string(code) + " is section " + f[4];
        }
    }
    return "the model has no code " + std::to_string(code);
}

class LabelEditsRandom : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
        if (HasFatalFailure()) {
            return;
        }
        modelPath = mdiStore.ModelPath;
        s().services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(s(), first, last, 1, 0); };
        ASSERT_TRUE(shell::InterpretTypedLines(s(),
                                               "SC,1,2,3,0,2,0\nEOF,3,2,0,0,0,0,2,.1,0,0\nN,5,0,0,-2\n"
                                               "N,6,4,0,-2\nS,4,50,4,1,4,6,5,1,1,0,0,0,0",
                                               false)
                        .empty());
        Trigger(shell::kSave);
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(modelPath, ".NSL", 1, used);
        loads::WriteNamedSet(modelPath, ".NSG", 1, used);
        std::string lcase = "LCASE,1\r\n";
        std::string groups = "Groups\r\n";
        std::string design = "Member design data\r\n";
        for (int k = 1; k <= 3; ++k) {
            lcase += "UDL," + std::to_string(k) + ",0,-" + std::to_string(1000 + k) + ",0,1\r\n";
            groups += loads::GroupLine(1, k, k) + "\r\n";
            design += "ME, " + std::to_string(k) + "         " + std::to_string(k) +
                      ".000 1.000    3.000 1.000    3.000\r\n";
        }
        for (int n = 1; n <= 4; ++n) {
            lcase += "NF," + std::to_string(n) + "," + std::to_string(2000 + n) + ",0,0,0,0,0,0\r\n";
            groups += loads::GroupLine(2, n, n) + "\r\n";
        }
        lcase += "CDISP,1,9,3001\r\nFP,4,1,3,-1000,-2000,-3000,-4000\r\nEND OF FILE\r\n";
        WriteText(modelPath + ".L1", lcase);
        WriteText(modelPath + ".G1", groups);
        WriteText(modelPath + ".ELN", design);
        lastCase = lcase;
    }
    shell::Session& s() { return mdi->session(); }

    std::vector<int> StandingLines() const
    {
        std::vector<int> v;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            if (mdiStore.ElemType[e] < 30 && mdiStore.ElemNode1[e] != mdiStore.ElemNode2[e]) {
                v.push_back(e);
            }
        }
        return v;
    }
    std::vector<int> DefinedNodes() const
    {
        std::vector<int> v;
        for (int n = 1; n <= mdiStore.NodeCount; ++n) {
            if (mdiStore.NodeDefined[n] != 0) {
                v.push_back(n);
            }
        }
        return v;
    }
    template <class T>
    static T Pick(std::mt19937& rng, const std::vector<T>& v)
    {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
    }
    void Range(int from, int to)
    {
        first = std::int16_t(from), last = std::int16_t(to);
        mdiStore.input.SelectMode = shell::kSelectLabel;
    }
    void Typed(const std::string& line)
    {
        ++epoch;
        shell::InterpretTypedLines(s(), line, false);
    }
    std::vector<int> StandingPlates() const
    {
        std::vector<int> v;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            if (mdiStore.ElemType[e] == 50 &&
                (mdiStore.ElemNodeCount[e] == 3 || mdiStore.ElemNodeCount[e] == 4)) {
                v.push_back(e);
            }
        }
        return v;
    }
    // FE-Solids > Sub Mesh of a plate or piece: 2 x 2 quadrilaterals, 2 x 2
    // split into triangles, or (a quadrilateral) a transition pattern.
    std::string SubMeshPlate(std::mt19937& rng)
    {
        const std::vector<int> plates = StandingPlates();
        if (plates.empty()) {
            return "no plate";
        }
        const int e = Pick(rng, plates);
        int mode = std::uniform_int_distribution<int>(0, 2)(rng);
        if (mode == 2 && mdiStore.ElemNodeCount[e] != 4) {
            mode = 0;
        }
        QWidget* d = OpenSubMesh(Indexed("mnuSolids", mode == 2 ? 2 : 1), {});
        if (d == nullptr) {
            return "no sub-mesh dialog";
        }
        if (mode == 2) {
            Type(d, "txtNODE(7)", "2");
            Type(d, "txtNODE(8)", "1");
        } else {
            Type(d, "txtNODE(0)", "2");
            Type(d, "txtNODE(1)", "2");
            Type(d, "txtNODE(2)", "50");
            Type(d, "txtNODE(3)", mode == 1 ? "3" : "4");
        }
        Range(e, e);
        Press(d, "Command3");
        return "sub-mesh plate " + std::to_string(e) +
               (mode == 0   ? " 2 x 2"
                : mode == 1 ? " into triangles"
                            : " by a transition");
    }

    // Re-Number of menu item `item`, its question answered Yes or No; over
    // labels 1..`count` where the command takes a range (`count` -1: none).
    std::string Renumber(std::mt19937& rng, const std::string& item, int count, const std::string& what)
    {
        ++epoch;
        const bool yes = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
        prompter.QueueAnswer(yes ? common::Answer::Yes : common::Answer::No);
        if (count >= 0) {
            Range(1, std::max(count, 1));
        }
        Trigger(item);
        QApplication::processEvents();
        return "renumber " + what + (yes ? "" : ", answered No");
    }

    // One random step, described in the returned text.
    std::string Step(std::mt19937& rng)
    {
        if (menuPool) {
            return MenuStep(rng);
        }
        const std::vector<int> lines = StandingLines();
        const std::vector<int> nodes = DefinedNodes();
        const int kind = std::uniform_int_distribution<int>(0, nodeRenumbering ? 20 : 19)(rng);
        switch (kind) {
            case 0:
            case 1: {
                if (lines.empty()) {
                    return "nothing to delete";
                }
                const int e = Pick(rng, lines);
                Range(e, e);
                Trigger(Indexed("mnuElems", 5));
                QApplication::processEvents();
                return "delete element " + std::to_string(e);
            }
            case 2: {
                if (lines.empty()) {
                    return "nothing to sub-mesh";
                }
                const int e = Pick(rng, lines);
                const char* pieces = std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? "2" : "3";
                QWidget* d = OpenSubMesh(Indexed("mnuElems", 3), {pieces});
                if (d == nullptr) {
                    return "no sub-mesh dialog";
                }
                Range(e, e);
                Press(d, "Command3");
                return "sub-mesh element " + std::to_string(e) + " into " + pieces;
            }
            case 3:
            case 4:
                s().RunOperation("UndoStep", "Undo");
                return "undo";
            case 5:
                s().RunOperation("RedoStep", "Redo");
                return "redo";
            case 6:
            case 7:
                return Save(rng);
            case 8: {
                const int e =
                    std::uniform_int_distribution<int>(1, std::max<int>(mdiStore.ElementCount, 1))(rng);
                plateTouched = plateTouched || mdiStore.ElemType[e] >= 30;
                Typed("EDEL," + std::to_string(e));
                return "EDEL," + std::to_string(e);
            }
            case 9: {
                if (nodes.size() < 2) {
                    return "too few nodes";
                }
                const int n1 = Pick(rng, nodes);
                int n2 = Pick(rng, nodes);
                if (n2 == n1) {
                    n2 = nodes.front() == n1 ? nodes.back() : nodes.front();
                }
                const int e = lines.empty() || std::uniform_int_distribution<int>(0, 1)(rng) == 0
                                  ? mdiStore.ElementCount + 1
                                  : Pick(rng, lines);
                const std::string line =
                    "E," + std::to_string(e) + "," + std::to_string(n1) + "," + std::to_string(n2);
                Typed(line);
                return line;
            }
            case 10: {
                const int c =
                    std::uniform_int_distribution<int>(1, std::max<int>(mdiStore.CoupleCount, 1))(rng);
                if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
                    Typed("SCDEL," + std::to_string(c));
                    return "SCDEL," + std::to_string(c);
                }
                Range(c, c);
                Trigger(Indexed("mnuSprings", 4));
                QApplication::processEvents();
                return "delete couple " + std::to_string(c);
            }
            case 11: {
                if (nodes.size() < 2) {
                    return "too few nodes";
                }
                const int n1 = Pick(rng, nodes), n2 = Pick(rng, nodes);
                const int c = std::uniform_int_distribution<int>(1, mdiStore.CoupleCount + 1)(rng);
                const std::string line = "SC," + std::to_string(c) + "," + std::to_string(n1) + "," +
                                         std::to_string(n2) + ",0,0,0";
                Typed(line);
                return line;
            }
            case 12:
                return Renumber(rng, Indexed("mnuElems", 9), mdiStore.ElementCount, "elements");
            case 13:
                return Renumber(rng, Indexed("mnuSprings", 5), -1, "couples");
            case 14:
                return PasteDeletingItsOwn();
            case 15:
                return Save(rng, true);
            case 16:
                return SubMeshPlate(rng);
            case 18:
                return InsertBend(rng, false);
            case 19:
                return InsertBend(rng, true);
            case 20:
                return Renumber(rng, Indexed("mnuNodes", 6), mdiStore.NodeCount, "nodes");
            default: {
                if (nodes.empty()) {
                    return "no node";
                }
                const int n = Pick(rng, nodes);
                Range(n, n);
                Trigger(Indexed("mnuNodes", 5));
                QApplication::processEvents();
                return "delete node " + std::to_string(n);
            }
        }
    }

    Point NodeAt(int n) const { return {mdiStore.NodeX[n], mdiStore.NodeY[n], mdiStore.NodeZ[n]}; }
    // The portal member (1..3) line element e lies on in the model in hand, or 0.
    long MemberOf(int e) const
    {
        for (long k = 1; k <= 3; ++k) {
            const Point& a = kNodes[kMembers[k - 1][0] - 1];
            const Point& b = kNodes[kMembers[k - 1][1] - 1];
            if (OnSegment(NodeAt(mdiStore.ElemNode1[e]), a, b) &&
                OnSegment(NodeAt(mdiStore.ElemNode2[e]), a, b)) {
                return k;
            }
        }
        return 0;
    }
    // True when nothing but elements e1 and e2 joins node n: a bend between
    // them frees it, and its loads and group entries are named first (a
    // corner anything else joins is refused).
    bool OnlyJoinedBy(int n, int e1, int e2) const
    {
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            if (e == e1 || e == e2) {
                continue;
            }
            if (mdiStore.ElemType[e] >= 30) {
                for (int k = 1; k <= mdiStore.ElemNodeCount[e] && k <= mdiStore.ElemNodes.Hi1(); ++k) {
                    if (mdiStore.ElemNodes(k, e) == n) {
                        return false;
                    }
                }
            } else if (mdiStore.ElemNode1[e] != mdiStore.ElemNode2[e] &&
                       (mdiStore.ElemNode1[e] == n || mdiStore.ElemNode2[e] == n)) {
                return false;
            }
        }
        for (int c = 1; c <= mdiStore.CoupleCount; ++c) {
            if (mdiStore.CoupleNode1[c] == n || mdiStore.CoupleNode2[c] == n) {
                return false;
            }
        }
        return true;
    }
    // The model's items as they stand, to tell whether a step changed them.
    std::vector<model::ItemPrint> Prints() const
    {
        std::vector<model::ItemPrint> p;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            p.push_back(model::ElementPrint(mdiStore, e));
        }
        for (int c = 1; c <= mdiStore.CoupleCount; ++c) {
            p.push_back(model::CouplePrint(mdiStore, c));
        }
        return p;
    }
    // Beam-Elem > Insert Bend (straight segments) between two elements of
    // different members that alone meet at a corner, neither with an offset, with
    // a radius that fits both. Declined at "Accept Changes" (drawn where the
    // bend frees the corner, so that it names the corner's entries), nothing
    // changes. Accepted, between a save before and a save after, each member
    // carries the same force (its arm and the bend's half made from it): no
    // load of this case is in the member's axes, so the bend names none.
    // Through the menus' table (`item`), the command's own window takes
    // the radius and the segments and arms the picks, whose second pick
    // makes the bend.
    std::string InsertBend(std::mt19937& rng, bool accept, const shell::MenuItem* item = nullptr)
    {
        const std::vector<int> lines = StandingLines();
        std::vector<std::array<int, 3>> pairs;  // first, second, corner
        for (int e1 : lines) {
            for (int e2 : lines) {
                const long m1 = MemberOf(e1), m2 = MemberOf(e2);
                if (m1 == 0 || m2 == 0 || m1 == m2 || mdiStore.ElemOffsetCode[e1] != 0 ||
                    mdiStore.ElemOffsetCode[e2] != 0) {
                    continue;
                }
                for (int a : {mdiStore.ElemNode1[e1], mdiStore.ElemNode2[e1]}) {
                    if ((a == mdiStore.ElemNode1[e2] || a == mdiStore.ElemNode2[e2]) &&
                        OnlyJoinedBy(a, e1, e2)) {
                        pairs.push_back({e1, e2, a});
                    }
                }
            }
        }
        if (pairs.empty()) {
            return "no corner a bend frees";
        }
        const auto [e1, e2, corner] = Pick(rng, pairs);
        const Point c = NodeAt(corner);
        std::array<Point, 2> d{};
        double shorter = 1E30;
        for (std::size_t k = 0; k < 2; ++k) {
            const int e = k == 0 ? e1 : e2;
            const Point far =
                NodeAt(mdiStore.ElemNode1[e] == corner ? mdiStore.ElemNode2[e] : mdiStore.ElemNode1[e]);
            const double length = Distance(far, c);
            shorter = std::min(shorter, length);
            for (std::size_t i = 0; i < 3; ++i) {
                d[k][i] = (far[i] - c[i]) / length;
            }
        }
        // The members meet square: the tangent points lie the radius from the corner.
        const double radius =
            std::round(std::uniform_real_distribution<double>(0.2, 0.9)(rng) * 0.95 * shorter * 100) / 100;
        const int segments = std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? 2 : 4;
        std::string text = "insert bend " + std::to_string(e1) + "-" + std::to_string(e2) + " radius " +
                           std::to_string(radius) + " in " + std::to_string(segments);
        if (!accept) {
            text += ", declined";
        }
        std::optional<std::array<Force, 3>> before;
        if (accept) {
            text = Save(rng) + "; " + text + "; save";
            if (const std::string wrong = Check(); !wrong.empty()) {
                stepFault = "before the bend: " + wrong;
                return text;
            }
            if (!LeftOld(".L1")) {
                Saved m = ReadSaved(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
                m.bends = bends;
                before = MemberForces(m, ReadText(modelPath + ".L1"));
            }
        }
        const std::vector<model::ItemPrint> items = Prints();
        const int nodes = mdiStore.NodeCount, elements = mdiStore.ElementCount;
        if (item != nullptr) {
            ++epoch;
            text = std::string(item->caption) + " (" + item->name + "): " + text;
            const when_shown::Watch modal([this](QWidget* w) { return w->isModal() && w != mdi.get(); },
                                          [radius, segments](QWidget& w) {
                                              Press(&w, "Option1(0)");
                                              Type(&w, "Text1", std::to_string(radius).c_str());
                                              Type(&w, "Text2(0)", std::to_string(segments).c_str());
                                              Press(&w, "Command1(0)");
                                          },
                                          when_shown::Watch::Expect::Answer, "the Insert Bend window");
            Trigger(item->name);
            QApplication::processEvents();
            if (s().PickState[0] != shell::kPickElem || s().GenTask != 76) {
                stepFault = "the Insert Bend window armed no pick";
                return text;
            }
        } else {
            mdiStore.input.InsertBendRadius = float(radius);
            mdiStore.input.InsertBendMode = 0;
            s().BendSegments = std::int16_t(segments);
            s().ApplyBendCoeffs = 0;
            s().BendStartNode = std::int16_t(mdiStore.NodeCount + 1);
        }
        if (!accept) {
            prompter.QueueAnswer(common::Answer::Cancel);
        }
        const std::size_t asked = prompter.Log().size();
        auto* view = dynamic_cast<views::ViewPickServices*>(&mdi->pickMachine().Services());
        // The second pick's call (the first picked element and the second).
        view->Calls.at("InsertBend")({e1, e2});
        QApplication::processEvents();
        if (item != nullptr && s().PickState[0] != 0) {
            mdi->pickMachine().Cancel();
        }
        std::string notice;
        for (std::size_t k = asked; k < prompter.Log().size(); ++k) {
            if (prompter.Log()[k].kind == "ask" && prompter.Log()[k].text.rfind("Accept Changes", 0) == 0) {
                notice = prompter.Log()[k].text;
            }
        }
        const bool made = mdiStore.ElementCount != elements;
        if (!accept && notice.empty()) {
            // The corner had nothing to name: no question came, the bend is
            // made, and the answer queued for it is taken back here.
            prompter.Ask("", "", common::Buttons::OkCancel);
            text += " (nothing named: made)";
        } else if (!accept) {
            if (Prints() != items || mdiStore.NodeCount != nodes) {
                stepFault = "the bend declined changed the model";
            }
            return text;
        }
        if (!made) {
            stepFault = "the bend was not made";
            return text;
        }
        Bend b;
        b.radius = radius;
        const double half =
            std::acos(std::clamp(d[0][0] * d[1][0] + d[0][1] * d[1][1] + d[0][2] * d[1][2], -1.0, 1.0)) / 2;
        b.inner = radius * std::cos((3.14159265358979 - 2 * half) / (2 * segments));
        const Point mid = {d[0][0] + d[1][0], d[0][1] + d[1][1], d[0][2] + d[1][2]};
        const double toCentre = radius / std::sin(half) / std::hypot(mid[0], mid[1], mid[2]);
        for (std::size_t k = 0; k < 3; ++k) {
            b.centre[k] = c[k] + toCentre * mid[k];
            for (std::size_t arm = 0; arm < 2; ++arm) {
                b.tangent[arm][k] = c[k] + radius / std::tan(half) * d[arm][k];
            }
        }
        b.member = {MemberOf(e1), MemberOf(e2)};
        bends.push_back(b);
        if (!before) {
            return text;
        }
        Save(rng);
        if (notice.find("UDL,") != std::string::npos || notice.find("ED,") != std::string::npos) {
            stepFault = "the bend named a member load: " + notice;
        }
        if (stepFault.empty() && !LeftOld(".L1")) {
            Saved m = ReadSaved(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
            m.bends = bends;
            const std::array<Force, 3> after = MemberForces(m, ReadText(modelPath + ".L1"));
            for (std::size_t k = 0; k < 3 && stepFault.empty(); ++k) {
                for (std::size_t i = 0; i < 3; ++i) {
                    if (std::fabs(after[k][i] - (*before)[k][i]) > 1) {
                        stepFault = "member " + std::to_string(k + 1) + " carries " +
                                    std::to_string(after[k][i]) + " N along axis " + std::to_string(i + 1) +
                                    " after the bend, " + std::to_string((*before)[k][i]) + " N before";
                        break;
                    }
                }
            }
        }
        return text;
    }

    bool LeftOld(const char* name) const
    {
        for (const std::string& f : common::FilesWithOldLabels(modelPath)) {
            if (common::UCase(fs::path(f).filename().string()) ==
                common::UCase(fs::path(modelPath).filename().string() + name)) {
                return true;
            }
        }
        return false;
    }

    // A paste whose buffer deletes its own element and couple: the model's
    // own items stand as they stood.
    std::string PasteDeletingItsOwn()
    {
        ++epoch;
        std::vector<model::ItemPrint> before;
        const int elements = mdiStore.ElementCount, couples = mdiStore.CoupleCount;
        for (int e = 1; e <= elements; ++e) {
            before.push_back(model::ElementPrint(mdiStore, e));
        }
        for (int c = 1; c <= couples; ++c) {
            before.push_back(model::CouplePrint(mdiStore, c));
        }
        WriteText(user / "Buffer.mdl",
                  "N,1,20,0,0\r\nN,2,20,3,0\r\nE,1,1,2\r\nSC,1,1,2,0,0,0\r\nEDEL,1\r\n"
                  "SCDEL,1\r\n");
        prompter.QueueAnswer(common::Answer::Yes);  // Model Exists in Clipboard - Recover
        prompter.QueueAnswer(common::Answer::No);   // Assign Property Codes in paste buffer
        // The paste shows the active groups in a window of their own; this
        // step leaves them as they are.
        auto& groupsWindow = s().services.Forms["frmGROUPACT"];
        const auto shown = groupsWindow;
        groupsWindow = [] {};
        shell::Paste(s());
        s().services.Forms["frmGROUPACT"] = shown;
        std::vector<model::ItemPrint> after;
        for (int e = 1; e <= elements; ++e) {
            after.push_back(model::ElementPrint(mdiStore, e));
        }
        for (int c = 1; c <= couples; ++c) {
            after.push_back(model::CouplePrint(mdiStore, c));
        }
        if (after != before) {
            stepFault = "the paste changed the model's own items";
        }
        return "paste a buffer that deletes its own element 1 and couple 1";
    }

    // A step drawn from the menus' own table of the Model Definition
    // commands (every item, so that one added later is drawn too), or Undo,
    // Re-do, Save or Save As.
    std::string MenuStep(std::mt19937& rng)
    {
        const std::vector<shell::MenuItem>& items = shell::ModelMenuItems();
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, items.size() + 4)(rng);
        if (k >= items.size()) {
            switch (k - items.size()) {
                case 0:
                case 1:
                    s().RunOperation("UndoStep", "Undo");
                    return "undo";
                case 2:
                    s().RunOperation("RedoStep", "Redo");
                    return "redo";
                case 3:
                    return Save(rng);
                default:
                    return Save(rng, true);
            }
        }
        // Its window arms picks, which the bend's corner answers.
        if (std::string(items[k].caption) == "Insert Bend") {
            return InsertBend(rng, std::uniform_int_distribution<int>(0, 2)(rng) != 0, &items[k]);
        }
        return MenuCommand(rng, items[k]);
    }

    // Menu item `item` run in the window over a random label range of its
    // kind, every question answered to go on or (a third of the time) to
    // stop, a tolerance of 0.001 where one is asked, each window it opens
    // answered (AnswerWindow) and a pick it arms cancelled.
    std::string MenuCommand(std::mt19937& rng, const shell::MenuItem& item)
    {
        ++epoch;
        const double plateArea = PlateArea();
        std::map<int, Point> places;
        for (const int n : DefinedNodes()) {
            places[n] = NodeAt(n);
        }
        const std::string menu = item.menu;
        const int count = menu == "mnuNode" || menu == "mnuRESTR" ? mdiStore.NodeCount
                          : menu == "mnuSPRING"                   ? mdiStore.CoupleCount
                                                                  : mdiStore.ElementCount;
        const int from = std::uniform_int_distribution<int>(1, std::max(count, 1))(rng);
        const int to = std::min(std::max(count, 1), from + std::uniform_int_distribution<int>(0, 2)(rng));
        Range(from, to);
        const bool goOn = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
        const int divisions = std::uniform_int_distribution<int>(2, 3)(rng);
        prompter.goOn = goOn;
        prompter.QueueText("0.001");
        std::vector<QWidget*> before;
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->isVisible() && w->objectName().startsWith(QStringLiteral("frm"))) {
                before.push_back(w);
            }
        }
        {
            const when_shown::Watch modal(
                [this](QWidget* w) { return w->isModal() && w != mdi.get(); },
                [this, goOn, divisions](QWidget& w) { AnswerWindow(w, goOn, divisions); },
                when_shown::Watch::Expect::Each, "a dialog");
            Trigger(item.name);
            QApplication::processEvents();
            for (QWidget* w : QApplication::allWidgets()) {
                if (w->isVisible() && w->objectName().startsWith(QStringLiteral("frm")) &&
                    std::find(before.begin(), before.end(), w) == before.end()) {
                    AnswerWindow(*w, goOn, divisions);
                }
            }
            QApplication::processEvents();
        }
        if (s().PickState[0] != 0) {
            mdi->pickMachine().Cancel();
        }
        prompter.Forget();
        prompter.goOn.reset();
        // A command that took plate area away (or moved it) leaves the
        // pressure's total unchecked from here on.
        plateTouched = plateTouched || std::fabs(PlateArea() - plateArea) > 1e-6;
        // A renumbering moves labels, not nodes.
        if (std::string(item.caption).find("Re-Number") == std::string::npos) {
            for (const int n : DefinedNodes()) {
                const auto was = places.find(n);
                nodesMoved = nodesMoved || (was != places.end() && !Same(was->second, NodeAt(n)));
            }
        }
        return std::string(item.caption) + " (" + item.name + ") over " + std::to_string(from) + ".." +
               std::to_string(to) + (goOn ? "" : ", answered to stop");
    }

    // The area of the plates standing now (its pieces, and any other).
    double PlateArea() const
    {
        double area = 0;
        for (const int e : StandingPlates()) {
            const int count = mdiStore.ElemNodeCount[e];
            const Point o = NodeAt(mdiStore.ElemNodes(1, e));
            for (int k = 2; k < count; ++k) {
                const Point a = NodeAt(mdiStore.ElemNodes(k, e)), b = NodeAt(mdiStore.ElemNodes(k + 1, e));
                const Point u{a[0] - o[0], a[1] - o[1], a[2] - o[2]},
                    v{b[0] - o[0], b[1] - o[1], b[2] - o[2]};
                area += std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                   u[0] * v[1] - u[1] * v[0]) /
                        2;
            }
        }
        return area;
    }

    // The entries a menu walk adds to the portal: two more property codes,
    // the beam on code 3 with a load on that code, a point load on the beam
    // where its pieces meet when it is divided in two, and the beam's joint
    // design entry at node 3.
    void AddEveryKindOfEntry()
    {
        const std::string gtab =
            "GTAB1,#,1,UB,$,I, 0, 0\nGTAB2,#,0,0,.00374,5.54E-05,6.77E-06,9.6E-08\n"
            "GTAB3,#,.00163,.00193,.000433,.0000788,0\nGTAB4,#,.1274,.0516,-.1274,-.0516\n"
            "GTAB5,#,.1274,-.0516,-.1274,.0516,0";
        for (const auto& [code, section] :
             {std::pair<const char*, const char*>{"2", "203133"}, {"3", "254146"}}) {
            std::string lines = gtab;
            for (std::size_t at = lines.find('#'); at != std::string::npos; at = lines.find('#')) {
                lines.replace(at, 1, code);
            }
            lines.replace(lines.find('$'), 1, section);
            ASSERT_TRUE(shell::InterpretTypedLines(s(), lines, false).empty());
        }
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "EMOD,2,2,0,1,3", false).empty());
        Trigger(shell::kSave);
        lastCase.insert(lastCase.find("END OF FILE"), "PUDL,3,-2,-300\r\nEP,2,1,2,0,-4000,0,0,0,0\r\n");
        WriteText(modelPath + ".L1", lastCase);
        WriteText(modelPath + ".ECI", "CN, 2 ,     3 ,       0.02500,    0.50000\r\n");
    }

    // A window a menu command opened: the sub-mesh dialog takes `divisions`
    // and selects; any other is accepted as it opens (its OK button) when
    // `goOn`, else closed.
    void AnswerWindow(QWidget& w, bool goOn, int divisions)
    {
        if (w.objectName() == QStringLiteral("frmMESH") && goOn) {
            Type(&w, "txtNODE(0)", std::to_string(divisions).c_str());
            Press(&w, "Command3");
            return;
        }
        const QPointer<QWidget> window(&w);
        if (goOn) {
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
                const QString text = b->text().remove(QLatin1Char('&')).trimmed();
                if (b->isVisible() && b->isEnabled() &&
                    text.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) {
                    b->click();
                    break;
                }
            }
        }
        // A window its values did not close (refused, or no OK) is closed.
        if (!window.isNull() && window->isVisible()) {
            window->close();
        }
    }

    std::string Save(std::mt19937& rng, bool saveAs = false)
    {
        std::string text = saveAs ? "save as portal" + std::to_string(++copies) : "save";
        if (saveAs) {
            const std::string target = (user / ("portal" + std::to_string(copies) + ".XYZ")).string();
            mdi->SetFileDialogHook(
                [target](bool, const std::string&, const std::string&, const std::string&) {
                    return std::optional<std::string>(target);
                });
        }
        if (s().ElementsRenumbered == 1 || s().NodesRenumbered == 1) {
            const bool yes = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
            prompter.QueueAnswer(yes ? common::Answer::Yes : common::Answer::No);
            text += yes ? " (renumbering carried)" : " (renumbering left)";
        }
        const std::size_t shown = prompter.Messages().size();
        Trigger(saveAs ? shell::kSaveAs : shell::kSave);
        modelPath = mdiStore.ModelPath;
        const std::vector<std::string> messages = prompter.Messages();
        told.insert(told.end(), messages.begin() + std::ptrdiff_t(std::min(shown, messages.size())),
                    messages.end());
        saved = true;
        return text;
    }

    // What the saved files hold that breaks the rule; empty when nothing.
    std::string Check()
    {
        const std::string mdl = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
        Saved m = ReadSaved(mdl);
        m.bends = bends;
        std::vector<std::string> stale;
        for (const std::string& f : common::FilesWithOldLabels(modelPath)) {
            stale.push_back(common::UCase(fs::path(f).filename().string()));
        }
        const auto leftOld = [&stale, this](const char* name) {
            return std::find(stale.begin(), stale.end(),
                             common::UCase(fs::path(modelPath).filename().string() + name)) != stale.end();
        };
        std::string wrong;
        const auto note = [&wrong](const std::string& file, const std::string& line, const std::string& why) {
            if (!why.empty() && wrong.empty()) {
                wrong = file + ": " + line + ": " + why;
            }
        };
        // Once a command moved a node the portal's places no longer hold:
        // what is checked from then on is that nothing went unnamed.
        const auto placed = [this](const std::string& why) { return nodesMoved ? std::string() : why; };
        if (!leftOld(".L1")) {
            const std::string lcase = ReadText(modelPath + ".L1");
            for (const std::string& l : Lines(lcase)) {
                const std::vector<std::string> f = Fields(l);
                if (f.size() < 3) {
                    continue;
                }
                const long label = long(Number(f[1]));
                if (f[0] == "UDL") {
                    note("L1", l, placed(ElementWrong(m, label, long(-Number(f[3])) - 1000)));
                } else if (f[0] == "NF") {
                    note("L1", l, placed(NodeWrong(m, label, long(Number(f[2])) - 2000)));
                } else if (f[0] == "CDISP") {
                    const auto c = m.couples.find(int(label));
                    // Reversed (Couple > Reverse Connectivity), it is the same couple.
                    const bool same = c != m.couples.end() && m.nodes.count(c->second[0]) != 0 &&
                                      m.nodes.count(c->second[1]) != 0 &&
                                      ((Same(m.nodes.at(c->second[0]), kNodes[1]) &&
                                        Same(m.nodes.at(c->second[1]), kNodes[2])) ||
                                       (menuPool && Same(m.nodes.at(c->second[0]), kNodes[2]) &&
                                        Same(m.nodes.at(c->second[1]), kNodes[1])));
                    note("L1", l,
                         placed(same ? "" : "couple " + std::to_string(label) + " is not the couple 2-3"));
                } else if (f[0] == "EP" && f.size() >= 6) {
                    note("L1", l, placed(PointLoadWrong(m, label, Number(f[3]), Number(f[5]))));
                } else if (f[0] == "PUDL") {
                    note("L1", l, BeamCodeWrong(mdl, int(label)));
                }
            }
            // A load that went from the case was named.
            for (const std::string& l : Lines(lastCase)) {
                const std::vector<std::string> f = Fields(l);
                if (f.size() < 4 || (f[0] != "UDL" && f[0] != "CDISP" && f[0] != "EP" && f[0] != "PUDL")) {
                    continue;
                }
                const std::string value = f[0] == "UDL"    ? ",0," + f[3] + ",0,1"
                                          : f[0] == "EP"   ? ",0," + f[5] + ","
                                          : f[0] == "PUDL" ? "," + f[2] + "," + f[3]
                                                           : ",9," + f[3];
                if (lcase.find(value) != std::string::npos) {
                    continue;
                }
                const bool named = std::any_of(told.begin(), told.end(), [&](const std::string& t) {
                    return t.find(value) != std::string::npos;
                });
                note("L1", l, named ? "" : "went from the case unnamed");
            }
            lastCase = lcase;
            // The plate's pressure, while no finite element was deleted.
            double force = 0;
            const SavedMesh mesh = ReadSavedMesh(mdl);
            const std::vector<SavedPressure> pressures = ReadSavedPressures(lcase);
            const std::string why =
                plateTouched ? std::string() : TwistedPressureWrong(mesh, pressures, pressed, force);
            if (why.empty()) {
                for (const PressedFace& f : PressedFaces(mesh, pressures)) {
                    pressed.push_back(f);
                }
            }
            note("L1", "FP", why);
            if (!plateTouched && why.empty() && std::fabs(force - kPlateForce) > 1) {
                note("L1", "FP",
                     "the plate's pressures add up to " + std::to_string(force) + " N, not " +
                         std::to_string(kPlateForce) + " N");
            }
        }
        if (menuPool && !leftOld(".ECI")) {
            // CN, 2, 3: the beam's joint at node 3.
            for (const std::string& l : Lines(ReadText(common::ResolveNoCase(modelPath + ".ECI")))) {
                const std::vector<std::string> f = Fields(l);
                if (f.size() < 3 || f[0] != "CN") {
                    continue;
                }
                const int e = int(Number(f[1])), n = int(Number(f[2]));
                std::string why = ElementWrong(m, e, 2);
                const auto el = m.elements.find(e);
                if (why.empty() && el->second[0] != n && el->second[1] != n) {
                    why = "element " + std::to_string(e) + " does not end at node " + std::to_string(n);
                }
                note("ECI", l, placed(why.empty() ? NodeWrong(m, n, 3) : why));
            }
        }
        if (!leftOld(".G1")) {
            for (const std::string& l : Lines(ReadText(modelPath + ".G1"))) {
                const auto g = loads::ParseGroupLine(l);
                // An entry on item 0 is one the set holds for no item.
                if (!g || (*g)[1] == 0) {
                    continue;
                }
                if ((*g)[0] == loads::kGroupElement) {
                    note("G1", l, placed(ElementWrong(m, (*g)[1], (*g)[2])));
                } else if ((*g)[0] == loads::kGroupNode) {
                    note("G1", l, placed(NodeWrong(m, (*g)[1], (*g)[2])));
                }
            }
        }
        if (!leftOld(".ELN")) {
            for (const std::string& l : Lines(ReadText(common::ResolveNoCase(modelPath + ".ELN")))) {
                if (l.rfind("ME,", 0) != 0) {
                    continue;
                }
                std::stringstream in(l.substr(3));
                double label = 0, member = 0;
                in >> label >> member;
                note("ELN", l, placed(ElementWrong(m, long(label), long(member))));
            }
        }
        if (wrong.empty()) {
            if (const std::string why = placed(AxesWrong(m)); !why.empty()) {
                wrong = "MDL: " + why;
            }
        }
        if (wrong.empty()) {
            wrong = NotAsSavedBefore(mdl);
        }
        // A case left on the old labels is checked once it is carried: what
        // the saves named meanwhile counts then.
        if (!leftOld(".L1")) {
            told.clear();
        }
        return wrong;
    }

    // The lines of a file that say what it holds, sorted: a design file's
    // heading carries the model's name and the time of its save.
    static std::vector<std::string> Entries(const std::string& text)
    {
        std::vector<std::string> out;
        for (const std::string& l : Lines(text)) {
            if (!common::Trim(l).empty() && l.find(':') == std::string::npos) {
                out.push_back(l);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A model saved before (the same items, reached again by Undo and Re-do
    // with no step outside the Undo history between) is saved with the same
    // load case, group set and design data as then.
    std::string NotAsSavedBefore(const std::string& mdl)
    {
        std::string key = std::to_string(epoch) + "\n";
        for (const std::string& l : Lines(mdl)) {
            for (const char* kind : {"N,", "E,", "SC,", "EOF,", "S,", "REST,"}) {
                if (l.rfind(kind, 0) == 0) {
                    key += l + "\n";
                }
            }
        }
        std::array<std::vector<std::string>, 3> files = {
            Entries(ReadText(modelPath + ".L1")), Entries(ReadText(modelPath + ".G1")),
            Entries(ReadText(common::ResolveNoCase(modelPath + ".ELN")))};
        const auto [it, first] = savedFor.emplace(key, files);
        if (first) {
            return {};
        }
        const char* names[3] = {"L1", "G1", "ELN"};
        for (std::size_t k = 0; k < 3; ++k) {
            if (it->second[k] != files[k]) {
                std::string diff;
                for (const std::string& l : it->second[k]) {
                    if (std::find(files[k].begin(), files[k].end(), l) == files[k].end()) {
                        diff += " lost: " + l;
                    }
                }
                for (const std::string& l : files[k]) {
                    if (std::find(it->second[k].begin(), it->second[k].end(), l) == it->second[k].end()) {
                        diff += " gained: " + l;
                    }
                }
                return std::string(names[k]) +
                       ": the model saved before with the same items had other entries:" + diff;
            }
        }
        return {};
    }

    // Runs `steps` random steps from `seed`; the first fault found is
    // reported with the seed, the step and the steps that led to it.
    void Run(unsigned seed, int steps, bool withNodeRenumbering = false, bool fromMenus = false)
    {
        nodeRenumbering = withNodeRenumbering;
        menuPool = fromMenus;
        if (menuPool) {
            AddEveryKindOfEntry();
            if (HasFatalFailure()) {
                return;
            }
        }
        std::mt19937 rng(seed);
        std::vector<std::string> log;
        for (int step = 1; step <= steps; ++step) {
            saved = false;
            stepFault.clear();
            log.push_back(std::to_string(step) + ": " + Step(rng));
            if (!saved && stepFault.empty()) {
                continue;
            }
            if (const std::string wrong = stepFault.empty() ? Check() : stepFault; !wrong.empty()) {
                std::string trail;
                for (std::size_t i = log.size() > 30 ? log.size() - 30 : 0; i < log.size(); ++i) {
                    trail += log[i] + "\n";
                }
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << wrong << "\n" << trail;
                return;
            }
        }
    }

    std::string modelPath;
    std::int16_t first = 1, last = 1;
    std::vector<std::string> told;
    std::string lastCase;
    bool saved = false;
    std::string stepFault;      // what a step itself broke
    bool plateTouched = false;  // a finite element was deleted: its pressure may have gone
    // The plate's field as first written, then every face a saved record
    // loaded with the field it gave there.
    std::vector<PressedFace> pressed = {PressedFace{{kPlate.begin(), kPlate.end()}, kPlatePressure}};
    bool nodeRenumbering = false;  // node renumberings are among the steps drawn
    bool menuPool = false;         // the steps are drawn from the menus' table
    bool nodesMoved = false;       // a menu command moved a standing node
    int copies = 0;                // the saves under another name so far
    std::vector<Bend> bends;       // the bends made so far
    // Steps outside the Undo history (definition lines, pastes,
    // renumberings) so far, and what each model saved was saved with.
    int epoch = 0;
    std::map<std::string, std::array<std::vector<std::string>, 3>> savedFor;
};

// The seeds of the list given in KESTRAV_LABEL_EDIT_SEEDS.
std::vector<unsigned> SeedsAsked()
{
    std::vector<unsigned> seeds;
    if (const char* more = std::getenv("KESTRAV_LABEL_EDIT_SEEDS")) {
        std::stringstream in(more);
        std::string item;
        while (std::getline(in, item, ',')) {
            if (!common::Trim(item).empty()) {
                seeds.push_back(unsigned(std::stoul(item)));
            }
        }
    }
    return seeds;
}

std::vector<unsigned> Seeds()
{
    // 8, 24, 50: bends accepted (50 on a sub-mesh piece); 75, 80: declined;
    // 31, 46: an Undo across a save, a definition line typed, an edit saved
    // and undone; 44: a deletion saved, undone, saved and made again by Re-do;
    // 13, 89, 30, 39: a plate's label freed by its division deleted; 25, 32,
    // 95: a plate divided, taken back by Undo and divided again, with no
    // save since the Undo history began; 5, 34, 48, 53, 55: pieces of
    // pieces, divided before and after saves; 97, 114: a group set left on
    // the labels before a renumbering and copied by Save As, then the
    // renumbering carried; 70: an element deleted while a renumbering map
    // waits, saved under two other names, the deletion undone across both
    // saves, then a renumbering carried by Save As; 272: a renumbering
    // carried that moves no label the design file still names, after the
    // members it named were deleted while it waited on the old labels.
    std::vector<unsigned> seeds = {1,  2,  3,  4,  5,  8,  12, 13, 24, 25, 30, 31, 32,  34, 39,
                                   44, 46, 48, 50, 53, 55, 70, 75, 80, 89, 95, 97, 114, 272};
    const std::vector<unsigned> more = SeedsAsked();
    seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

// With node renumberings drawn too (answered Yes and No, before and after
// element renumberings, the maps carried by later saves); the draws above
// are left as they are, so that each seed there keeps its sequence.
std::vector<unsigned> NodeSeeds()
{
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<unsigned> more = SeedsAsked();
    seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

class LabelEditsRandomSeeds : public LabelEditsRandom, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LabelEditsRandomSeeds, EveryEntryStaysOnItsItemOrIsNamed)
{
    Run(GetParam(), 200);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelEditsRandomSeeds, ::testing::ValuesIn(Seeds()));

class LabelEditsRandomNodeSeeds : public LabelEditsRandom, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LabelEditsRandomNodeSeeds, EveryEntryStaysOnItsItemOrIsNamed)
{
    Run(GetParam(), 200, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelEditsRandomNodeSeeds, ::testing::ValuesIn(NodeSeeds()));

// Every command of the Model Definition menus, drawn from the menus' own
// table, with Undo, Re-do, Save and Save As, on the portal carrying every
// kind of entry (AddEveryKindOfEntry); seeds 1 to 8, as the node
// renumbering suite runs, and 14: a case left on the labels before an
// element renumbering by a Save As that carried a property code
// compaction into it; 15, 21, 29: the beam reversed, with the couple and
// the column's offset on its axes; 42: an element renumbering carried by a
// save after divisions, merges and deletions; 46: a column rolled out to no
// length, then reversed.
std::vector<unsigned> MenuSeeds()
{
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 21, 29, 42, 46};
    const std::vector<unsigned> more = SeedsAsked();
    seeds.insert(seeds.end(), more.begin(), more.end());
    return seeds;
}

class LabelEditsRandomMenuSeeds : public LabelEditsRandom, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LabelEditsRandomMenuSeeds, EveryEntryStaysOnItsItemOrIsNamed)
{
    Run(GetParam(), 120, false, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelEditsRandomMenuSeeds, ::testing::ValuesIn(MenuSeeds()));

}  // namespace
}  // namespace shelltest
