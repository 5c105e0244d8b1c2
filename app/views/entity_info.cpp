/*
 * Answers node, element, couple, offset and pipe coefficient queries by composing tabbed text
 * lines and putting them in the session's status bar. InstallEntityInfo makes one EntityInfo
 * object and registers its four Show calls by name in the pick services. The node and element
 * calls either take a negated label or run a pick, then mark the entity in the drawing, fill a
 * StatusWriter and hand its lines to Publish. Element and couple queries go on to the full listing
 * while the properties window is open. Node queries carry state from one to the next: the last two
 * nodes shown and the last coordinates, from which distances and differences are taken.
 */
#include "app/views/entity_info.h"

#include <cmath>
#include <exception>

#include "app/draw/graphics.h"
#include "app/loads/display/load_symbols.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/session/session.h"
#include "app/views/element_query.h"
#include "app/views/pick_services.h"
#include "common/model_names.h"
#include "common/text.h"

namespace views {

namespace {

struct Point {
    float X = 0, Y = 0, Z = 0;
};

Point Global(const model::ModelStore& st, int node)
{
    return {st.NodeX.At(node), st.NodeY.At(node), st.NodeZ.At(node)};
}

// Also serves as a vector length when the second point is left at its zero default, as BendAngle
// does with its two legs.
float Distance(Point a, Point b)
{
    const float dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Trimmed so that the number can be joined straight to a word or a bracket, as in "BEND2" or
// "(14)".
std::string Plain(std::int32_t x)
{
    return common::Trim(common::Str(x));
}

}  // namespace

// The tests run in rising order, so each range takes what the earlier ones left. 2 gives "BEND2",
// 6 to 11 give "Tee " and the number, 18 gives "UserDef18", while 12 to 17 and anything above 18
// fall through to "Conn ". Zero and negative codes also read as BEND.
std::string FittingText(std::int16_t t)
{
    const std::string number = Plain(t);
    if (t <= 3) {
        return "BEND" + number;
    }
    if (t == 4) {
        return "MITRE" + number;
    }
    if (t == 5) {
        return "SCELBOW" + number;
    }
    if (t <= 11) {
        return "Tee " + number;
    }
    if (t == 18) {
        return "UserDef" + number;
    }
    return "Conn " + number;
}

// ---- the item-by-item lines ---------------------------------------------------

StatusWriter& StatusWriter::Text(std::string_view s)
{
    // Column 0 marks a piece that follows directly on the text before it; StatusBarTexts moves
    // only for columns above 0.
    open_.push_back({0, std::string(s)});
    return *this;
}

StatusWriter& StatusWriter::Integer(std::int32_t x)
{
    return Text(common::Str(x) + " ");
}

StatusWriter& StatusWriter::Single(float x)
{
    return Text(common::StrSingle(x) + " ");
}

StatusWriter& StatusWriter::Pattern(double x, std::string_view pattern)
{
    return Text(common::Format(x, pattern));
}

StatusWriter& StatusWriter::PatternSingle(float x, std::string_view pattern)
{
    return Text(common::FormatSingle(x, pattern));
}

StatusWriter& StatusWriter::Tab(int column)
{
    // Columns count from 1. A smaller request is raised to 1, since 0 would turn the tab into a
    // plain text piece.
    open_.push_back({std::max(column, 1), std::string()});
    return *this;
}

StatusWriter& StatusWriter::EndLine()
{
    done_.push_back(std::move(open_));
    // A moved-from vector has no guaranteed content, so it is cleared before the next line is
    // built in it.
    open_.clear();
    return *this;
}

std::vector<shell::StatusLine> StatusWriter::Lines() const
{
    std::vector<shell::StatusLine> lines = done_;
    // The unfinished line is included without being closed, so a caller may publish without a
    // final EndLine. An empty one is left out, which is why a fresh writer yields no lines at all
    // and can be used to clear the status bar.
    if (!open_.empty()) {
        lines.push_back(open_);
    }
    return lines;
}

// Lays the pieces out as fixed-width rows. One status line may give several rows, because a tab to
// a column already passed starts a new one.
std::vector<std::string> StatusBarTexts(const std::vector<shell::StatusLine>& lines)
{
    std::vector<std::string> out;
    for (const shell::StatusLine& line : lines) {
        std::string row;
        for (const shell::StatusPiece& p : line) {
            if (p.Column > 0) {
                // For Tab(9), a row of 8 characters is neither padded nor broken. With 9
                // characters it is stored and a new row starts with 8 blanks, so the column is
                // kept and no text is overwritten.
                if (row.size() > std::size_t(p.Column - 1)) {
                    out.push_back(row);
                    row.clear();
                }
                row.resize(std::size_t(p.Column - 1), ' ');
            }
            row += p.Text;
        }
        out.push_back(row);
    }
    return out;
}

// Works on the legs from node 2 to node 1 and from node 2 to node 3, in global coordinates.
// Returns 0 where the legs define no bend.
float BendAngle(const shell::Session& s, std::int16_t element)
{
    const model::ModelStore& st = s.store;
    const Point p1 = Global(st, st.ElemNode1.At(element));
    const Point p2 = Global(st, st.ElemNode2.At(element));
    const Point p3 = Global(st, st.ElemNode3.At(element));
    const Point u{p1.X - p2.X, p1.Y - p2.Y, p1.Z - p2.Z};
    const Point w{p3.X - p2.X, p3.Y - p2.Y, p3.Z - p2.Z};
    const float lu = Distance(u, {}), lw = Distance(w, {});
    // A leg without length, from coincident nodes, has no direction and would divide by zero
    // below.
    if (lu == 0 || lw == 0) {
        return 0;
    }
    const float c = (u.X / lu) * (w.X / lw) + (u.Y / lu) * (w.Y / lw) + (u.Z / lu) * (w.Z / lw);
    // Written as a negated range so that a NaN cosine also returns 0. Legs in one line give 1 or
    // -1, and rounding can push the value just past that, outside the domain of acos.
    if (!(c > -1 && c < 1)) {
        return 0;
    }
    float angle = float(2.0 * std::acos(double(c)) * 57.29577951);
    if (angle > 90) {
        angle = 180 - angle;
    }
    return angle;
}

// ---- the queries ----------------------------------------------------------------

void EntityInfo::Publish(const StatusWriter& w)
{
    // The lines are stored before the window is notified, so that it finds the new text when it
    // reacts.
    s_.StatusBar = w.Lines();
    s_.window.StatusChanged();
}

void EntityInfo::MarkElementLabel(std::int16_t kind, std::int16_t n)
{
    views::ViewRecord& v = s_.views.at(std::size_t(s_.CurView));
    // The current view's label setting is switched to 1 just for this drawing and put back
    // afterwards, so marking an entity does not change what the view is set to show.
    const std::int16_t saved = v.ElementLabelKind;
    v.ElementLabelKind = 1;
    if (kind == 1) {
        g_.DrawElementLabels(1, n, n, 1, 1);
    } else {
        g_.DrawCoupleLabels(n, n, 1, 1);
    }
    v.ElementLabelKind = saved;
}

// A negative n names the node directly (-12 shows node 12); zero or more starts a pick. On return
// n holds the node shown, or 0 for the origin and after a finished unlinked dimension. The caller
// may store that value.
void EntityInfo::ShowNodeInfo(std::int16_t& n)
{
    model::ModelStore& st = s_.store;
    if (n <= -1) {
        n = std::int16_t(-n);
    } else {
        x_.PickNode();
        n = s_.PickedLabel;
    }
    // The label one past the highest node stands for the origin of the active coordinate system.
    // It has no entry of its own in the node table, so the range test below exempts it and no
    // label is drawn for it.
    const bool origin = n == st.MaxNodes + 1;
    if (n < 0 || n > st.MaxNodes + 1 || (!origin && !st.NodeX.InRange(n))) {
        return;  // no such node
    }
    if (!origin) {
        g_.DrawNodeLabels(n, n, 1, 1);
    }
    // Showing the same node twice running would make it its own predecessor with a distance of
    // zero, so the status bar and the stored coordinates stay as they are.
    if (n == 0 || n == s_.EditNode[0]) {
        return;
    }
    StatusWriter w;
    Publish(w);
    if (s_.NodePickPurpose == 1) {
        // Reset before the command runs, so the purpose holds for one pick. This path leaves the
        // previous node and input coordinates untouched.
        s_.NodePickPurpose = 0;
        s_.ViewCommand(18);
        return;
    }
    const std::int16_t act = st.input.ActCsys;
    if (origin) {
        // The origin of the active system in node slot 0, with its global
        // position, so that the distance and differences measure from it.
        n = 0;
        st.NodeCsys[0] = act;
        for (int k = 1; k <= 3; ++k) {
            st.NodeLocal(k, 0) = st.CoordSysTable.At(act, k);
        }
        float c1 = 0, c2 = 0, c3 = 0;
        try {
            model::CoordToGlobal(st, act, c1, c2, c3, st.NodeX[0], st.NodeY[0], st.NodeZ[0]);
        } catch (const std::out_of_range&) {
            st.NodeX[0] = st.NodeY[0] = st.NodeZ[0] = 0;
        }
    }
    model::MdlSharedParams& shared = s_.Interpreter().shared;
    model::InputState& in = st.input;
    // Active system 0 uses the global coordinates, any other the node's stored local ones.
    const float x = act != 0 ? st.NodeLocal(1, n) : st.NodeX[n];
    const float y = act != 0 ? st.NodeLocal(2, n) : st.NodeY[n];
    const float z = act != 0 ? st.NodeLocal(3, n) : st.NodeZ[n];
    // The differences must be taken before the input coordinates are overwritten below. With a
    // stored X of 2 and a node at 5, TranslateX becomes 3 and the stored X becomes 5 for the next
    // query.
    shared.TranslateX = x - in.NodeInputX;
    shared.TranslateY = y - in.NodeInputY;
    shared.TranslateZ = z - in.NodeInputZ;
    in.NodeInputX = x, in.NodeInputY = y, in.NodeInputZ = z;
    const std::int16_t prev = s_.EditNode[0];
    // Straight-line distance in global coordinates, whatever system is active. A previous node of
    // 0 reads slot 0, but the distance columns are printed only when the previous label is 1 or
    // more.
    s_.NodeDistance = Distance(Global(st, prev), Global(st, n));

    w.Text(" Node   CSYS   Group           X             Y            Z");
    if (prev >= 1) {
        w.Tab(58).Text(" Prev Node       DistFrom        DX          DY         DZ");
    }
    w.EndLine();
    const std::int16_t csys = st.NodeCsys[n];
    w.Integer(n).Tab(9).Integer(csys).Text("-").Single(st.CoordSysTable.At(csys, 0)).Tab(18);
    w.Integer(st.NodeGroup[n]).Tab(26);
    for (int k = 1; k <= 3; ++k) {
        w.PatternSingle(st.NodeLocal(k, n), "###0.0000    ");
    }
    if (prev >= 1) {
        w.Tab(63).Integer(prev).Tab(73).PatternSingle(s_.NodeDistance, "###0.0000       ");
        w.PatternSingle(shared.TranslateX, "###0.0000    ");
        w.PatternSingle(shared.TranslateY, "###0.0000    ");
        w.PatternSingle(shared.TranslateZ, "###0.0000    ");
    }
    w.EndLine();
    Publish(w);

    // The node alignment dialog shows the coordinates of the node shown.
    for (int k = 1; k <= 3; ++k) {
        s_.AlignNodeCoords[std::size_t(k - 1)] = st.NodeLocal(k, n);
    }
    if (s_.AlignNodeShown) {
        s_.AlignNodeShown();
    }
    if (g_.DimActive == 1 && prev >= 1) {
        const std::int16_t picked = s_.PickedLabel;
        // PickedLabel is lent to the node shown while the dimension calls run and then restored,
        // since n may have come in as a direct label without a pick.
        s_.PickedLabel = n;
        if (g_.FillDimensionList(1)) {
            g_.DrawDimensions(g_.DimCount, g_.DimAlignToLast, 1);
        }
        s_.PickedLabel = picked;
        // With linking off, a 0 becomes the previous node. Nodes 5 and 8 give a dimension, 12 then
        // finds no predecessor and draws none, and 15 gives the dimension from 12. With linking
        // on, 12 would be dimensioned from 8.
        if (g_.DimLink == 0) {
            n = 0;  // the next two nodes make the next line
        }
    }
    // The older entry must be shifted first, or the previous node would be lost.
    s_.EditNode[1] = s_.EditNode[0];
    s_.EditNode[0] = n;
}

// A negative n names the entity directly and keeps the given kind; otherwise the pick sets both.
// Kind 1 is an element and any other value is treated as a couple, and each is checked against its
// own table before anything is drawn.
void EntityInfo::ShowElementInfo(std::int16_t& n, std::int16_t& kind)
{
    if (n <= -1) {
        n = std::int16_t(-n);
    } else {
        kind = x_.PickElement();
        n = s_.PickedLabel;
    }
    const model::ModelStore& st = s_.store;
    if (n < 1 || (kind == 1 ? !st.ElemNode1.InRange(n) : !st.CoupleNode1.InRange(n))) {
        return;
    }
    MarkElementLabel(kind == 1 ? 1 : 2, n);
    if (kind != 1) {
        CoupleInfo(n);
    } else if (st.ElemType[n] > 29) {
        SolidElementInfo(n);
    } else {
        LineElementInfo(n);
    }
}

void EntityInfo::SolidElementInfo(std::int16_t n)
{
    const model::ModelStore& st = s_.store;
    const std::int16_t type = st.ElemType[n];
    if (s_.TaskMode == shell::kTaskLoadDefinition && g_.BeginDraw(0)) {
        loads::LoadSymbols symbols(g_);
        // Types below 50 and type 71 have four faces to number, the others six.
        const int faces = type < 50 || type == 71 ? 4 : 6;
        for (int f = 1; f <= faces; ++f) {
            symbols.DrawFaceNumber(n, f);
        }
        g_.EndDraw();
    }
    g_.DrawNode(st.ElemNodes(1, n));
    StatusWriter w;
    w.Text("Elem   Group       Type        Connectivity");
    w.Tab(88).Text("Rot'n        Geom        Mat          Offset        CO").EndLine();
    w.Integer(n).Tab(9).Integer(st.ElemGroup[n]).Tab(18).Integer(type).Text("-").Integer(st.ElemRelZ[n]);
    w.Tab(27);
    // At most ten nodes are listed, however many the element has.
    const int count = std::min<int>(st.ElemNodeCount[n], 10);
    for (int i = 1; i <= count; ++i) {
        w.Integer(st.ElemNodes(i, n)).Text(" ");
    }
    const std::int16_t geom = st.ElemGeom[n];
    w.Tab(88).PatternSingle(st.ElemRot[n], "###0.0##").Tab(99).Integer(geom).Tab(109).Integer(st.ElemMat[n]);
    w.Tab(119).Single(st.ElemF14[n]).Tab(129).Integer(st.ElemCon[n]).Text("    t =");
    w.Single(st.GeomArea.At(geom)).EndLine();
    Publish(w);
    if (s_.ElemQueryOpen == 1 && ElementQuery) {
        ElementQuery(2, n);
    }
}

void EntityInfo::LineElementInfo(std::int16_t n)
{
    const model::ModelStore& st = s_.store;
    const std::int16_t n1 = st.ElemNode1[n], n2 = st.ElemNode2[n];
    g_.DrawNode(n1);
    // Stored in the object, not just printed, because the listing hook reads it later. It must
    // therefore be set before ElementQuery is called below.
    ElemQueryLength = Distance(Global(st, n1), Global(st, n2));
    StatusWriter w;
    w.Text("Elem  Group   Nod1    Nod2   Nod3      Rot       Length      Geom");
    w.Tab(78).Text("Tapered    Mat   RelZ  RelY  Type    CO").EndLine();
    const std::int16_t g = st.ElemGeom[n];
    w.Integer(n).Tab(9).Integer(st.ElemGroup[n]).Tab(15).Pattern(n1, "####").Tab(22).Pattern(n2, "####");
    w.Tab(29).Pattern(st.ElemNode3[n], "####").Tab(36).PatternSingle(st.ElemRot[n], "###0.0##");
    w.Tab(46).PatternSingle(ElemQueryLength, "####0.000").Tab(57).Integer(g).Tab(62);
    // A geometry code of -1 has no row in the geometry tables, so the line ends at "Rigid" without
    // material, type or bend data.
    if (g == -1) {
        w.Text("Rigid");
    } else {
        const std::string kindText = st.GeomKind.At(g);
        w.Text(kindText).Tab(67);
        // Kinds starting with "PIP" show diameter and wall instead of a designation number. Taking
        // three characters from a shorter or empty text is harmless and simply fails the match.
        if (kindText.substr(0, 3) != "PIP") {
            w.Integer(st.GeomDesig.At(g));
        } else {
            w.PatternSingle(st.GeomOD.At(g), "#0.0### ").PatternSingle(st.GeomWall.At(g), "0.####");
        }
        if (st.ElemTaper[n] != 0) {
            w.Tab(80).Pattern(st.ElemTaper[n], "####");
        }
        const std::int16_t type = st.GeomType.At(g);
        const std::int16_t beam = st.BeamType[n];
        w.Tab(90).Integer(st.ElemMat[n]).Text("    ").Integer(st.ElemRelZ[n]).Text("   ");
        w.Integer(st.ElemRelY[n]).Text("      ").Integer(beam);
        // The six blanks match the width of a two-digit type such as "(10)  ", which keeps the
        // following columns in place.
        w.Text(type != 0 ? "(" + Plain(type) + ")  " : "      ").Text("   ").Integer(st.ElemCon[n]);
        if (beam == 2 || beam == 3) {
            w.Text("   Bend Radius =").Single(st.ElemBendRadius[n]).Text("   Angle = ");
            // The line is closed after the bend data, so a "Compression Only" or "Tension Only"
            // note goes on a line of its own. For other beam types the note follows on the same
            // line.
            w.PatternSingle(BendAngle(s_, n), "#0.00").EndLine();
        }
        if (type == 10) {
            w.Text("   Compression Only");
        } else if (type == 11) {
            w.Text("   Tension Only");
        }
    }
    Publish(w);
    if (s_.ElemQueryOpen == 1 && ElementQuery) {
        ElementQuery(1, n);
    }
}

void EntityInfo::CoupleInfo(std::int16_t n)
{
    const model::ModelStore& st = s_.store;
    g_.DrawNode(st.CoupleNode1[n]);
    StatusWriter w;
    w.Text(
         "SpCp  Group   Nod1  Nod2   Rot      RefElem   CSys  StiffCode     K1           K2           K3   "
         "        K4           K5           K6     Type  CO")
        .EndLine();
    // The couple holds just a property number; the six stiffnesses, the flag and the code are
    // looked up under it.
    const std::int16_t p = st.CoupleProp[n];
    w.Integer(n).Tab(8).Integer(st.CoupleGroup[n]).Tab(15).Pattern(st.CoupleNode1[n], "####");
    w.Tab(21).Pattern(st.CoupleNode2[n], "####").Tab(28).PatternSingle(st.CoupleRot[n], "####0.0##");
    w.Tab(38).Text(Plain(st.CoupleF1[n])).Tab(45).Integer(st.CoupleF2[n]).Tab(55).Integer(p).Tab(60);
    for (int j = 1; j <= 6; ++j) {
        w.PatternSingle(st.StabStiff.At(j, p), "0.00E-00  ");
    }
    const std::int16_t flag = st.StabFlag.At(p);
    w.Text(" ").Integer(flag).Text("   ").Integer(st.StabCode.At(p)).Text("   ");
    if (flag == 4) {
        w.Text("Non-linear Spring");
    } else if (flag == 10) {
        w.Text("Compressive Gap");
    } else if (flag == 11) {
        w.Text("Tensile Gap");
    }
    Publish(w);
    if (s_.ElemQueryOpen == 1 && ElementQuery) {
        ElementQuery(3, n);
    }
}

void EntityInfo::ShowOffsetInfo(std::int16_t n)
{
    model::ModelStore& st = s_.store;
    // Code 1 means an offset at end 1, 2 at end 2 and 3 at both. Below 1 there is nothing to show,
    // and the status bar keeps its earlier text.
    if (n < 1 || !st.ElemNode1.InRange(n) || st.ElemOffsetCode.At(n) < 1) {
        return;
    }
    MarkElementLabel(1, n);
    StatusWriter w;
    // Publishing the empty writer clears the bar first, so a failed read does not leave another
    // entity's text standing.
    Publish(w);
    model::ElemOffsetRecord r;
    try {
        r = model::AccessElemOffsets(st, 0, n);
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    w.Text(
         "Elem  Node      RefElem        Xoff            Yoff           Zoff       Node   RefElem        "
         "Xoff "
         "           Yoff           Zoff")
        .EndLine();
    w.Integer(n);
    const char* pattern = "####0.0#####";
    if (r.Code == 1 || r.Code == 3) {
        w.Tab(8).Integer(st.ElemNode1[n]).Tab(18).Pattern(r.End1RefElem, "####");
        w.Tab(28).PatternSingle(r.End1DX, pattern).Tab(40).PatternSingle(r.End1DY, pattern);
        w.Tab(50).PatternSingle(r.End1DZ, pattern);
    }
    // The fixed columns keep end 2 in its place: with code 2 the end 1 columns stay blank and the
    // text resumes at column 58.
    if (r.Code == 2 || r.Code == 3) {
        w.Tab(58).Integer(st.ElemNode2[n]).Tab(68).Pattern(r.End2RefElem, "####");
        w.Tab(78).PatternSingle(r.End2DX, pattern).Tab(90).PatternSingle(r.End2DY, pattern);
        w.Tab(100).PatternSingle(r.End2DZ, pattern);
    }
    w.EndLine();
    Publish(w);
    if (g_.BeginDraw(0)) {
        g_.DrawOffsets(n);
        g_.EndDraw();
    }
}

void EntityInfo::ShowPipeCoeffInfo(std::int16_t n)
{
    const model::ModelStore& st = s_.store;
    StatusWriter w;
    // Cleared before the checks, so an element without pipe parameters leaves an empty bar.
    Publish(w);
    if (n < 1 || !st.ElemNode1.InRange(n)) {
        return;
    }
    MarkElementLabel(1, n);
    if (st.ElemHasPipeParams[n] <= 0) {
        return;
    }
    model::PipeParamRecord r;
    try {
        const common::RecordFile file = model::OpenPipeParamFile(
            common::ModelFile(st.ModelPath, model::kPipeParamExt), common::OpenMode::Read);
        r = model::ReadPipeParams(file, n);
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    std::string end;
    // The end number is followed by its node label: end 2 at node 14 prints "2(14)". Any other
    // value prints without a node.
    if (r.End == 1) {
        end = "(" + Plain(st.ElemNode1[n]) + ")";
    } else if (r.End == 2) {
        end = "(" + Plain(st.ElemNode2[n]) + ")";
    }
    w.Text(
         "Elem  Type       NodeEnd        KFlex          SIFI           SIFO                     "
         "BendRad(Saddle t)   "
         "      MitreAngle(TeeRad rx) ")
        .EndLine();
    w.Integer(n).Tab(8).Text(FittingText(r.Type)).Tab(18).Pattern(r.End, "0").Text(end);
    w.Tab(30).PatternSingle(r.KFlex, "##0.0###").Tab(40).PatternSingle(r.SifIn, "##0.0###");
    w.Tab(50).PatternSingle(r.SifOut, "##0.0###").Tab(70).PatternSingle(r.BendRadius, "#0.0###");
    w.Tab(94).PatternSingle(r.MitreAngle, "##0.0###").EndLine();
    Publish(w);
}

std::shared_ptr<EntityInfo> InstallEntityInfo(shell::Session& s, draw::Graphics& g, ViewPickServices& x)
{
    auto info = std::make_shared<EntityInfo>(s, g, x);
    // The hook is stored inside the object itself, so it captures a plain pointer. A shared
    // pointer there would make the object own itself and keep it from being freed.
    EntityInfo* self = info.get();
    info->ElementQuery = [&s, self](std::int16_t kind, std::int16_t label) {
        // Inside this free function the name means the listing function, not the member hook of
        // the same name. The length is read at call time, so a line element passes the value just
        // measured.
        ElementQuery(s, kind, label, self->ElemQueryLength);
    };
    // Missing arguments read as 0, which the node and element calls take as a request to pick.
    auto arg = [](const std::vector<int>& a, std::size_t i) { return std::int16_t(i < a.size() ? a[i] : 0); };
    // Each registered call holds a shared pointer, so the object lives as long as the calls do.
    // The session is captured by reference and must outlive them.
    x.Calls["ShowNodeInfo"] = [info, &s, arg](const std::vector<int>& a) {
        std::int16_t n = arg(a, 0);
        // Must be noted before the call, which changes n. After a pick the result goes back to
        // PickedLabel; a label given directly leaves PickedLabel alone.
        const bool picked = n >= 0;
        info->ShowNodeInfo(n);
        if (picked) {
            s.PickedLabel = n;
        }
    };
    x.Calls["ShowElementInfo"] = [info, &s, arg](const std::vector<int>& a) {
        std::int16_t n = arg(a, 0), kind = arg(a, 1);
        const bool picked = n >= 0;
        info->ShowElementInfo(n, kind);
        if (picked) {
            s.PickedLabel = n;
        }
    };
    // The element pick runs these without arguments, on the element it left
    // in PickedLabel.
    auto label = [&s, arg](const std::vector<int>& a) { return a.empty() ? s.PickedLabel : arg(a, 0); };
    // Labels are passed as positive numbers here, unlike in the two calls above; a negated label
    // would be rejected as below 1.
    x.Calls["ShowOffsetInfo"] = [info, label](const std::vector<int>& a) { info->ShowOffsetInfo(label(a)); };
    x.Calls["ShowPipeCoeffInfo"] = [info, label](const std::vector<int>& a) {
        info->ShowPipeCoeffInfo(label(a));
    };
    return info;
}

}  // namespace views
