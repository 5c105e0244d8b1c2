// The model checks on small models: the whole list text of each check
// against the lines written out from the check rules, the highlights on the
// recorder, the groups with their undo step, and the error stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/edit/model_checks.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "common/model_names.h"
#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using List = std::vector<std::string>;

// A check's block: heading, findings, closing line and the blank line.
List Block(const std::string& heading, const List& findings, const std::string& closing)
{
    // The blank line is a single space, not an empty string, and the tests compare whole lists, so
    // heading, order, padding and closing line must match character for character. With no
    // findings the block is just the heading, the closing line and the blank.
    List out{heading};
    out.insert(out.end(), findings.begin(), findings.end());
    out.push_back(closing);
    out.push_back(" ");
    return out;
}

// Flattens several blocks into the one list a run produces. A check that stops early is passed as
// a plain List holding just its heading, because neither its closing line nor its blank is
// written.
List Join(std::initializer_list<List> blocks)
{
    List out;
    for (const List& b : blocks) {
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// Option 0 writes its property and assignment blocks even when they have nothing to report, so a
// test aimed at one of them still has to expect the others. These two constants stand for the
// empty ones.
const List kMatBlock =
    Block("Element Material Properties Check", {}, "Element Material Properties Check Completed");
const List kAssignBlock =
    Block("Element Property Assignment", {}, "Element Property Assignment Check Completed");

class ModelChecks : public edittest::EditFixture {
protected:
    // Gives the model one geometry code with an area and one material with a modulus, so elements
    // on code 1 start without property findings. A test then adds the fault it wants, and whatever
    // else appears in the list is a real difference.
    ModelChecks()
    {
        store.GeomCount = 1;
        store.GeomArea[1] = 1;
        store.MatCount = 1;
        store.MatE[1] = 2e11f;
    }

    // Runs the options given with the group number; the list as written.
    List Check(std::initializer_list<int> options, std::int16_t group = 0)
    {
        // A fresh run is built per call, so options do not carry over from an earlier one. The
        // option numbers become flags in an array, so their order in the braces has no effect. The
        // result of the run goes into the member ok, which holds the outcome of the latest call
        // only.
        edit::CheckRun run;
        for (int o : options) {
            run.CheckOptions[std::size_t(o)] = 1;
        }
        run.CheckGroupNo = group;
        List out;
        // Lines are collected through the callback as they are written, so a run that stops on an
        // error still returns what it wrote up to that point.
        ok = edit::RunModelChecks(session, g, run, [&out](const std::string& l) { out.push_back(l); });
        return out;
    }
    // A square of four nodes a..a+3 at height z: (0,0) (1,0) (1,1) (0,1).
    void Square(int a, float z)
    {
        Node(a, 0, 0, z), Node(a + 1, 1, 0, z), Node(a + 2, 1, 1, z), Node(a + 3, 0, 1, z);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& e : canvas.OfKind("text")) {
            out.push_back(e.text);
        }
        return out;
    }

    // Set by Check; read it before the next call overwrites it.
    bool ok = true;
};

TEST_F(ModelChecks, PropertyTablesListEachCodeOnceAndSkipUnusedOnes)
{
    // Code 2 is empty and used by two line elements, code 3 is empty and
    // unused, code 4 is a shell code without thickness used by two shells.
    store.GeomCount = 4;
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 2, 0, 0);
    Square(4, 1);
    Element(1, 1, 2), Element(2, 2, 3);
    // Two elements share code 2 and two shells share code 4, yet one line per code is expected:
    // the finding belongs to the table entry, not to the elements using it. Code 3 is just as
    // empty, but no element refers to it, so it is not listed.
    store.ElemGeom[1] = store.ElemGeom[2] = 2;
    Fe(3, 50, {4, 5, 6, 7}), Fe(4, 50, {4, 6, 7, 5});
    store.ElemGeom[3] = store.ElemGeom[4] = 4;
    // The shells need a valid material here; a zero code would add a finding to the assignment
    // block, which is expected to be empty.
    store.ElemMat[3] = store.ElemMat[4] = 1;
    EXPECT_EQ(
        Check({0}),
        Join({Block("Element Geometric Properties Check",
                    {"** Zero properties in Geom Table     2", "** No plate thickness in Geom Table  4"},
                    "Element Geometric Properties Check Completed"),
              kMatBlock, kAssignBlock}));
    EXPECT_TRUE(ok);
}

TEST_F(ModelChecks, TaperBetweenSectionKindsIsGroupedOnlyWithAGroupNumber)
{
    store.GeomCount = 2;
    store.GeomArea[2] = 1;
    store.GeomKind[1] = "PIP";
    store.GeomKind[2] = "USD";
    Node(1, 0, 0, 0), Node(2, 1, 0, 0);
    Element(1, 1, 2);
    store.ElemTaper[1] = -2;
    store.ElemGroup[1] = 3;
    const List expected = Join(
        {Block("Element Geometric Properties Check", {"** Taper beams defined with different section types"},
               "Element Geometric Properties Check Completed"),
         kMatBlock, kAssignBlock});
    // With group number 0 the finding is listed but the element stays in group 3. The second run,
    // with 5, must give the same text and move the element to group 5, so 0 means report without
    // regrouping.
    EXPECT_EQ(Check({0}, 0), expected);
    EXPECT_EQ(store.ElemGroup[1], 3);
    EXPECT_EQ(Check({0}, 5), expected);
    EXPECT_EQ(store.ElemGroup[1], 5);
}

TEST_F(ModelChecks, CodeBeyondTheTableIsNotDefinedAndBeyondTheCapacityStopsTheRun)
{
    // GeomCount 5 of capacity 10: code 8 is not defined, code 12 is beyond
    // the arrays and stops the run within the first check.
    store.GeomCount = 5;
    // Fills the table to its capacity of 10, past GeomCount. Code 8 therefore has a non-zero area
    // and can be reported just for lying above the count of 5, not for zero properties.
    for (int c = 1; c <= 10; ++c) {
        store.GeomArea[c] = 1;
    }
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 0, 0, 0);
    Element(1, 1, 2);
    store.ElemGeom[1] = 8;
    EXPECT_EQ(
        Check({0, 1}),
        Join({Block("Element Geometric Properties Check", {"** Assigned Properties not defined in Table"},
                    "Element Geometric Properties Check Completed"),
              kMatBlock, kAssignBlock,
              Block("Element Zero Length Check", {}, "Element Zero Length Check Completed")}));
    EXPECT_TRUE(prompter.Messages().empty());

    // Code 8 was a finding and the run went on to the zero length check; code 12 cannot be looked
    // up at all. The list ends after the first heading, option 1 never starts, and the user gets
    // one message.
    store.ElemGeom[1] = 12;
    EXPECT_EQ(Check({0, 1}), (List{"Element Geometric Properties Check"}));
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{edit::kCheckDataError}));
}

TEST_F(ModelChecks, ErrorStopInTheAssignmentCheckRestoresTheLabelKindAndPipeFile)
{
    testing_support::TempFolder folder;
    store.ModelPath = (folder / "m").string();
    {
        // The inner block ends the writer's lifetime before the check opens the same file. Element
        // 1 gets a record with a non-zero flexibility, which the second half of the test depends
        // on.
        common::RecordFile xep =
            model::OpenPipeParamFile(common::ModelFile(store.ModelPath, ".XEP"), common::OpenMode::ReadWrite);
        model::PipeParamRecord r;
        r.KFlex = 1.5f;
        model::WritePipeParams(xep, 1, r);
    }
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 2, 0, 0);
    Element(1, 1, 2), Element(2, 2, 3);
    store.ElemHasPipeParams[1] = 1;
    Couple(1, 1, 1);
    store.CouplePropCount = 1;
    store.StabStiff(1, 1) = 1;
    // Label 50 stops the run, whereas a label inside the arrays with no element under it, such as
    // 30 in the couple test below, is an ordinary finding. The couple table block is already
    // complete by then, so just the assignment block is cut short.
    store.CoupleF1[1] = 50;  // beyond the element arrays
    View().ElementLabelKind = 3;
    EXPECT_EQ(
        Check({0, 1}),
        Join({Block("Element Geometric Properties Check", {}, "Element Geometric Properties Check Completed"),
              kMatBlock, Block("Couple Properties Check", {}, "Couple Properties Check Completed"),
              List{"Element Property Assignment"}}));
    EXPECT_FALSE(ok);
    // The view's label kind and the pipe file must be put back on the error path as well as on the
    // normal one. The same two expectations are repeated after the successful run below.
    EXPECT_EQ(View().ElementLabelKind, 3);
    EXPECT_FALSE(store.PipeParamFile.IsOpen());

    // The pipe flag of element 2 without a record, and the file read for
    // element 1: only element 2 has no flexibility.
    store.CoupleF1[1] = 0;
    store.ElemHasPipeParams[2] = 1;
    EXPECT_EQ(
        Check({0}, 6),
        Join({Block("Element Geometric Properties Check", {}, "Element Geometric Properties Check Completed"),
              kMatBlock, Block("Couple Properties Check", {}, "Couple Properties Check Completed"),
              Block("Element Property Assignment", {"** Zero Pipe flexibility coefficients detected"},
                    "Element Property Assignment Check Completed")}));
    EXPECT_EQ(store.ElemGroup[1], 0);
    EXPECT_EQ(store.ElemGroup[2], 6);
    EXPECT_EQ(View().ElementLabelKind, 3);
    EXPECT_FALSE(store.PipeParamFile.IsOpen());
}

TEST_F(ModelChecks, CoupleFindingsKeepBothKindsAndEmptyCodesAreListed)
{
    Node(1, 0, 0, 0), Node(2, 1, 0, 0);
    Element(1, 1, 2);
    store.CouplePropCount = 2;
    store.StabStiff(1, 1) = 1;
    // One fault per couple: 1 has no property code, 2 uses a code whose stiffnesses are all zero,
    // 3 refers to a missing element. Couple 2's fault is reported against the table, so it keeps
    // group 0 while 1 and 3 move to group 2.
    Couple(1, 1, 2), Couple(2, 2, 2), Couple(3, 1, 1);
    store.CoupleProp[1] = 0;
    store.CoupleProp[2] = 2;  // six zero stiffnesses
    store.CoupleF1[3] = 30;   // no element under that label
    EXPECT_EQ(
        Check({0}, 2),
        Join({Block("Element Geometric Properties Check", {}, "Element Geometric Properties Check Completed"),
              kMatBlock,
              Block("Couple Properties Check", {"** Zero properties in Couple Table     2"},
                    "Couple Properties Check Completed"),
              Block("Element Property Assignment",
                    {"** Couples are defined with zero Prop Code",
                     "** Reference element for Couple does not exist"},
                    "Element Property Assignment Check Completed")}));
    EXPECT_EQ(store.CoupleGroup[1], 2);
    EXPECT_EQ(store.CoupleGroup[2], 0);
    EXPECT_EQ(store.CoupleGroup[3], 2);
}

TEST_F(ModelChecks, AssignmentFindingsAndWhichOfThemGroupTheElement)
{
    testing_support::TempFolder folder;
    // The offset file has to be open before a case runs, because the offsets helper writes its
    // record through the store.
    store.OffsetFile =
        common::RecordFile(folder / "m.~OF", model::kElemOffsetRecordLength, common::OpenMode::ReadWrite);
    struct Case {
        const char* what;
        std::function<void()> fault;
        const char* line;
        bool grouped;
    };
    // Writes offset record 1 and points element 1 at it. A reference of 30 names an element that
    // does not exist; 0 names none, which leaves the bend as the one fault in that case.
    auto offsets = [this](std::int16_t ref) {
        model::ElemOffsetRecord r;
        r.Code = 1;
        r.End1RefElem = ref;
        model::WriteOffsetRecord(store, 1, r);
        store.ElemOffsetCode[1] = 1;
    };
    const std::vector<Case> cases = {
        {"line element without geometric code", [this] { store.ElemGeom[1] = 0; },
         "** Elements are defined with zero Geom Prop Code", true},
        {"shell without geometric code",
         [this] {
             Fe(1, 50, {1, 2, 3}), store.ElemGeom[1] = 0;
         },
         "** Elements are defined with zero Geom Prop Code", true},
        {"solid without material code",
         [this] {
             Fe(1, 70, {1, 2, 3}), store.ElemMat[1] = 0;
         },
         "** Elements are defined with zero Mat Prop Code", true},
        {"third node beyond the nodes", [this] { store.ElemNode3[1] = 4; },
         "** Element 3rd Node does not exist or incorrect", true},
        {"offset in the axes of a missing element", [&] { offsets(30); },
         "** Element offset ref ele does not exist", true},
        {"offset on a bend", [&] { offsets(0), store.BeamType[1] = 2, store.ElemBendRadius[1] = 1; },
         "** Element offset defined on a bend element", false},
        {"restraint at a rigid link's start",
         [this] {
             store.ElemGeom[1] = -1;
             store.RestCount = 1;
             store.RestNode[1] = 1;
         },
         "** Restraint applied to rigid element start node", true},
    };
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 1, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share element 1, so what an earlier one changed is cleared before the element
        // is defined again and the next fault applied. Without this the shell type, the offset
        // code or the restraint would carry over and add findings to later cases.
        store.ElemType[1] = store.ElemNodeCount[1] = store.BeamType[1] = store.ElemNode3[1] = 0;
        store.ElemOffsetCode[1] = store.ElemGroup[1] = 0;
        store.RestCount = 0;
        Element(1, 1, 2);
        c.fault();
        canvas.Clear();
        const List lines = Check({0}, 6);
        // Skips the property blocks, which some faults may affect too, and compares from the
        // assignment heading to the end. If the heading were missing the slice would be empty and
        // the comparison would fail.
        const auto block = std::find(lines.begin(), lines.end(), "Element Property Assignment");
        EXPECT_EQ(List(block, lines.end()), Block("Element Property Assignment", {c.line},
                                                  "Element Property Assignment Check Completed"));
        EXPECT_EQ(store.ElemGroup[1], c.grouped ? 6 : 0);
        // Grouping and highlighting go together: a finding that regroups the element also draws
        // its number, and the bend offset does neither.
        EXPECT_EQ(Texts().size(), c.grouped ? 1u : 0u);
    }
    store.OffsetFile.Close();
}

TEST_F(ModelChecks, OffendingItemsAreOutlinedAndNumberedInTheHighlightColour)
{
    Node(1, 0, 0, 0), Node(2, 10, 0, 0), Node(3, 20, 0, 0);
    Element(1, 1, 2), Element(2, 2, 3);
    store.ElemMat[2] = 0;
    store.ElemNode3[1] = 2;  // the third node is an end node
    Couple(1, 3, 3);
    store.CoupleProp[1] = 0;
    View().ElementLabelKind = 2;
    canvas.Clear();
    const List lines = Check({0});
    // The last five lines are three findings, the closing line and the blank. The findings are
    // ordered by kind, so element 2's material comes before element 1's third node, while the
    // highlights below are drawn in element order, E1 before E2.
    EXPECT_EQ(List(lines.end() - 5, lines.end()), (List{"** Elements are defined with zero Mat Prop Code",
                                                        "** Element 3rd Node does not exist or incorrect",
                                                        "** Couples are defined with zero Prop Code",
                                                        "Element Property Assignment Check Completed", " "}));
    // Elements 1 and 2 along their lines, then the couple's squares and line.
    const auto lines2 = canvas.OfKind("line");
    // Three lines are the two elements and the couple; the two rectangles counted below belong to
    // the couple alone.
    ASSERT_EQ(lines2.size(), 3u);
    for (const auto& e : lines2) {
        EXPECT_EQ(e.state.pen, draw::CanvasPen(session.colours.PenHighlight)) << e.line;
    }
    EXPECT_EQ(canvas.OfKind("rectangle").size(), 2u);
    // Item numbers, not the geometric codes of the view's label kind.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"E1", "E2", "S1"}));
    for (const auto& e : canvas.OfKind("text")) {
        // The stored colour is masked to its low 24 bits before the comparison, so anything in the
        // top byte is ignored.
        EXPECT_EQ(e.state.textColour,
                  gfx::Colour(std::uint32_t(session.colours.HighlightColour) & 0xFFFFFFu));
    }
    EXPECT_EQ(View().ElementLabelKind, 2);
}

TEST_F(ModelChecks, ZeroLengthByExactEqualityAndBendsWithoutRadius)
{
    // Node 3 is one float step from node 1 in x. Element 13 between them must pass, which shows
    // that the check compares coordinates exactly and uses no tolerance.
    Node(1, 1.5f, 2, 3), Node(2, 1.5f, 2, 3), Node(3, std::nextafter(1.5f, 2.0f), 2, 3), Node(4, 9, 2, 3);
    Element(12, 1, 2);
    Element(13, 1, 3);
    Element(14, 1, 4);
    // No radius is set for elements 14 and 15, so both bend types, 3 and 2, are reported. Element
    // 15 also joins two nodes at one place and gets both lines, the radius first.
    store.BeamType[14] = 3;
    Element(15, 1, 2);
    store.BeamType[15] = 2;
    EXPECT_EQ(Check({1}), Block("Element Zero Length Check",
                                {"** E 12 has zero length", "** E 14 bend radius is zero",
                                 "** E 15 bend radius is zero", "** E 15 has zero length"},
                                "Element Zero Length Check Completed"));
}

TEST_F(ModelChecks, RestraintsMissingInWholeDirections)
{
    const List all = {"** Not Restrained in X Direction", "** Not Restrained in Y Direction",
                      "** Not Restrained in Z Direction", "** Not Restrained in X Rotation",
                      "** Not Restrained in Y Rotation",  "** Not Restrained in Z Rotation"};
    EXPECT_EQ(Check({2}), Block("Restraint Check", all, "Restraint Check Completed"));
    store.RestCount = 1;
    // One restraint with codes 1 to 3 set is enough to clear the three translations for the whole
    // model. The expected list then starts at the fourth entry, leaving the three rotations.
    store.RestNode[1] = 1;
    store.RestCodes(1, 1) = store.RestCodes(2, 1) = store.RestCodes(3, 1) = 1;
    EXPECT_EQ(Check({2}),
              Block("Restraint Check", List(all.begin() + 3, all.end()), "Restraint Check Completed"));
}

TEST_F(ModelChecks, CoincidentPairsAndWhichOfThemAreGrouped)
{
    struct Case {
        int n1, n2;
        std::int16_t group4, group9;
    };
    // Element 9 repeats element 4 first in the same sense, then reversed. Both are listed either
    // way, but in the reversed case just element 4 is moved to the group and 9 stays at 0.
    for (const Case& c : {Case{1, 2, 3, 3}, Case{2, 1, 3, 0}}) {
        SCOPED_TRACE(c.n1);
        store.ElemGroup[4] = store.ElemGroup[9] = 0;
        Node(1, 0, 0, 0), Node(2, 1, 0, 0);
        Element(4, 1, 2), Element(9, c.n1, c.n2);
        EXPECT_EQ(Check({3}, 3),
                  Block("Coincident Element Check", {"** E4 is coincident", "** E9 is coincident"},
                        "Coincident Element Check Completed"));
        EXPECT_EQ(store.ElemGroup[4], c.group4);
        EXPECT_EQ(store.ElemGroup[9], c.group9);
    }
}

TEST_F(ModelChecks, CoincidentFiniteElementsAndCouples)
{
    Square(1, 0);
    // Both shells use the same four nodes, starting from a different corner, so the match does not
    // depend on where the numbering begins.
    Fe(2, 50, {1, 2, 3, 4}), Fe(5, 50, {2, 3, 4, 1});
    // Couples to ground at one node meet both tests; 6 and 7 are reversed.
    Couple(1, 8, 8), Couple(3, 8, 8), Couple(6, 5, 6), Couple(7, 6, 5);
    Node(5, 0, 0, 1), Node(6, 0, 0, 2), Node(8, 0, 0, 3);
    // Eight lines in all: two for the shells, two each for couples 1 and 3, whose equal end nodes
    // match both as they stand and reversed, and one each for 6 and 7.
    EXPECT_EQ(Check({3}, 3), Block("Coincident Element Check",
                                   {"** E2 is coincident", "** E5 is coincident", "** S1 is coincident",
                                    "** S1 is coincident", "** S3 is coincident", "** S3 is coincident",
                                    "** S6 is coincident", "** S7 is coincident"},
                                   "Coincident Element Check Completed"));
    // Of the FE pair the higher number; each flagged couple.
    EXPECT_EQ(store.ElemGroup[2], 0);
    EXPECT_EQ(store.ElemGroup[5], 3);
    for (int c : {1, 3, 6, 7}) {
        EXPECT_EQ(store.CoupleGroup[c], 3) << c;
    }
}

TEST_F(ModelChecks, ConnectivityComesFromTheModelNotFromTheSavedNodeFile)
{
    // The node file as a save writes it names every defined node: it must
    // not make a model in pieces pass.
    testing_support::TempFolder folder;
    store.ModelPath = (folder / "m").string();
    {
        std::ofstream xrn(common::ModelFile(store.ModelPath, ".XRN"), std::ios::binary);
        for (int i = 1; i <= 7; ++i) {
            xrn << ' ' << i << "  " << i << "  " << i << " \r\n";
        }
    }
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 2, 0, 0), Node(4, 5, 0, 0), Node(5, 6, 0, 0),
        Node(6, 1, 1, 0);
    Element(1, 1, 2), Element(2, 2, 3), Element(3, 4, 5);
    // A bend whose third node is otherwise held only by a couple to ground.
    store.BeamType[2] = 2;
    // Node 6 must count as joined through the bend's third node, since a couple to ground ties it
    // to nothing else. The pieces are then 1, 2, 3, 6 and 4, 5, and just the second is circled and
    // grouped.
    store.ElemNode3[2] = 6;
    Couple(1, 6, 6);
    canvas.Clear();
    EXPECT_EQ(Check({4}, 8), Block("Connected Model Check", {"** Model is not completly connected"},
                                   "Connected Model Check Completed"));
    EXPECT_EQ(canvas.OfKind("ellipse").size(), 2u);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(store.NodeGroup[n], n == 4 || n == 5 ? 8 : 0) << n;
    }
    // Joined into one piece: connected.
    Element(4, 3, 4);
    EXPECT_EQ(Check({4}), Block("Connected Model Check", {}, "Connected Model Check Completed"));
    // A node label beyond the nodes ends the check silently; the run goes on.
    store.ElemNode2[4] = 39;
    EXPECT_EQ(Check({4, 2}).front(), "Restraint Check");
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(ModelChecks, FiniteElementNumberingCodes)
{
    struct Case {
        const char* what;
        int type;
        std::vector<int> nodes;
        int code;  // 0 passes
    };
    // Nodes 1-4: the unit square at Z = 0; 5-8 at Z = -1 (below the base
    // seen from the local z of 1, 2, 3); 9-12 the square at Z = 5; 13-16 in
    // the X-Z plane; 17 at node 1's place.
    Square(1, 0);
    Square(5, -1);
    Square(9, 5);
    Node(13, 0, 0, 0), Node(14, 1, 0, 0), Node(15, 1, 0, 1), Node(16, 0, 0, 1), Node(17, 0, 0, 0);
    // For the solids the first three nodes give the local z. Nodes 1, 2, 3 run counter-clockwise,
    // so z points up and the face at Z = -1 lies behind it: code 5. Starting from 5, 6, 7, 8 puts
    // the other face in front, which passes. A label used twice gives 7, while two labels at one
    // point, 1 and 17, give 9.
    const std::vector<Case> cases = {
        {"counter-clockwise", 30, {1, 2, 3, 4}, 0},
        {"clockwise", 30, {1, 4, 3, 2}, 1},
        {"X-Z plane", 40, {13, 14, 15, 16}, 1},
        {"plane Z = 5", 30, {9, 10, 11, 12}, 0},
        {"shell either sense", 50, {1, 4, 3, 2}, 0},
        {"crossed shell", 50, {1, 2, 4, 3}, 2},
        {"inverted hexahedron", 70, {1, 2, 3, 4, 5, 6, 7, 8}, 5},
        {"upright hexahedron", 70, {5, 6, 7, 8, 1, 2, 3, 4}, 0},
        {"inverted tetrahedron", 71, {1, 2, 4, 5}, 5},
        {"repeated node", 50, {1, 2, 3, 3}, 7},
        {"first two nodes at one point", 50, {1, 17, 3, 4}, 9},
        {"hexahedron of four nodes", 70, {1, 2, 3, 4}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fe(1, c.type, c.nodes);
        // Element 1 is reused for the whole table, so its group and the canvas are cleared before
        // each check. Otherwise a passing case would inherit the group and outline of the failing
        // one before it.
        store.ElemGroup[1] = 0;
        canvas.Clear();
        const List lines = Check({6}, 4);
        List findings;
        if (c.code != 0) {
            findings.push_back("** Some Elements have incorrect node numbering-Chk " +
                               std::to_string(c.code));
        }
        // This closing line lacks the word "Check" that the other blocks have, so it cannot be
        // derived from the heading.
        EXPECT_EQ(lines, Block("Solid Element Connectivity Check", findings,
                               "Solid Element Connectivity Completed"));
        EXPECT_EQ(store.ElemGroup[1], c.code != 0 ? 4 : 0);
        EXPECT_EQ(canvas.OfKind("line").empty(), c.code == 0);
    }
}

TEST_F(ModelChecks, NumberingSummaryCarriesTheLastCode)
{
    Square(1, 0);
    for (int e = 1; e <= 10; ++e) {
        Fe(e, 50, {1, 2, 3, 4});
    }
    // Element 3 is crossed, code 2, and element 8 repeats node 1, code 7. The block has one
    // summary line for all elements, and the later element's code is the one it shows.
    Fe(3, 50, {1, 2, 4, 3});
    Fe(8, 50, {1, 2, 3, 1});
    EXPECT_EQ(Check({6}), Block("Solid Element Connectivity Check",
                                {"** Some Elements have incorrect node numbering-Chk 7"},
                                "Solid Element Connectivity Completed"));
}

TEST_F(ModelChecks, GroupChangesAreOneUndoStepAndLeaveTheModifiedFlag)
{
    testing_support::TempFolder folder;
    ctx.journal.Open(folder / "m.XLog");
    // The checks reach the journal through these services, so the hooks must be in place before
    // the run for its group changes to be recorded.
    session.services.OpenUndoStep = [this] { ctx.journal.OpenStep(); };
    session.services.JournalNode = [this](std::int16_t n) { ctx.journal.JournalNode(n); };
    session.services.JournalElement = [this](std::int16_t e) { ctx.journal.JournalElement(e); };
    session.services.JournalCouple = [this](std::int16_t c) { ctx.journal.JournalCouple(c); };
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 7, 0, 0), Node(4, 8, 0, 0);
    Element(1, 1, 2), Element(2, 1, 2), Element(3, 3, 4);
    Couple(1, 1, 2), Couple(2, 2, 1);
    // A non-zero starting group lets the undo prove that it restores the old value, 5, and does
    // not merely clear the group.
    store.ElemGroup[1] = 5;
    store.ModelModified = 0;
    // Two checks run together: the coincident one regroups elements 1 and 2 and couples 1 and 2,
    // the connectivity one nodes 3 and 4. A single UndoStep below must take back all six changes,
    // so the step covers the run, not the check.
    Check({3, 4}, 9);
    EXPECT_EQ(store.ModelModified, 0);
    const auto groups = [&] {
        return std::vector<int>{store.ElemGroup[1],   store.ElemGroup[2],   store.ElemGroup[3],
                                store.CoupleGroup[1], store.CoupleGroup[2], store.NodeGroup[3],
                                store.NodeGroup[4]};
    };
    const std::vector<int> after = {9, 9, 0, 9, 9, 9, 9};
    EXPECT_EQ(groups(), after);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(groups(), (std::vector<int>{5, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(groups(), after);
}

TEST_F(ModelChecks, FreeEdgeOptionSwitchesTheDisplayOffWithoutLines)
{
    // Option 5 works on the display state alone: it writes no heading or closing line, and the
    // flag set here must be 0 afterwards.
    g.results.FreeEdgeCheck = 1;
    EXPECT_TRUE(Check({5}).empty());
    EXPECT_EQ(g.results.FreeEdgeCheck, 0);
}

TEST(CheckGroupNo, WholeNumberWithinSixteenBits)
{
    struct Case {
        const char* text;
        bool ok;
        std::int16_t value;
    };
    for (const Case& c : {Case{"12", true, 12}, Case{"", true, 0}, Case{" +3 ", true, 3},
                          Case{"32767", true, 32767}, Case{"32768", false, 7}, Case{"70000", false, 7}}) {
        // The starting value 7 shows whether the output was touched: a refused text must leave it,
        // while an empty text is accepted and sets 0. The limit is 32767; 70000 must be refused
        // and not wrapped, which in 16 bits would give 4464.
        std::int16_t v = 7;
        EXPECT_EQ(edit::ReadCheckGroupNo(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A word, a typo or a fraction is no group: refused, nothing read.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        std::int16_t v = 7;
        EXPECT_FALSE(edit::ReadCheckGroupNo(f.text, v)) << f.text;
        EXPECT_EQ(v, 7) << f.text;
    }
}

}  // namespace
