// Edits that take labels away, in the real main window (offscreen) on the
// portal frame with a load case in use: each names the loads that go before
// it is accepted, and the save carries or drops them, so that no load lands
// on an element that takes a freed label.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "app/input/element_input.h"
#include "app/input/forms/frm_copy.h"
#include "app/input/forms/frm_nodein.h"
#include "app/input/forms/generation_forms.h"
#include "app/input/forms/input_windows.h"
#include "app/loads/group_sets.h"
#include "app/model/files/named_sets.h"
#include "app/model/language/mdl_writer.h"
#include "app/model/store/element_offsets.h"
#include "app/session/companions.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/interp_commands.h"
#include "app/shell/model_menus.h"
#include "app/views/forms/frm_selrange.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/run_lock.h"
#include "common/text.h"
#include "tests/shell/face_pressures.h"
#include "tests/shell/member_load_places.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace shelltest {
namespace {

using common::Answer;
using shell::Indexed;

class LabelEditsWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
        if (HasFatalFailure()) {
            return;
        }
        modelPath = mdiStore.ModelPath;
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(modelPath, ".NSL", 1, used);
        WriteText(modelPath + ".L1", kCase);
        s().services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(s(), first, last, 1, 0); };
    }
    shell::Session& s() { return mdi->session(); }
    QAction* Captioned(const char* caption)
    {
        for (QAction* a : mdi->findChildren<QAction*>()) {
            if (a->text() == QString::fromLatin1(caption)) {
                return a;
            }
        }
        return nullptr;
    }
    // "Delete - SelectBy" of the element menu over the label range from..to.
    void DeleteElements(std::int16_t from, std::int16_t to)
    {
        first = from, last = to;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(Answer::Ok);
        Trigger(Indexed("mnuElems", 5));
        QApplication::processEvents();
    }
    // Beam-Elem > Reverse Connectivity of element e, by label, accepted.
    void ReverseConnectivity(std::int16_t e)
    {
        first = last = e;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(Answer::Ok);
        Trigger(Indexed("mnuElems", 10));
        QApplication::processEvents();
    }
    void RenumberElements(std::int16_t from, std::int16_t to)
    {
        first = from, last = to;
        prompter.QueueAnswer(Answer::Yes);
        QAction* a = Captioned("Re-Number (Elems + Solids)");
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
    }
    // Beam-Elem > "Merge (Nodes)" over the elements from..to by label, with
    // a tolerance of 0.001 (or `tolerance`).
    void MergeNodes(std::int16_t from, std::int16_t to, const char* tolerance = "0.001")
    {
        first = from, last = to;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueText(tolerance);
        QAction* merge = Captioned("Merge (Nodes)- SelectBy");
        ASSERT_NE(merge, nullptr);
        merge->trigger();
        QApplication::processEvents();
    }
    // Geometric codes 2 and 3 typed (the same section), and the beam put on
    // code 3: code 2 is left unused.
    void BeamOnThirdCode()
    {
        const std::string gtab =
            "GTAB1,#,1,UB,254146,I, 0, 0\nGTAB2,#,0,0,.00374,5.54E-05,6.77E-06,9.6E-08\n"
            "GTAB3,#,.00163,.00193,.000433,.0000788,0\nGTAB4,#,.1274,.0516,-.1274,-.0516\n"
            "GTAB5,#,.1274,-.0516,-.1274,.0516,0";
        for (const char* code : {"2", "3"}) {
            std::string lines = gtab;
            for (std::size_t at = lines.find('#'); at != std::string::npos; at = lines.find('#')) {
                lines.replace(at, 1, code);
            }
            ASSERT_TRUE(shell::InterpretTypedLines(s(), lines, false).empty());
        }
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "EMOD,2,2,0,1,3", false).empty());
    }
    // Beam-Elem > Sub Mesh of element e in `divisions` pieces, by label,
    // from "Start Element" `start` when given, `answer` given to its question.
    void SubMeshMember(std::int16_t e, const char* divisions, const char* start = nullptr,
                       Answer answer = Answer::Ok)
    {
        first = last = e;
        QWidget* d = OpenSubMesh(Indexed("mnuElems", 3), {divisions});
        ASSERT_NE(d, nullptr);
        if (start != nullptr) {
            Type(d, "txtNODE(5)", start);
        }
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(answer);
        Press(d, "Command3");
    }
    // The column 1 moved onto the beam's nodes (from node 3 to node 2, the
    // other way to the beam, or from 2 to 3 `sameWay`), then "Merge (Nodes +
    // Elements)" over the beam, `answer` given to its question: the beam is
    // merged into the column.
    void MergeBeamIntoColumn(Answer answer, bool sameWay = false)
    {
        mdiStore.ElemNode1[1] = sameWay ? 2 : 3;
        mdiStore.ElemNode2[1] = sameWay ? 3 : 2;
        // The node the column leaves stays, as an edit that frees a node
        // keeps it.
        mdiStore.NodeDefined[1] = -1;
        MergeElements(2, 2, answer);
    }
    // "Merge (Nodes + Elements)" over the elements from..to by label, with
    // a tolerance of 0.001, `answer` given to its question.
    void MergeElements(std::int16_t from, std::int16_t to, Answer answer)
    {
        first = from, last = to;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueText("0.001");
        prompter.QueueAnswer(answer);
        QAction* merge = Captioned("Merge (Nodes + Elements)- SelBy");
        ASSERT_NE(merge, nullptr);
        merge->trigger();
        QApplication::processEvents();
    }
    // A group set in use naming the beam (element 2 in group 3), the column
    // 3 and node 2, and a member design file with entries for the three
    // members: what the edits of the beam must carry or name.
    // Beam element input: element `label` typed on nodes n1 and n2, Enter;
    // with "Overwrite Check" ticked (`check`), `answer` Ok given as Yes. A
    // window left open by an entry declined before is used again.
    void BeamInput(int label, int n1, int n2, bool check, Answer answer)
    {
        if (mdi->findChild<QWidget*>(QStringLiteral("frmELEMIN")) == nullptr) {
            ASSERT_TRUE(s().ShowForm("frmELEMIN", "frmELEMIN"));
            QApplication::processEvents();
        }
        auto* w = mdi->findChild<QWidget*>(QStringLiteral("frmELEMIN"));
        ASSERT_NE(w, nullptr);
        Type(w, "txtNODE(0)", std::to_string(label).c_str());
        QApplication::processEvents();
        Type(w, "txtNODE(1)", std::to_string(n1).c_str());
        Type(w, "txtNODE(2)", std::to_string(n2).c_str());
        auto* box = w->findChild<QAbstractButton*>(QStringLiteral("chkOver"));
        ASSERT_NE(box, nullptr);
        box->setChecked(check);
        if (check) {
            prompter.QueueAnswer(answer == Answer::Ok ? Answer::Yes : Answer::No);
        }
        Press(w, "Command2(0)");
        // Declined, the window stays open for the entry to be tried again.
        if (answer == Answer::Ok) {
            w->close();
        }
    }
    void WriteGroupAndDesign()
    {
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(modelPath, ".NSG", 1, used);
        WriteText(modelPath + ".G1", kGroups());
        WriteText(modelPath + ".ELN", kDesign);
    }
    static std::string kGroups()
    {
        return "Groups\r\n" + loads::GroupLine(1, 2, 3) + "\r\n" + loads::GroupLine(1, 3, 4) + "\r\n" +
               loads::GroupLine(2, 2, 1) + "\r\n";
    }
    static constexpr const char* kDesign =
        "Member design data\r\nME, 1         3.000 1.000    3.000 1.000    3.000\r\n"
        "ME, 2         4.000 1.000    4.000 1.000    2.000\r\nME, 3         3.000 0.700    3.000 1.000    "
        "3.000\r\n";
    // The design file as its items stand: a save that writes it whole puts
    // the time of the save in its heading, which two saves need not share.
    static std::string DesignItems(const std::string& modelPath)
    {
        std::string text = ReadText(common::ResolveNoCase(modelPath + ".ELN"));
        const std::size_t date = text.find("Date:");
        if (date != std::string::npos) {
            text.erase(date, text.find('\n', date) - date);
        }
        return text;
    }
    // Element Move (Couple Move with `couple`) of element `e` to nodes
    // `from` and `to`, picked as the view picks them once the element is
    // chosen, `answer` given to its question. With `from` 0, `to` alone is
    // picked (a couple on one node moves with one pick).
    void MoveElement(std::int16_t e, std::int16_t from, std::int16_t to, Answer answer, bool couple = false)
    {
        prompter.QueueAnswer(answer);
        PickOnNodes(e, from, to, couple, 12);
        EXPECT_EQ(s().PickState[0], 14);
    }
    // Label `label` picked on nodes `n1` and `n2` as the view picks them, by
    // task `task` (1: outside Move): an element, or a couple when `couple`;
    // with `n1` 0, `n2` alone.
    void PickOnNodes(std::int16_t label, std::int16_t n1, std::int16_t n2, bool couple, std::int16_t task = 1)
    {
        auto* view = dynamic_cast<views::ViewPickServices*>(&mdi->pickMachine().Services());
        ASSERT_NE(view, nullptr);
        s().GenTask = task;
        s().CoupleMode = couple;
        mdi->pickMachine().NextElemLabel = label;
        for (const std::int16_t n : {n1, n2}) {
            const bool firstPick = n == n1 || n1 == 0;
            if (n == 0) {
                continue;
            }
            s().PickState[0] = firstPick ? 11 : 12;
            s().PickedLabel = n;
            view->Calls.at("PickBeamElement")({firstPick ? 0 : 1});
        }
    }
    // The label of solid 4 picked on nodes 1, 4, 3 and 2 as the view picks
    // them for a plate of type 50, by task `task` (1: outside Move),
    // `answer` given to its question.
    void PickSolidOnNodes(std::int16_t task, Answer answer)
    {
        auto* view = dynamic_cast<views::ViewPickServices*>(&mdi->pickMachine().Services());
        ASSERT_NE(view, nullptr);
        s().GenTask = task;
        mdi->pickMachine().NextElemLabel = 4;
        mdi->pickMachine().PickNodeIndex = 1;
        mdiStore.input.ActFEType = 50;
        mdiStore.input.ActFENodes = 4;
        s().PickState[0] = 15;
        prompter.QueueAnswer(answer);
        for (const std::int16_t n : {1, 4, 3, 2}) {
            s().PickedLabel = n;
            view->Calls.at("PickSolidElement")({});
        }
    }
    // Nodes > On Element by label: element e, its end 1 as the reference, one
    // node 1 m from it in "Node Generation" (on an arc of `radius` when
    // given), "OK  Use El Def"; "Update Group SETs" answered Yes when it is
    // asked.
    void NodeOnElement(std::int16_t e, const char* radius = nullptr)
    {
        if (s().UpdateGroupSets == 0) {
            prompter.QueueAnswer(Answer::Yes);
        }
        mdiStore.input.SelectMode = shell::kSelectLabel;
        Trigger(Indexed("mnuNodes", 2));
        auto* d = mdi->findChild<inputforms::FrmEANDN*>(QStringLiteral("frmEANDN"));
        ASSERT_NE(d, nullptr);
        Type(d, "txtNODE(0)", std::to_string(e).c_str());
        Type(d, "txtNODE(1)", std::to_string(mdiStore.ElemNode1[e]).c_str());
        const auto generation =
            when_shown::WhenModal<inputforms::FrmNODEGEN>([radius](inputforms::FrmNODEGEN& g) {
                Type(&g, "txtNODCORD(0)", "1");
                if (radius != nullptr) {
                    g.findChild<QCheckBox*>(QStringLiteral("chkARC"))->setChecked(true);
                    Type(&g, "txtNODCORD(2)", radius);
                }
                Press(&g, "Command2(2)");
            });
        Press(d, "Command2(0)");
    }
    // Connect Intersecting of the beam and the brace `brace` crossing it, as
    // the pick of the two elements runs it; "Update Group SETs" answered Yes
    // when it is asked.
    void ConnectIntersecting(std::int16_t brace)
    {
        if (s().UpdateGroupSets == 0) {
            prompter.QueueAnswer(Answer::Yes);
        }
        auto* view = dynamic_cast<views::ViewPickServices*>(&mdi->pickMachine().Services());
        ASSERT_NE(view, nullptr);
        view->Calls.at("IntersectElements")({2, brace});
        QApplication::processEvents();
    }
    // The questions asked since entry `from` of the prompter's log, one
    // after the other.
    std::string AskedSince(std::size_t from) const
    {
        std::string asked;
        for (std::size_t k = from; k < prompter.Log().size(); ++k) {
            if (prompter.Log()[k].kind == "ask") {
                asked += prompter.Log()[k].text;
            }
        }
        return asked;
    }
    // The last message shown, or "" when none was.
    std::string LastMessage() const { return prompter.Messages().empty() ? "" : prompter.Messages().back(); }
    std::string LastAsk(const std::string& starting) const
    {
        std::string found;
        for (const auto& e : prompter.Log()) {
            if (e.kind == "ask" && e.text.rfind(starting, 0) == 0) {
                found = e.text;
            }
        }
        return found;
    }

    static constexpr const char* kCase =
        "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
    std::string modelPath;
    std::int16_t first = 1, last = 1;
};

// The beam (element 2) deleted, the elements renumbered (the column 3 takes
// label 2), the model saved with Yes to updating the load cases: the model
// holds E,1 and E,2 only, and the beam's 3 kN/m is gone rather than moved
// onto the column.
TEST_F(LabelEditsWindow, DeleteRenumberSaveYesCarriesTheCaseAndTheModel)
{
    DeleteElements(2, 2);
    EXPECT_NE(LastAsk("Accept Changes").find("portal.L1: UDL,2,0,-3000,0,1"), std::string::npos)
        << LastAsk("Accept Changes");
    ASSERT_EQ(mdiStore.ElemNode1[2], 0);
    RenumberElements(1, 3);
    ASSERT_EQ(mdiStore.ElementCount, 2);
    EXPECT_EQ(mdiStore.ElemNode1[2], 4);
    EXPECT_EQ(s().ElementsRenumbered, 1);

    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_FALSE(LastAsk("The model has been renumbered").empty());
    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    EXPECT_NE(saved.find("E,2,4,3"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("E,3,"), std::string::npos) << saved;
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,2,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    // The deletion is named as the cause of the load's removal, not the renumbering.
    const std::vector<std::string> told = prompter.Messages();
    const auto named = std::find_if(told.begin(), told.end(), [](const std::string& m) {
        return m.find("UDL,2,0,-3000,0,1") != std::string::npos;
    });
    ASSERT_NE(named, told.end());
    EXPECT_NE(named->find("deleted"), std::string::npos) << *named;
    EXPECT_EQ(named->find("the renumbering removed"), std::string::npos) << *named;
}

// Deleted and saved without a renumbering: the load goes with the beam, and
// a member that later takes label 2 starts without it.
TEST_F(LabelEditsWindow, ADeletedMembersLoadNeverReachesTheMemberThatTakesItsLabel)
{
    DeleteElements(2, 2);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    EXPECT_NE(prompter.Messages().back().find("portal.L1: UDL,2,0,-3000,0,1"), std::string::npos)
        << prompter.Messages().back();
}

// A save refused by a run of the model, or declined because another session
// saved the set, carries nothing: the load case keeps the deleted beam's load
// (the model file keeps the beam too), and the save that goes through later
// carries it then. So with a give-back of an Undo across a save.
TEST_F(LabelEditsWindow, ARefusedOrDeclinedSaveCarriesNothingUntilOneGoesThrough)
{
    const std::string carried = "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
    DeleteElements(2, 2);
    {
        const common::ModelRunLock running(modelPath);
        Trigger(shell::kSave);
    }
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
    EXPECT_NE(LastMessage().find("its previous files are unchanged"), std::string::npos) << LastMessage();
    EXPECT_EQ(mdiStore.ModelModified, 1);

    // Another session saved the set meanwhile; No keeps it.
    const std::string xsz = common::ResolveNoCase(modelPath + ".XSZ").string();
    std::filesystem::copy_file(xsz, xsz + ".new");
    std::filesystem::rename(xsz + ".new", xsz);
    prompter.QueueAnswer(Answer::No);
    Trigger(shell::kSave);
    EXPECT_FALSE(LastAsk("The model " + mdiStore.ModelName).empty());
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);

    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), carried);
    EXPECT_EQ(mdiStore.ModelModified, 0);

    // Undo across that save, then a save refused by a run: the load case is
    // not given back beside a model file that lacks the beam.
    s().RunOperation("UndoStep", "Undo");
    ASSERT_NE(mdiStore.ElemNode1[2], 0);
    {
        const common::ModelRunLock running(modelPath);
        Trigger(shell::kSave);
    }
    EXPECT_EQ(ReadText(modelPath + ".L1"), carried);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(modelPath).parent_path())) {
        EXPECT_EQ(e.path().filename().string().find(".~CY"), std::string::npos) << e.path();
    }
}

// Undo brings the beam back before the save: its load stays.
TEST_F(LabelEditsWindow, UndoneDeletionKeepsTheLoad)
{
    DeleteElements(2, 2);
    s().RunOperation("UndoStep", "Undo");
    ASSERT_NE(mdiStore.ElemNode1[2], 0);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
}

// The beam sub-meshed in two, the elements renumbered before the save (the
// beam's label goes, the pieces and the column close up), the save answered
// Yes: the beam's load reaches both renumbered pieces and the column's its
// new label.
TEST_F(LabelEditsWindow, RenumberingAfterASubMeshCarriesTheParentsLoadToThePieces)
{
    SubMeshMember(2, "2");
    ASSERT_EQ(mdiStore.ElementCount, 5);
    ASSERT_EQ(mdiStore.ElemNode1[2], 0);
    RenumberElements(1, 5);
    ASSERT_EQ(mdiStore.ElementCount, 4);
    EXPECT_EQ(mdiStore.ElemNode1[3], 2) << "the first piece takes label 3";

    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\n"
              "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    for (const std::string& m : prompter.Messages()) {
        EXPECT_EQ(m.find("UDL,2,0,-3000"), std::string::npos) << m;
    }
}

// Each edit that takes element 2 (the beam) away, against what names it: the
// load case and the group set in use, the member design file (in the layout
// its writer gives) and the offset of the column 3, whose top takes its axes
// from the beam. "Accept Changes" names what goes before the edit stands (a
// merge, which acts at once, asks after its walk); the save removes the loads
// or carries them to the pieces or the member kept, removes the group entry
// and the beam's design entry (a sub-mesh hands both to its pieces)
// without touching the other lines, names what it removed, and the column's
// offset is kept where it stands in global axes rather than naming the freed
// label.
struct BeamEdit {
    const char* edit;
    std::vector<const char*> acceptNames;  // each found in "Accept Changes"
    const char* caseAfter;
    const char* coupleAxes;  // what "Accept Changes" says couple 1 on the beam's axes takes
    bool designGoes;         // the beam's design entry is removed and named
    std::vector<const char*> designAfter = {};  // lines the design file then holds
    std::vector<int> groupPieces = {};          // the elements that take the beam's group 3
};

void PrintTo(const BeamEdit& row, std::ostream* os)
{
    *os << row.edit;
}

class LabelEditsTable : public LabelEditsWindow, public ::testing::WithParamInterface<BeamEdit> {};

TEST_P(LabelEditsTable, WhatNamesTheBeam)
{
    const BeamEdit& row = GetParam();
    WriteGroupAndDesign();
    const std::string member1 = "ME, 1         3.000 1.000    3.000 1.000    3.000";
    const std::string member3 = "ME, 3         3.000 0.700    3.000 1.000    3.000";
    model::ElemOffsetRecord top;
    top.End2RefElem = 2;
    top.End2DX = 0.1f;  // along the beam
    mdiStore.ElemOffsetCode[3] = model::AccessElemOffsets(mdiStore, 1, 3, 2, top).Code;
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "SC,1,2,3,0,2,0", false).empty());

    const std::string edit = row.edit;
    if (edit == "delete") {
        DeleteElements(2, 2);
    } else if (edit == "sub-mesh") {
        SubMeshMember(2, "2");
    } else {
        MergeBeamIntoColumn(Answer::Ok);
        ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam is not merged";
    }
    const std::string accept = LastAsk("Accept Changes");
    for (const char* named : row.acceptNames) {
        EXPECT_NE(accept.find(named), std::string::npos) << named << "\n" << accept;
    }
    EXPECT_NE(accept.find("Offset of element 3, end 2: axes of element 2"), std::string::npos) << accept;
    EXPECT_NE(accept.find("Couple 1: axes of element 2"), std::string::npos) << accept;
    EXPECT_EQ(accept.find("portal.G1: element 2 in group 3") != std::string::npos, row.groupPieces.empty())
        << accept;
    const std::string heading =
        std::string("These offsets and couples take their axes from the ") +
        (edit == "delete"  ? "deleted"
         : edit == "merge" ? "merged"
                           : "replaced") +
        " elements: each offset's reference goes and it is kept in global axes where it "
        "stands; each couple takes " +
        row.coupleAxes + ":";
    EXPECT_NE(accept.find(heading), std::string::npos) << heading << "\n" << accept;

    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.caseAfter);
    const std::string groups = ReadText(modelPath + ".G1");
    // The beam's entry went with it: no line is left on item 0, and the
    // column's entry stands (in whichever form the set was written).
    bool columnKept = false;
    for (std::size_t at = groups.find('\n') + 1; at < groups.size(); at = groups.find('\n', at) + 1) {
        const auto line = loads::ParseGroupLine(groups.substr(at, groups.find('\r', at) - at));
        ASSERT_TRUE(line.has_value()) << groups;
        EXPECT_NE((*line)[1], 0) << groups;
        columnKept = columnKept || *line == std::array<long, 3>{loads::kGroupElement, 3, 4};
    }
    EXPECT_TRUE(columnKept) << groups;
    EXPECT_EQ(LastMessage().find("portal.G1: element 2 in group 3") != std::string::npos,
              row.groupPieces.empty())
        << LastMessage();
    for (const int piece : row.groupPieces) {
        EXPECT_NE(groups.find(loads::GroupLine(loads::kGroupElement, piece, 3) + "\r\n"), std::string::npos)
            << piece << "\n"
            << groups;
    }

    const std::string design = ReadText(common::ResolveNoCase(modelPath + ".ELN"));
    EXPECT_NE(design.find("\r\n" + member1 + "\r\n"), std::string::npos) << design;
    EXPECT_NE(design.find("\r\n" + member3 + "\r\n"), std::string::npos) << design;
    EXPECT_EQ(design.find("ME,0"), std::string::npos) << design;
    EXPECT_EQ(design.find("ME, 2 "), std::string::npos) << design;
    EXPECT_EQ(LastMessage().find("portal.ELN: ME, 2 ") != std::string::npos, row.designGoes) << LastMessage();
    for (const char* line : row.designAfter) {
        EXPECT_NE(design.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line << "\n"
                                                                                       << design;
    }

    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    EXPECT_NE(saved.find("EOF,3,2,0,0,0,0,0,.1,0,0"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("EOF,2,"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LabelEditsTable,
    ::testing::Values(
        BeamEdit{"delete",
                 {"portal.L1: UDL,2,0,-3000,0,1", "portal.G1: element 2 in group 3", "portal.ELN: ME, 2 "},
                 "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                 "the global axes",
                 true},
        BeamEdit{"sub-mesh",
                 {},
                 "LCASE,1\r\nUDL,4,0,-3000,0,1\r\nUDL,5,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                 "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                 "the axes of the first new element of its element",
                 false,
                 {"ME, 4         4.000 1.000    4.000 1.000    2.000",
                  "ME, 5         4.000 1.000    4.000 1.000    2.000"},
                 {4, 5}},
        BeamEdit{
            "merge",
            {"portal.G1: element 2 in group 3", "portal.ELN: ME, 2 "},
            "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
            "the axes of the element kept",
            true}),
    [](const ::testing::TestParamInfo<BeamEdit>& info) {
        const std::string edit = info.param.edit;
        return edit == "delete" ? std::string("Delete") : edit == "merge" ? std::string("Merge") : "SubMesh";
    });

// A merge declined in its "Accept Changes" is taken back whole, with nothing
// left to redo, and the save then takes nothing from the beam.
TEST_F(LabelEditsWindow, ADeclinedMergeIsTakenBack)
{
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(modelPath, ".NSG", 1, used);
    const std::string groups = "Groups\r\n" + loads::GroupLine(1, 2, 3) + "\r\n";
    WriteText(modelPath + ".G1", groups);
    MergeBeamIntoColumn(Answer::Cancel);
    EXPECT_NE(LastAsk("Accept Changes").find("portal.G1: element 2 in group 3"), std::string::npos);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode2[2], 3);
    s().RunOperation("RedoStep", "Redo");
    EXPECT_EQ(mdiStore.ElemNode2[2], 3) << "the declined merge came back";
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
    EXPECT_EQ(ReadText(modelPath + ".G1"), groups);
}

// Cases and design data left on the labels before a renumbering (No to
// updating them): a later delete takes nothing from them, since its label
// names another member there, and says that they were left.
TEST_F(LabelEditsWindow, ADeleteLeavesTheCasesStillOnOldLabelsAndSaysSo)
{
    const std::string design = "ME, 2   1 1 1 1 1\r\nME, 3   4.5 1.2 4 1 3\r\n";
    WriteText(modelPath + ".ELN", design);
    DeleteElements(2, 2);
    RenumberElements(1, 3);
    prompter.QueueAnswer(Answer::No);
    Trigger(shell::kSave);
    ASSERT_EQ(ReadText(modelPath + ".L1"), kCase);
    ASSERT_EQ(ReadText(modelPath + ".ELN"), design);

    DeleteElements(2, 2);  // the column, labelled 3 in the case
    const std::string notice = LastAsk("Accept Changes");
    EXPECT_EQ(notice.find("portal.L1: UDL,2"), std::string::npos) << notice;
    EXPECT_NE(notice.find("on the labels before a renumbering"), std::string::npos) << notice;
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
    EXPECT_EQ(ReadText(modelPath + ".ELN"), design);
    EXPECT_NE(LastMessage().find("were left as they are"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("portal.L1"), std::string::npos) << LastMessage();
}

// A renumbering left out of the cases (No), then another carried (Yes): the
// cases, still on the labels before the first, reach the final labels
// through both, so the column (3, then 2, then 1) keeps its load and the
// deleted members' loads go.
TEST_F(LabelEditsWindow, ASecondRenumberingCarriesTheCasesLeftOnTheFirstsLabels)
{
    DeleteElements(2, 2);
    RenumberElements(1, 3);
    prompter.QueueAnswer(Answer::No);
    Trigger(shell::kSave);
    ASSERT_EQ(ReadText(modelPath + ".L1"), kCase);

    DeleteElements(1, 1);
    RenumberElements(1, 2);
    ASSERT_EQ(mdiStore.ElementCount, 1);
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,1,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    EXPECT_TRUE(common::CasesWithOldLabels(modelPath).empty());
}

// A range that moves no label says so, leaves the flag and the history, and
// the save asks nothing about renumbering.
TEST_F(LabelEditsWindow, ARenumberingThatMovesNothingChangesNothing)
{
    RenumberElements(1, 3);
    EXPECT_EQ(s().ElementsRenumbered, 0);
    EXPECT_NE(prompter.Messages().back().find("No label in the range moves"), std::string::npos);
    Trigger(shell::kSave);
    EXPECT_TRUE(LastAsk("The model has been renumbered").empty());
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
}

// An edit of the beam saved, then taken back by Undo (and, in one row, made
// again by Re-do) and saved again: the load case, the group set and the
// design file are given back as they were before the first save (or stand
// as that save left them), and after the Undo the beam 3 sub-meshed into the
// labels the Undo freed takes none of the beam 2's loads.
struct UndoRow {
    const char* edit;
    bool redo;
};

void PrintTo(const UndoRow& row, std::ostream* os)
{
    *os << row.edit << (row.redo ? " redo" : "");
}

class UndoAcrossSave : public LabelEditsWindow, public ::testing::WithParamInterface<UndoRow> {};

TEST_P(UndoAcrossSave, GivesBackWhatTheSaveTook)
{
    const UndoRow& row = GetParam();
    WriteGroupAndDesign();
    if (std::string(row.edit) == "delete") {
        DeleteElements(2, 2);
    } else {
        SubMeshMember(2, "2");
    }
    Trigger(shell::kSave);
    const std::string caseSaved = ReadText(modelPath + ".L1");
    const std::string groupsSaved = ReadText(modelPath + ".G1");
    const std::string designSaved = DesignItems(modelPath);
    ASSERT_NE(caseSaved, kCase);
    ASSERT_NE(groupsSaved, kGroups());

    s().RunOperation("UndoStep", "Undo");
    ASSERT_NE(mdiStore.ElemNode1[2], 0) << "the beam is not back";
    if (row.redo) {
        s().RunOperation("RedoStep", "Redo");
    }
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.redo ? caseSaved : std::string(kCase));
    EXPECT_EQ(ReadText(modelPath + ".G1"), row.redo ? groupsSaved : kGroups());
    EXPECT_EQ(DesignItems(modelPath), row.redo ? designSaved : std::string(kDesign));
    if (row.redo) {
        return;
    }
    SubMeshMember(3, "2");
    ASSERT_EQ(mdiStore.ElemNode1[4], 4) << "the pieces take labels 4 and 5";
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nUDL,5,0,-1000,0,1\r\n"
              "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoAcrossSave,
                         ::testing::Values(UndoRow{"delete", false}, UndoRow{"sub-mesh", false},
                                           UndoRow{"sub-mesh", true}),
                         [](const ::testing::TestParamInfo<UndoRow>& info) {
                             return std::string(info.param.edit == std::string("delete") ? "Delete"
                                                                                         : "SubMesh") +
                                    (info.param.redo ? "Redo" : "");
                         });

// The beam deleted and saved (its load, group and design entries go), the
// model saved under another name, then the deletion undone and the model
// saved: the new set gets back what the first save took; the set saved first,
// whose model has no beam, keeps its files as that save left them.
TEST_F(UndoAcrossSave, AfterASaveAsGivesBackToTheSetBeingSaved)
{
    WriteGroupAndDesign();
    DeleteElements(2, 2);
    Trigger(shell::kSave);
    const std::string caseSaved = ReadText(modelPath + ".L1");
    const std::string groupsSaved = ReadText(modelPath + ".G1");
    ASSERT_NE(caseSaved, kCase);

    const std::string copy = (fs::path(modelPath).parent_path() / "portal2").string();
    mdi->SetFileDialogHook([copy](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(copy + ".XYZ");
    });
    Trigger(shell::kSaveAs);
    ASSERT_EQ(mdiStore.ModelPath, copy);
    s().RunOperation("UndoStep", "Undo");
    ASSERT_NE(mdiStore.ElemNode1[2], 0) << "the beam is not back";
    Trigger(shell::kSave);

    EXPECT_EQ(ReadText(copy + ".L1"), kCase);
    EXPECT_EQ(ReadText(copy + ".G1"), kGroups());
    EXPECT_EQ(DesignItems(copy), std::string(kDesign));
    EXPECT_EQ(ReadText(modelPath + ".L1"), caseSaved);
    EXPECT_EQ(ReadText(modelPath + ".G1"), groupsSaved);
}

// The beam sub-meshed, the sub-mesh undone (the pieces' labels freed), the
// beam deleted and an element typed on the first piece's label, then saved:
// that element is no piece of the beam and takes no design entry of it.
TEST_F(UndoAcrossSave, AnElementOnAnUndonePiecesLabelTakesNoDesignEntry)
{
    WriteGroupAndDesign();
    SubMeshMember(2, "3");
    ASSERT_EQ(mdiStore.ElemNode1[4], 2) << "the first piece takes label 4";
    ASSERT_TRUE(s().RunOperation("UndoStep", "Undo"));
    DeleteElements(2, 2);
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "E,4,1,3", false).empty());
    Trigger(shell::kSave);
    const std::string design = DesignItems(modelPath);
    EXPECT_EQ(design.find("ME, 4"), std::string::npos) << design;
    EXPECT_EQ(design.find("ME, 2"), std::string::npos) << design;
    EXPECT_NE(design.find("ME, 1"), std::string::npos) << design;
}

// The beam divided into three, that taken back by Undo, and the beam divided
// into two, with no save between: the two pieces take the beam's load,
// group and design entries, each once, as though the first division had
// never been made.
TEST_F(UndoAcrossSave, ADivisionUndoneAndMadeAnotherWayCarriesTheBeamOnce)
{
    WriteGroupAndDesign();
    SubMeshMember(2, "3");
    ASSERT_EQ(mdiStore.ElementCount, 6);
    ASSERT_TRUE(s().RunOperation("UndoStep", "Undo"));
    SubMeshMember(2, "2");
    ASSERT_EQ(mdiStore.ElementCount, 5) << "the pieces take labels 4 and 5";
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,4,0,-3000,0,1\r\nUDL,5,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
              "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    const std::string groups = ReadText(modelPath + ".G1");
    const std::string design = DesignItems(modelPath);
    for (const int piece : {4, 5}) {
        EXPECT_NE(groups.find(loads::GroupLine(loads::kGroupElement, piece, 3) + "\r\n"), std::string::npos)
            << piece << "\n"
            << groups;
        EXPECT_NE(design.find("ME, " + std::to_string(piece) + "         4.000"), std::string::npos)
            << piece << "\n"
            << design;
    }
    EXPECT_EQ(groups.find(loads::GroupLine(loads::kGroupElement, 6, 3)), std::string::npos) << groups;
    EXPECT_EQ(design.find("ME, 6"), std::string::npos) << design;
    EXPECT_EQ(design.find("ME, 2 "), std::string::npos) << design;
}

// Something that cannot be read standing in the load case's place when an
// Undo's give-back comes, and again at the Re-do's: each save names it,
// leaves it and goes through.
TEST_F(UndoAcrossSave, SomethingUnreadableInTheCasesPlaceIsNamedAndLeft)
{
    WriteGroupAndDesign();
    DeleteElements(3, 3);
    Trigger(shell::kSave);
    ASSERT_TRUE(s().RunOperation("UndoStep", "Undo"));
    ASSERT_TRUE(fs::remove(modelPath + ".L1"));
    ASSERT_TRUE(fs::create_directory(modelPath + ".L1"));
    for (const char* step : {"UndoStep", "RedoStep"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "RedoStep") {
            ASSERT_TRUE(s().RunOperation(step, "Redo"));
        }
        Trigger(shell::kSave);
        EXPECT_EQ(mdiStore.ModelModified, 0) << "not saved";
        EXPECT_NE(LastMessage().find("portal.L1: could not be read, and was left as it is"),
                  std::string::npos)
            << LastMessage();
        EXPECT_TRUE(fs::is_directory(modelPath + ".L1"));
    }
}

// Sequences of edits, saves, saves under another name, Undos and Re-dos:
// after the last save the load case, the group set and the design file are
// those saved for the same model before (`files`: 0 the files as they stood
// before the first edit, k those the k-th save left), whatever was saved in
// between. Each step: "del<e>" deletes element e, "sub<e>" sub-meshes it into
// three pieces (which take the labels the deletions freed), "node<n>"
// deletes node n (Nodes > Delete), "save", "saveas",
// "undo", "redo", "hand" (the load case written by hand, counted as a save),
// "type" (a definition line that adds a node: the Undo history ends there),
// "over<e>" (a typed line that writes element e over with its ends swapped),
// "merge<e>" (node 1 moved onto node 2, then Merge (Nodes) over element e:
// node 2 goes into node 1), "mergebeam" (the beam merged into column 1
// moved onto its nodes, MergeBeamIntoColumn), "joint" (a joint design file
// with entries of column 3 and the beam at node 3),
// "rm<ext>" (the file of the set with that extension removed by hand, counted
// as a save), "renum" (Beam-Elem > Re-Number of every element, answered Yes),
// "on<e>" (Nodes > On Element of element e, which splits it), "brace" (typed
// lines of a brace, element 4, crossing the beam: the Undo history ends
// there), "cross" (Connect Intersecting of the beam and the brace), each
// split with "Update Group SETs" answered Yes; a save ending in "old"
// answers No to the renumbering question. No edit, Undo or Re-do changes a
// file: the files stay those of the last save until the next. `named`,
// when given: what the last save's messages name as removed from the load
// case, the group set and the design file ({""}: no load named).
struct SaveSequenceRow {
    const char* steps;
    int files;
    std::vector<const char*> named = {};
    // How many saves name a file as removed since the model was saved (a
    // give-back over the user's removal).
    int removedNamed = 0;
    // The group lines (kind, item, group) the files compared with hold after
    // those of the base, when given, and the lines of the base they no
    // longer hold.
    std::vector<std::array<int, 3>> added = {};
    std::vector<std::array<int, 3>> gone = {};
};

void PrintTo(const SaveSequenceRow& row, std::ostream* os)
{
    *os << row.steps;
}

// What the save that deletes element 3 names: its load, its group entry and
// its design entry.
const std::vector<const char*> kDel3Named = {"portal.L1: UDL,3,0,-1000,0,1",
                                             "portal.G1: element 3 in group 4", "portal.ELN: ME, 3"};

// Runs the steps of a sequence (see SaveSequenceRow) on the portal with its
// group set and design file: `saved` gets the files each save left, after
// those standing before the first step; `shown` the messages before the
// last save.
class EditSaveSequences : public LabelEditsWindow {
protected:
    struct Files {
        std::string lcase, groups, design;
    };
    // A file that is not there is told from an empty one.
    Files OnDisc()
    {
        const auto text = [this](const char* ext) -> std::string {
            const std::string file = common::ResolveNoCase(modelPath + ext);
            return !fs::exists(file)            ? "(no file)"
                   : std::string(ext) == ".ELN" ? DesignItems(modelPath)
                                                : ReadText(file);
        };
        return Files{text(".L1"), text(".G1"), text(".ELN")};
    }
    void RunSteps(const char* sequence, std::vector<Files>& saved, std::size_t& shown)
    {
        WriteGroupAndDesign();
        saved = {{kCase, kGroups(), kDesign}};
        std::stringstream steps(sequence);
        std::string step;
        int copies = 0;
        while (steps >> step) {
            SCOPED_TRACE(step);
            if (step.rfind("del", 0) == 0) {
                const std::int16_t e = std::int16_t(std::stoi(step.substr(3)));
                DeleteElements(e, e);
                ASSERT_EQ(mdiStore.ElemNode1[e], mdiStore.ElemNode2[e]) << "not deleted";
            } else if (step.rfind("sub", 0) == 0) {
                SubMeshMember(std::int16_t(std::stoi(step.substr(3))), "3");
            } else if (step.rfind("node", 0) == 0) {
                const std::int16_t n = std::int16_t(std::stoi(step.substr(4)));
                first = last = n;
                mdiStore.input.SelectMode = shell::kSelectLabel;
                Trigger(Indexed("mnuNodes", 5));
                QApplication::processEvents();
                ASSERT_EQ(mdiStore.NodeDefined[n], 0) << "not deleted";
            } else if (step == "mergebeam") {
                MergeBeamIntoColumn(Answer::Ok);
                ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "not merged";
            } else if (step.rfind("merge", 0) == 0) {
                for (int k = 1; k <= 3; ++k) {
                    mdiStore.NodeLocal(k, 1) = mdiStore.NodeLocal(k, 2);
                }
                mdiStore.NodeX[1] = mdiStore.NodeX[2];
                mdiStore.NodeY[1] = mdiStore.NodeY[2];
                mdiStore.NodeZ[1] = mdiStore.NodeZ[2];
                const std::int16_t e = std::int16_t(std::stoi(step.substr(5)));
                ASSERT_NO_FATAL_FAILURE(MergeNodes(e, e));
                ASSERT_EQ(mdiStore.NodeDefined[2], 0) << "not merged";
            } else if (step == "joint") {
                WriteText(modelPath + ".ECI",
                          "CN, 3 ,     3 ,       0.02500,    0.50000\r\n"
                          "CN, 2 ,     3 ,       0.02500,    0.50000\r\n");
            } else if (step == "hand") {
                WriteText(modelPath + ".L1", std::string(kCase).insert(9, "UDL,1,0,-500,0,1\r\n"));
                saved.push_back(OnDisc());
            } else if (step.rfind("over", 0) == 0) {
                const std::int16_t e = std::int16_t(std::stoi(step.substr(4)));
                const std::string line = "E," + std::to_string(e) + "," +
                                         std::to_string(mdiStore.ElemNode2[e]) + "," +
                                         std::to_string(mdiStore.ElemNode1[e]);
                ASSERT_TRUE(shell::InterpretTypedLines(s(), line, false).empty());
            } else if (step == "type") {
                ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,20,9,9,0", false).empty());
            } else if (step.rfind("rm", 0) == 0) {
                ASSERT_TRUE(fs::remove(common::ResolveNoCase(modelPath + step.substr(2))));
                saved.push_back(OnDisc());
            } else if (step == "renum") {
                RenumberElements(1, std::int16_t(mdiStore.ElementCount));
                ASSERT_EQ(s().ElementsRenumbered, 1) << "not renumbered";
            } else if (step == "nrenum") {
                first = 1, last = mdiStore.NodeCount;
                prompter.QueueAnswer(Answer::Yes);
                shell::RenumberNodesCommand(s());
                ASSERT_EQ(s().NodesRenumbered, 1) << "not renumbered";
            } else if (step.rfind("on", 0) == 0) {
                const std::int16_t e = std::int16_t(std::stoi(step.substr(2)));
                const std::int16_t elements = mdiStore.ElementCount;
                NodeOnElement(e);
                ASSERT_EQ(mdiStore.ElementCount, elements + 1) << "not split";
            } else if (step == "brace") {
                ASSERT_TRUE(
                    shell::InterpretTypedLines(s(), "N,5,2,2,0\r\nN,6,2,4,0\r\nE,4,5,6", false).empty());
            } else if (step == "cross") {
                const std::int16_t elements = mdiStore.ElementCount;
                ConnectIntersecting(4);
                ASSERT_EQ(mdiStore.ElementCount, elements + 2) << "not split";
            } else if (step == "undo") {
                ASSERT_TRUE(s().RunOperation("UndoStep", "Undo"));
            } else if (step == "redo") {
                ASSERT_TRUE(s().RunOperation("RedoStep", "Redo"));
            } else {
                if (step.size() > 3 && step.compare(step.size() - 3, 3, "old") == 0) {
                    // The renumbering question answered No: the files stay on
                    // the labels before it.
                    prompter.QueueAnswer(Answer::No);
                    step.resize(step.size() - 3);
                } else if (s().ElementsRenumbered == 1 || s().NodesRenumbered == 1) {
                    prompter.QueueAnswer(Answer::Yes);
                }
                shown = prompter.Messages().size();
                if (step == "saveas") {
                    const std::string copy =
                        (fs::path(modelPath).parent_path() / ("copy" + std::to_string(++copies))).string();
                    mdi->SetFileDialogHook(
                        [copy](bool, const std::string&, const std::string&, const std::string&) {
                            return std::optional<std::string>(copy + ".XYZ");
                        });
                    Trigger(shell::kSaveAs);
                    ASSERT_EQ(mdiStore.ModelPath, copy);
                    modelPath = copy;
                } else {
                    Trigger(shell::kSave);
                }
                saved.push_back(OnDisc());
                continue;
            }
            if (step != "hand" && step.rfind("rm", 0) != 0) {
                const Files now = OnDisc();
                EXPECT_EQ(now.lcase, saved.back().lcase);
                EXPECT_EQ(now.groups, saved.back().groups);
                EXPECT_EQ(now.design, saved.back().design);
            }
        }
    }
};

class UndoAcrossSaves : public EditSaveSequences, public ::testing::WithParamInterface<SaveSequenceRow> {};

TEST_P(UndoAcrossSaves, TheFilesAreThoseOfTheModelInHand)
{
    const SaveSequenceRow& row = GetParam();
    std::vector<Files> saved;
    std::size_t shown = 0;  // the messages before the last save
    RunSteps(row.steps, saved, shown);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_LT(std::size_t(row.files), saved.size());
    const Files& want = saved[std::size_t(row.files)];
    EXPECT_EQ(saved.back().lcase, want.lcase);
    EXPECT_EQ(saved.back().groups, want.groups);
    EXPECT_EQ(saved.back().design, want.design);
    if (!row.added.empty()) {
        // A set the save takes lines out of is written again, its lines in
        // print zones.
        std::string groups = row.gone.empty() ? kGroups() : "Groups\r\n";
        for (const std::array<int, 3>& line : {std::array<int, 3>{1, 2, 3}, {1, 3, 4}, {2, 2, 1}}) {
            if (!row.gone.empty() && std::find(row.gone.begin(), row.gone.end(), line) == row.gone.end()) {
                groups += common::PrintLine()
                              .Integer(line[0])
                              .Zone()
                              .Integer(line[1])
                              .Zone()
                              .Integer(line[2])
                              .Str() +
                          "\r\n";
            }
        }
        for (const auto& [kind, item, group] : row.added) {
            groups += loads::GroupLine(kind, item, group) + "\r\n";
        }
        EXPECT_EQ(want.groups, groups);
    }
    std::string told;
    for (std::size_t k = shown; k < prompter.Messages().size(); ++k) {
        told += prompter.Messages()[k] + "\n";
    }
    for (const char* named : row.named) {
        if (*named == '\0') {
            EXPECT_EQ(told.find("were removed from their load cases"), std::string::npos) << told;
        } else {
            EXPECT_NE(told.find(named), std::string::npos) << named << "\n" << told;
        }
    }
    const std::vector<std::string> messages = prompter.Messages();
    const auto named = std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
        return m.find(": removed since the model was saved") != std::string::npos;
    });
    EXPECT_EQ(named, row.removedNamed);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoAcrossSaves,
    ::testing::Values(
        // A Re-do after a save that followed Undos across two saves.
        SaveSequenceRow{"del3 save del2 save undo undo save redo save", 1},
        SaveSequenceRow{"del3 save del2 save undo undo saveas redo save", 1},
        SaveSequenceRow{"del3 save del2 save undo undo save redo redo save", 2, kDel3Named},
        SaveSequenceRow{"del3 save del2 save undo save undo save redo save redo saveas", 2},
        SaveSequenceRow{"del3 save undo save redo save undo save", 0},
        // A deletion made again by Re-do after the Undo was saved: the
        // load, group entry and design entry the give-back takes out again
        // are named as the save that first took them out named them (in
        // the third row, a save below the one given back; in the fourth,
        // after the file of the model saved under another name); a
        // sub-mesh's parent load goes to the pieces, unnamed.
        SaveSequenceRow{"del3 save undo save redo save", 1, kDel3Named},
        SaveSequenceRow{
            "del3 save undo save redo saveas",
            1,
            {"copy1.L1: UDL,3,0,-1000,0,1", "copy1.G1: element 3 in group 4", "copy1.ELN: ME, 3"}},
        SaveSequenceRow{"sub2 save undo save redo save", 1, {""}},
        SaveSequenceRow{"sub2 save del1 save undo undo save redo save redo save", 2},
        // A freed label reused by a piece, then both edits undone.
        SaveSequenceRow{"del3 save sub2 save undo undo save", 0},
        SaveSequenceRow{"del3 save sub2 save undo undo save redo redo save", 2},
        // The load case changed by hand after a save, then an edit saved
        // under another name and undone.
        SaveSequenceRow{"save hand sub2 saveas undo save", 2},
        SaveSequenceRow{"save hand sub2 save undo save", 2},
        // The load case changed by hand while a give-back is pending (it is
        // named at the save and kept), then a Re-do or an Undo that would
        // give back another version over it: the hand version stays.
        SaveSequenceRow{"del3 save undo hand save redo save", 2},
        SaveSequenceRow{"del3 save undo save redo hand save undo save", 3},
        SaveSequenceRow{"del3 save undo save redo hand undo save", 3},
        // An Undo across a save left its give-back pending when a typed line
        // ended the history; an edit saved (under another name) and undone
        // then gives back the files of the model the line was typed on.
        SaveSequenceRow{"del3 save undo type sub2 save undo save", 0},
        SaveSequenceRow{"del3 save undo type sub2 saveas undo save", 0},
        // The load case, the group set or the design file removed by hand,
        // the same ways: the removal is the user's, named at each give-back
        // over it, never made good in silence.
        SaveSequenceRow{"save rm.L1 sub2 saveas undo save", 2},
        SaveSequenceRow{"save rm.L1 sub2 save undo save", 2},
        SaveSequenceRow{"del3 save undo rm.L1 save redo save", 2, {}, 2},
        SaveSequenceRow{"del3 save rm.L1 undo save redo save", 2, {}, 2},
        SaveSequenceRow{"del3 save undo save redo rm.L1 save undo save", 3, {}, 2},
        SaveSequenceRow{"del3 save undo save redo rm.L1 undo save", 3},
        SaveSequenceRow{"del3 save undo rm.G1 save redo save", 2, {}, 2},
        SaveSequenceRow{"del3 save undo save redo rm.G1 save undo save", 3, {}, 2},
        SaveSequenceRow{"del3 save undo rm.ELN save redo save", 2, {}, 2},
        SaveSequenceRow{"del3 save undo save redo rm.ELN save undo save", 3, {}, 2},
        // A removal or a change by hand with nothing pending belongs to the
        // place it was made at: an Undo to before it gives back that place's
        // case, a Re-do to it takes the case away (or back to the hand's) again.
        SaveSequenceRow{"del3 save rm.L1 del2 save undo undo save", 0},
        SaveSequenceRow{"del3 save rm.L1 del2 save undo undo save redo redo save", 3},
        // Removed by hand where the Re-do's give-back removes it too: no
        // change of the user's, so the next Undo across gives the case back.
        SaveSequenceRow{"del3 save rm.L1 del2 save undo undo save redo redo rm.L1 save undo undo save", 0},
        SaveSequenceRow{"del3 save hand del2 save undo undo save redo redo save", 3},
        // Removed before the first save: no save, Undo or Re-do makes it.
        SaveSequenceRow{"rm.ELN sub2 save undo save redo save", 2},
        SaveSequenceRow{"rm.G1 sub2 save undo save redo save", 2},
        // Elements renumbered, a member sub-meshed, and the renumbering left
        // out of the save: the design file stays on the labels before it
        // (and listed so), the pieces take no entry of the parent's label.
        SaveSequenceRow{"del1 renum sub1 saveold", 0}, SaveSequenceRow{"del1 renum sub1 saveasold", 0},
        // A split whose new node and elements take the groups of the node
        // and member they come from: the entries are the save's, taken back
        // by Undo and given again by Re-do, never written twice.
        SaveSequenceRow{"on2 undo save", 0}, SaveSequenceRow{"on2 save undo save", 0},
        SaveSequenceRow{"on2 save undo on2 save", 1, {}, 0, {{1, 4, 3}, {2, 5, 1}}},
        SaveSequenceRow{"on2 save undo save on2 save", 1, {}, 0, {{1, 4, 3}, {2, 5, 1}}},
        SaveSequenceRow{"on2 save undo save redo save", 1}, SaveSequenceRow{"on2 saveas undo save", 0},
        SaveSequenceRow{"brace cross undo save", 0}, SaveSequenceRow{"brace cross save undo save", 0},
        SaveSequenceRow{"brace cross save undo cross save", 1, {}, 0, {{1, 5, 3}, {2, 7, 1}}},
        SaveSequenceRow{"brace cross save undo save cross save", 1, {}, 0, {{1, 5, 3}, {2, 7, 1}}},
        SaveSequenceRow{"brace cross save undo save redo save", 1},
        // The piece that kept the member's label deleted before the save:
        // the piece and the node that stand keep the entries they took.
        SaveSequenceRow{"on2 del2 save", 1, {}, 0, {{1, 4, 3}, {2, 5, 1}}, {{1, 2, 3}}},
        // The save that carries the renumbering names the group entry of
        // the deleted member with its load and design entry.
        SaveSequenceRow{"del3 renum save", 1, {"portal.G1: element 3 in group 4"}}));

// Nodes > On Element by label on the real dialogs, typed into and clicked as
// a user does: beam 2 from its node 2, one node 0.5 from it, "OK  Use El Def"
// splits the beam with the element defaults, without the element dialog.
TEST_F(LabelEditsWindow, NodeOnElementWithTheElementDefaultsSplitsTheMember)
{
    s().UpdateGroupSets = 7;
    mdiStore.input.SelectMode = shell::kSelectLabel;
    Trigger(Indexed("mnuNodes", 2));
    auto* d = mdi->findChild<inputforms::FrmEANDN*>(QStringLiteral("frmEANDN"));
    ASSERT_NE(d, nullptr);
    const auto typeInto = [](QWidget* w, const char* name, const char* text) {
        auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    typeInto(d, "txtNODE(0)", "2");
    typeInto(d, "txtNODE(1)", "2");
    const auto generation = when_shown::WhenModal<inputforms::FrmNODEGEN>([&](inputforms::FrmNODEGEN& g) {
        typeInto(&g, "txtNODCORD(0)", "0.5");
        auto* ok = g.findChild<QAbstractButton*>(QStringLiteral("Command2(2)"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text().toStdString(), "OK  Use El Def");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const auto noElementDialog = when_shown::NeverModal<inputforms::FrmELEGEN>();
    QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("Command2(0)")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(mdiStore.NodeCount, 5);
    EXPECT_NEAR(mdiStore.NodeX[5], 0.5, 1E-5);
    EXPECT_NEAR(mdiStore.NodeY[5], 3, 1E-5);
    EXPECT_EQ(mdiStore.ElementCount, 4);
    const int pieces[][3] = {{4, 2, 5}, {2, 5, 3}};
    for (const auto& e : pieces) {
        EXPECT_EQ(mdiStore.ElemNode1[e[0]], e[1]) << e[0];
        EXPECT_EQ(mdiStore.ElemNode2[e[0]], e[2]) << e[0];
    }
}

// The entries of a group set's text: kind, item, group.
std::vector<std::array<long, 3>> GroupEntries(const std::string& text)
{
    std::vector<std::array<long, 3>> entries;
    std::stringstream groups(text);
    for (std::string line; std::getline(groups, line);) {
        if (const auto g = loads::ParseGroupLine(line.substr(0, line.find('\r')))) {
            entries.push_back({(*g)[0], (*g)[1], (*g)[2]});
        }
    }
    return entries;
}

// The beam (4 m along X) merged into the column moved onto its nodes: the
// beam's share of the loads by its property code, which act on it no more,
// is named with its force at "Accept Changes" (a projected load in Y over
// its length across Y, a load as given over its length); the saved case
// keeps the lines for the column.
TEST_F(LabelEditsWindow, AMergeNamesTheMergedMembersShareOfItsCodesLoads)
{
    const std::string code = std::to_string(mdiStore.ElemGeom[2]);
    const std::string projected = "PUDL," + code + ",-2,-300", given = "PUDL," + code + ",1,50";
    const std::string lcase = "LCASE,1\r\n" + projected + "\r\n" + given + "\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L1", lcase);
    MergeBeamIntoColumn(Answer::Ok);
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam is not merged";
    const std::string accept = LastAsk("Accept Changes");
    EXPECT_NE(accept.find("These loads by property code no longer act on the merged members"),
              std::string::npos)
        << accept;
    EXPECT_NE(accept.find("portal.L1: " + projected + " (element 2: -1200.0 in Y)"), std::string::npos)
        << accept;
    EXPECT_NE(accept.find("portal.L1: " + given + " (element 2: 200.0 in X)"), std::string::npos) << accept;
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), lcase);
}

// The beam merged into the column, its code loaded by lines as users write
// them: a line the case reader takes is named with the beam's share, as
// written (blanks around it aside); a line every reader refuses (a
// direction with a fraction, a field beyond the record's), a comment and a
// load on a code the model does not hold load nothing and are not named.
TEST_F(LabelEditsWindow, AMergeNamesTheCodeLoadsTheCaseReaderTakes)
{
    const std::string code = std::to_string(mdiStore.ElemGeom[2]);
    struct Row {
        std::string line;   // as written in the case
        std::string named;  // what the question names after "portal.L1: ", empty for nothing
    };
    const Row rows[] = {
        {" pudl , " + code + " , -2 , -300 ", "pudl , " + code + " , -2 , -300 (element 2: -1200.0 in Y)"},
        {"PUDL," + code + ",1,50", "PUDL," + code + ",1,50 (element 2: 200.0 in X)"},
        {"PTEMP," + code + ",40", "PTEMP," + code + ",40 (element 2)"},
        // The portal's section gives no outside diameter: its pressure acts
        // on no member, so no share of it goes.
        {"PPRESS," + code + ",5,0", ""},
        {"PUDL," + code + ",2.5,-300", ""},
        {"PUDL," + code + ",3,-70,7", ""},
        {"COM PUDL," + code + ",3,-80", ""},
        {"PUDL,99,3,-90", ""},
    };
    std::string lcase = "LCASE,1\r\n";
    for (const Row& r : rows) {
        lcase += r.line + "\r\n";
    }
    WriteText(modelPath + ".L1", lcase + "END OF FILE\r\n");
    MergeBeamIntoColumn(Answer::Ok);
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam is not merged";
    const std::string accept = LastAsk("Accept Changes");
    for (const Row& r : rows) {
        const std::string line = common::Trim(r.line);
        if (r.named.empty()) {
            EXPECT_EQ(accept.find("portal.L1: " + line + " (element"), std::string::npos) << r.line << "\n"
                                                                                          << accept;
        } else {
            EXPECT_NE(accept.find("portal.L1: " + r.named), std::string::npos) << r.line << "\n" << accept;
        }
    }
}

// Merge (Nodes) over the beam at a tolerance of 4.01 takes each of its ends
// to node 1, the lowest node within that of each: the beam shrinks to a
// point and goes, while nodes 2 and 3 stay with the columns that join them.
// Its share of a load by its property code goes with it, named at "Accept
// Changes" as a merged member's share is.
TEST_F(LabelEditsWindow, AMergeThatShrinksAMemberNamesItsShareOfACodeLoad)
{
    const std::string code = std::to_string(mdiStore.ElemGeom[2]);
    WriteText(modelPath + ".L1", "LCASE,1\r\nPUDL," + code + ",-2,-300\r\nEND OF FILE\r\n");
    prompter.QueueAnswer(Answer::Ok);
    ASSERT_NO_FATAL_FAILURE(MergeNodes(2, 2, "4.01"));
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam did not shrink";
    EXPECT_NE(mdiStore.NodeDefined[2], 0);
    EXPECT_NE(mdiStore.NodeDefined[3], 0);
    const std::string accept = LastAsk("Accept Changes");
    EXPECT_NE(accept.find("portal.L1: PUDL," + code + ",-2,-300 (element 2: -1200.0 in Y)"),
              std::string::npos)
        << accept;
}

// A load case file the case index does not list (portal.L2) beside the one
// in use: column 1 deleted and the elements renumbered, the question of the
// save names it as left unchanged on the old labels, and the save that
// brings the listed case up leaves it as it was.
TEST_F(LabelEditsWindow, TheRenumberingQuestionNamesCaseFilesTheIndexDoesNotList)
{
    const std::string unlisted = "LCASE,2\r\nUDL,3,0,-500,0,1\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L2", unlisted);
    DeleteElements(1, 1);
    RenumberElements(1, 3);
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    const std::string asked = LastAsk("The model has been renumbered");
    EXPECT_NE(asked.find("not in the list of load cases"), std::string::npos) << asked;
    EXPECT_NE(asked.find("portal.L2"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("portal.L1"), std::string::npos) << asked;
    EXPECT_EQ(ReadText(modelPath + ".L2"), unlisted);
}

// Nodes > Roll Out of node 2 (the column's top, at radius 0) puts it on
// node 1: column 1 has no length and no axes. Reversed and saved, it keeps
// its uniform loads in global and projected axes as they were written.
TEST_F(LabelEditsWindow, AMemberOfNoLengthReversedKeepsItsUniformLoads)
{
    const std::string lcase = "LCASE,1\r\nUDL,1,0,-1001,0,1\r\nUDL,1,200,0,0,3\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L1", lcase);
    first = last = 2;
    mdiStore.input.SelectMode = shell::kSelectLabel;
    Trigger(Indexed("mnuNodes", 12));
    QApplication::processEvents();
    ASSERT_EQ(mdiStore.NodeY[2], 0.0f) << "node 2 is not rolled out onto node 1";
    ReverseConnectivity(1);
    ASSERT_EQ(mdiStore.ElemNode1[1], 2) << "column 1 is not reversed";
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), lcase);
}

// Column 1 rolled out to no length as above, with loads of every kind in
// any axes, reversed or divided into two and saved: it keeps them as they
// were written, none turned, moved or removed, and neither the question nor
// the save names any. Divided, a uniform load (which loads nothing there)
// goes to each piece, a distributed or point load to the first.
struct NoLengthRow {
    const char* name;
    bool divide;
    const char* expected;  // the case after the save
};

void PrintTo(const NoLengthRow& row, std::ostream* os)
{
    *os << row.name;
}

class MemberOfNoLength : public LabelEditsWindow, public ::testing::WithParamInterface<NoLengthRow> {
protected:
    static constexpr const char* kLoads =
        "LCASE,1\r\nUDL,1,0,-1001,0,1\r\nUDL,1,200,0,0,3\r\nUDL,1,0,-40,0,2\r\n"
        "ED,1,1,0,2,0,0,-50,-150,0,0\r\nED,1,2,1,3,0,0,-60,-60,0,0\r\nEP,1,1,2,0,-900,0,0,0,0\r\n"
        "EP,1,2,1,0,-800,0,0,0,0\r\nEND OF FILE\r\n";
};

TEST_P(MemberOfNoLength, KeepsItsLoadsAsWritten)
{
    const NoLengthRow& row = GetParam();
    WriteText(modelPath + ".L1", kLoads);
    first = last = 2;
    mdiStore.input.SelectMode = shell::kSelectLabel;
    Trigger(Indexed("mnuNodes", 12));
    QApplication::processEvents();
    ASSERT_EQ(mdiStore.NodeY[2], 0.0f) << "node 2 is not rolled out onto node 1";
    if (row.divide) {
        SubMeshMember(1, "2");
        ASSERT_EQ(mdiStore.ElementCount, 5) << "column 1 is not divided";
    } else {
        ReverseConnectivity(1);
        ASSERT_EQ(mdiStore.ElemNode1[1], 2) << "column 1 is not reversed";
    }
    const std::string accept = LastAsk("Accept Changes");
    EXPECT_EQ(accept.find("portal.L1"), std::string::npos) << accept;
    const std::size_t told = prompter.Messages().size();
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.expected);
    for (std::size_t k = told; k < prompter.Messages().size(); ++k) {
        EXPECT_EQ(prompter.Messages()[k].find("portal.L1"), std::string::npos) << prompter.Messages()[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    LabelEditsWindow, MemberOfNoLength,
    ::testing::Values(
        NoLengthRow{"Reversed", false,
                    "LCASE,1\r\nUDL,1,0,-1001,0,1\r\nUDL,1,200,0,0,3\r\nUDL,1,0,-40,0,2\r\n"
                    "ED,1,1,0,2,0,0,-50,-150,0,0\r\nED,1,2,1,3,0,0,-60,-60,0,0\r\nEP,1,1,2,0,-900,0,0,0,0\r\n"
                    "EP,1,2,1,0,-800,0,0,0,0\r\nEND OF FILE\r\n"},
        NoLengthRow{"Divided", true,
                    "LCASE,1\r\nUDL,4,0,-1001,0,1\r\nUDL,5,0,-1001,0,1\r\nUDL,4,200,0,0,3\r\n"
                    "UDL,5,200,0,0,3\r\nUDL,4,0,-40,0,2\r\nUDL,5,0,-40,0,2\r\n"
                    "ED,4,1,0,2,0,0,-50,-150,0,0\r\nED,4,2,1,3,0,0,-60,-60,0,0\r\nEP,4,1,2,0,-900,0,0,0,0\r\n"
                    "EP,4,2,1,0,-800,0,0,0,0\r\nEND OF FILE\r\n"}),
    [](const ::testing::TestParamInfo<NoLengthRow>& i) { return std::string(i.param.name); });

// A load case file the case index does not list (portal.L2) loading column
// 1 and the beam: column 1 taken away, with no renumbering, by each path
// that takes an element away (the menu's Delete, asking "Accept Changes",
// and typed lines deleting it or writing another element over its label,
// told at once) names that file's line on the column, which no save takes
// out, and not its line on the beam; the save leaves the file as it was.
struct UnlistedCaseFileRow {
    const char* name;
    const char* typed;  // the lines typed; none for the menu's Delete
    const char* what;   // how the column is taken away
};

void PrintTo(const UnlistedCaseFileRow& row, std::ostream* os)
{
    *os << row.name;
}

class UnlistedCaseFile : public LabelEditsWindow,
                         public ::testing::WithParamInterface<UnlistedCaseFileRow> {};

TEST_P(UnlistedCaseFile, ADeletionNamesTheLoadsCaseFilesTheIndexDoesNotListKeepOnIt)
{
    const UnlistedCaseFileRow& row = GetParam();
    const std::string unlisted = "LCASE,2\r\nUDL,1,0,-500,0,1\r\nUDL,2,0,-700,0,1\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L2", unlisted);
    std::string told;
    if (row.typed == nullptr) {
        DeleteElements(1, 1);
        told = LastAsk("Accept Changes");
    } else {
        ASSERT_EQ(shell::InterpretTypedLines(s(), row.typed, false), std::vector<std::string>{});
        told = LastMessage();
    }
    EXPECT_NE(told.find("These load case files are not in the list of load cases and are left unchanged when "
                        "the model is saved, with their loads on the " +
                        std::string(row.what) + " items:"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("portal.L2: UDL,1,0,-500,0,1"), std::string::npos) << told;
    EXPECT_EQ(told.find("portal.L2: UDL,2"), std::string::npos) << told;
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L2"), unlisted);
}

INSTANTIATE_TEST_SUITE_P(EachWay, UnlistedCaseFile,
                         ::testing::Values(UnlistedCaseFileRow{"MenuDelete", nullptr, "deleted"},
                                           UnlistedCaseFileRow{"TypedDeletion", "EDEL,1,1,1", "deleted"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same file, with a point load on column 1 as well, under the other
// edits that move or take away what it names: the beam merged into column 1
// laid over it, column 1 divided, column 1 reversed. "Accept Changes" names
// the file's lines the edit would move or take away, which no save changes,
// and not those it leaves as they act; the save leaves the file as it was.
enum class UnlistedEdit { Merge, SubMesh, Reverse, ReversePicked };

struct UnlistedEditRow {
    const char* name;
    UnlistedEdit edit;
    const char* what;
    std::vector<std::string> named, notNamed;
};

void PrintTo(const UnlistedEditRow& row, std::ostream* os)
{
    *os << row.name;
}

class UnlistedCaseFileEdit : public LabelEditsWindow,
                             public ::testing::WithParamInterface<UnlistedEditRow> {};

TEST_P(UnlistedCaseFileEdit, NamesTheLinesTheEditWouldMove)
{
    const UnlistedEditRow& row = GetParam();
    const std::string unlisted =
        "LCASE,2\r\nUDL,1,0,-500,0,1\r\nEP,1,1,1,-300,0,0,0,0,0\r\nUDL,2,0,-700,0,1\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L2", unlisted);
    switch (row.edit) {
        case UnlistedEdit::Merge:
            ASSERT_NO_FATAL_FAILURE(MergeBeamIntoColumn(Answer::Ok));
            ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam is not merged";
            break;
        case UnlistedEdit::SubMesh:
            ASSERT_NO_FATAL_FAILURE(SubMeshMember(1, "2"));
            ASSERT_EQ(mdiStore.ElementCount, 5) << "column 1 is not divided";
            break;
        case UnlistedEdit::Reverse:
            ReverseConnectivity(1);
            ASSERT_EQ(mdiStore.ElemNode1[1], 2) << "column 1 is not reversed";
            break;
        case UnlistedEdit::ReversePicked:
            // Its middle clicked in the view.
            shell::SelectMethod(s(), shell::kSelectPick);
            Trigger(Indexed("mnuElems", 10));
            QApplication::processEvents();
            prompter.QueueAnswer(Answer::Ok);
            ClickModelPoint(mdi->ActiveView(), mdiStore.NodeX[1], mdiStore.NodeY[2] / 2, mdiStore.NodeZ[1]);
            ASSERT_EQ(mdiStore.ElemNode1[1], 2) << "column 1 is not reversed";
            break;
    }
    const std::string told = LastAsk("Accept Changes");
    EXPECT_NE(told.find("These load case files are not in the list of load cases and are left unchanged when "
                        "the model is saved, with their loads on the " +
                        std::string(row.what) + " items:"),
              std::string::npos)
        << told;
    for (const std::string& line : row.named) {
        EXPECT_NE(told.find("portal.L2: " + line), std::string::npos) << line << "\n" << told;
    }
    for (const std::string& line : row.notNamed) {
        EXPECT_EQ(told.find("portal.L2: " + line), std::string::npos) << line << "\n" << told;
    }
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L2"), unlisted);
}

INSTANTIATE_TEST_SUITE_P(
    EachEdit, UnlistedCaseFileEdit,
    ::testing::Values(
        UnlistedEditRow{"Merge", UnlistedEdit::Merge, "merged", {"UDL,2,0,-700,0,1"}, {"UDL,1,", "EP,1,"}},
        UnlistedEditRow{"SubMesh",
                        UnlistedEdit::SubMesh,
                        "replaced",
                        {"UDL,1,0,-500,0,1", "EP,1,1,1,-300,0,0,0,0,0"},
                        {"UDL,2,"}},
        // A uniform load in global axes acts on the column
        // reversed as it did.
        UnlistedEditRow{
            "Reverse", UnlistedEdit::Reverse, "reversed", {"EP,1,1,1,-300,0,0,0,0,0"}, {"UDL,1,", "UDL,2,"}},
        // Picked, it acts at once, but not before what it would leave is
        // named.
        UnlistedEditRow{"ReversePicked",
                        UnlistedEdit::ReversePicked,
                        "reversed",
                        {"EP,1,1,1,-300,0,0,0,0,0"},
                        {"UDL,1,", "UDL,2,"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The beam divided into three, its middle piece deleted, and the elements
// renumbered (the deleted piece's label goes with the map), then saved
// carrying the renumbering: the two pieces left take their shares of the
// beam's load and its group entry, and the deleted piece's share goes,
// named; nothing is written on no label.
TEST_F(LabelEditsWindow, APieceARenumberingTookAwayTakesNoShare)
{
    WriteGroupAndDesign();
    SubMeshMember(2, "3");
    ASSERT_EQ(mdiStore.ElementCount, 6);
    DeleteElements(5, 5);
    RenumberElements(1, 6);
    ASSERT_EQ(mdiStore.ElementCount, 4) << "the beam's and the piece's labels go";
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\n"
              "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    EXPECT_TRUE(Asked("portal.L1: UDL,0,0,-3000,0,1")) << LastMessage();
    const std::vector<std::array<long, 3>> want = {{1, 3, 3}, {1, 4, 3}, {1, 2, 4}, {2, 2, 1}};
    EXPECT_EQ(GroupEntries(ReadText(modelPath + ".G1")), want);
}

// The beam divided into three and its middle piece into two (the piece's
// label goes too), saved, or saved carrying a renumbering that takes both
// labels away: the beam's load, group entry and member design entry reach
// each of the four pieces that stand, once, and nothing is named or written
// on a label no element holds.
struct PieceDividedAgainRow {
    const char* name;
    bool renumbered;
    const char* lcase;
    std::vector<std::array<long, 3>> groups;
    std::vector<long> design;  // the labels of the "ME" lines, in order
};

void PrintTo(const PieceDividedAgainRow& row, std::ostream* os)
{
    *os << row.name;
}

class PieceDividedAgain : public LabelEditsWindow,
                          public ::testing::WithParamInterface<PieceDividedAgainRow> {};

TEST_P(PieceDividedAgain, ItsPiecesTakeTheBeamsShare)
{
    const PieceDividedAgainRow& row = GetParam();
    WriteGroupAndDesign();
    SubMeshMember(2, "3");
    ASSERT_EQ(mdiStore.ElementCount, 6);
    SubMeshMember(5, "2");
    ASSERT_EQ(mdiStore.ElementCount, 8);
    if (row.renumbered) {
        RenumberElements(1, 8);
        ASSERT_EQ(mdiStore.ElementCount, 6) << "the beam's and the piece's labels go";
        prompter.QueueAnswer(Answer::Yes);
    }
    const std::size_t shown = prompter.Messages().size();
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.lcase);
    EXPECT_EQ(GroupEntries(ReadText(modelPath + ".G1")), row.groups);
    std::vector<long> design;
    for (const std::string& l : SavedLines(DesignItems(modelPath))) {
        if (l.rfind("ME,", 0) == 0) {
            design.push_back(std::stol(l.substr(3)));
        }
    }
    std::sort(design.begin(), design.end());
    EXPECT_EQ(design, row.design);
    for (std::size_t k = shown; k < prompter.Messages().size(); ++k) {
        EXPECT_EQ(prompter.Messages()[k].find("removed"), std::string::npos) << prompter.Messages()[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PieceDividedAgain,
    ::testing::Values(
        PieceDividedAgainRow{"Saved",
                             false,
                             "LCASE,1\r\nUDL,4,0,-3000,0,1\r\nUDL,7,0,-3000,0,1\r\nUDL,8,0,-3000,0,1\r\n"
                             "UDL,6,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\n"
                             "END OF FILE\r\n",
                             {{1, 4, 3}, {1, 7, 3}, {1, 8, 3}, {1, 6, 3}, {1, 3, 4}, {2, 2, 1}},
                             {1, 3, 4, 6, 7, 8}},
        PieceDividedAgainRow{"RenumberingCarried",
                             true,
                             "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,5,0,-3000,0,1\r\nUDL,6,0,-3000,0,1\r\n"
                             "UDL,4,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\n"
                             "END OF FILE\r\n",
                             {{1, 3, 3}, {1, 5, 3}, {1, 6, 3}, {1, 4, 3}, {1, 2, 4}, {2, 2, 1}},
                             {1, 2, 3, 4, 5, 6}}),
    [](const ::testing::TestParamInfo<PieceDividedAgainRow>& info) { return std::string(info.param.name); });

// The beam reversed and then divided into three, or deleted, and the
// elements renumbered before one save that carries the renumbering (the
// beam's label goes with it): the beam's load, group entry and member design
// entry reach each of its pieces, or go with the deletion that named them;
// nothing is written on a label no element holds. The beam reversed and then
// its nodes renumbered, or its end merged into the node it stands on, before
// one save: it stays reversed, its point load 3 m from its new end 1.
struct ReversedThenTakenRow {
    const char* name;
    const char* edit;  // "divide", "delete", "merge", "renumber nodes" or "merge nodes"
    const char* lcase;
    std::vector<std::array<long, 3>> groups;
    std::vector<long> design;  // the labels of the "ME" lines, in order
    std::vector<long> joints;  // the elements of the "CN" lines at node 3
    // Lines typed and saved first (none: the portal as it is); the beam's
    // joint entry is then not written, nor the elements renumbered.
    const char* setup = nullptr;
    const char* loads = "";  // more lines of the case
};

// The case of the beam reversed and kept whole.
constexpr const char* kReversedOnce =
    "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nEP,2,1,3,0,-500,0,0,0,0\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n";

void PrintTo(const ReversedThenTakenRow& row, std::ostream* os)
{
    *os << row.name;
}

class ReversedThenTaken : public LabelEditsWindow,
                          public ::testing::WithParamInterface<ReversedThenTakenRow> {};

TEST_P(ReversedThenTaken, TheBeamsEntriesGoToItsPiecesOrWithTheDeletion)
{
    const ReversedThenTakenRow& row = GetParam();
    if (row.setup != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), row.setup, false).empty());
        Trigger(shell::kSave);
    }
    WriteGroupAndDesign();
    if (row.setup == nullptr) {
        WriteText(modelPath + ".ECI", "CN, 2 ,     3 ,       0.02500,    0.50000\r\n");
    }
    // A point load 1 m from the beam's end 1 shows where it lands.
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nEP,2,1,1,0,-500,0,0,0,0\r\nUDL,3,0,-1000,0,1\r\n" +
                  std::string(row.loads) + "END OF FILE\r\n");
    ReverseConnectivity(2);
    const std::string edit = row.edit;
    if (edit == "divide") {
        SubMeshMember(2, "3");
        ASSERT_EQ(mdiStore.ElementCount, 6);
    } else if (edit == "delete") {
        DeleteElements(2, 2);
    } else if (edit == "merge") {
        MergeBeamIntoColumn(Answer::Ok);
    } else if (edit == "renumber nodes") {
        first = 1, last = mdiStore.NodeCount;
        prompter.QueueAnswer(Answer::Yes);
        shell::RenumberNodesCommand(s());
        ASSERT_EQ(s().NodesRenumbered, 1) << "not renumbered";
        ASSERT_EQ(mdiStore.ElemNode1[2], 4);
    } else {
        ASSERT_NO_FATAL_FAILURE(MergeNodes(1, 3));
        ASSERT_EQ(mdiStore.NodeDefined[5], 0) << "not merged";
        ASSERT_EQ(mdiStore.ElemNode1[2], 3);
    }
    if (row.setup == nullptr) {
        RenumberElements(1, std::int16_t(mdiStore.ElementCount));
    }
    if (edit != "merge nodes") {
        prompter.QueueAnswer(Answer::Yes);
    }
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.lcase);
    EXPECT_EQ(GroupEntries(ReadText(modelPath + ".G1")), row.groups);
    std::vector<long> design;
    for (const std::string& l : SavedLines(DesignItems(modelPath))) {
        if (l.rfind("ME,", 0) == 0) {
            design.push_back(std::stol(l.substr(3)));
        }
    }
    std::sort(design.begin(), design.end());
    EXPECT_EQ(design, row.design);
    std::vector<long> joints;
    for (const std::string& l : SavedLines(ReadText(common::ResolveNoCase(modelPath + ".ECI")))) {
        if (l.rfind("CN,", 0) == 0) {
            joints.push_back(std::stol(l.substr(3)));
        }
    }
    EXPECT_EQ(joints, row.joints) << ReadText(common::ResolveNoCase(modelPath + ".ECI"));
    for (const long e : joints) {
        EXPECT_TRUE(mdiStore.ElemNode1[e] == 3 || mdiStore.ElemNode2[e] == 3) << "element " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ReversedThenTaken,
    ::testing::Values(
        // The point load, 3 m from the reversed beam's end 1, lies on its
        // third piece, 1/3 m from that piece's end 1.
        ReversedThenTakenRow{"Divided",
                             "divide",
                             "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-3000,0,1\r\nUDL,5,0,-3000,0,1\r\n"
                             "EP,5,1,.3333249,0,-500,0,0,0,0\r\nUDL,2,0,-1000,0,1\r\nEND OF FILE\r\n",
                             {{1, 3, 3}, {1, 4, 3}, {1, 5, 3}, {1, 2, 4}, {2, 2, 1}},
                             {1, 2, 3, 4, 5},
                             {3}},
        ReversedThenTakenRow{"Deleted",
                             "delete",
                             "LCASE,1\r\nUDL,2,0,-1000,0,1\r\nEND OF FILE\r\n",
                             {{1, 2, 4}, {2, 2, 1}},
                             {1, 2},
                             {}},
        // The column kept runs from the beam's end 2: the point load lies
        // 3 m along it.
        ReversedThenTakenRow{
            "Merged",
            "merge",
            "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nEP,1,1,3,0,-500,0,0,0,0\r\nUDL,2,0,-1000,0,1\r\n"
            "END OF FILE\r\n",
            {{1, 2, 4}, {2, 2, 1}},
            {1, 2},
            {}},
        // Couple 1 on the beam's axes takes those of its first piece, which
        // runs the other way: its displacement along x turns round.
        ReversedThenTakenRow{"DividedWithACoupleOnItsAxes",
                             "divide",
                             "LCASE,1\r\nUDL,4,0,-3000,0,1\r\nUDL,5,0,-3000,0,1\r\nUDL,6,0,-3000,0,1\r\n"
                             "EP,6,1,.3333249,0,-500,0,0,0,0\r\nUDL,3,0,-1000,0,1\r\nCDISP,1,1,-.001\r\n"
                             "END OF FILE\r\n",
                             {{1, 4, 3}, {1, 5, 3}, {1, 6, 3}, {1, 3, 4}, {2, 2, 1}},
                             {1, 3, 4, 5, 6},
                             {},
                             "SC,1,2,3,0,2,0",
                             "CDISP,1,1,.001\r\n"},
        // The beam runs to node 5, on node 3, and column 3 too: node 3 goes
        // with the renumbering, and node 5 takes label 4.
        ReversedThenTakenRow{"NodesRenumbered",
                             "renumber nodes",
                             kReversedOnce,
                             {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}},
                             {1, 2, 3},
                             {},
                             "N,5,4,3,0\nE,2,2,5\nE,3,4,5"},
        // The beam runs to node 5, which stands on node 3 and is merged into it.
        ReversedThenTakenRow{"NodesMerged",
                             "merge nodes",
                             kReversedOnce,
                             {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}},
                             {1, 2, 3},
                             {},
                             "N,5,4,3,0\nE,2,2,5"}),
    [](const ::testing::TestParamInfo<ReversedThenTakenRow>& info) { return std::string(info.param.name); });

// Edits of the beam before one save, each naming at its question what goes:
// reversed twice (back as the files know it) and then deleted, or moved onto
// nodes 1 and 4, off node 3 where its joint entry stands: its load and joint
// entry go with it, as when it was never reversed.
struct EditsBeforeASaveRow {
    const char* name;
    void (*edit)(class EditsBeforeASave&);
    const char* named;  // what the last question names
    const char* lcase;  // the case as saved
};

void PrintTo(const EditsBeforeASaveRow& row, std::ostream* os)
{
    *os << row.name;
}

class EditsBeforeASave : public LabelEditsWindow, public ::testing::WithParamInterface<EditsBeforeASaveRow> {
public:
    void ReversedTwice()
    {
        ReverseConnectivity(2);
        ReverseConnectivity(2);
        ASSERT_EQ(mdiStore.ElemNode1[2], 2);
    }
    void Delete() { DeleteElements(2, 2); }
    void Move() { MoveElement(2, 1, 4, Answer::Ok); }
};

TEST_P(EditsBeforeASave, WhatGoesIsNamedAndGone)
{
    const EditsBeforeASaveRow& row = GetParam();
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nEP,2,1,3,0,-500,0,0,0,0\r\nUDL,3,0,-1000,0,1\r\n"
              "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    WriteText(modelPath + ".ECI", "CN, 2 ,     3 ,       0.02500,    0.50000\r\n");
    ASSERT_NO_FATAL_FAILURE(row.edit(*this));
    EXPECT_NE(LastAsk("Accept Changes").find(row.named), std::string::npos) << LastAsk("Accept Changes");
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.lcase);
    std::vector<long> joints;
    for (const std::string& l : SavedLines(ReadText(common::ResolveNoCase(modelPath + ".ECI")))) {
        if (l.rfind("CN,", 0) == 0) {
            joints.push_back(std::stol(l.substr(3)));
        }
    }
    for (const long e : joints) {
        EXPECT_TRUE(mdiStore.ElemNode1[e] == 3 || mdiStore.ElemNode2[e] == 3) << "element " << e;
    }
}

// The case without the beam's loads.
constexpr const char* kBeamsLoadsGone =
    "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";

INSTANTIATE_TEST_SUITE_P(Seeds, EditsBeforeASave,
                         ::testing::Values(EditsBeforeASaveRow{"ReversedTwiceThenDeleted",
                                                               [](EditsBeforeASave& t) {
                                                                   t.ReversedTwice();
                                                                   t.Delete();
                                                               },
                                                               "EP,2,1,3", kBeamsLoadsGone},
                                           EditsBeforeASaveRow{"ReversedTwiceThenMoved",
                                                               [](EditsBeforeASave& t) {
                                                                   t.ReversedTwice();
                                                                   t.Move();
                                                               },
                                                               "CN, 2", kBeamsLoadsGone}),
                         [](const ::testing::TestParamInfo<EditsBeforeASaveRow>& info) {
                             return std::string(info.param.name);
                         });

// A load that lies partly or wholly beyond the 4 m beam, as a move of its
// node leaves it: Sub Mesh of the beam into three, or its merge into the
// column laid on its nodes the other way, names it at "Accept Changes",
// before the Yes, never only at the save; so does Sub Mesh of the beam with
// a 0.2 m offset along it at end 1, whose places are measured from node 2
// and reach its clear end 4 m from it (a place short of that is on it and
// named by nothing). The save then writes the part on the
// beam to the piece or member that holds it, and keeps the column's load.
struct OffBeamLoadRow {
    const char* name;
    const char* line;
    bool merge;
    std::vector<std::string> kept;  // the beam's lines the save writes
    const char* offset = nullptr;   // typed and saved before the case
    bool named = true;              // false: the beam holds it, nothing is named
};

void PrintTo(const OffBeamLoadRow& row, std::ostream* os)
{
    *os << row.name;
}

class OffBeamLoad : public LabelEditsWindow, public ::testing::WithParamInterface<OffBeamLoadRow> {};

TEST_P(OffBeamLoad, IsNamedBeforeTheYes)
{
    const OffBeamLoadRow& row = GetParam();
    if (row.offset != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), row.offset, false).empty());
        Trigger(shell::kSave);
    }
    constexpr const char* kColumnLoad = "UDL,3,0,-1000,0,1";
    WriteText(modelPath + ".L1",
              std::string("LCASE,1\r\n") + row.line + "\r\n" + kColumnLoad + "\r\nEND OF FILE\r\n");
    if (row.merge) {
        ASSERT_NO_FATAL_FAILURE(MergeBeamIntoColumn(Answer::Ok));
    } else {
        ASSERT_NO_FATAL_FAILURE(SubMeshMember(2, "3"));
    }
    EXPECT_EQ(LastAsk("Accept Changes").find(row.line) != std::string::npos, row.named)
        << LastAsk("Accept Changes");
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    std::vector<std::string> want = {"LCASE,1"};
    want.insert(want.end(), row.kept.begin(), row.kept.end());
    want.push_back(kColumnLoad);
    want.push_back("END OF FILE");
    EXPECT_EQ(SavedLines(ReadText(modelPath + ".L1")), want);
}

// The part of the load from 3 to 4 m on the last third (piece 6), from its
// node 1 as every place is measured, at the saved nodes' 4 decimals: its
// 25 N kept.
constexpr const char* kOnLastThird = "ED,6,1,.333325,1.3333001,0,0,-20.0005,-30.00075,0,0";

INSTANTIATE_TEST_SUITE_P(
    Edits, OffBeamLoad,
    ::testing::Values(
        OffBeamLoadRow{"SubMeshPointBeyond", "EP,2,1,5,0,-3000,0,0,0,0", false, {}},
        OffBeamLoadRow{"SubMeshDistributedPartlyBeyond", "ED,2,1,3,5,0,0,-20,-40,0,0", false, {kOnLastThird}},
        OffBeamLoadRow{"MergeDistributedPartlyBeyond",
                       "ED,2,1,3,5,0,0,-20,-40,0,0",
                       true,
                       {"ED,1,1,0,1,0,0,-30,-20,0,0"}},
        OffBeamLoadRow{
            "ShiftedSubMeshPointBeyond", "EP,2,1,5,0,-3000,0,0,0,0", false, {}, "EOF,2,1,2,.2,0,0"},
        OffBeamLoadRow{"ShiftedSubMeshDistributedPartlyBeyond",
                       "ED,2,1,3,5,0,0,-20,-40,0,0",
                       false,
                       {kOnLastThird},
                       "EOF,2,1,2,.2,0,0"},
        // 0.1 m short of the clear end, which lies 3.8 m from the clear start.
        OffBeamLoadRow{"ShiftedSubMeshPointOnTheClearSpan",
                       "EP,2,1,3.9,0,-3000,0,0,0,0",
                       false,
                       {"EP,6,1,1.233303,0,-3000,0,0,0,0"},
                       "EOF,2,1,2,.2,0,0",
                       false}),
    [](const ::testing::TestParamInfo<OffBeamLoadRow>& info) { return std::string(info.param.name); });

// Column 1 deleted and the elements renumbered, then the model saved under
// another name carrying the renumbering, by Save As itself and through the
// model copy program (a stand-in that copies the entries anew): the copy of
// the group set is brought up to the new labels as the set itself would be
// (it is no set written since the renumbering).
class SaveAsCopies : public LabelEditsWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveAsCopies, CarryTheRenumberingIntoTheGroupSet)
{
    WriteGroupAndDesign();
    DeleteElements(1, 1);
    RenumberElements(1, 3);
    ASSERT_EQ(mdiStore.ElementCount, 2);
    const std::string copy = (fs::path(modelPath).parent_path() / "copy").string();
    if (GetParam()) {
        WriteProgram(shell::kModelCopier, "#!/bin/sh\nfor e in G1 NSG NSL MLA ELN L1; do cp \"" + modelPath +
                                              ".$e\" \"" + copy + ".$e\"; done\nexit 0\n");
    }
    mdi->SetFileDialogHook([copy](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(copy + ".XYZ");
    });
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSaveAs);
    ASSERT_EQ(mdiStore.ModelPath, copy);
    const std::vector<std::array<long, 3>> want = {{1, 1, 3}, {1, 2, 4}, {2, 2, 1}};
    EXPECT_EQ(GroupEntries(ReadText(copy + ".G1")), want);
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveAsCopies, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByTheCopyProgram" : "BySaveAs");
                         });

// Elements renumbered after column 1 went (the beam takes label 1, column 3
// label 2), and the save brings the files to the new labels: the group set
// follows as the load case does, though this save wrote it itself before the
// map reached it (the copy a save under another name makes, the version an
// Undo across an earlier save gives back). Rows whose steps lead elsewhere
// give the load case and group entries the last save must leave.
struct RenumberedRow {
    const char* steps;
    const char* lcase =
        "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
    std::vector<std::array<long, 3>> groups = {{1, 1, 3}, {1, 2, 4}, {2, 2, 1}};
    // The last save left the renumbering out of the files: the list of
    // files on old labels names the case, the group set and the design file.
    bool leftOld = false;
    // What the last "Accept Changes" names as going.
    std::vector<const char*> asked = {};
    // The member design file the last save leaves (not checked when null).
    const char* design = nullptr;
    // The labels of the member design entries the last save leaves; empty:
    // not checked.
    std::vector<int> designed = {};
};

void PrintTo(const RenumberedRow& row, std::ostream* os)
{
    *os << row.steps;
}

// The beam's pieces renumbered to 3, 4 and 5, column 3 to 2.
constexpr const char* kPiecesCase =
    "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-3000,0,1\r\nUDL,5,0,-3000,0,1\r\n"
    "UDL,2,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
const std::vector<std::array<long, 3>> kPiecesGroups = {
    {1, 3, 3}, {1, 4, 3}, {1, 5, 3}, {1, 2, 4}, {2, 2, 1}};
// The beam's pieces renumbered to 2, 3 and 4, column 3's to 5, 6 and 7.
constexpr const char* kBothCase =
    "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-3000,0,1\r\n"
    "UDL,5,0,-1000,0,1\r\nUDL,6,0,-1000,0,1\r\nUDL,7,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\n"
    "END OF FILE\r\n";
const std::vector<std::array<long, 3>> kBothGroups = {{1, 2, 3}, {1, 3, 3}, {1, 4, 3}, {1, 5, 4},
                                                      {1, 6, 4}, {1, 7, 4}, {2, 2, 1}};
// The beam's three pieces renumbered to 1, 2 and 3, the columns gone.
constexpr const char* kBeamPiecesCase =
    "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-3000,0,1\r\n"
    "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
const std::vector<std::array<long, 3>> kBeamPiecesGroups = {{1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {2, 2, 1}};

// The beam alone loaded, column 3 gone.
constexpr const char* kBeamCase = "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
// Column 3 divided into three, on labels 4, 5 and 6.
constexpr const char* kColumnPiecesCase =
    "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nUDL,5,0,-1000,0,1\r\nUDL,6,0,-1000,0,1\r\n"
    "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";

// Column 3 alone left, on label 1.
constexpr const char* kColumnCase =
    "LCASE,1\r\nUDL,1,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";

// The beam alone, on label 1, its node 2 on label 1.
constexpr const char* kBeamOnNode1Case =
    "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nNF,1,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
// The design entries of the beam and column 3 on labels 1 and 2, and of the
// beam alone on label 1.
constexpr const char* kTwoMembersDesign =
    "Member design data\r\nME,1         4.000 1.000    4.000 1.000    2.000\r\n"
    "ME,2         3.000 0.700    3.000 1.000    3.000\r\n";
constexpr const char* kBeamDesign =
    "Member design data\r\nME,1         4.000 1.000    4.000 1.000    2.000\r\n";

class RenumberingCarried : public EditSaveSequences, public ::testing::WithParamInterface<RenumberedRow> {};

TEST_P(RenumberingCarried, TheGroupSetFollowsTheMap)
{
    std::vector<Files> saved;
    std::size_t shown = 0;
    RunSteps(GetParam().steps, saved, shown);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(saved.back().lcase, GetParam().lcase);
    std::vector<std::array<long, 3>> entries;
    for (const std::string& l : SavedLines(saved.back().groups)) {
        if (const auto g = loads::ParseGroupLine(l)) {
            entries.push_back(*g);
        }
    }
    EXPECT_EQ(entries, GetParam().groups) << saved.back().groups;
    EXPECT_EQ(common::FilesWithOldLabels(modelPath).size(), GetParam().leftOld ? 3u : 0u);
    if (!GetParam().designed.empty()) {
        std::vector<int> designed;
        for (const std::string& l : SavedLines(saved.back().design)) {
            if (l.rfind("ME,", 0) == 0) {
                designed.push_back(std::stoi(l.substr(3)));
            }
        }
        EXPECT_EQ(designed, GetParam().designed) << saved.back().design;
    }
    if (GetParam().design != nullptr) {
        EXPECT_EQ(DesignItems(modelPath), GetParam().design);
    }
    // A save that brought the files to the new labels leaves no map and no
    // list of files on old labels waiting.
    if (!GetParam().leftOld) {
        for (const std::string ext : {".OLDLAB", ".~RENN", ".~RENE"}) {
            EXPECT_FALSE(common::FileExistsNoCase(modelPath + ext)) << ext;
        }
    }
    for (const char* named : GetParam().asked) {
        EXPECT_NE(LastAsk("Accept Changes").find(named), std::string::npos) << named << "\n"
                                                                            << LastAsk("Accept Changes");
    }
}

// The files left on the labels before a renumbering, then an edit saved
// under another name and undone: the list of files on old labels that the
// Undo gives back names the files of the set saved, as the list the save
// under another name wrote did.
TEST_F(EditSaveSequences, AListOfFilesOnOldLabelsGivenBackNamesTheSetSaved)
{
    std::vector<Files> saved;
    std::size_t shown = 0;
    RunSteps("del1 renum saveold del3 saveas undo save", saved, shown);
    if (HasFatalFailure()) {
        return;
    }
    const std::vector<std::string> stale = common::FilesWithOldLabels(modelPath);
    ASSERT_EQ(stale.size(), 3u);
    for (const std::string& f : stale) {
        EXPECT_EQ(fs::path(f).stem(), fs::path(modelPath).filename()) << f;
    }
}

// The beam deleted or divided and saved (under other names) with the
// renumbering left out, which takes its label out of the waiting map; the
// Undo across those saves brings the beam back, and the column is divided
// and renumbered (its pieces take 2, 3 and 4): the beam keeps its load and
// group entry on label 1.
constexpr const char* kBeamBack =
    "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
    "UDL,4,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n";
const std::vector<std::array<long, 3>> kBeamBackGroups = {
    {1, 1, 3}, {1, 2, 4}, {1, 3, 4}, {1, 4, 4}, {2, 2, 1}};

INSTANTIATE_TEST_SUITE_P(UndoAcrossLeftSaves, RenumberingCarried,
                         ::testing::Values(RenumberedRow{"del1 renum del1 saveold undo sub2 renum save",
                                                         kBeamBack, kBeamBackGroups},
                                           RenumberedRow{"del1 renum sub1 saveold undo sub2 renum save",
                                                         kBeamBack, kBeamBackGroups},
                                           RenumberedRow{
                                               "del1 renum sub1 saveasold saveas undo sub2 renum saveas",
                                               kBeamBack, kBeamBackGroups}));

INSTANTIATE_TEST_SUITE_P(
    Sequences, RenumberingCarried,
    ::testing::Values(
        RenumberedRow{"del1 renum save"}, RenumberedRow{"del1 renum saveas"},
        // Undo across a save that left the renumbering out,
        // to an edit made after it: the files given back
        // are still on the labels before it, and stay
        // listed while the map waits for them.
        RenumberedRow{"del1 renum del2 saveold undo save",
                      "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}},
                      true},
        RenumberedRow{"del3 save undo del1 renum save"}, RenumberedRow{"del3 save undo del1 renum saveas"},
        // A brace added and saved, then deleted and the elements renumbered
        // with the files left on the labels before; again, and saved under
        // another name with the maps applied, which move no label of the
        // design file: it is on the new labels all the same, so the column
        // deleted next goes from it at the save.
        RenumberedRow{"brace save del4 renum saveold brace del4 renum saveas del1 save",
                      "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\n"
                      "END OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}},
                      false,
                      {},
                      nullptr,
                      {2, 3}},
        // Undo to the renumbering across a save that
        // carried edits made after it (or after a
        // save of it): the case given back is the
        // renumbered one.
        RenumberedRow{"del1 renum del2 save undo saveas"},
        RenumberedRow{"del1 renum del2 sub1 save undo undo saveas"},
        // The beam divided into three and the elements
        // renumbered, which takes the beam's label away
        // (the pieces take 3, 4 and 5, column 3 label 2),
        // then an edit saved carrying the renumbering
        // and undone: the beam's load and group entry
        // stay on its pieces, none on the label that
        // held them for that save.
        RenumberedRow{"sub2 renum save", kPiecesCase, kPiecesGroups},
        RenumberedRow{"sub2 renum del1 save undo save", kPiecesCase, kPiecesGroups},
        RenumberedRow{"sub2 renum del1 saveas undo save", kPiecesCase, kPiecesGroups},
        // After that Undo, column 3 (label 2 now) divided and the elements
        // renumbered again, which takes its label away too: each member's
        // pieces keep its own load and group entry, though the save finds
        // both parents waiting on labels that hold them.
        RenumberedRow{"sub2 renum del1 save undo sub2 renum save", kBothCase, kBothGroups},
        // Column 3 divided after a renumbering, the save carrying it
        // undone across, and the elements renumbered again, which takes
        // the column's label away: the files given back name the column by
        // its label after the first map, and its pieces take its load and
        // group entry, none the beam's.
        RenumberedRow{"del1 renum sub2 del1 save undo renum save", kBeamBack, kBeamBackGroups},
        RenumberedRow{"del1 renum sub2 del1 save undo renum saveas", kBeamBack, kBeamBackGroups},
        // Column 3 deleted and saved while the files wait on the labels
        // before a renumbering, then the beam divided (a piece takes the
        // column's label) and renumbered: the column's load and group
        // entry go with it, none reaches the piece.
        RenumberedRow{"del1 renum saveold del2 save sub1 renum save", kBeamPiecesCase, kBeamPiecesGroups},
        // Then a piece deleted and saved, the model saved under another
        // name, and the deletion undone across both: the files given back
        // hold the new labels, and the list of files on old labels, which
        // the first set kept though none it named still held them, does not
        // put them back on the old ones.
        RenumberedRow{"del1 renum saveold del2 save sub1 renum del2 save saveas undo save", kBeamPiecesCase,
                      kBeamPiecesGroups},
        // The beam written over by a line (its load and group
        // entry go), the new one divided and the elements
        // renumbered, which takes its label away: none of the
        // beam's load or group entry reaches the pieces.
        RenumberedRow{"over2 sub2 renum save",
                      "LCASE,1\r\nUDL,2,0,-1000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 2, 4}, {2, 2, 1}}},
        // The same while the files wait on the labels before a renumbering,
        // with a save between the division and the renumbering: that save
        // takes the beam out of the waiting map, and the pieces take nothing
        // from its label when the map is carried.
        RenumberedRow{"del1 renum saveold over1 sub1 save renum save", kColumnCase, {{1, 1, 4}, {2, 2, 1}}},
        // Column 3 deleted and saved while the files wait on the labels before
        // a renumbering (the waiting map takes it out), then undone across that
        // save: the map holds the column again, so that when the beam is
        // deleted and the elements renumbered the column keeps its load and
        // group entry on its new label 1, whether that save was under another
        // name (the map goes with the model) or not. Re-done, the map takes
        // it out again.
        RenumberedRow{
            "del1 renum saveold del2 save undo del1 renum save", kColumnCase, {{1, 1, 4}, {2, 2, 1}}},
        RenumberedRow{
            "del1 renum saveold del2 saveas undo del1 renum save", kColumnCase, {{1, 1, 4}, {2, 2, 1}}},
        RenumberedRow{"del1 renum saveold del2 save undo redo sub1 renum save",
                      "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-3000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {2, 2, 1}}},
        // The same with a node renumbering (a typed node 20 that it takes
        // away): node 2, freed, deleted and saved, then the three deletions
        // undone across that save; the next node renumbering carried keeps
        // the node's load and group entry.
        RenumberedRow{"type nrenum saveold del1 del2 node2 save undo undo undo type nrenum save",
                      "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}}},
        // Node 2 merged into node 1 while the files wait on the labels
        // before a node renumbering: its load goes to node 1 and its group
        // entry goes, and the map carried later (node 2's label is taken
        // by node 3) puts nothing on the node that takes its label.
        RenumberedRow{"del1 type nrenum saveold merge2 save type nrenum save",
                      "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                      "NF,1,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}},
                      false,
                      {"portal.G1: node 2 in group 1"}},
        // The beam merged there into column 1 laid over it: the column takes
        // its load, and "Accept Changes" names the beam's entry in the set on
        // old labels, which goes.
        RenumberedRow{"type nrenum saveold mergebeam save type nrenum save",
                      "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 3, 4}, {2, 2, 1}},
                      false,
                      {"portal.G1: element 2 in group 3"}},
        // Column 3 deleted while the files wait on the labels before a node
        // renumbering alone, which name elements by their labels now: its
        // load and group entry go from them, whether the model was saved
        // under another name or the list was given back by an Undo, and
        // none is left for the element that takes its label.
        RenumberedRow{"type nrenum saveold del3 save type nrenum save",
                      kBeamCase,
                      {{1, 2, 3}, {2, 2, 1}},
                      false,
                      {"portal.L1: UDL,3,0,-1000,0,1", "portal.G1: element 3 in group 4"}},
        RenumberedRow{
            "type nrenum saveasold del3 saveas type nrenum saveas", kBeamCase, {{1, 2, 3}, {2, 2, 1}}},
        // The joint design file waits there too: the column's entry goes
        // from it, and is named.
        RenumberedRow{"joint type nrenum saveold del3 save type nrenum save",
                      kBeamCase,
                      {{1, 2, 3}, {2, 2, 1}},
                      false,
                      {"portal.ECI: CN, 3 ,     3 ,"}},
        // Node 3 deleted there once the members at it are: the joint
        // entries at it go from the joint design file by its label there,
        // and "Accept Changes" names them.
        RenumberedRow{"joint type nrenum saveold del2 del3 node3 save type nrenum save",
                      "LCASE,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{2, 2, 1}},
                      false,
                      {"portal.ECI: CN, 3 ,     3 ,", "portal.ECI: CN, 2 ,     3 ,"}},
        RenumberedRow{"type nrenum saveold del3 save undo save del3 save type nrenum save",
                      kBeamCase,
                      {{1, 2, 3}, {2, 2, 1}}},
        // Divided there, its pieces take its load and group entry, by Sub
        // Mesh, by a node put on it or where a brace crosses it.
        RenumberedRow{"type nrenum saveold sub3 save type nrenum save",
                      kColumnPiecesCase,
                      {{1, 2, 3}, {1, 4, 4}, {1, 5, 4}, {1, 6, 4}, {2, 2, 1}}},
        RenumberedRow{"type nrenum saveold on3 save type nrenum save",
                      "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}, {1, 4, 4}}},
        RenumberedRow{"brace type nrenum saveold cross save type nrenum save",
                      "LCASE,1\r\nUDL,5,0,-3000,0,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n"
                      "NF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}, {1, 5, 3}}},
        // Node 1 deleted with column 1 and the nodes renumbered (2, 3 and 4
        // take 1, 2 and 3), saved with the files left on the labels before,
        // then the elements renumbered and saved to the new labels: the node
        // map that waits is carried with the element map, whether column 3
        // went before the node renumbering, after it or with a save between.
        RenumberedRow{"del1 node1 nrenum saveold renum save",
                      "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\nNF,1,1000,0,0,0,0,0,0\r\n"
                      "END OF FILE\r\n",
                      {{1, 1, 3}, {1, 2, 4}, {2, 1, 1}},
                      false,
                      {},
                      kTwoMembersDesign},
        // Undone across that save to an edit made before it: the files, the
        // maps and the list given back are those the save left.
        RenumberedRow{"del1 node1 nrenum saveold renum del2 save undo save",
                      "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\nNF,1,1000,0,0,0,0,0,0\r\n"
                      "END OF FILE\r\n",
                      {{1, 1, 3}, {1, 2, 4}, {2, 1, 1}},
                      false,
                      {},
                      kTwoMembersDesign},
        RenumberedRow{"del1 node1 nrenum saveold del3 renum save",
                      kBeamOnNode1Case,
                      {{1, 1, 3}, {2, 1, 1}},
                      false,
                      {},
                      kBeamDesign},
        RenumberedRow{"del1 node1 nrenum saveold del3 save renum save",
                      kBeamOnNode1Case,
                      {{1, 1, 3}, {2, 1, 1}},
                      false,
                      {},
                      kBeamDesign},
        // The files left on the labels before an element renumbering, then
        // before a node renumbering: the design file stays listed for the
        // element map, so that column 3 (label 2 now) deleted meanwhile takes
        // its own entry from it, not the beam's, which the map then brings to
        // label 1.
        RenumberedRow{"del1 renum saveold type nrenum saveold",
                      "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\n"
                      "END OF FILE\r\n",
                      {{1, 2, 3}, {1, 3, 4}, {2, 2, 1}},
                      true},
        RenumberedRow{"del1 renum saveold type nrenum saveold del2 save type nrenum save",
                      "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n",
                      {{1, 1, 3}, {2, 2, 1}},
                      false,
                      {},
                      kBeamDesign}));

// Node 2 left free (the column 1 and the beam deleted) and deleted, while the
// files stay on the labels before an element renumbering: before the
// renumbering, after it, or at a later save that asks nothing. An element
// renumbering moves no node label, so those files name node 2 by its label
// now: its load and group entry go from them, named, and the files still
// read as on the old labels, for the element map that waits for them. After
// a node renumbering left (`gone` false: node 2 went with it, node 3 took
// label 2, and that node is deleted) the files name the node deleted by its
// label before the renumbering (3), and node 2's load and entry stay for the
// map to take. An Undo across the save that took them (`gone` false) gives
// them back, and the files still read as on the old labels (`stale` of them).
// Node 2 merged into node 1 the same ways (`kept` 1): its load goes to node 1
// and its group entry goes. A node renumbering moves no element label: the
// members deleted (`membersGone`: all three) take their loads and group
// entries from those files.
struct NodeOldLabelsRow {
    const char* steps;
    bool gone = true;
    std::size_t stale = 3;
    int kept = 0;
    bool membersGone = false;
};

void PrintTo(const NodeOldLabelsRow& row, std::ostream* os)
{
    *os << row.steps;
}

class NodeDeletedOnOldLabels : public EditSaveSequences,
                               public ::testing::WithParamInterface<NodeOldLabelsRow> {};

TEST_P(NodeDeletedOnOldLabels, TakesItsEntriesFromTheFilesLeft)
{
    const NodeOldLabelsRow& row = GetParam();
    std::vector<Files> saved;
    std::size_t shown = 0;
    RunSteps(row.steps, saved, shown);
    if (HasFatalFailure()) {
        return;
    }
    std::string told;
    for (std::size_t k = row.gone ? 0 : shown; k < prompter.Messages().size(); ++k) {
        told += prompter.Messages()[k] + "\n";
    }
    if (!row.gone) {
        EXPECT_EQ(saved.back().lcase,
                  row.membersGone ? "LCASE,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n" : kCase);
        if (row.membersGone) {
            EXPECT_EQ(GroupEntries(saved.back().groups), (std::vector<std::array<long, 3>>{{2, 2, 1}}));
        } else {
            EXPECT_EQ(saved.back().groups, kGroups());
        }
        EXPECT_EQ(told.find("NF,2"), std::string::npos) << told;
        EXPECT_EQ(common::FilesWithOldLabels(modelPath).size(), row.stale);
        return;
    }
    const std::string load = row.kept == 0 ? "" : "NF," + std::to_string(row.kept) + ",1000,0,0,0,0,0,0\r\n";
    EXPECT_EQ(saved.back().lcase,
              "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\n" + load + "END OF FILE\r\n");
    const std::vector<std::array<long, 3>> left = {{1, 2, 3}, {1, 3, 4}};
    EXPECT_EQ(GroupEntries(saved.back().groups), left);
    EXPECT_EQ(common::FilesWithOldLabels(modelPath).size(), 3u);
    std::vector<const char*> names = {"portal.G1: node 2 in group 1"};
    if (row.kept == 0) {
        names.push_back("portal.L1: NF,2,1000,0,0,0,0,0,0");
    }
    for (const char* named : names) {
        EXPECT_NE(told.find(named), std::string::npos) << named << "\n" << told;
        // Deleted once the files were left, before the user says yes.
        if (std::string(row.steps).find("saveold node2") != std::string::npos) {
            EXPECT_NE(LastAsk("Accept Changes").find(named), std::string::npos) << named << "\n"
                                                                                << LastAsk("Accept Changes");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, NodeDeletedOnOldLabels,
    ::testing::Values(NodeOldLabelsRow{"del1 del2 node2 renum saveold"},
                      NodeOldLabelsRow{"del1 del2 renum node2 saveold"},
                      NodeOldLabelsRow{"del1 del2 renum saveold node2 save"},
                      NodeOldLabelsRow{"del1 del2 renum saveold node2 save undo save", false},
                      // The member design file names no node.
                      NodeOldLabelsRow{"del1 del2 nrenum del3 node2 saveold", false, 2, 0, true},
                      // Node 2 merged into node 1 (column 1 deleted), before the
                      // renumbering or once the files were left.
                      NodeOldLabelsRow{"del1 merge2 renum saveold", true, 3, 1},
                      NodeOldLabelsRow{"del1 renum saveold merge1 save", true, 3, 1}));

// One rule for a node that a deleted element leaves free, whether the menu's
// Delete or `EDEL` takes the element: the node stays, with its restraint and
// its load.
TEST_F(LabelEditsWindow, ANodeADeletionLeavesFreeStaysWithItsLoad)
{
    for (const char* way : {"menu", "EDEL,1"}) {
        SCOPED_TRACE(way);
        WriteText(modelPath + ".L1", "LCASE,1\r\nNF,1,500,0,0,0,0,0,0\r\nEND OF FILE\r\n");
        if (std::string(way) == "menu") {
            DeleteElements(1, 1);
        } else {
            ASSERT_TRUE(shell::InterpretTypedLines(s(), way, false).empty());
        }
        ASSERT_EQ(mdiStore.ElemNode1[1], mdiStore.ElemNode2[1]) << "column 1 is not deleted";
        Trigger(shell::kSave);
        const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
        EXPECT_NE(saved.find("N,1,0,0,0"), std::string::npos) << saved;
        EXPECT_NE(saved.find("REST,1,"), std::string::npos) << saved;
        EXPECT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nNF,1,500,0,0,0,0,0,0\r\nEND OF FILE\r\n");
        // The column back for the next way.
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "E,1,1,2", false).empty());
        Trigger(shell::kSave);
    }
}

// The commands that end the Undo history say so in their question when
// there is a history to end; Couples > Re-Number says that the CFACT and
// CDISP records are carried, as the save carries them.
TEST_F(LabelEditsWindow, CommandsThatEndTheUndoHistorySaySo)
{
    const struct {
        void (*command)(shell::Session&);
        const char* question;
    } rows[] = {
        {shell::RenumberNodesCommand, "This will renumber all NODES"},
        {shell::RenumberElementsCommand, "This will renumber all ELEMENTS"},
        {shell::RenumberCouplesCommand, "This will renumber all Couples"},
        {shell::DeleteUnusedPropertiesCommand, "This will DELETE all unused properties"},
    };
    DeleteElements(2, 2);
    ASSERT_TRUE(s().services.UndoHistory && s().services.UndoHistory());
    for (const auto& row : rows) {
        prompter.QueueAnswer(Answer::No);
        row.command(s());
        const std::string asked = LastAsk(row.question);
        EXPECT_NE(asked.find("the Undo history ends here"), std::string::npos) << asked;
    }
    const std::string couples = LastAsk("This will renumber all Couples");
    EXPECT_NE(couples.find("CFACT and CDISP Load Case commands are carried"), std::string::npos) << couples;
    EXPECT_EQ(couples.find("CDISP Load Case commands may require"), std::string::npos) << couples;
}

// Prop > Delete Unused Properties on codes 1 (columns), 2 (unused) and 3
// (the beam): the beam takes code 2, and the records keyed by a code follow
// it in the load cases when the model is saved or saved under another name,
// so that the beam keeps its PUDL and PTEMP rather than a load on code 3 the
// model no longer has. A record on the deleted code 2 would otherwise fall
// on the beam: it is named before the user says yes and removed at the save.
// Run again before the save, once the beam has moved to code 1, the command
// names the beam's records by the codes the case still holds.
TEST_F(LabelEditsWindow, DeletingUnusedPropertiesCarriesTheCodeKeyedLoads)
{
    const std::string kept =
        "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nPUDL,2,-2,-300\r\nPTEMP,2,40\r\nPPRESS,1,100000,0\r\n"
        "END OF FILE\r\n";
    const struct {
        const char* name;
        bool saveAs, again;
        std::string file;
        std::vector<std::string> dropped;
    } rows[] = {
        {"save", false, false, kept, {"PUDL,2,-2,-50"}},
        {"twice, then save",
         false,
         true,
         "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nPPRESS,1,100000,0\r\nEND OF FILE\r\n",
         {"PUDL,3,-2,-300", "PTEMP,3,40", "PUDL,2,-2,-50"}},
        // Last: the model in hand is the copy from here on.
        {"save as", true, false, kept, {"PUDL,2,-2,-50"}},
    };
    const std::string copy = (fs::path(modelPath).parent_path() / "portal2").string();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(BeamOnThirdCode());
        ASSERT_EQ(mdiStore.GeomCount, 3);
        ASSERT_EQ(mdiStore.ElemGeom[2], 3);
        Trigger(shell::kSave);
        const std::string before =
            "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nPUDL,3,-2,-300\r\nPTEMP,3,40\r\n"
            "PPRESS,1,100000,0\r\nPUDL,2,-2,-50\r\nEND OF FILE\r\n";
        WriteText(modelPath + ".L1", before);

        prompter.QueueAnswer(Answer::Yes);
        shell::DeleteUnusedPropertiesCommand(s());
        ASSERT_EQ(mdiStore.GeomCount, 2);
        ASSERT_EQ(mdiStore.ElemGeom[2], 2);
        std::string asked = LastAsk("This will DELETE all unused properties");
        EXPECT_NE(asked.find("portal.L1: PUDL,2,-2,-50"), std::string::npos) << asked;
        EXPECT_EQ(asked.find("PUDL,3"), std::string::npos) << asked;
        if (row.again) {
            ASSERT_TRUE(shell::InterpretTypedLines(s(), "EMOD,2,2,0,1,1", false).empty());
            prompter.QueueAnswer(Answer::Yes);
            shell::DeleteUnusedPropertiesCommand(s());
            ASSERT_EQ(mdiStore.GeomCount, 1);
            asked = LastAsk("This will DELETE all unused properties");
            EXPECT_NE(asked.find("portal.L1: PUDL,3,-2,-300\rportal.L1: PTEMP,3,40"), std::string::npos)
                << asked;
        }
        EXPECT_EQ(ReadText(modelPath + ".L1"), before) << "written before the save";

        std::string saved = modelPath;
        if (row.saveAs) {
            mdi->SetFileDialogHook([copy](bool, const std::string&, const std::string&, const std::string&) {
                return std::optional<std::string>(copy + ".XYZ");
            });
            Trigger(shell::kSaveAs);
            ASSERT_EQ(mdiStore.ModelPath, copy);
            saved = copy;
            // The set left behind still holds the codes its case names.
            EXPECT_EQ(ReadText(modelPath + ".L1"), before);
        } else {
            Trigger(shell::kSave);
        }
        EXPECT_EQ(ReadText(saved + ".L1"), row.file);
        EXPECT_TRUE(s().PendingGeomCodes.empty());
        for (const std::string& d : row.dropped) {
            EXPECT_TRUE(Asked(fs::path(saved).filename().string() + ".L1: " + d)) << d;
        }
    }
}

// A give-back that finds its file changed since the save names, with the
// file, the lines the user must put back: those the save took out, never a
// line the save left that the user has changed since.
TEST(FileRestore, AFileChangedSinceTheSaveNamesTheLinesToPutBack)
{
    const fs::path folder = fs::temp_directory_path() / ("restore-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string left = "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n";
    {
        std::ofstream out(folder / "lt.L1", std::ios::binary);
        out << "LCASE,1\r\nUDL,3,0,-2000,0,1\r\nEND OF FILE\r\nNF,2,500\r\n";
    }
    shell::FileRestores restores;
    restores[(folder / "lt.L1").string()] = {
        "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nEP,2,1,2,0,-10000\r\nEND OF FILE\r\n", left};
    const std::vector<std::string> refused = shell::ApplyFileRestores(restores, (folder / "lt").string());
    fs::remove_all(folder);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0],
              "lt.L1: changed since the model was saved; the lines to put back:\r  UDL,2,0,-3000,0,1\r  "
              "EP,2,1,2,0,-10000");
}

// A give-back whose file the user removed since the save names it with the
// lines the save took out and makes nothing; where something that cannot be
// read stands in the file's place, the give-back names it and leaves it,
// whether it would write the file or remove it.
TEST(FileRestore, AFileRemovedOrUnreadableIsNamedAndLeft)
{
    const fs::path folder = fs::temp_directory_path() / ("restore-gone-" + std::to_string(::getpid()));
    fs::create_directories(folder / "lt.G1");
    fs::create_directories(folder / "lt.ELN");
    const std::string left = "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n";
    shell::FileRestores restores;
    restores[(folder / "lt.L1").string()] = {
        "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n", left};
    restores[(folder / "lt.G1").string()] = {"Groups\r\n", std::nullopt};
    restores[(folder / "lt.ELN").string()] = {std::nullopt, "Member design data\r\n"};
    const std::vector<std::string> refused = shell::ApplyFileRestores(restores, (folder / "lt").string());
    const bool caseMade = fs::exists(folder / "lt.L1");
    const bool groupsLeft = fs::is_directory(folder / "lt.G1"),
               designLeft = fs::is_directory(folder / "lt.ELN");
    fs::remove_all(folder);
    EXPECT_EQ(refused,
              (std::vector<std::string>{
                  "lt.ELN: could not be read, and was left as it is",
                  "lt.G1: could not be read, and was left as it is",
                  "lt.L1: removed since the model was saved; the lines to put back:\r  UDL,2,0,-3000,0,1",
              }));
    EXPECT_FALSE(caseMade);
    EXPECT_TRUE(groupsLeft);
    EXPECT_TRUE(designLeft);
}

// Definition lines that take the beam's label away, typed at the command
// line or read by Interpret File, a pick of other nodes for its label, and
// Element Move of the beam to other nodes: the save drops and names its
// load, its group entry and its design entry, as the menu's Delete does, so
// that the element written over the label starts without them; the beam's
// own offsets are named when they go. The move and the pick name them at
// "Accept Changes" before they act, the lines in their message.
class DefinitionLineRemoval : public LabelEditsWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(DefinitionLineRemoval, DropsAndNamesWhatNamedTheLabel)
{
    WriteGroupAndDesign();
    // An offset of the column 3 and a couple on the beam's axes: they keep
    // their place in global axes and never take the axes of the element
    // the line writes over the label.
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "SC,1,2,3,0,2,0", false).empty());
    model::ElemOffsetRecord top;
    top.End2RefElem = 2;
    top.End2DX = 0.1f;  // along the beam
    mdiStore.ElemOffsetCode[3] = model::AccessElemOffsets(mdiStore, 1, 3, 2, top).Code;
    // The beam's own offsets at both ends go with the member that stood
    // there.
    model::ElemOffsetRecord own;
    own.End1DY = own.End2DY = -0.127f;
    mdiStore.ElemOffsetCode[2] = model::AccessElemOffsets(mdiStore, 1, 2, 3, own).Code;
    ASSERT_EQ(mdiStore.ElemOffsetCode[2], 3);
    const bool move = std::string(GetParam()) == "move";
    const bool pick = std::string(GetParam()) == "pick";
    // The element input window, with or without its overwrite question.
    const bool form = std::string(GetParam()).rfind("form", 0) == 0;
    const bool asks = move || pick || std::string(GetParam()) == "form";
    if (move) {
        // Declined, nothing moves.
        const std::int16_t ends[] = {mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]};
        MoveElement(2, 1, 3, Answer::Cancel);
        EXPECT_EQ(mdiStore.ElemNode1[2], ends[0]);
        EXPECT_EQ(mdiStore.ElemNode2[2], ends[1]);
        EXPECT_EQ(mdiStore.CoupleF1[1], 2);
        EXPECT_EQ(mdiStore.ElemOffsetCode[2], 3);
        EXPECT_FALSE(LastAsk("Accept Changes").empty());
        MoveElement(2, 1, 3, Answer::Ok);
        EXPECT_EQ(mdiStore.ElemNode1[2], 1);
        EXPECT_EQ(mdiStore.ElemNode2[2], 3);
    } else if (pick) {
        // The beam's label picked on other nodes outside Move: another
        // member is written over it. Declined, nothing changes.
        const std::int16_t ends[] = {mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]};
        prompter.QueueAnswer(Answer::Cancel);
        PickOnNodes(2, 1, 3, false);
        EXPECT_EQ(mdiStore.ElemNode1[2], ends[0]);
        EXPECT_EQ(mdiStore.ElemNode2[2], ends[1]);
        EXPECT_EQ(mdiStore.CoupleF1[1], 2);
        EXPECT_EQ(mdiStore.ElemOffsetCode[2], 3);
        EXPECT_EQ(s().PickState[0], 11) << "the first node is not asked again";
        prompter.QueueAnswer(Answer::Ok);
        PickOnNodes(2, 1, 3, false);
        ASSERT_EQ(mdiStore.ElemNode1[2], 1);
        ASSERT_EQ(mdiStore.ElemNode2[2], 3);
    } else if (form) {
        // Beam element input: label 2 typed, its nodes typed over, Enter,
        // Yes to the overwrite question when "Overwrite Check" is ticked.
        BeamInput(2, 1, 3, asks, Answer::Ok);
        ASSERT_EQ(mdiStore.ElemNode1[2], 1);
        ASSERT_EQ(mdiStore.ElemNode2[2], 3);
    } else if (std::string(GetParam()).rfind("file:", 0) == 0) {
        const std::string file = modelPath + "_edit.UM1";
        WriteText(file, std::string(GetParam()).substr(5) + "\r\n");
        mdi->SetFileDialogHook(
            [file](bool, const std::string&, const std::string&, const std::string&) { return file; });
        shell::InterpretFile(s());
        mdi->SetFileDialogHook({});
    } else {
        EXPECT_TRUE(shell::InterpretTypedLines(s(), GetParam(), false).empty());
    }
    EXPECT_EQ(mdiStore.CoupleF1[1], 0);
    // Named as the menu's Delete names them; the move and the input window's
    // question before they act.
    const std::string released = move || pick ? LastAsk("Accept Changes")
                                 : asks       ? LastAsk(input::kOverwriteText)
                                              : LastMessage();
    for (const std::string named :
         {std::string("These offsets and couples take their axes from the ") +
              (move   ? "moved"
               : asks ? "replaced"
                      : "deleted") +
              " elements: each offset's reference goes and it is kept in global axes where it stands; each "
              "couple takes the global axes:",
          std::string("Offset of element 3, end 2: axes of element 2"),
          std::string("Couple 1: axes of element 2")}) {
        EXPECT_NE(released.find(named), std::string::npos) << named << "\n" << released;
    }
    // What the save drops is named at the edit too, as the save names it.
    for (const char* named :
         {"portal.L1: UDL,2,0,-3000,0,1", "portal.G1: element 2 in group 3", "portal.ELN: ME, 2 "}) {
        EXPECT_NE(released.find(named), std::string::npos) << named << "\n" << released;
    }
    if (asks) {
        for (const char* named : {"Offset of element 2, end 1\r", "Offset of element 2, end 2\r"}) {
            EXPECT_NE(released.find(named), std::string::npos) << named << "\n" << released;
        }
    } else if (std::string(GetParam()).rfind("EDEL", 0) != 0) {
        // Written over, the beam's own offsets go with it, named.
        EXPECT_NE(released.find("These offsets belonged to the members written over, and are removed with "
                                "them:\rOffset of element 2, end 1\rOffset of element 2, end 2\r"),
                  std::string::npos)
            << released;
    }
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    const std::string told = LastMessage();
    for (const char* named :
         {"portal.L1: UDL,2,0,-3000,0,1", "portal.G1: element 2 in group 3", "portal.ELN: ME, 2 "}) {
        EXPECT_NE(told.find(named), std::string::npos) << named << "\n" << told;
    }
    EXPECT_EQ(ReadText(common::ResolveNoCase(modelPath + ".ELN")).find("ME, 2 "), std::string::npos);
    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    EXPECT_NE(saved.find("EOF,3,2,0,0,0,0,0,.1,0,0"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("EOF,2,"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Lines, DefinitionLineRemoval,
                         ::testing::Values("EDEL,2", "E,2,1,3", "file:E,2,1,3", "ECOPY,1,1,1,1,2,2", "pick",
                                           "move", "form", "formUnchecked"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string p = info.param;
                             return p.rfind("EDEL", 0) == 0    ? std::string("EDEL")
                                    : p == "move"              ? std::string("ElementMove")
                                    : p == "pick"              ? std::string("PickOver")
                                    : p == "form"              ? std::string("InputWindowOver")
                                    : p == "formUnchecked"     ? std::string("InputWindowUncheckedOver")
                                    : p.rfind("file:", 0) == 0 ? std::string("ElementOverByFile")
                                    : p.rfind("ECOPY", 0) == 0 ? std::string("CopyOver")
                                                               : std::string("ElementOver");
                         });

// Edit > Paste with the clipboard declined reads a file of the user's as a
// paste: its labels take the paste's offsets, so lines that name the beam's
// label act on the items the paste makes and never on the beam. Nothing of
// the beam is named, the model's own items stand as they stood, and the save
// keeps the beam's load, group entry and design entry.
struct PastedRow {
    const char* name;
    const char* text;
    bool pastedStands;  // the element the paste makes on the beam's label, shifted
};

class PastedOverTheBeam : public LabelEditsWindow, public ::testing::WithParamInterface<PastedRow> {};

TEST_P(PastedOverTheBeam, LeavesTheBeamAndItsEntries)
{
    const PastedRow& row = GetParam();
    WriteGroupAndDesign();
    const std::int16_t elements = mdiStore.ElementCount;
    std::vector<model::ItemPrint> before;
    for (int e = 1; e <= elements; ++e) {
        before.push_back(model::ElementPrint(mdiStore, e));
    }
    WriteText(s().UserFolder + "/Buffer.mdl", "N,1,20,0,0\r\nN,2,20,3,0\r\nE,1,1,2\r\n");
    const std::string file = modelPath + "_part.UM1";
    WriteText(file, row.text);
    mdi->SetFileDialogHook(
        [file](bool, const std::string&, const std::string&, const std::string&) { return file; });
    auto& groupsWindow = s().services.Forms["frmGROUPACT"];
    const auto shown = groupsWindow;
    groupsWindow = [] {};
    const std::size_t told = prompter.Log().size();
    prompter.QueueAnswer(Answer::No);  // Model Exists in Clipboard - Recover
    shell::Paste(s());
    s().services.Forms["frmGROUPACT"] = shown;
    mdi->SetFileDialogHook({});
    EXPECT_EQ(model::Stands(model::ElementPrint(mdiStore, elements + 2)), row.pastedStands);
    for (int e = 1; e <= elements; ++e) {
        EXPECT_EQ(model::ElementPrint(mdiStore, e), before[std::size_t(e - 1)]) << "element " << e;
    }
    std::string said;
    for (std::size_t i = told; i < prompter.Log().size(); ++i) {
        said += prompter.Log()[i].text + "\n";
    }
    EXPECT_NE(said.find("Model Exists in Clipboard - Recover"), std::string::npos) << said;
    for (const char* named : {"UDL,2", "element 2 in group 3", "ME, 2 ", "Offset of element 2"}) {
        EXPECT_EQ(said.find(named), std::string::npos) << named << "\n" << said;
    }
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kCase);
    EXPECT_EQ(ReadText(common::ResolveNoCase(modelPath + ".G1")), kGroups());
    EXPECT_NE(DesignItems(modelPath).find("ME, 2 "), std::string::npos) << DesignItems(modelPath);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PastedOverTheBeam,
    ::testing::Values(PastedRow{"E", "N,1,0,5,0\r\nN,3,4,5,0\r\nE,2,1,3\r\nE,2,3,1\r\n", true},
                      PastedRow{"EDEL", "N,1,0,5,0\r\nN,3,4,5,0\r\nE,2,1,3\r\nEDEL,2\r\n", false}),
    [](const ::testing::TestParamInfo<PastedRow>& info) { return std::string(info.param.name); });

// Lines that leave the beam's label holding the member it held (the same
// nodes again, whatever its other fields; or deleted and written again as
// it stood): nothing of it goes, so nothing is named at the edit and the
// save keeps its load, group entry and design entry.
class SameMemberAgain : public LabelEditsWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(SameMemberAgain, KeepsAndNamesNothing)
{
    WriteGroupAndDesign();
    ASSERT_TRUE(shell::InterpretTypedLines(s(), GetParam(), false).empty());
    Trigger(shell::kSave);
    for (const std::string& m : prompter.Messages()) {
        EXPECT_EQ(m.find("UDL,2,"), std::string::npos) << m;
        EXPECT_EQ(m.find("ME, 2 "), std::string::npos) << m;
        EXPECT_EQ(m.find("element 2 in group 3"), std::string::npos) << m;
    }
    EXPECT_NE(ReadText(modelPath + ".L1").find("UDL,2,0,-3000,0,1"), std::string::npos);
    EXPECT_NE(ReadText(modelPath + ".G1").find(loads::GroupLine(loads::kGroupElement, 2, 3)),
              std::string::npos);
    EXPECT_NE(ReadText(common::ResolveNoCase(modelPath + ".ELN")).find("ME, 2 "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lines, SameMemberAgain, ::testing::Values("E,2,2,3,0,30,1,1", "EDEL,2\nE,2,2,3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).rfind("EDEL", 0) == 0
                                        ? std::string("DeletedThenAgain")
                                        : std::string("OtherFields");
                         });

// Each generator or divider given a start label by the user, started over
// the loaded column 3 (UDL,3, its group and design entries, its own offset
// and a couple on its axes): the new element written at label 3 replaces
// the column as a line written over its label does. "Accept Changes" names
// what goes with the column before anything changes; Cancel changes
// nothing; OK and the save leave no entry of the column on the new element
// (the beam's own load still goes to its pieces).
enum class Generator { BeamSubMesh, PlateSubMesh, ElementGeneration };

struct OverwriteRow {
    const char* name;
    Generator path;
    const char* caseAfter;  // the case once saved
};

class StartLabelOverStandingElement : public LabelEditsWindow,
                                      public ::testing::WithParamInterface<OverwriteRow> {
protected:
    // The row's path, writing label 3, `answer` given to its question.
    void Run(Generator path, Answer answer)
    {
        if (path == Generator::ElementGeneration) {
            // One element from node 1 to node 2, labelled 3.
            s().services.Forms["frmELEGEN"] = [this] {
                s().DialogInts = {1, 2};
                s().DialogInts2 = 1;
                s().DialogInts2Start = 3;
            };
            mdiStore.input.ActGeom = mdiStore.input.ActMat = 1;
            prompter.QueueAnswer(answer);
            s().RunOperation("GenerateLineElements", "GenerateLineElements");
            QApplication::processEvents();
            return;
        }
        // The beam into pieces 3 and 4, or the plate into 2 x 1 pieces 3
        // and 4: "Start Element" 3.
        if (path == Generator::BeamSubMesh) {
            SubMeshMember(2, "2", "3", answer);
            return;
        }
        first = last = 9;
        QWidget* d = OpenSubMesh(Indexed("mnuSolids", 1), {"2", "1", "50", "4"});
        ASSERT_NE(d, nullptr);
        Type(d, "txtNODE(5)", "3");
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(answer);
        Press(d, "Command3");
    }
};

void PrintTo(const OverwriteRow& row, std::ostream* os)
{
    *os << row.name;
}

TEST_P(StartLabelOverStandingElement, ReplacesItAsALineOverTheLabelDoes)
{
    const OverwriteRow& row = GetParam();
    WriteGroupAndDesign();
    // A plate (element 9) beside the frame, and a couple on the column's axes.
    ASSERT_TRUE(shell::InterpretTypedLines(
                    s(), "N,5,0,0,2\r\nN,6,4,0,2\r\nS,9,50,4,1,4,6,5,1,1\r\nSC,1,1,2,0,3,0", false)
                    .empty());
    ASSERT_EQ(mdiStore.CoupleF1[1], 3);
    model::ElemOffsetRecord own;
    own.End1DY = -0.127f;
    mdiStore.ElemOffsetCode[3] = model::AccessElemOffsets(mdiStore, 1, 3, 1, own).Code;
    ASSERT_EQ(mdiStore.ElemOffsetCode[3], 1);
    const std::int16_t elements = mdiStore.ElementCount, nodes = mdiStore.NodeCount;

    Run(row.path, Answer::Cancel);
    EXPECT_EQ(mdiStore.ElemNode1[3], 4);
    EXPECT_EQ(mdiStore.ElemNode2[3], 3);
    EXPECT_EQ(mdiStore.ElemOffsetCode[3], 1);
    EXPECT_EQ(mdiStore.CoupleF1[1], 3);
    EXPECT_EQ(mdiStore.ElementCount, elements);
    EXPECT_EQ(mdiStore.NodeCount, nodes);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemType[9], 50);

    Run(row.path, Answer::Ok);
    ASSERT_NE(mdiStore.ElemNode1[3], 4) << "nothing was written at label 3";
    const std::string accept = LastAsk("Accept Changes");
    for (const char* named :
         {"portal.L1: UDL,3,0,-1000,0,1", "portal.G1: element 3 in group 4", "portal.ELN: ME, 3 ",
          "Offset of element 3, end 1\r", "Couple 1: axes of element 3"}) {
        EXPECT_NE(accept.find(named), std::string::npos) << named << "\n" << accept;
    }
    EXPECT_EQ(mdiStore.CoupleF1[1], 0);

    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.caseAfter);
    const std::string told = LastMessage();
    EXPECT_NE(told.find("portal.L1: UDL,3,0,-1000,0,1"), std::string::npos) << told;
    const std::string groups = ReadText(modelPath + ".G1");
    EXPECT_EQ(groups.find(loads::GroupLine(loads::kGroupElement, 3, 4) + "\r\n"), std::string::npos)
        << groups;
    if (row.path == Generator::BeamSubMesh) {
        // The beam's pieces, on labels 3 and 4, stand in the beam's group 3,
        // and the save does not name their entries as removed.
        for (const int piece : {3, 4}) {
            EXPECT_NE(groups.find(loads::GroupLine(loads::kGroupElement, piece, 3) + "\r\n"),
                      std::string::npos)
                << piece << "\n"
                << groups;
            EXPECT_EQ(told.find("element " + std::to_string(piece) + " in group 3"), std::string::npos)
                << told;
        }
    }
    const std::string design = ReadText(common::ResolveNoCase(modelPath + ".ELN"));
    EXPECT_EQ(design.find("ME, 3         3.000 0.700"), std::string::npos) << design;
    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    EXPECT_EQ(saved.find("EOF,3,"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartLabelOverStandingElement,
    ::testing::Values(
        // The beam's own load goes to its pieces.
        OverwriteRow{"BeamSubMesh", Generator::BeamSubMesh,
                     "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-3000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\n"
                     "END OF FILE\r\n"},
        OverwriteRow{"PlateSubMesh", Generator::PlateSubMesh,
                     "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n"},
        OverwriteRow{"ElementGeneration", Generator::ElementGeneration,
                     "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n"}),
    [](const ::testing::TestParamInfo<OverwriteRow>& info) { return std::string(info.param.name); });

// A "Start Node" over a standing node: the new nodes would be written over
// it, moving it and every element on it without a word. The parent is
// refused as a copy refuses a node label in use: nothing is asked and
// nothing changes.
enum class NodeGenerator { BeamSubMesh, PlateSubMesh };

struct StartNodeRow {
    const char* name;
    NodeGenerator path;
    std::int16_t parent;
};

void PrintTo(const StartNodeRow& row, std::ostream* os)
{
    *os << row.name;
}

class StartNodeOverStandingNode : public LabelEditsWindow,
                                  public ::testing::WithParamInterface<StartNodeRow> {};

TEST_P(StartNodeOverStandingNode, IsRefusedAsACopyRefusesIt)
{
    const StartNodeRow& row = GetParam();
    ASSERT_TRUE(
        shell::InterpretTypedLines(s(), "N,5,0,0,2\r\nN,6,4,0,2\r\nS,9,50,4,1,4,6,5,1,1", false).empty());
    const std::array<float, 3> node4{mdiStore.NodeX[4], mdiStore.NodeY[4], mdiStore.NodeZ[4]};
    const std::int16_t elements = mdiStore.ElementCount, nodes = mdiStore.NodeCount;

    // The beam into 2 pieces, or the plate into 2 x 1: "Start Node" 4 (the
    // column 3's foot, and a corner of the plate).
    first = last = row.parent;
    QWidget* d = row.path == NodeGenerator::BeamSubMesh
                     ? OpenSubMesh(Indexed("mnuElems", 3), {"2"})
                     : OpenSubMesh(Indexed("mnuSolids", 1), {"2", "1", "50", "4"});
    ASSERT_NE(d, nullptr);
    Type(d, "txtNODE(4)", "4");
    mdiStore.input.SelectMode = shell::kSelectLabel;
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command3");

    EXPECT_NE(LastMessage().find("Node label 4 is in use: the new nodes need free labels: " +
                                 std::to_string(row.parent)),
              std::string::npos)
        << LastMessage();
    EXPECT_EQ(LastAsk("Accept Changes"), "");
    EXPECT_EQ((std::array<float, 3>{mdiStore.NodeX[4], mdiStore.NodeY[4], mdiStore.NodeZ[4]}), node4);
    EXPECT_EQ(mdiStore.ElementCount, elements);
    EXPECT_EQ(mdiStore.NodeCount, nodes);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode2[2], 3);
    EXPECT_EQ(mdiStore.ElemNode1[3], 4);
    EXPECT_EQ(mdiStore.ElemType[9], 50);
    EXPECT_EQ(mdiStore.ElemNodes(2, 9), 4);
}

INSTANTIATE_TEST_SUITE_P(Paths, StartNodeOverStandingNode,
                         ::testing::Values(StartNodeRow{"BeamSubMesh", NodeGenerator::BeamSubMesh, 2},
                                           StartNodeRow{"PlateSubMesh", NodeGenerator::PlateSubMesh, 9}),
                         [](const ::testing::TestParamInfo<StartNodeRow>& info) {
                             return std::string(info.param.name);
                         });

// A sub-mesh whose pieces would take the divided element's own label (its
// label is cleared once the pieces stand, and the piece with it) is refused
// and changes nothing.
TEST_F(LabelEditsWindow, PiecesOnTheDividedElementsOwnLabelAreRefused)
{
    SubMeshMember(2, "2", "2");
    EXPECT_NE(LastMessage().find("a new element would take the label of the element divided: 2"),
              std::string::npos)
        << LastMessage();
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode2[2], 3);
    EXPECT_EQ(mdiStore.ElementCount, 3);
    EXPECT_EQ(mdiStore.NodeCount, 4);
}

// FE-Solids > Move of a plate that a couple takes its axes from: Cancel at
// "Accept Changes" moves nothing; OK names the couple first, as Element Move
// of a beam does, and the couple takes the global axes.
TEST_F(LabelEditsWindow, SolidMoveNamesTheCoupleOnItsAxesFirst)
{
    ASSERT_TRUE(shell::InterpretTypedLines(
                    s(), "N,5,0,0,2\r\nN,6,4,0,2\r\nS,4,50,4,1,4,6,5,1,1\r\nSC,1,2,3,0,4,0", false)
                    .empty());
    ASSERT_EQ(mdiStore.CoupleF1[1], 4);
    const auto move = [&](Answer answer) {
        PickSolidOnNodes(112, answer);
        EXPECT_EQ(s().PickState[0], 14);
    };
    move(Answer::Cancel);
    EXPECT_EQ(mdiStore.ElemNodes(3, 4), 6);
    EXPECT_EQ(mdiStore.CoupleF1[1], 4);
    move(Answer::Ok);
    EXPECT_EQ(mdiStore.ElemNodes(3, 4), 3);
    EXPECT_EQ(mdiStore.CoupleF1[1], 0);
    const std::string asked = LastAsk("Accept Changes");
    EXPECT_NE(asked.find("Couple 1: axes of element 4"), std::string::npos) << asked;
}

// One rule for a node an edit frees, whatever the path: it stays with its
// load and restraint. Node 1 (restrained, NF,1 in the case) is freed from
// column 1, or node 5 (restrained, NF,5) from the couple that alone used it;
// after the save the model text holds the node and its REST and the case
// its NF. A line element written on one node is removed by the save, which
// names it, its offsets and its load.
struct FreedNodeRow {
    const char* name;
    const char* setup;  // typed lines, then a save, before the edit
    std::function<void(LabelEditsWindow&)> edit;
    int node;
    std::vector<std::string> named;  // in the save's messages
    std::vector<std::string> asked;  // at `question`
    const char* notTold = nullptr;   // in no message
    const char* question = "Accept Changes";
};

void PrintTo(const FreedNodeRow& row, std::ostream* os)
{
    *os << row.name;
}

class FreedNodes : public LabelEditsWindow, public ::testing::WithParamInterface<FreedNodeRow> {
public:
    using LabelEditsWindow::PickOnNodes;
    using LabelEditsWindow::SubMeshMember;
    void Typed(const char* lines) { ASSERT_TRUE(shell::InterpretTypedLines(s(), lines, false).empty()); }
    // Interpret File of a command file holding `lines`.
    void FromFile(const char* lines)
    {
        const std::string file = modelPath + "_edit.UM1";
        WriteText(file, lines);
        mdi->SetFileDialogHook(
            [file](bool, const std::string&, const std::string&, const std::string&) { return file; });
        shell::InterpretFile(s());
        mdi->SetFileDialogHook({});
    }
    void Delete(std::int16_t e) { DeleteElements(e, e); }
    // Label `label` picked on nodes `n1` and `n2` (a couple when `couple`),
    // `answer` given at "Accept Changes".
    void PickAnswered(std::int16_t label, std::int16_t n1, std::int16_t n2, bool couple, Answer answer)
    {
        prompter.QueueAnswer(answer);
        PickOnNodes(label, n1, n2, couple);
    }
    // The label of solid 4 picked on nodes 1, 4, 3 and 2 outside Move,
    // `answer` given at "Accept Changes".
    void PickSolidOver(Answer answer)
    {
        PickSolidOnNodes(1, answer);
        EXPECT_EQ(mdi->pickMachine().PickNodeIndex, 1);
    }
    // The case in use with `line` added before its end.
    void AddToCase(const std::string& line)
    {
        std::string text = ReadText(modelPath + ".L1");
        text.insert(text.find("END OF FILE"), line + "\r\n");
        WriteText(modelPath + ".L1", text);
    }
    void DeleteCouple(Answer answer = Answer::Ok)
    {
        first = last = 1;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(answer);
        Trigger(Indexed("mnuSprings", 4));
        QApplication::processEvents();
    }
    // Beam-Elem > Delete of element `e` by label, `answer` given at "Accept
    // Changes".
    void DeleteAnswered(std::int16_t e, Answer answer)
    {
        first = last = e;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(answer);
        Trigger(Indexed("mnuElems", 5));
        QApplication::processEvents();
    }
    // Couple 1 picked for Couples > Delete.
    void PickCoupleDelete(Answer answer)
    {
        s().GenTask = 24;
        s().SelectionActive = 1;
        s().PickedLabel = 1;
        mdiStore.input.SelectMode = shell::kSelectPick;
        mdi->pickMachine().PickedKind = 2;
        prompter.QueueAnswer(answer);
        ASSERT_TRUE(s().RunOperation("RunCoupleTask", "Couple Delete"));
    }
    // Element `e` (a line element: its middle clicked in the view) picked
    // for Beam-Elem > Delete.
    void PickDelete(std::int16_t e, Answer answer)
    {
        const auto middle = [this, e](const auto& at) {
            return (at[mdiStore.ElemNode1[e]] + at[mdiStore.ElemNode2[e]]) / 2;
        };
        shell::SelectMethod(s(), shell::kSelectPick);
        Trigger(Indexed("mnuElems", 5));
        QApplication::processEvents();
        prompter.QueueAnswer(answer);
        ClickModelPoint(mdi->ActiveView(), middle(mdiStore.NodeX), middle(mdiStore.NodeY),
                        middle(mdiStore.NodeZ));
    }
    // FE-Solids > Delete of element `e` by label.
    void DeleteSolid(std::int16_t e, Answer answer)
    {
        first = last = e;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(answer);
        Trigger(Indexed("mnuSolids", 4));
        QApplication::processEvents();
    }
    // The deletion `del` declined at "Accept Changes" changes nothing; then
    // accepted, it deletes.
    void DeclinedThenDone(const std::function<void(Answer)>& del)
    {
        const auto items = [this] {
            const model::ModelStore& st = mdiStore;
            std::vector<int> held;
            for (int e = 1; e <= st.ElementCount; ++e) {
                held.insert(held.end(),
                            {st.ElemNode1[e], st.ElemNode2[e], st.ElemType[e], st.ElemNodes(1, e)});
            }
            for (int k = 1; k <= st.CoupleCount; ++k) {
                held.insert(held.end(), {st.CoupleNode1[k], st.CoupleNode2[k]});
            }
            for (int n = 1; n <= st.NodeCount; ++n) {
                held.push_back(st.NodeDefined[n]);
            }
            return held;
        };
        const std::vector<int> before = items();
        del(Answer::Cancel);
        EXPECT_EQ(items(), before) << "Cancel changed the model";
        del(Answer::Ok);
        EXPECT_NE(items(), before) << "nothing was deleted";
    }
    void Move(std::int16_t e, std::int16_t from, std::int16_t to) { MoveElement(e, from, to, Answer::Ok); }
    // Declined at "Accept Changes": the element stays where it was.
    void MoveDeclined(std::int16_t e, std::int16_t from, std::int16_t to)
    {
        const std::int16_t ends[] = {mdiStore.ElemNode1[e], mdiStore.ElemNode2[e]};
        MoveElement(e, from, to, Answer::Cancel);
        EXPECT_EQ(mdiStore.ElemNode1[e], ends[0]);
        EXPECT_EQ(mdiStore.ElemNode2[e], ends[1]);
    }
    // Couple Move of couple `k`, declined at "Accept Changes" first (it
    // stays where it was), then accepted. A couple on one node moves to
    // `to` with one pick.
    void MoveCouple(std::int16_t k, std::int16_t from, std::int16_t to)
    {
        const std::int16_t ends[] = {mdiStore.CoupleNode1[k], mdiStore.CoupleNode2[k]};
        const bool ground = ends[0] == ends[1];
        for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
            MoveElement(k, ground ? std::int16_t(0) : from, to, answer, true);
            const bool moved = answer == Answer::Ok;
            EXPECT_EQ(mdiStore.CoupleNode1[k], moved ? (ground ? to : from) : ends[0]);
            EXPECT_EQ(mdiStore.CoupleNode2[k], moved ? to : ends[1]);
        }
    }
    // Nodes > Re-Number of every node (a node 6 that nothing uses added
    // first, so that a label moves), then Yes to the save's question.
    void RenumberNodes()
    {
        Typed("N,6,9,9,0");
        first = 1, last = 6;
        prompter.QueueAnswer(Answer::Yes);
        shell::RenumberNodesCommand(s());
        ASSERT_EQ(s().NodesRenumbered, 1) << "not renumbered";
        prompter.QueueAnswer(Answer::Yes);
    }
    // Beam-Elem > Re-Number of every element, then Yes to the save's
    // question.
    void RenumberAllElements()
    {
        RenumberElements(1, std::int16_t(mdiStore.ElementCount));
        prompter.QueueAnswer(Answer::Yes);
    }
    void Undo() { s().RunOperation("UndoStep", "Undo"); }
    void Redo() { s().RunOperation("RedoStep", "Redo"); }
    // Couple 1 given an offset of its own at end 1.
    void CoupleOffset()
    {
        model::ElemOffsetRecord own;
        own.End1DY = 0.1f;
        const int item = mdiStore.ElementCount + 1;
        mdiStore.ElemOffsetCode[item] = model::AccessElemOffsets(mdiStore, 1, item, 1, own).Code;
        ASSERT_EQ(mdiStore.ElemOffsetCode[item], 1);
    }
    // Beam element input: element 1 typed on nodes 2 and 4.
    void ElementWindow(bool check, Answer answer) { BeamInput(1, 2, 4, check, answer); }
    // Element Generation of one element from node 2 to node 4, or in couple
    // mode of one couple from node 1 to node 4, labelled 1.
    void Generate(bool couples, Answer answer)
    {
        s().services.Forms["frmELEGEN"] = [this, couples] {
            s().DialogInts = {std::int16_t(couples ? 1 : 2), 4};
            s().DialogInts2 = 1;
            s().DialogInts2Start = 1;
        };
        mdiStore.input.ActGeom = mdiStore.input.ActMat = 1;
        prompter.QueueAnswer(answer);
        const char* op = couples ? "GenerateCouples" : "GenerateLineElements";
        s().RunOperation(op, op);
        QApplication::processEvents();
    }
    // Couples > Input/Modify on label 1: nodes 1 and 4 typed and Enter, or
    // (`springs`) "N to Grnd" and node 1 chosen by label for its spring.
    void CoupleWindow(bool springs, Answer answer)
    {
        if (mdi->findChild<QWidget*>(QStringLiteral("frmSPRGIN")) == nullptr) {
            s().DialogMode = springs ? 1 : 0;
            s().DialogResult = 1;
            ASSERT_TRUE(s().ShowForm("frmSPRGIN", "Couple Input/Modify"));
            QApplication::processEvents();
        }
        auto* w = mdi->findChild<QWidget*>(QStringLiteral("frmSPRGIN"));
        ASSERT_NE(w, nullptr);
        prompter.QueueAnswer(answer);
        if (springs) {
            first = last = 1;
            mdiStore.input.SelectMode = shell::kSelectLabel;
            Press(w, "Command3");
        } else {
            Type(w, "txtNODE(1)", "1");
            Type(w, "txtNODE(2)", "4");
            Press(w, "Command2(0)");
        }
        if (answer == Answer::Ok) {
            w->close();
        }
    }
};

TEST_P(FreedNodes, StayWithTheirLoadAndRestraint)
{
    const FreedNodeRow& row = GetParam();
    const std::string n = std::to_string(row.node);
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nUDL,1,0,-2000,0,1\r\nNF," + n + ",500,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    if (*row.setup != 0) {
        Typed(row.setup);
        Trigger(shell::kSave);
    }
    row.edit(*this);
    const std::size_t edited = prompter.Messages().size();
    Trigger(shell::kSave);
    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    EXPECT_NE(saved.find("\nN," + n + ","), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nREST," + n + ","), std::string::npos) << saved;
    EXPECT_NE(ReadText(modelPath + ".L1").find("NF," + n + ",500,"), std::string::npos);
    std::string told, byTheSave;
    for (std::size_t k = 0; k < prompter.Messages().size(); ++k) {
        (k < edited ? told : byTheSave) += prompter.Messages()[k] + "\n";
    }
    told += byTheSave;
    for (const std::string& named : row.named) {
        EXPECT_NE(told.find(named), std::string::npos) << named << "\n" << told;
    }
    if (row.notTold != nullptr) {
        EXPECT_EQ(told.find(row.notTold), std::string::npos) << told;
    }
    // The save drops no load of the node.
    EXPECT_EQ(byTheSave.find("portal.L1: NF"), std::string::npos) << byTheSave;
    const std::string asked = LastAsk(row.question);
    for (const std::string& named : row.asked) {
        EXPECT_NE(asked.find(named), std::string::npos) << named << "\n" << asked;
    }
}

using F = FreedNodes;
constexpr const char* kNodeLeftFree =
    "No element or couple joins node 1 once the element is moved: the node stays in the model with these "
    "loads, which act on no member:\rportal.L1: NF,1,500,0,0,0,0,0,0\r";
// The words at "Accept Changes" for node `n` (NF,n in the case) that `what`
// ("the couple is") leaves when deleted, or when `how` ("replaced").
std::string LeftByDeletion(int n, const char* what, const char* how = "deleted")
{
    return "No element or couple joins node " + std::to_string(n) + " once " + what + " " + how +
           ": the node stays in the model with these loads, which act on no member:\rportal.L1: NF," +
           std::to_string(n) + ",500,0,0,0,0,0,0\r";
}
const std::string kColumnReplaced = LeftByDeletion(1, "the element is", "replaced");
const std::string kCoupleReplaced = LeftByDeletion(5, "the couple is", "replaced");
constexpr const char* kCoupleOwnOffset = "Offset of couple 1, end 1\r";
// The row's edit: the write-over `over` of couple 1, which has an offset of
// its own, declined at "Accept Changes", then accepted.
std::function<void(LabelEditsWindow&)> CoupleOverDeclined(std::function<void(F&, Answer)> over)
{
    return [over](LabelEditsWindow& t) {
        auto& f = static_cast<F&>(t);
        f.CoupleOffset();
        f.DeclinedThenDone([&](Answer a) { over(f, a); });
    };
}
// The row's edit: `over` writing over couple 1, which has an offset of its own.
std::function<void(LabelEditsWindow&)> CoupleOver(std::function<void(F&)> over)
{
    return [over](LabelEditsWindow& t) {
        auto& f = static_cast<F&>(t);
        f.CoupleOffset();
        over(f);
    };
}
// The row's edit: the deletion `del` declined at "Accept Changes", then accepted.
std::function<void(LabelEditsWindow&)> Declined(std::function<void(F&, Answer)> del)
{
    return [del](LabelEditsWindow& t) {
        auto& f = static_cast<F&>(t);
        f.DeclinedThenDone([&](Answer a) { del(f, a); });
    };
}
constexpr const char* kCoupleOnNode5 = "N,5,0,-1,0\r\nREST,5,1,1,1,1,1,1\r\nSC,1,5,1,0,0,0";
constexpr const char* kCoupleLeftNode5 =
    "No element or couple joins node 5 once the couple is moved: the node stays in the model with these "
    "loads, which act on no member:\rportal.L1: NF,5,500,0,0,0,0,0,0\r";
INSTANTIATE_TEST_SUITE_P(
    Paths, FreedNodes,
    ::testing::Values(
        FreedNodeRow{"MenuDelete",
                     "",
                     Declined([](F& f, Answer a) { f.DeleteAnswered(1, a); }),
                     1,
                     {},
                     {LeftByDeletion(1, "the element is")}},
        FreedNodeRow{"PickedDelete",
                     "",
                     Declined([](F& f, Answer a) { f.PickDelete(1, a); }),
                     1,
                     {},
                     {LeftByDeletion(1, "the element is")}},
        FreedNodeRow{"SolidDelete",
                     "N,5,0,0,2\r\nREST,5,1,1,1,1,1,1\r\nN,6,4,0,2\r\nS,4,50,4,1,4,6,5,1,1",
                     Declined([](F& f, Answer a) { f.DeleteSolid(4, a); }),
                     5,
                     {},
                     {LeftByDeletion(5, "the element is")}},
        FreedNodeRow{"EDEL",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).Typed("EDEL,1"); },
                     1,
                     {LeftByDeletion(1, "the element is")}},
        FreedNodeRow{"EDELByFile",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).FromFile("EDEL,1\r\n"); },
                     1,
                     {LeftByDeletion(1, "the element is")}},
        FreedNodeRow{"EDELThenJoinedAgain",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).FromFile("EDEL,1\r\nE,1,1,2\r\n"); },
                     1,
                     {},
                     {},
                     "No element or couple joins node 1"},
        FreedNodeRow{"ElementOverTyped",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).Typed("E,1,4,2"); },
                     1,
                     {"portal.L1: UDL,1,", kColumnReplaced}},
        FreedNodeRow{"ElementOverByFile",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).FromFile("E,1,4,2\r\n"); },
                     1,
                     {"portal.L1: UDL,1,", kColumnReplaced}},
        FreedNodeRow{"ECOPY",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).Typed("ECOPY,2,2,1,1,1,1"); },
                     1,
                     {"portal.L1: UDL,1,", kColumnReplaced}},
        // Freed by one line and joined again by a later one: not named.
        FreedNodeRow{"ElementOverThenJoinedAgain",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).FromFile("E,1,4,2\r\nE,5,1,2\r\n"); },
                     1,
                     {},
                     {},
                     "No element or couple joins node 1"},
        FreedNodeRow{"ElementOverPicked",
                     "",
                     Declined([](F& f, Answer a) { f.PickAnswered(1, 2, 4, false, a); }),
                     1,
                     {"portal.L1: UDL,1,"},
                     {"portal.L1: UDL,1,", kColumnReplaced}},
        FreedNodeRow{"SolidOverPicked",
                     "N,5,0,0,2\r\nREST,5,1,1,1,1,1,1\r\nN,6,4,0,2\r\nS,4,50,4,1,4,6,5,1,1",
                     Declined([](F& f, Answer a) { f.PickSolidOver(a); }),
                     5,
                     {},
                     {LeftByDeletion(5, "the element is", "replaced")}},
        FreedNodeRow{"ElementWindowOver",
                     "",
                     Declined([](F& f, Answer a) { f.ElementWindow(true, a); }),
                     1,
                     {"portal.L1: UDL,1,"},
                     {kColumnReplaced},
                     nullptr,
                     input::kOverwriteText},
        FreedNodeRow{"ElementWindowUncheckedOver",
                     "",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).ElementWindow(false, Answer::Ok); },
                     1,
                     {"portal.L1: UDL,1,", kColumnReplaced}},
        FreedNodeRow{"ElementGenerationOver",
                     "",
                     Declined([](F& f, Answer a) { f.Generate(false, a); }),
                     1,
                     {"portal.L1: UDL,1,"},
                     {kColumnReplaced}},
        // The column 3 into pieces 1 and 2: the column 1 and the beam go.
        FreedNodeRow{"SubMeshOver",
                     "",
                     Declined([](F& f, Answer a) { f.SubMeshMember(3, "2", "1", a); }),
                     1,
                     {"portal.L1: UDL,1,"},
                     {kColumnReplaced}},
        FreedNodeRow{"ElementMove",
                     "",
                     [](LabelEditsWindow& t) {
                         auto& f = static_cast<F&>(t);
                         f.MoveDeclined(1, 4, 2);
                         f.Move(1, 4, 2);
                     },
                     1,
                     {"portal.L1: UDL,1,"},
                     {kNodeLeftFree}},
        FreedNodeRow{"ElementMoveUndoRedo",
                     "",
                     [](LabelEditsWindow& t) {
                         auto& f = static_cast<F&>(t);
                         f.Move(1, 4, 2);
                         f.Undo();
                         f.Redo();
                     },
                     1,
                     {"portal.L1: UDL,1,"},
                     {kNodeLeftFree}},
        FreedNodeRow{
            "OneNodeMember",
            "",
            [](LabelEditsWindow& t) { static_cast<F&>(t).FromFile("E,1,1,1\r\nEOF,1,1,0,0,0,.1\r\n"); },
            1,
            {"portal.L1: UDL,1,",
             "Element 1 names node 1 at both ends: it is no member and was removed with its offsets"}},
        // Renumbered before the save: the one-node member keeps its node
        // and a label, and the save removes it as above.
        FreedNodeRow{
            "OneNodeMemberNodesRenumbered",
            "",
            [](LabelEditsWindow& t) {
                auto& f = static_cast<F&>(t);
                f.FromFile("E,1,1,1\r\n");
                f.RenumberNodes();
            },
            1,
            {"portal.L1: UDL,1,", "Element 1 names node 1 at both ends: it is no member and was removed"}},
        FreedNodeRow{
            "OneNodeMemberElementsRenumbered",
            "",
            [](LabelEditsWindow& t) {
                auto& f = static_cast<F&>(t);
                f.FromFile("E,1,1,1\r\n");
                f.RenumberAllElements();
            },
            1,
            {"portal.L1: UDL,1,", "Element 1 names node 1 at both ends: it is no member and was removed"}},
        FreedNodeRow{
            "OneNodeMemberOnAFreeLabel",
            "",
            [](LabelEditsWindow& t) {
                auto& f = static_cast<F&>(t);
                f.FromFile("E,5,2,2\r\nEOF,5,1,0,0,0,.1\r\n");
                f.AddToCase("UDL,5,0,-700,0,1");
            },
            1,
            {"portal.L1: UDL,5,0,-700,0,1",
             "Element 5 names node 2 at both ends: it is no member and was removed with its offsets"}},
        FreedNodeRow{"CoupleOverByFile",
                     kCoupleOnNode5,
                     CoupleOver([](F& f) { f.FromFile("SC,1,4,1,0,0,0\r\n"); }),
                     5,
                     {kCoupleReplaced, kCoupleOwnOffset}},
        FreedNodeRow{"CoupleOverTyped",
                     kCoupleOnNode5,
                     CoupleOver([](F& f) { f.Typed("SC,1,4,1,0,0,0"); }),
                     5,
                     {kCoupleReplaced, kCoupleOwnOffset}},
        FreedNodeRow{"CoupleOverPicked",
                     kCoupleOnNode5,
                     CoupleOverDeclined([](F& f, Answer a) { f.PickAnswered(1, 1, 4, true, a); }),
                     5,
                     {},
                     {kCoupleReplaced, kCoupleOwnOffset}},
        FreedNodeRow{"CoupleGenerationOver",
                     kCoupleOnNode5,
                     CoupleOverDeclined([](F& f, Answer a) { f.Generate(true, a); }),
                     5,
                     {},
                     {kCoupleReplaced, kCoupleOwnOffset}},
        FreedNodeRow{"CoupleWindowOver",
                     kCoupleOnNode5,
                     CoupleOverDeclined([](F& f, Answer a) { f.CoupleWindow(false, a); }),
                     5,
                     {},
                     {kCoupleReplaced, kCoupleOwnOffset}},
        FreedNodeRow{"SpringsOver",
                     kCoupleOnNode5,
                     CoupleOverDeclined([](F& f, Answer a) { f.CoupleWindow(true, a); }),
                     5,
                     {},
                     {kCoupleReplaced, kCoupleOwnOffset}},
        FreedNodeRow{"SCDEL",
                     kCoupleOnNode5,
                     [](LabelEditsWindow& t) { static_cast<F&>(t).Typed("SCDEL,1"); },
                     5,
                     {LeftByDeletion(5, "the couple is")}},
        FreedNodeRow{"CoupleMove",
                     kCoupleOnNode5,
                     [](LabelEditsWindow& t) { static_cast<F&>(t).MoveCouple(1, 4, 1); },
                     5,
                     {},
                     {kCoupleLeftNode5}},
        FreedNodeRow{"GroundCoupleMove",
                     "N,5,0,-1,0\r\nREST,5,1,1,1,1,1,1\r\nSC,1,5,5,0,0,0",
                     [](LabelEditsWindow& t) { static_cast<F&>(t).MoveCouple(1, 4, 4); },
                     5,
                     {},
                     {kCoupleLeftNode5}},
        FreedNodeRow{"CoupleMoveUndoRedo",
                     kCoupleOnNode5,
                     [](LabelEditsWindow& t) {
                         auto& f = static_cast<F&>(t);
                         f.MoveCouple(1, 4, 1);
                         f.Undo();
                         f.Redo();
                     },
                     5,
                     {},
                     {kCoupleLeftNode5}},
        FreedNodeRow{"CoupleMenuDelete",
                     kCoupleOnNode5,
                     Declined([](F& f, Answer a) { f.DeleteCouple(a); }),
                     5,
                     {},
                     {LeftByDeletion(5, "the couple is")}},
        FreedNodeRow{"CouplePickedDelete",
                     kCoupleOnNode5,
                     Declined([](F& f, Answer a) { f.PickCoupleDelete(a); }),
                     5,
                     {},
                     {LeftByDeletion(5, "the couple is")}}),
    [](const ::testing::TestParamInfo<FreedNodeRow>& info) { return std::string(info.param.name); });

// A member written on one node (element 5 on node 2, with an offset), with a
// load, a point load, a group entry and a design entry in the files beside
// the model, by every path that reaches the save: the batch interpretation of
// the model's text, File > Open of a set that holds it and Save, and
// Interpret File. The save removes it and names it, and its entries go with
// it, named, so that no later element on label 5 takes them.
struct ClearingRow {
    const char* name;
    const char* path;  // "batch", "open", "file"
};

void PrintTo(const ClearingRow& row, std::ostream* os)
{
    *os << row.name;
}

class OneNodeMemberEntries : public LabelEditsWindow {
public:
    using LabelEditsWindow::SubMeshMember;
    void Typed(const char* lines) { ASSERT_TRUE(shell::InterpretTypedLines(s(), lines, false).empty()); }
    model::ModelStore& Store() { return mdiStore; }

protected:
    // The entries of element 5 beside the beam's, in the set at `path`.
    void WriteEntriesOf5(const std::string& path)
    {
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(path, ".NSL", 1, used);
        loads::WriteNamedSet(path, ".NSG", 1, used);
        WriteText(path + ".L1", kCaseOf5);
        WriteText(path + ".G1", kGroups() + loads::GroupLine(1, 5, 4) + "\r\n");
        WriteText(path + ".ELN", std::string(kDesign) + kDesignOf5);
    }
    // The portal's text with `lines` before its end, as the set `name` of
    // the user folder, saved by the batch interpretation.
    std::string BatchSet(const std::string& name, const std::string& lines, bool entries)
    {
        std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
        text.insert(text.find("END OF DATA"), lines);
        const std::string path = (user / name).string();
        WriteText(path + ".MDL", text);
        if (entries) {
            WriteEntriesOf5(path);
        }
        common::WriteNameFile(user / "BATCH.NAM", {path, name, user.string()});
        store.InitModelStore();
        EXPECT_EQ(shell::RunBatchInterpretation(*session), 0);
        return path;
    }
    // File > Open of the set at `path`, then on in Model Definition.
    void Open(const std::string& path)
    {
        mdi->SetFileDialogHook([path](bool, const std::string&, const std::string&, const std::string&) {
            return std::optional<std::string>(path + ".XYZ");
        });
        // The model in hand is saved or unchanged: no task asks about it.
        Trigger(Indexed("mnuTASK", shell::kTaskPrimary));
        ASSERT_EQ(s().TaskMode, shell::kTaskPrimary);
        Trigger(shell::kOpen);
        mdi->SetFileDialogHook({});
        ASSERT_EQ(mdiStore.ModelPath, path);
        Trigger(Indexed("mnuTASK", shell::kTaskModelDefinition));
        ASSERT_EQ(s().TaskMode, shell::kTaskModelDefinition);
        QApplication::processEvents();
    }
    // The entries of the group set `path`.G1 (of `text` when given).
    std::vector<std::array<long, 3>> GroupEntries(const std::string& path, std::string text = {})
    {
        std::istringstream in(text.empty() ? ReadText(path + ".G1") : text);
        std::vector<std::array<long, 3>> entries;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (const auto e = loads::ParseGroupLine(line)) {
                entries.push_back(*e);
            }
        }
        return entries;
    }
    static constexpr const char* kCaseOf5 =
        "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nUDL,5,0,-700,0,1\r\nEP,5,1,1,0,-2000,0,0,0,0\r\nEND OF FILE\r\n";
    static constexpr const char* kDesignOf5 = "ME, 5         3.000 1.000    3.000 1.000    3.000\r\n";
};

class SaveClearing : public OneNodeMemberEntries, public ::testing::WithParamInterface<ClearingRow> {};

TEST_P(SaveClearing, TakesTheEntriesOfAOneNodeMemberWithIt)
{
    const std::string path = GetParam().path;
    std::string set = modelPath;
    if (path == "batch") {
        // The text also writes the beam again the other way round: the
        // model is built anew from it, and the beam keeps what the files
        // give it.
        set = BatchSet("deg", "E,2,3,2\r\nE,5,2,2\r\nEOF,5,1,0,0,0,.1\r\n", true);
    } else if (path == "open") {
        // A set whose element 5 stands on one node when it is read (the
        // member on nodes 2 and 4 saved, then its end 2 put on node 2 in
        // the element file).
        set = BatchSet("deg", "E,5,2,4\r\nEOF,5,1,0,0,0,.1\r\n", false);
        {
            std::fstream xec(common::ResolveNoCase(set + ".XEC"),
                             std::ios::in | std::ios::out | std::ios::binary);
            ASSERT_TRUE(xec.is_open());
            const char node2[2] = {2, 0};
            xec.seekp((5 - 1) * 28 + 2);
            xec.write(node2, 2);
        }
        WriteEntriesOf5(set);
        Open(set);
        ASSERT_EQ(mdiStore.ElemNode2[5], 2);
        Trigger(shell::kSave);
    } else {
        WriteEntriesOf5(set);
        const std::string file = modelPath + "_edit.UM1";
        WriteText(file, "E,5,2,2\r\nEOF,5,1,0,0,0,.1\r\n");
        mdi->SetFileDialogHook(
            [file](bool, const std::string&, const std::string&, const std::string&) { return file; });
        shell::InterpretFile(s());
        mdi->SetFileDialogHook({});
        Trigger(shell::kSave);
    }
    const std::string name = fs::path(set).filename().string();
    const std::string saved = ReadText(common::ResolveNoCase(set + ".MDL"));
    EXPECT_EQ(saved.find("\nE,5,"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\nEOF,5,"), std::string::npos) << saved;
    EXPECT_EQ(ReadText(set + ".L1"), "LCASE,1\r\nUDL,2,0,-3000,0,1\r\nEND OF FILE\r\n");
    ASSERT_EQ(GroupEntries(modelPath, kGroups()).size(), 3u);
    EXPECT_EQ(GroupEntries(set), GroupEntries(modelPath, kGroups()));
    const std::string design = DesignItems(set);
    EXPECT_EQ(design.find("ME, 5 "), std::string::npos) << design;
    EXPECT_NE(design.find("ME, 2 "), std::string::npos) << design;
    std::string told;
    for (const std::string& m : prompter.Messages()) {
        told += m + "\n";
    }
    for (const std::string& named : std::vector<std::string>{
             "Element 5 names node 2 at both ends: it is no member and was removed with its offsets",
             name + ".L1: UDL,5,0,-700,0,1", name + ".L1: EP,5,1,1,0,-2000,0,0,0,0",
             name + ".G1: element 5 in group 4", name + ".ELN: ME, 5 "}) {
        EXPECT_NE(told.find(named), std::string::npos) << named << "\n" << told;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveClearing,
                         ::testing::Values(ClearingRow{"BatchInterpretation", "batch"},
                                           ClearingRow{"OpenAndSave", "open"},
                                           ClearingRow{"InterpretFile", "file"}),
                         [](const ::testing::TestParamInfo<ClearingRow>& info) {
                             return std::string(info.param.name);
                         });

// The beam with offsets at its ends (0.1 m up at both ends in global axes;
// 0.1 m along its own axes at end 1), divided into 3 by Sub Mesh, divided by
// Nodes > On Element or Connect Intersecting, or turned by Reverse
// Connectivity: the clear ends of its pieces (node + offset) run from the
// beam's end point at node 2 to its end point at node 3 along the beam's
// line, each piece starting where the one before ended, so the structure
// stands as it stood; and no offset names the parent's axes, which a piece
// keeping its label no longer has.
struct OffsetBeam {
    const char* name;
    const char* offsets;
    std::array<float, 3> from, to;  // the beam's end points
    const char* edit = "sub mesh";  // "sub mesh", "on element", "intersecting", "reverse"
};

void PrintTo(const OffsetBeam& row, std::ostream* os)
{
    *os << row.name;
}

class OffsetMemberEdited : public LabelEditsWindow, public ::testing::WithParamInterface<OffsetBeam> {};

TEST_P(OffsetMemberEdited, PiecesLieWhereTheMemberLay)
{
    const OffsetBeam& row = GetParam();
    const std::string edit = row.edit;
    ASSERT_TRUE(shell::InterpretTypedLines(s(), row.offsets, false).empty());
    const int elements = mdiStore.ElementCount;
    if (edit == "sub mesh") {
        SubMeshMember(2, "3");
        ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam is not divided";
    } else if (edit == "on element") {
        NodeOnElement(2);
        ASSERT_EQ(mdiStore.ElementCount, elements + 1) << "not split";
    } else if (edit == "intersecting") {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,5,2,2,0\r\nN,6,2,4,0\r\nE,4,5,6", false).empty());
        ConnectIntersecting(4);
        ASSERT_EQ(mdiStore.ElementCount, elements + 3) << "not split";
    } else if (edit == "on arc") {
        prompter.QueueAnswer(Answer::Ok);
        NodeOnElement(2, "2.5");
        ASSERT_EQ(mdiStore.ElementCount, elements + 1) << "not split";
        // Off the beam's line, the piece at each of its nodes keeps the
        // beam's end point there, in global axes.
        for (const auto& [node, point] : {std::pair{2, row.from}, std::pair{3, row.to}}) {
            int j = 0;
            for (int k = 1; k <= mdiStore.ElementCount; ++k) {
                if (k != 1 && k != 3 && (mdiStore.ElemNode1[k] == node || mdiStore.ElemNode2[k] == node)) {
                    j = k;
                }
            }
            ASSERT_NE(j, 0) << "no piece at node " << node;
            const model::ElemOffsetRecord r = model::AccessElemOffsets(mdiStore, 0, j);
            const int end = mdiStore.ElemNode1[j] == node ? 1 : 2;
            const bool held = (mdiStore.ElemOffsetCode[j] & end) != 0;
            EXPECT_EQ(end == 1 ? r.End1RefElem : r.End2RefElem, 0) << j;
            const std::array<float, 3> at{
                mdiStore.NodeX[node] + (held ? (end == 1 ? r.End1DX : r.End2DX) : 0),
                mdiStore.NodeY[node] + (held ? (end == 1 ? r.End1DY : r.End2DY) : 0),
                mdiStore.NodeZ[node] + (held ? (end == 1 ? r.End1DZ : r.End2DZ) : 0)};
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(at[k], point[k], 1e-5) << "piece " << j << " at node " << node << " " << k;
            }
        }
        EXPECT_NE(LastAsk("Accept Changes")
                      .find("These offsets of the divided member stay at its end nodes, in global axes, and "
                            "each node on the arc takes the offset between them at its place along the "
                            "member:\rOffset of element 2, end 1"),
                  std::string::npos)
            << LastAsk("Accept Changes");
        return;
    } else {
        ReverseConnectivity(2);
        ASSERT_EQ(mdiStore.ElemNode1[2], 3) << "not reversed";
    }
    // The pieces of the beam: the line elements with both nodes on its line.
    std::vector<int> pieces;
    for (int j = 1; j <= mdiStore.ElementCount; ++j) {
        const int n1 = mdiStore.ElemNode1[j], n2 = mdiStore.ElemNode2[j];
        if (n1 != n2 && mdiStore.NodeY[n1] == 3 && mdiStore.NodeY[n2] == 3) {
            pieces.push_back(j);
        }
    }
    ASSERT_EQ(pieces.size(), edit == "sub mesh" ? 3u : edit == "reverse" ? 1u : 2u);
    // Walked from node 2.
    std::array<float, 3> at = row.from;
    int node = 2;
    while (!pieces.empty()) {
        const auto next = std::find_if(pieces.begin(), pieces.end(), [&](int j) {
            return mdiStore.ElemNode1[j] == node || mdiStore.ElemNode2[j] == node;
        });
        ASSERT_NE(next, pieces.end()) << "no piece at node " << node;
        const int j = *next;
        pieces.erase(next);
        const model::ElemOffsetRecord r = model::AccessElemOffsets(mdiStore, 0, j);
        EXPECT_TRUE((r.Code & 1) == 0 || r.End1RefElem == 0) << j;
        EXPECT_TRUE((r.Code & 2) == 0 || r.End2RefElem == 0) << j;
        const int n1 = mdiStore.ElemNode1[j], n2 = mdiStore.ElemNode2[j];
        const bool o1 = (mdiStore.ElemOffsetCode[j] & 1) != 0, o2 = (mdiStore.ElemOffsetCode[j] & 2) != 0;
        std::array<float, 3> p1{mdiStore.NodeX[n1] + (o1 ? r.End1DX : 0),
                                mdiStore.NodeY[n1] + (o1 ? r.End1DY : 0),
                                mdiStore.NodeZ[n1] + (o1 ? r.End1DZ : 0)};
        std::array<float, 3> p2{mdiStore.NodeX[n2] + (o2 ? r.End2DX : 0),
                                mdiStore.NodeY[n2] + (o2 ? r.End2DY : 0),
                                mdiStore.NodeZ[n2] + (o2 ? r.End2DZ : 0)};
        if (n1 != node) {
            std::swap(p1, p2);
        }
        node = n1 == node ? n2 : n1;
        // Its far end on the line between the beam's end points.
        const float t = (p2[0] - row.from[0]) / (row.to[0] - row.from[0]);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(p1[k], at[k], 1e-5) << "piece " << j << " start " << k;
            EXPECT_NEAR(p2[k], row.from[k] + t * (row.to[k] - row.from[k]), 1e-5)
                << "piece " << j << " end " << k;
        }
        at = p2;
    }
    EXPECT_EQ(node, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(at[std::size_t(k)], row.to[std::size_t(k)], 1e-5) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, OffsetMemberEdited,
    ::testing::Values(
        OffsetBeam{"AcrossTheAxis", "EOF,2,3,0,0,.1,0,0,0,.1,0", {0, 3.1f, 0}, {4, 3.1f, 0}},
        OffsetBeam{"InItsOwnAxes", "EOF,2,1,2,.1,0,0", {0.1f, 3, 0}, {4, 3, 0}},
        OffsetBeam{
            "OnElementAcrossTheAxis", "EOF,2,3,0,0,.1,0,0,0,.1,0", {0, 3.1f, 0}, {4, 3.1f, 0}, "on element"},
        OffsetBeam{"OnElementInItsOwnAxes", "EOF,2,1,2,.1,0,0", {0.1f, 3, 0}, {4, 3, 0}, "on element"},
        OffsetBeam{"OnElementAtEnd2", "EOF,2,2,0,0,0,0,0,0,.1,0", {0, 3, 0}, {4, 3.1f, 0}, "on element"},
        OffsetBeam{"IntersectingAcrossTheAxis",
                   "EOF,2,3,0,0,.1,0,0,0,.1,0",
                   {0, 3.1f, 0},
                   {4, 3.1f, 0},
                   "intersecting"},
        OffsetBeam{"ReversedAtEnd2", "EOF,2,2,0,0,0,0,0,0,.1,0", {0, 3, 0}, {4, 3.1f, 0}, "reverse"},
        OffsetBeam{"ReversedInItsOwnAxes", "EOF,2,1,2,.1,0,0", {0.1f, 3, 0}, {4, 3, 0}, "reverse"},
        OffsetBeam{"OnArcAcrossTheAxis", "EOF,2,3,0,0,.1,0,0,0,.1,0", {0, 3.1f, 0}, {4, 3.1f, 0}, "on arc"},
        OffsetBeam{"OnArcInItsOwnAxes", "EOF,2,1,2,.1,0,0", {0.1f, 3, 0}, {4, 3, 0}, "on arc"}),
    [](const ::testing::TestParamInfo<OffsetBeam>& info) { return std::string(info.param.name); });

// The beam with a 0.2 m offset along its own axis at end 1, under a partial
// load from 0.5 to 3.5 m from node 2 (the place is measured from the node
// and acts on the clear length, 3.8 m from 0.2 m), divided by Sub Mesh into
// two (pieces 4 and 5, the inner offsets 0.1 m) or by Nodes > On Element
// 1 m from node 2 (pieces 4 and 2, the inner offsets 0.15 m): each piece
// takes the part over its clear length, measured from its own node 1, so
// the load keeps its place and total and each place lies on the clear
// length of its piece. Reversed, a load from the clear start (a start of 0)
// to 1.5 m runs from 2.5 m to the clear end (an end of 0), at node 2 less
// the offset, 3.8 m from node 3. On an arc of radius 2.5 (node 5 at (2, 4),
// its offset 0.1 m along x) the pieces' clear ends lie 0.2, 2.1 and 4 m
// along the beam: piece 4 takes 1,600 N and piece 2 1,400 N, each spread
// over its clear length of sqrt(1.9^2 + 1) m from its end-1 offset along it.
// A place from 0.1 to 3.7 m starts before the clear length, measured from
// node 2 as every place is (every reader refuses it): the pieces carry it
// from node 2 as written, never moved onto the clear length.
// With the offset 0.2 m outward, a load from the clear start (0.2 m before
// node 2) to 2 m keeps its 2,200 N: piece 4 takes 2,100 N from its clear
// start, piece 2 the 100 N up to 2 m.
struct AxialOffsetSplit {
    const char* name;
    const char* edit;  // "sub mesh", "on element", "on arc" or "reverse"
    std::vector<std::string> lines;
    const char* load = "ED,2,1,0.5,3.5,0,0,-1000,-1000,0,0";
    const char* offset = "EOF,2,1,2,.2,0,0";
};

void PrintTo(const AxialOffsetSplit& row, std::ostream* os)
{
    *os << row.name;
}

class AxialOffsetLoadSplit : public LabelEditsWindow,
                             public ::testing::WithParamInterface<AxialOffsetSplit> {};

TEST_P(AxialOffsetLoadSplit, EachPieceTakesThePartOverItsClearLength)
{
    const AxialOffsetSplit& row = GetParam();
    ASSERT_TRUE(shell::InterpretTypedLines(s(), row.offset, false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1", std::string("LCASE,1\r\n") + row.load + "\r\nEND OF FILE\r\n");
    const int elements = mdiStore.ElementCount;
    const std::string edit = row.edit;
    if (edit == "sub mesh") {
        SubMeshMember(2, "2");
    } else if (edit == "reverse") {
        ReverseConnectivity(2);
    } else if (edit == "on arc") {
        prompter.QueueAnswer(Answer::Ok);
        NodeOnElement(2, "2.5");
    } else {
        NodeOnElement(2);
    }
    ASSERT_EQ(mdiStore.ElementCount, elements + (edit == "sub mesh"  ? 2
                                                 : edit == "reverse" ? 0
                                                                     : 1))
        << "not divided";
    Trigger(shell::kSave);
    const std::string lcase = ReadText(modelPath + ".L1");
    std::vector<std::string> held;
    for (const std::string& line : SavedLines(lcase)) {
        if (line.rfind("ED,", 0) == 0) {
            held.push_back(line);
        }
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, row.lines) << lcase;
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, AxialOffsetLoadSplit,
    ::testing::Values(
        AxialOffsetSplit{"SubMesh",
                         "sub mesh",
                         {"ED,4,1,.5,2.1,0,0,-1000,-1000,0,0", "ED,5,1,0.1,1.5,0,0,-1000,-1000,0,0"}},
        AxialOffsetSplit{"NodeOnElement",
                         "on element",
                         {"ED,2,1,0.15,2.5,0,0,-1000,-1000,0,0", "ED,4,1,.5,1.15,0,0,-1000,-1000,0,0"}},
        AxialOffsetSplit{"ReversedFromTheClearStart",
                         "reverse",
                         {"ED,2,1,2.5,0,0,0,-2000,-1000,0,0"},
                         "ED,2,1,0,1.5,0,0,-1000,-2000,0,0"},
        AxialOffsetSplit{"OnArc",
                         "on arc",
                         {"ED,2,1,0.08849183,1.670559,0,0,-884.9182,-884.9182,0,0",
                          "ED,4,1,.5159981,2.3240747,0,0,-884.9182,-884.9182,0,0"}},
        AxialOffsetSplit{"NodeOnElementBeforeTheClearStart",
                         "on element",
                         {"ED,2,1,0.15,2.7,0,0,-1000,-1000,0,0", "ED,4,1,.1,1.15,0,0,-1000,-1000,0,0"},
                         "ED,2,1,0.1,3.7,0,0,-1000,-1000,0,0"},
        AxialOffsetSplit{"OnArcOffsetOutwardFromTheClearStart",
                         "on arc",
                         {"ED,2,1,-0.09028605,.02047305,0,0,-902.8605,-902.8605,0,0",
                          "ED,4,1,-0.1805721,2.1453686,0,0,-902.8605,-902.8605,0,0"},
                         "ED,2,1,0,2,0,0,-1000,-1000,0,0",
                         "EOF,2,1,2,-.2,0,0"}),
    [](const ::testing::TestParamInfo<AxialOffsetSplit>& info) { return std::string(info.param.name); });

// A distributed load over the whole beam and a point load at its end, the
// beam divided into three: the save writes the pieces' nodes at x = 1.3333
// and 2.6667, so each place the carry gives lies on its piece as the saved
// model gives its length (the case can be prepared) and the totals stand.
TEST_F(LabelEditsWindow, SubMeshPlacesLieOnThePiecesAsSaved)
{
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nED,2,1,0,4,0,0,-600,-600,0,0\r\nEP,2,1,4,0,-500,0,0,0,0\r\nEND OF FILE\r\n");
    SubMeshMember(2, "3");
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam is not divided";
    Trigger(shell::kSave);
    const std::string lcase = ReadText(modelPath + ".L1");
    const SavedMemberLoads placed =
        ReadSavedMemberLoads(lcase, ReadText(common::ResolveNoCase(modelPath + ".MDL")));
    EXPECT_TRUE(placed.offElement.empty()) << ::testing::PrintToString(placed.offElement) << "\n" << lcase;
    EXPECT_NEAR(placed.y, -2400 - 500, 0.05) << lcase;
    EXPECT_NEAR(placed.x, 0, 1e-9) << lcase;
}

// Forty loaded members deleted: "Accept Changes" and the save's message
// count what goes by file and kind, with the first few lines, and stay short
// enough for the screen.
TEST_F(LabelEditsWindow, ALongListOfRemovalsIsCountedByFileAndKind)
{
    std::string lines, loadsText = "LCASE,1\r\n";
    for (int e = 4; e <= 43; ++e) {
        lines += "E," + std::to_string(e) + ",1,3\n";
        loadsText += "UDL," + std::to_string(e) + ",0,-1000,0,1\r\n";
    }
    ASSERT_TRUE(shell::InterpretTypedLines(s(), lines, false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1", loadsText + "END OF FILE\r\n");
    DeleteElements(4, 43);
    ASSERT_EQ(mdiStore.ElemNode1[43], 0) << "the members are not deleted";
    Trigger(shell::kSave);
    for (const std::string& text : {LastAsk("Accept Changes"), LastMessage()}) {
        EXPECT_NE(text.find("portal.L1: 40 UDL"), std::string::npos) << text;
        EXPECT_NE(text.find("UDL,4,0,-1000,0,1"), std::string::npos) << text;
        EXPECT_LT(std::count(text.begin(), text.end(), '\r'), 15) << text;
    }
    EXPECT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nEND OF FILE\r\n");
}

// A couple deleted by the menu (its load named in "Accept Changes") or by an
// SCDEL line: the save drops its CDISP and names it, and the couple that
// later takes its label starts without it.
class CoupleRemoval : public LabelEditsWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoupleRemoval, DropsAndNamesItsLoads)
{
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "SC,1,2,3,0,0,0", false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1", "LCASE,1\r\nCDISP,1,9,1.0\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n");
    const std::string way = GetParam();
    const bool left = way == "SCDEL, renumbering left";
    if (left) {
        // The case stays on the labels before an element renumbering over
        // the couple's deletion: the deletion still reaches it.
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "EDEL,1", false).empty());
        RenumberElements(1, std::int16_t(mdiStore.ElementCount));
        prompter.QueueAnswer(Answer::No);
        Trigger(shell::kSave);
        ASSERT_FALSE(common::FilesWithOldLabels(modelPath).empty()) << "the renumbering is not left";
    }
    if (way == "menu") {
        first = last = 1;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(Answer::Ok);
        Trigger(Indexed("mnuSprings", 4));
        QApplication::processEvents();
        EXPECT_NE(LastAsk("Accept Changes").find("portal.L1: CDISP,1,9,1.0"), std::string::npos)
            << LastAsk("Accept Changes");
    } else {
        EXPECT_TRUE(shell::InterpretTypedLines(s(), "SCDEL,1", false).empty());
    }
    ASSERT_EQ(mdiStore.CoupleNode1[1], 0) << "the couple is not deleted";
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "SC,1,1,2,0,0,0", false).empty());
    if (left) {
        prompter.QueueAnswer(Answer::No);
    }
    Trigger(shell::kSave);
    EXPECT_NE(LastMessage().find("portal.L1: CDISP,1,9,1.0"), std::string::npos) << LastMessage();
    if (left) {
        prompter.QueueAnswer(Answer::Yes);
        Trigger(shell::kSave);
    }
    const std::string lcase = ReadText(modelPath + ".L1");
    EXPECT_EQ(lcase.find("CDISP"), std::string::npos) << lcase;
    if (!left) {
        EXPECT_EQ(lcase, "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n");
    }
}

// Couples > Reverse Connectivity of couple 1, node 2 at (0, 3) to node 3 at
// (4, 3), whose axes run along it: local x turns to -X, and at rotation 0 y
// stays up and z turns with x, so each couple displacement keeps its
// direction with a freedom along or about x or z changing sign. At rotation
// 30 the new y and z lie at 60 degrees to the old (y.y' = cos 60): no one
// freedom gives those displacements, and they are named in "Accept Changes"
// and go. Reversed again, the case is as it was.
// A couple on a cylindrical system (about global Z through its origin) takes
// the system's axes at its first node: radial, tangential, axial. Reversed,
// it takes them at node 3. With the origin on the couple's line, at
// (-4, 3), both nodes lie on one ray and nothing turns. With the origin at
// (2, 1) the rays to the nodes are at right angles: at node 2 x = (-1, 1)/r2,
// y = (-1, -1)/r2; at node 3 x' = (1, 1)/r2 = -y, y' = (-1, 1)/r2 = x, so
// freedom 1 goes to 2, 2 to 1 with its sign changed, and about them the
// same; z stays. With the origin at (0, 0) x' = (0.8, 0.6) lies at 36.87
// degrees to x = (0, 1): only z and the rotation about it stay. With the
// origin at node 2 the couple has no axes before and some after: nothing
// can be kept. A cartesian system gives the same axes at every node.
struct CoupleTurnRow {
    const char* name;
    float rotation;
    std::vector<std::array<double, 3>> turned;  // the CDISP records: couple, freedom, value
    std::vector<int> named;                     // the freedoms named in "Accept Changes"
    const char* system = nullptr;               // a CSYS line for system 8, the couple's axes
};

void PrintTo(const CoupleTurnRow& row, std::ostream* os)
{
    *os << row.name;
}

class CoupleTurned : public LabelEditsWindow, public ::testing::WithParamInterface<CoupleTurnRow> {};

TEST_P(CoupleTurned, EachDisplacementKeepsItsDirection)
{
    const CoupleTurnRow& row = GetParam();
    if (row.system != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), row.system, false).empty());
    }
    ASSERT_TRUE(
        shell::InterpretTypedLines(s(), row.system != nullptr ? "SC,1,2,3,0,0,0,8" : "SC,1,2,3,0,0,0", false)
            .empty());
    mdiStore.CoupleRot[1] = row.rotation;
    const std::string lcase =
        "LCASE,1\r\nCDISP,1,1,0.5\r\nCDISP,1,2,0.5\r\nCDISP,1,3,0.5\r\n"
        "CDISP,1,4,0.5\r\nCDISP,1,5,0.5\r\nCDISP,1,6,0.5\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L1", lcase);
    Trigger(shell::kSave);
    ASSERT_EQ(ReadText(modelPath + ".L1"), lcase);
    const auto reverse = [this] {
        first = last = 1;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(Answer::Ok);
        Trigger(Indexed("mnuSprings", 8));
        QApplication::processEvents();
    };
    // The saved CDISP records: couple, freedom, displacement.
    const auto saved = [this] {
        std::vector<std::array<double, 3>> held;
        for (const std::string& line : SavedLines(ReadText(modelPath + ".L1"))) {
            const std::vector<std::string> f = CommaFields(line);
            if (f[0] == "CDISP") {
                held.push_back({FieldOf(f, 1), FieldOf(f, 2), FieldOf(f, 3)});
            }
        }
        return held;
    };
    reverse();
    ASSERT_EQ(mdiStore.CoupleNode1[1], 3) << "not reversed";
    const std::string asked = LastAsk("Accept Changes");
    for (int freedom = 1; freedom <= 6; ++freedom) {
        const bool named = std::find(row.named.begin(), row.named.end(), freedom) != row.named.end();
        EXPECT_EQ(asked.find("CDISP,1," + std::to_string(freedom) + ",0.5") != std::string::npos, named)
            << freedom << "\n"
            << asked;
    }
    Trigger(shell::kSave);
    EXPECT_EQ(saved(), row.turned) << ReadText(modelPath + ".L1");
    if (!row.named.empty()) {
        return;
    }
    reverse();
    Trigger(shell::kSave);
    const std::vector<std::array<double, 3>> back = {{1, 1, 0.5}, {1, 2, 0.5}, {1, 3, 0.5},
                                                     {1, 4, 0.5}, {1, 5, 0.5}, {1, 6, 0.5}};
    EXPECT_EQ(saved(), back) << ReadText(modelPath + ".L1");
}

INSTANTIATE_TEST_SUITE_P(
    Rotations, CoupleTurned,
    ::testing::Values(
        CoupleTurnRow{"RotationNought",
                      0,
                      {{1, 1, -0.5}, {1, 2, 0.5}, {1, 3, -0.5}, {1, 4, -0.5}, {1, 5, 0.5}, {1, 6, -0.5}},
                      {}},
        CoupleTurnRow{"Rotation30", 30, {{1, 1, -0.5}, {1, 4, -0.5}}, {2, 3, 5, 6}},
        CoupleTurnRow{"CylindricalBothOnOneRay",
                      0,
                      {{1, 1, 0.5}, {1, 2, 0.5}, {1, 3, 0.5}, {1, 4, 0.5}, {1, 5, 0.5}, {1, 6, 0.5}},
                      {},
                      "CSYS,8,1,-4,3,0"},
        CoupleTurnRow{"CylindricalRaysAtRightAngles",
                      0,
                      {{1, 2, 0.5}, {1, 1, -0.5}, {1, 3, 0.5}, {1, 5, 0.5}, {1, 4, -0.5}, {1, 6, 0.5}},
                      {},
                      "CSYS,8,1,2,1,0"},
        CoupleTurnRow{"Cartesian",
                      0,
                      {{1, 1, 0.5}, {1, 2, 0.5}, {1, 3, 0.5}, {1, 4, 0.5}, {1, 5, 0.5}, {1, 6, 0.5}},
                      {},
                      "CSYS,8,0,2,1,0,0,0,30"},
        CoupleTurnRow{"CylindricalRaysOtherwise", 0, {{1, 3, 0.5}, {1, 6, 0.5}}, {1, 2, 4, 5}, "CSYS,8,1"},
        CoupleTurnRow{"CylindricalFromItsAxis", 0, {}, {1, 2, 3, 4, 5, 6}, "CSYS,8,1,0,3,0"}),
    [](const ::testing::TestParamInfo<CoupleTurnRow>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Ways, CoupleRemoval, ::testing::Values("menu", "SCDEL", "SCDEL, renumbering left"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string way = info.param;
                             return way == "menu"    ? std::string("Menu")
                                    : way == "SCDEL" ? std::string("SCDEL")
                                                     : std::string("SCDELRenumberingLeft");
                         });

// A couple's group set entries follow it as its load records do, whatever
// takes its label away: couple 1 (group 7) deleted by the menu, by `SCDEL`
// (also while the files stay on the labels before an element renumbering,
// which moves no couple label), written over by an `SC` line, or deleted and
// the couples renumbered (couple 2, group 6, takes label 1). `kept` is the
// line the set keeps. The entry and the couple's load are named at the edit
// as the save names them.
struct CoupleGroupRow {
    const char* way;
    int keptLabel;
};

void PrintTo(const CoupleGroupRow& row, std::ostream* os)
{
    *os << row.way;
}

class CoupleGroupEntries : public LabelEditsWindow, public ::testing::WithParamInterface<CoupleGroupRow> {};

TEST_P(CoupleGroupEntries, FollowTheCouple)
{
    const CoupleGroupRow& row = GetParam();
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "SC,1,2,3,0,0,0\nSC,2,1,4,0,0,0", false).empty());
    Trigger(shell::kSave);
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(modelPath, ".NSG", 1, used);
    WriteText(modelPath + ".G1", "Groups\r\n" + loads::GroupLine(loads::kGroupCouple, 1, 7) + "\r\n" +
                                     loads::GroupLine(loads::kGroupCouple, 2, 6) + "\r\n");
    WriteText(modelPath + ".L1", "LCASE,1\r\nCDISP,1,9,1.0\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n");
    std::string way = row.way;
    if (const std::size_t left = way.find(", renumbering left"); left != std::string::npos) {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "EDEL,1", false).empty());
        RenumberElements(1, std::int16_t(mdiStore.ElementCount));
        prompter.QueueAnswer(Answer::No);
        Trigger(shell::kSave);
        ASSERT_EQ(common::FilesWithOldLabels(modelPath).size(), 2u) << "the renumbering is not left";
        way.resize(left);
    }
    if (way == "generate") {
        // Element Generation in couple mode: one couple from node 1 to node
        // 2, labelled 1. Declined, nothing changes.
        s().services.Forms["frmELEGEN"] = [this] {
            s().DialogInts = {1, 2};
            s().DialogInts2 = 1;
            s().DialogInts2Start = 1;
        };
        for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
            prompter.QueueAnswer(answer);
            s().RunOperation("GenerateCouples", "GenerateCouples");
            QApplication::processEvents();
            if (answer == Answer::Cancel) {
                ASSERT_EQ(mdiStore.CoupleNode1[1], 2);
                ASSERT_EQ(mdiStore.CoupleNode2[1], 3);
            }
        }
        for (const char* named : {"portal.G1: couple 1 in group 7", "portal.L1: CDISP,1,9,1.0"}) {
            EXPECT_NE(LastAsk("Accept Changes").find(named), std::string::npos) << named << "\n"
                                                                                << LastAsk("Accept Changes");
        }
    } else if (way == "input window" || way == "springs") {
        // Couples > Input/Modify on label 1: nodes 1 and 2 typed and Enter,
        // or "N to Grnd" and node 1 chosen by label for its springs.
        const bool springs = way == "springs";
        if (mdi->findChild<QWidget*>(QStringLiteral("frmSPRGIN")) == nullptr) {
            s().DialogMode = springs ? 1 : 0;
            s().DialogResult = 1;
            ASSERT_TRUE(s().ShowForm("frmSPRGIN", "Couple Input/Modify"));
            QApplication::processEvents();
        }
        auto* w = mdi->findChild<QWidget*>(QStringLiteral("frmSPRGIN"));
        ASSERT_NE(w, nullptr);
        if (springs) {
            first = last = 1;
            mdiStore.input.SelectMode = shell::kSelectLabel;
            Press(w, "Command3");
        } else {
            Type(w, "txtNODE(1)", "1");
            Type(w, "txtNODE(2)", "2");
            Press(w, "Command2(0)");
        }
        w->close();
    } else if (way == "pick") {
        // Couple label 1 picked on nodes 1 and 2. Declined, nothing changes.
        for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
            prompter.QueueAnswer(answer);
            PickOnNodes(1, 1, 2, true);
            if (answer == Answer::Cancel) {
                ASSERT_EQ(mdiStore.CoupleNode1[1], 2);
                ASSERT_EQ(mdiStore.CoupleNode2[1], 3);
            }
        }
    }
    if (way == "generate" || way == "input window" || way == "pick" || way == "springs") {
        ASSERT_EQ(mdiStore.CoupleNode1[1], 1) << "nothing was written at label 1";
        ASSERT_EQ(mdiStore.CoupleNode2[1], way == "springs" ? 1 : 2);
    } else if (way == "menu" || way == "menu, renumber") {
        first = last = 1;
        mdiStore.input.SelectMode = shell::kSelectLabel;
        prompter.QueueAnswer(Answer::Ok);
        Trigger(Indexed("mnuSprings", 4));
        QApplication::processEvents();
        ASSERT_EQ(mdiStore.CoupleNode1[1], 0) << "the couple is not deleted";
        // Named before the user says yes.
        EXPECT_NE(LastAsk("Accept Changes").find("portal.G1: couple 1 in group 7"), std::string::npos)
            << LastAsk("Accept Changes");
        if (way == "menu, renumber") {
            prompter.QueueAnswer(Answer::Yes);
            shell::RenumberCouplesCommand(s());
            ASSERT_EQ(mdiStore.CoupleCount, 1);
            ASSERT_EQ(mdiStore.CoupleNode1[1], 1) << "couple 2 did not take label 1";
        }
    } else {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), way, false).empty());
    }
    // What the save drops is named at the edit: at "Accept Changes", or in
    // the message after the lines.
    const std::string atEdit = way.rfind("SC", 0) == 0 ? LastMessage() : LastAsk("Accept Changes");
    for (const char* named : {"portal.G1: couple 1 in group 7", "portal.L1: CDISP,1,9,1.0"}) {
        EXPECT_NE(atEdit.find(named), std::string::npos) << named << "\n" << atEdit;
    }
    Trigger(shell::kSave);
    std::vector<std::array<long, 3>> entries;
    std::stringstream set(ReadText(modelPath + ".G1"));
    for (std::string line; std::getline(set, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (const auto g = loads::ParseGroupLine(line)) {
            entries.push_back(*g);
        }
    }
    EXPECT_EQ(entries, (std::vector<std::array<long, 3>>{{loads::kGroupCouple, row.keptLabel, 6}}))
        << ReadText(modelPath + ".G1");
    EXPECT_NE(LastMessage().find("portal.G1: couple 1 in group 7"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("portal.L1: CDISP,1,9,1.0"), std::string::npos) << LastMessage();
    EXPECT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, CoupleGroupEntries,
                         ::testing::Values(CoupleGroupRow{"menu", 2}, CoupleGroupRow{"SCDEL,1", 2},
                                           CoupleGroupRow{"SCDEL,1, renumbering left", 2},
                                           CoupleGroupRow{"SC,1,1,2,0,0,0", 2},
                                           CoupleGroupRow{"menu, renumber", 1}, CoupleGroupRow{"generate", 2},
                                           CoupleGroupRow{"input window", 2}, CoupleGroupRow{"springs", 2},
                                           CoupleGroupRow{"pick", 2}));

// The portal `ld` (columns 1 and 2, beam 3 carrying the case's 3 kN/m, beam
// 4, plate 5 with a face pressure) worked as a user works it, through the
// window's own commands and dialogs: the beam deleted by a pick, the
// elements renumbered through the real range dialog, the model saved with
// Yes to updating the load cases.
class LoadedPortalWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        const std::string ld = BuildModel("ld.mdl", "ld");
        ASSERT_TRUE(mdi->StartUp(ld + ".XYZ", Paths()));
        Trigger(Indexed("mnuTASK", 1));
        ASSERT_EQ(mdi->session().TaskMode, shell::kTaskModelDefinition);
        QApplication::processEvents();
        activeView = mdi->ActiveView();
        ASSERT_NE(activeView, nullptr);
        mdi->session().services.ViewCommand(2);
        QApplication::processEvents();
        modelPath = mdiStore.ModelPath;
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(modelPath, ".NSL", 1, used);
        WriteText(modelPath + ".L1", kLoadedCase);
    }
    // The real "Select By" dialog answered with first..last.
    static void AnswerRange(int from, int to)
    {
        QTimer::singleShot(0, [from, to] {
            auto* r = qobject_cast<viewforms::FrmSelRange*>(QApplication::activeModalWidget());
            ASSERT_NE(r, nullptr);
            r->Box(0)->selectAll();
            QTest::keyClicks(r->Box(0), QString::number(from));
            r->Box(1)->selectAll();
            QTest::keyClicks(r->Box(1), QString::number(to));
            r->OkButton()->click();
        });
    }
    // A menu item triggered with the answers queued before it.
    void Answered(const std::string& item, std::initializer_list<Answer> answers)
    {
        for (Answer a : answers) {
            prompter.QueueAnswer(a);
        }
        Trigger(item);
        QApplication::processEvents();
    }
    // The beam 3 deleted by label, then the elements renumbered: the second
    // beam takes label 3, the plate 4.
    void DeleteBeamAndRenumber()
    {
        mdiStore.input.SelectMode = shell::kSelectLabel;
        AnswerRange(3, 3);
        Answered(Indexed("mnuElems", 5), {Answer::Ok});
        ASSERT_EQ(mdiStore.ElemNode1[3], mdiStore.ElemNode2[3]) << "beam 3 is not deleted";
        AnswerRange(1, 5);
        Answered(Indexed("mnuElems", 9), {Answer::Yes});
        ASSERT_EQ(mdiStore.ElementCount, 4);
        ASSERT_EQ(mdi->session().ElementsRenumbered, 1);
    }
    // FE-Solids > Sub Mesh 2 x 2 of element e by label into elements of
    // `type` with `nodes` nodes, accepted.
    void SubMeshPlate(int e, const char* type, const char* nodes)
    {
        QWidget* d = OpenSubMesh(Indexed("mnuSolids", 1), {"2", "2", type, nodes});
        ASSERT_NE(d, nullptr);
        mdiStore.input.SelectMode = shell::kSelectLabel;
        AnswerRange(e, e);
        prompter.QueueAnswer(Answer::Ok);
        Press(d, "Command3");
    }
    static constexpr const char* kLoadedCase =
        "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nFP,5,1,2000\r\nEND OF FILE\r\n";
    std::string modelPath;
};

TEST_F(LoadedPortalWindow, PickedDeleteThenRenumberThenSaveYesMovesTheModelAndTheCase)
{
    shell::Session& s = mdi->session();
    shell::SelectMethod(s, shell::kSelectPick);
    Trigger(Indexed("mnuElems", 5));
    QApplication::processEvents();
    prompter.QueueAnswer(Answer::Ok);
    ClickModelPoint(activeView, 2, 3, 0);
    ASSERT_EQ(mdiStore.ElemNode1[3], mdiStore.ElemNode2[3]) << "beam 3 is not deleted";

    prompter.QueueAnswer(Answer::Yes);
    AnswerRange(1, 5);
    Trigger(Indexed("mnuElems", 9));
    QApplication::processEvents();
    EXPECT_EQ(mdiStore.ElementCount, 4);
    EXPECT_EQ(s.ElementsRenumbered, 1);
    EXPECT_EQ(mdiStore.ElemNode1[3], 3) << "beam 4 takes label 3";
    // The armed delete ended with the renumbering: its prompt no longer
    // stands over a pick that would now run the range request's task.
    EXPECT_EQ(s.StatusPrompt, "Element Re-Number");
    EXPECT_EQ(s.GenTask, 0);
    EXPECT_EQ(s.PickState[0], 0);

    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_TRUE(Asked("The model has been renumbered"));
    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    EXPECT_NE(saved.find("E,3,3,5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S, 4 ,50"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("E,4,"), std::string::npos) << saved;
    EXPECT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nFP,4,1,2000\r\nEND OF FILE\r\n");
}

// FE-Solids > Sub Mesh 2 x 2 of the plate, whose four nodes are fully fixed,
// with a face pressure in two cases: the pieces keep the plate's corner
// nodes, so the saved model still holds them with their restraints, and the
// pressure reaches every piece in both cases.
TEST_F(LoadedPortalWindow, SubMeshOfASupportedPlateKeepsItsSupportsAndPressure)
{
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(modelPath, ".NSL", 2, used);
    WriteText(modelPath + ".L2", "LCASE,2\r\nFP,5,1,500\r\nEND OF FILE\r\n");
    QWidget* d = OpenSubMesh(Indexed("mnuSolids", 1), {"2", "2", "50", "4"});
    ASSERT_NE(d, nullptr);
    mdiStore.input.SelectMode = shell::kSelectLabel;
    AnswerRange(5, 5);
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command3");
    ASSERT_EQ(mdiStore.ElementCount, 9);
    EXPECT_EQ(mdiStore.NodeCount, 7 + 5) << "the plate's corners and five new nodes";

    Trigger(shell::kSave);
    const std::string saved = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    for (const char* kept : {"N,6,0,0,2", "N,7,4,0,2", "REST,6,1,1,1,1,1,1", "REST,7,1,1,1,1,1,1"}) {
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
    }
    EXPECT_NE(saved.find(",50,4,1,8,"), std::string::npos) << saved;  // the first piece on the plate's node 1
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nFP,6,1,2000\r\n"
              "FP,7,1,2000\r\nFP,8,1,2000\r\nFP,9,1,2000\r\nEND OF FILE\r\n");
    EXPECT_EQ(ReadText(modelPath + ".L2"),
              "LCASE,2\r\nFP,6,1,500\r\nFP,7,1,500\r\nFP,8,1,500\r\nFP,9,1,500\r\nEND OF FILE\r\n");
}

// The shell plate divided into pieces of type 30, which have no surface to
// take its face pressure: "Accept Changes" names the pressure before the
// user says yes, and the save takes it away and names it. So too once a
// node renumbering was left out of a save (`nodesLeftOut`): the case stays
// on the node labels before it, and names elements by their labels now.
class SubMeshIntoAnotherFamily : public LoadedPortalWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(SubMeshIntoAnotherFamily, NamesThePressureFirst)
{
    if (GetParam()) {
        SaveLeavingNodeRenumberingOut("9,9,0");
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(common::FilesWithOldLabels(modelPath).size(), 1u);
    }
    SubMeshPlate(5, "30", "4");
    ASSERT_EQ(mdiStore.ElementCount, 9);
    ASSERT_EQ(mdiStore.ElemType[6], 30);
    std::string notice;
    for (const auto& e : prompter.Log()) {
        if (e.kind == "ask" && e.text.rfind("Accept Changes", 0) == 0) {
            notice = e.text;
        }
    }
    EXPECT_NE(notice.find("FP,5,1,2000"), std::string::npos) << notice;
    Trigger(shell::kSave);
    EXPECT_TRUE(Asked("FP,5,1,2000"));
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nEND OF FILE\r\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, SubMeshIntoAnotherFamily, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "NodeRenumberingLeftOut" : "Saved");
                         });

// Every saved FP record: at each corner of its face the pressure the parent
// carried there, and together the parent's whole force.
void ExpectPressureWhereItWas(const SavedMesh& m, const std::vector<SavedPressure>& saved, int face,
                              const std::array<Corner, 4>& q, const std::array<double, 4>& p, double total,
                              std::size_t pieces)
{
    double force = 0;
    EXPECT_EQ(saved.size(), pieces);
    for (const SavedPressure& s : saved) {
        EXPECT_EQ(s.face, face) << s.element;
    }
    EXPECT_EQ(PressureWrong(m, saved, q, p, force), "");
    EXPECT_NEAR(force, total, 1.0);
}

// FE-Solids > Sub Mesh of the plate (nodes 1, 4, 7, 6 at (0,0,0), (4,0,0),
// (4,0,2), (0,0,2)) carrying an uneven pressure, in each mode: every piece
// carries the plate's pressure at its corners, and the pressures together
// the plate's whole force, read from the saved model and case.
struct UnevenPressureRow {
    const char* name;
    int menu;  // mnuSolids(menu): Sub Mesh, or the transitions
    std::vector<const char*> typed;
    std::array<double, 4> p;
    std::size_t pieces;
    bool twistedOnShapes = false;  // a twist over pieces that cannot follow it
    // A piece divided again into triangles (0: none; piece 6 of a
    // transition is skewed), after a save when `saveBetween`.
    int again = 0;
    bool saveBetween = false;
    // The plate first divided into triangles and that taken back by Undo.
    bool undoneFirst = false;
    // The plate's label, which the division freed, deleted by `EDEL` after it.
    bool labelDeleted = false;
    // A definition line typed before the save (the parent's label deleted).
    const char* line = nullptr;
    // Beam 3 deleted and the elements renumbered (the plate takes label 4),
    // that left out of a save (the case stays on the labels before it), and
    // once the plate is divided, renumbered again (its label goes) and
    // carried by the last save.
    bool renumbered = false;
    // With `renumbered`: the division saved before the second renumbering
    // (the case still on the labels before the first).
    bool savedBeforeRenumbering = false;
    // With `again`: the elements renumbered once both divisions are made
    // (the label the divisions left free goes), that left out of a save,
    // and carried by the last save once beam 3 is deleted and the elements
    // renumbered again.
    bool renumberedAfter = false;
    // With `renumbered`: the second renumbering is of the nodes, and the
    // last save carries the element map the first left waiting with it.
    bool nodesLast = false;
};

void PrintTo(const UnevenPressureRow& row, std::ostream* os)
{
    *os << row.name;
}

class UnevenPressure : public LoadedPortalWindow, public ::testing::WithParamInterface<UnevenPressureRow> {};

TEST_P(UnevenPressure, ThePiecesCarryThePressureWhereItWas)
{
    const UnevenPressureRow& row = GetParam();
    std::string fp = "FP,5,1,3";
    for (double v : row.p) {
        fp += "," + std::to_string(int(v));
    }
    WriteText(modelPath + ".L1", "LCASE,1\r\n" + fp + "\r\nEND OF FILE\r\n");
    int plate = 5;
    if (row.renumbered) {
        ASSERT_NO_FATAL_FAILURE(DeleteBeamAndRenumber());
        Answered(shell::kSave, {Answer::No});
        ASSERT_EQ(common::CasesWithOldLabels(modelPath).size(), 1u);
        plate = 4;
    }
    if (row.undoneFirst) {
        SubMeshPlate(5, "50", "3");
        ASSERT_EQ(mdiStore.ElementCount, 5 + 8);
        PressToolButton(Indexed("cmdTOOLe", 1));  // "Undo"
        ASSERT_EQ(mdiStore.ElementCount, 5);
    }
    QWidget* d = OpenSubMesh(Indexed("mnuSolids", row.menu), {});
    ASSERT_NE(d, nullptr);
    for (std::size_t k = 0; k < row.typed.size(); k += 2) {
        Type(d, row.typed[k], row.typed[k + 1]);
    }
    mdiStore.input.SelectMode = shell::kSelectLabel;
    AnswerRange(plate, plate);
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command3");
    ASSERT_EQ(mdiStore.ElementCount, plate + int(row.pieces));
    if (row.labelDeleted) {
        ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), "EDEL,5", false).empty());
    }
    std::size_t pieces = row.pieces;
    if (row.again != 0) {
        if (row.saveBetween) {
            Trigger(shell::kSave);
        }
        d = OpenSubMesh(Indexed("mnuSolids", 1), {});
        ASSERT_NE(d, nullptr);
        for (const char* box : {"txtNODE(0)", "txtNODE(1)"}) {
            Type(d, box, "2");
        }
        Type(d, "txtNODE(3)", "3");
        AnswerRange(std::int16_t(row.again), std::int16_t(row.again));
        prompter.QueueAnswer(Answer::Ok);
        Press(d, "Command3");
        pieces += 8 - 1;
    }
    if (row.line != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), row.line, false).empty());
    }
    if (row.renumberedAfter) {
        AnswerRange(1, mdiStore.ElementCount);
        Answered(Indexed("mnuElems", 9), {Answer::Yes});
        ASSERT_EQ(mdiStore.ElementCount, plate - 1 + int(pieces)) << "the label the divisions left free goes";
        Answered(shell::kSave, {Answer::No});
        ASSERT_EQ(common::CasesWithOldLabels(modelPath).size(), 1u);
        AnswerRange(3, 3);
        Answered(Indexed("mnuElems", 5), {Answer::Ok});
        AnswerRange(1, mdiStore.ElementCount);
        Answered(Indexed("mnuElems", 9), {Answer::Yes});
        ASSERT_EQ(mdi->session().ElementsRenumbered, 1);
        prompter.QueueAnswer(Answer::Yes);
    }
    if (row.renumbered) {
        if (row.savedBeforeRenumbering) {
            Trigger(shell::kSave);
            ASSERT_EQ(common::CasesWithOldLabels(modelPath).size(), 1u);
        }
        if (row.nodesLast) {
            // A node apart from the others, which the renumbering moves down.
            ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), "N,90,9,9,9", false).empty());
            AnswerRange(1, 90);
            Answered(Indexed("mnuNodes", 6), {Answer::Yes});
            ASSERT_EQ(mdi->session().NodesRenumbered, 1);
        } else {
            AnswerRange(1, mdiStore.ElementCount);
            Answered(Indexed("mnuElems", 9), {Answer::Yes});
            ASSERT_EQ(mdiStore.ElementCount, plate - 1 + int(pieces)) << "the plate's label is kept";
        }
        prompter.QueueAnswer(Answer::Yes);
    }
    Trigger(shell::kSave);
    // Nothing is lost, and the parent's label holds nothing once divided: no
    // member on one node for the save to remove, nothing for a line to delete.
    for (const std::string& t : prompter.Messages()) {
        for (const char* wrong : {"cannot go", "no member", "removed from their load cases"}) {
            EXPECT_EQ(t.find(wrong), std::string::npos) << t;
        }
    }
    const SavedMesh m = ReadSavedMesh(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
    const double mean = (row.p[0] + row.p[1] + row.p[2] + row.p[3]) / 4;
    const std::array<Corner, 4> q{Corner{0, 0, 0}, Corner{4, 0, 0}, Corner{4, 0, 2}, Corner{0, 0, 2}};
    const std::vector<SavedPressure> saved = ReadSavedPressures(ReadText(modelPath + ".L1"));
    if (!row.twistedOnShapes) {
        ExpectPressureWhereItWas(m, saved, 1, q, row.p, mean * 8, row.pieces);
        return;
    }
    // A twist that triangles or skewed pieces cannot follow: each piece
    // carries the parent's pressure over its own area.
    double force = 0;
    EXPECT_EQ(saved.size(), pieces);
    // Pieces of a piece divided before a save carry the plate's own field
    // over themselves (within 0.1 %). Once saved, the piece's record is the
    // field its pieces follow: it has the plate's force over the piece, and
    // each of its pieces its share of the plate's within a little.
    const double share = row.again == 0 ? 0 : (row.saveBetween ? 0.02 : 0.001);
    EXPECT_EQ(PressureWrong(m, saved, q, row.p, force, true, share), "");
    EXPECT_NEAR(force, mean * 8, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UnevenPressure,
    ::testing::Values(
        UnevenPressureRow{
            "Normal", 1, {"txtNODE(0)", "2", "txtNODE(1)", "2"}, {-1000, -2000, -3000, -4000}, 4},
        UnevenPressureRow{"Triangular",
                          1,
                          {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "3"},
                          {-1000, -2000, -3000, -2000},
                          8},
        UnevenPressureRow{
            "Transition", 2, {"txtNODE(7)", "2", "txtNODE(8)", "2"}, {-1000, -2000, -3000, -2000}, 4},
        UnevenPressureRow{"TwistIntoTriangles",
                          1,
                          {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "3"},
                          {-1000, -2000, -3000, -4000},
                          8,
                          true},
        UnevenPressureRow{"TwistByATransition",
                          2,
                          {"txtNODE(7)", "2", "txtNODE(8)", "2"},
                          {-1000, -2000, -3000, -4000},
                          4,
                          true},
        UnevenPressureRow{"TwistByATransitionAPieceIntoTriangles",
                          2,
                          {"txtNODE(7)", "2", "txtNODE(8)", "2"},
                          {-1000, -2000, -3000, -4000},
                          4,
                          true,
                          6},
        UnevenPressureRow{"TwistByATransitionSavedAPieceIntoTriangles",
                          2,
                          {"txtNODE(7)", "2", "txtNODE(8)", "2"},
                          {-1000, -2000, -3000, -4000},
                          4,
                          true,
                          6,
                          true},
        UnevenPressureRow{"TwistIntoTrianglesUndoneThenNormal",
                          1,
                          {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "4"},
                          {-1000, -2000, -3000, -4000},
                          4,
                          false,
                          0,
                          false,
                          true},
        UnevenPressureRow{"TwistIntoTrianglesThePlatesLabelDeleted",
                          1,
                          {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "3"},
                          {-1000, -2000, -3000, -4000},
                          8,
                          true,
                          0,
                          false,
                          false,
                          true},
        UnevenPressureRow{"TwistByATransitionTheParentsLabelDeleted",
                          2,
                          {"txtNODE(7)", "2", "txtNODE(8)", "2"},
                          {-1000, -2000, -3000, -4000},
                          4,
                          true,
                          0,
                          false,
                          false,
                          false,
                          "EDEL,5"},
        UnevenPressureRow{"TwistIntoTrianglesBetweenRenumberingsTheFirstLeftOut",
                          1,
                          {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "3"},
                          {-1000, -2000, -3000, -4000},
                          8,
                          true,
                          0,
                          false,
                          false,
                          false,
                          nullptr,
                          true},
        UnevenPressureRow{"TwistIntoTrianglesSavedBetweenRenumberingsTheFirstLeftOut",
                          1,
                          {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "3"},
                          {-1000, -2000, -3000, -4000},
                          8,
                          true,
                          0,
                          false,
                          false,
                          false,
                          nullptr,
                          true,
                          true},
        UnevenPressureRow{.name = "TwistIntoTrianglesSavedThenNodesRenumberedTheElementsLeftOut",
                          .menu = 1,
                          .typed = {"txtNODE(0)", "2", "txtNODE(1)", "2", "txtNODE(3)", "3"},
                          .p = {-1000, -2000, -3000, -4000},
                          .pieces = 8,
                          .twistedOnShapes = true,
                          .renumbered = true,
                          .savedBeforeRenumbering = true,
                          .nodesLast = true},
        UnevenPressureRow{"TwistByATransitionAPieceIntoTrianglesBetweenRenumberingsTheFirstLeftOut",
                          2,
                          {"txtNODE(7)", "2", "txtNODE(8)", "2"},
                          {-1000, -2000, -3000, -4000},
                          4,
                          true,
                          6,
                          false,
                          false,
                          false,
                          nullptr,
                          true},
        UnevenPressureRow{.name = "TwistByATransitionAPieceIntoTrianglesRenumberedThenLeftOut",
                          .menu = 2,
                          .typed = {"txtNODE(7)", "2", "txtNODE(8)", "2"},
                          .p = {-1000, -2000, -3000, -4000},
                          .pieces = 4,
                          .twistedOnShapes = true,
                          .again = 6,
                          .renumberedAfter = true}),
    [](const ::testing::TestParamInfo<UnevenPressureRow>& info) { return std::string(info.param.name); });

// FE-Solids > Reverse Normals of the plate (nodes 1, 4, 7, 6 become 4, 1, 6,
// 7): its faces renumber, and each pressure stays on the side or edge it
// loaded, with its value at each corner. The side loaded is the plate's
// other surface once it is turned over (its normal points the other way);
// the edge 4-7, its second, is its fourth and runs the other way. A load
// across the edge in the plate's plane (direction code 1) turns with both
// and keeps its values; one along the edge (2) or across the plate (3)
// changes sign. A plane element (type 30, typed in as element 6 on (20,0),
// (24,0), (24,2), (20,2)) keeps its plane: its edge 2, now its fourth,
// takes a load across it with its sign changed. A six-node plate (corners
// (10,0,0), (14,0,0), (10,0,2)) turned over takes its pressure on its other
// surface with its corners' values, old P2, P1, P3, the sign changed.
// A solid typed in beside it as element 6 turns inside out: a hexahedron's
// nodes 1-4 and 5-8 change places, a tetrahedron's 1 and 3 (and its
// mid-side nodes with them). A face pressure acts across the face as the
// order of the face's corners turns (face 1 the other way), so each
// pressure stays on the face it loaded with the same force at each corner.
// The hexahedron (nodes 8..15) spans x 10..12, y 0..1, z 0..2: face 1 (z = 0)
// becomes face 2 and keeps its pressures by the face-1 rule, its faces 3
// (x = 10) and 5 (y = 0) keep their numbers with their corners running the
// other way round, the pressures changing sign. The tetrahedron on (20,0,0),
// (22,0,0), (20,2,0), (20,0,2): face 3, across node 1 (area 2 root 3, normal
// (1,1,1)/root 3), becomes face 2, P1..P3 at its old nodes 3, 2, 4. The
// ten-node one on (30,0,0), (32,0,0), (30,2,0), (30,0,2): face 2 (y = 0,
// area 2), corner pressures by node, becomes face 3, whose P2, P3, P4 are at
// its old nodes 2, 1, 4.
struct FaceTurnedRow {
    const char* name;
    int face;  // loaded before
    std::array<double, 4> p;
    int now;                       // the face that holds it after
    const char* solid = nullptr;   // the nodes and S line of solid 6
    std::array<double, 4> want{};  // the saved P1..P4 (0 where the face has no such corner)
    Corner force{};                // a solid face's whole force, worked out by hand
    int code = 3;                  // the direction code
};

void PrintTo(const FaceTurnedRow& row, std::ostream* os)
{
    *os << row.name;
}

// The load a solid's face pressure puts on the face, as the preparation and
// the solver take it: each corner's pressure (P1..P4 by the corner's place
// on a hexahedron's or four-node tetrahedron's face, by its node on a
// ten-node one; negated on face 1) acting against the normal of the face's
// first three corners. `at` takes each corner node's load per unit area;
// the whole force is returned.
Corner SolidFaceForce(const std::vector<int>& nodes, const std::map<int, Corner>& xyz, int face,
                      const std::array<double, 4>& p, std::map<int, Corner>& at)
{
    static const int kHexahedron[6][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {4, 1, 5, 8},
                                          {2, 3, 7, 6}, {5, 1, 2, 6}, {4, 8, 7, 3}};
    static const int kTetrahedron[4][3] = {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}};
    std::vector<int> place;  // the face's corners as positions of the node list
    std::vector<double> value;
    for (int j = 0; j < (nodes.size() == 8 ? 4 : 3); ++j) {
        const int k = nodes.size() == 8 ? kHexahedron[face - 1][j] : kTetrahedron[face - 1][j];
        place.push_back(k);
        value.push_back((face == 1 ? -1 : 1) * p[std::size_t(nodes.size() == 10 ? k - 1 : j)]);
    }
    std::vector<Corner> c;
    for (int k : place) {
        c.push_back(xyz.at(nodes[std::size_t(k) - 1]));
    }
    const Corner u{c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]},
        v{c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
    Corner n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double size = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& d : n) {
        d /= size;
    }
    std::array<double, 4> q{};
    for (std::size_t j = 0; j < value.size(); ++j) {
        q[j] = value[j];
        at[nodes[std::size_t(place[j]) - 1]] = {-value[j] * n[0], -value[j] * n[1], -value[j] * n[2]};
    }
    const double whole = FaceForce(c, q);
    return {-whole * n[0], -whole * n[1], -whole * n[2]};
}

constexpr const char* kHexahedron =
    "N,8,10,0,0\r\nN,9,12,0,0\r\nN,10,12,1,0\r\nN,11,10,1,0\r\n"
    "N,12,10,0,2\r\nN,13,12,0,2\r\nN,14,12,1,2\r\nN,15,10,1,2\r\n"
    "S,6,70,8,8,9,10,11,12,13,14,15,1,1,0,0,0,0";
constexpr const char* kTetrahedron =
    "N,8,20,0,0\r\nN,9,22,0,0\r\nN,10,20,2,0\r\nN,11,20,0,2\r\nS,6,71,4,8,9,10,11,1,1,0,0,0,0";
constexpr const char* kPlane =
    "N,8,20,0,0\r\nN,9,24,0,0\r\nN,10,24,2,0\r\nN,11,20,2,0\r\nS,6,30,4,8,9,10,11,1,1,0,0,0,0";
constexpr const char* kSixNodePlate =
    "N,8,10,0,0\r\nN,9,12,0,0\r\nN,10,14,0,0\r\nN,11,12,0,1\r\nN,12,10,0,2\r\nN,13,10,0,1\r\n"
    "S,6,50,6,8,9,10,11,12,13,1,1,0,0,0,0";
constexpr const char* kTenNodeTetrahedron =
    "N,8,30,0,0\r\nN,9,32,0,0\r\nN,10,30,2,0\r\nN,11,30,0,2\r\nN,12,31,0,0\r\nN,13,31,1,0\r\n"
    "N,14,30,1,0\r\nN,15,30,0,1\r\nN,16,31,0,1\r\nN,17,30,1,1\r\n"
    "S,6,71,10,8,9,10,11,12,13,14,15,16,17,1,1,0,0,0,0";

class FaceTurned : public LoadedPortalWindow, public ::testing::WithParamInterface<FaceTurnedRow> {};

TEST_P(FaceTurned, EachPressureStaysOnTheFaceItLoaded)
{
    const FaceTurnedRow& row = GetParam();
    const int e = row.solid != nullptr ? 6 : 5;
    if (row.solid != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), row.solid, false).empty());
        Trigger(shell::kSave);
    }
    std::string fp =
        "FP," + std::to_string(e) + "," + std::to_string(row.face) + "," + std::to_string(row.code);
    for (double v : row.p) {
        fp += "," + std::to_string(int(v));
    }
    WriteText(modelPath + ".L1", "LCASE,1\r\n" + fp + "\r\nEND OF FILE\r\n");
    mdiStore.input.SelectMode = shell::kSelectLabel;
    AnswerRange(e, e);
    Answered(Indexed("mnuSolids", 9), {Answer::Ok});
    // The first node now: the plate's second, the hexahedron's fifth, a
    // tetrahedron's or six-node plate's third, the plane element's second.
    ASSERT_EQ(mdiStore.ElemNodes(1, e), row.solid == nullptr       ? 4
                                        : row.solid == kHexahedron ? 12
                                        : row.solid == kPlane      ? 9
                                                                   : 10)
        << "not reversed";
    Trigger(shell::kSave);
    const SavedMesh m = ReadSavedMesh(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
    const std::vector<SavedPressure> saved = ReadSavedPressures(ReadText(modelPath + ".L1"));
    ASSERT_EQ(saved.size(), 1u) << ReadText(modelPath + ".L1");
    EXPECT_EQ(saved[0].face, row.now);
    if (row.solid != nullptr) {
        // The saved pressures as written.
        const std::vector<std::string> f = CommaFields(SavedLines(ReadText(modelPath + ".L1"))[1]);
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_NEAR(FieldOf(f, 4 + j), row.want[j], 0.5) << "P" << j + 1;
        }
    }
    if (row.solid == kSixNodePlate) {
        return;
    }
    if (row.solid != nullptr && row.solid != kPlane) {
        // The same load at each corner node as before, with the whole force
        // worked out by hand.
        const SavedMesh was = ReadSavedMesh(std::string(row.solid));
        std::map<int, Corner> before, after;
        const Corner loaded = SolidFaceForce(was.elements.at(6), m.nodes, row.face, row.p, before);
        const Corner now = SolidFaceForce(m.elements.at(6), m.nodes, saved[0].face, saved[0].p, after);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [node, load] : before) {
            ASSERT_EQ(after.count(node), 1u) << "node " << node << " is not on the face loaded now";
            for (std::size_t d = 0; d < 3; ++d) {
                EXPECT_NEAR(after.at(node)[d], load[d], 0.5) << "node " << node;
            }
        }
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_NEAR(loaded[d], row.force[d], 1.0);
            EXPECT_NEAR(now[d], row.force[d], 1.0);
        }
        return;
    }
    if (row.solid == nullptr && row.face <= 2) {
        const double mean = (row.p[0] + row.p[1] + row.p[2] + row.p[3]) / 4;
        const std::array<Corner, 4> q{Corner{0, 0, 0}, Corner{4, 0, 0}, Corner{4, 0, 2}, Corner{0, 0, 2}};
        ExpectPressureWhereItWas(m, saved, row.now, q, row.p, mean * 8, 1);
        return;
    }
    // The edge from (4,0,0) to (4,0,2), or the plane element's from
    // (24,0,0) to (24,2,0), now runs the other way: its value at each end
    // stays there, with the sign that keeps its direction.
    const std::vector<int>& nodes = m.elements.at(e);
    const int n = int(nodes.size());
    const int k = row.solid == nullptr ? row.now - 2 : row.now;  // edge k runs from position k to the next
    const Corner start = row.solid == nullptr ? Corner{4, 0, 0} : Corner{24, 0, 0},
                 end = row.solid == nullptr ? Corner{4, 0, 2} : Corner{24, 2, 0};
    EXPECT_EQ(m.nodes.at(nodes[std::size_t(k - 1)]), end);
    EXPECT_EQ(m.nodes.at(nodes[std::size_t(k % n)]), start);
    EXPECT_NEAR(saved[0].p[0], row.want[0], 0.5);
    EXPECT_NEAR(saved[0].p[1], row.want[1], 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceTurned,
    ::testing::Values(
        FaceTurnedRow{"AnUnevenPressureOnTheSurface", 1, {-1000, -2000, -3000, -4000}, 2},
        FaceTurnedRow{"AnEvenPressureOnTheOtherSurface", 2, {-1000, -1000, -1000, -1000}, 1},
        FaceTurnedRow{"AnUnevenPressureOnAnEdge", 4, {-1000, -2000, 0, 0}, 6, nullptr, {2000, 1000}},
        FaceTurnedRow{
            "AnUnevenPressureAcrossAnEdge", 4, {-1000, -2000, 0, 0}, 6, nullptr, {-2000, -1000}, {}, 1},
        FaceTurnedRow{"ATractionAlongAnEdge", 4, {-1000, -2000, 0, 0}, 6, nullptr, {2000, 1000}, {}, 2},
        FaceTurnedRow{"APlaneElementsEdge", 2, {-1000, -2000, 0, 0}, 4, kPlane, {2000, 1000}, {}, 1},
        FaceTurnedRow{
            "ASixNodePlate", 1, {-1000, -2000, -3000, 0}, 2, kSixNodePlate, {-2000, -1000, -3000, 0}, {}, 1},
        FaceTurnedRow{"AHexahedronsFirstFace",
                      1,
                      {-1000, -2000, -3000, -4000},
                      2,
                      kHexahedron,
                      {1000, 2000, 3000, 4000},
                      {0, 0, -5000}},
        FaceTurnedRow{"AHexahedronsSide",
                      3,
                      {-1000, -2000, -3000, -4000},
                      3,
                      kHexahedron,
                      {4000, 3000, 2000, 1000},
                      {-5000, 0, 0}},
        FaceTurnedRow{"AnEvenPressureOnAHexahedronsSide",
                      5,
                      {-1000, -1000, -1000, -1000},
                      5,
                      kHexahedron,
                      {1000, 1000, 1000, 1000},
                      {0, -4000, 0}},
        FaceTurnedRow{"ATetrahedronsFaceAcrossItsFirstNode",
                      3,
                      {-1000, -2000, -3000, 0},
                      2,
                      kTetrahedron,
                      {2000, 1000, 3000, 0},
                      {4000, 4000, 4000}},
        FaceTurnedRow{"ATenNodeTetrahedronsFace",
                      2,
                      {-1000, -2000, -3000, -4000},
                      3,
                      kTenNodeTetrahedron,
                      {0, 2000, 1000, 4000},
                      {0, -14000.0 / 3, 0}}),
    [](const ::testing::TestParamInfo<FaceTurnedRow>& info) { return std::string(info.param.name); });

// A case file beside the model that its case index does not list, holding
// a pressure on the plate (or a solid typed in as element 6) and on another
// item: Reverse Normals names the reversed item's line, which no save
// changes, before it acts, as a member's reversal does; the save leaves the
// file as it was.
struct UnlistedNormalsRow {
    const char* name;
    const char* solid;  // the nodes and S line of solid 6, or none for the plate
};

void PrintTo(const UnlistedNormalsRow& row, std::ostream* os)
{
    *os << row.name;
}

class UnlistedCaseFileNormals : public LoadedPortalWindow,
                                public ::testing::WithParamInterface<UnlistedNormalsRow> {};

TEST_P(UnlistedCaseFileNormals, NamesTheLinesOnTheReversedItems)
{
    const UnlistedNormalsRow& row = GetParam();
    const int e = row.solid != nullptr ? 6 : 5;
    if (row.solid != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), row.solid, false).empty());
        Trigger(shell::kSave);
    }
    const std::string mine = "FP," + std::to_string(e) + ",1,3,-1000,-2000,-3000,-4000";
    const std::string unlisted = "LCASE,2\r\n" + mine + "\r\nUDL,3,0,-700,0,1\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L2", unlisted);
    const std::size_t asked = prompter.Log().size();
    mdiStore.input.SelectMode = shell::kSelectLabel;
    AnswerRange(e, e);
    Answered(Indexed("mnuSolids", 9), {Answer::Ok});
    ASSERT_EQ(mdiStore.ElemNodes(1, e), row.solid == nullptr ? 4 : 12) << "not reversed";
    std::string told;
    for (std::size_t k = asked; k < prompter.Log().size(); ++k) {
        if (prompter.Log()[k].kind == "ask" && prompter.Log()[k].text.rfind("Accept Changes", 0) == 0) {
            told = prompter.Log()[k].text;
        }
    }
    EXPECT_NE(told.find("These load case files are not in the list of load cases and are left unchanged when "
                        "the model is saved, with their loads on the reversed items:"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("ld.L2: " + mine), std::string::npos) << told;
    EXPECT_EQ(told.find("UDL,3"), std::string::npos) << told;
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L2"), unlisted);
}

INSTANTIATE_TEST_SUITE_P(EachItem, UnlistedCaseFileNormals,
                         ::testing::Values(UnlistedNormalsRow{"Plate", nullptr},
                                           UnlistedNormalsRow{"Hexahedron", kHexahedron}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reverse Normals of the plate (nodes 1, 4, 7, 6 at (0,0,0), (4,0,0),
// (4,0,2), (0,0,2); reversed it runs 4, 1, 6, 7) and then Sub Mesh of it
// before one save: each piece stands turned over as the reversed plate
// does, so its pressure goes on the face the reversal gave, with the
// plate's values at its corners (the plate's field is 1000 at node 1, 2000
// at 4, 3000 at 7, 4000 at 6, bilinear).
struct ReversedThenDividedRow {
    const char* name;
    const char* typed;   // the plate's FP line
    const char* across;  // divisions along the plate's second direction
    bool undoRedo = false;
    bool saveBetween = false;
    std::vector<std::string> want;  // the saved FP lines, sorted
    const char* solid =
        nullptr;  // the nodes and S line of solid 6, reversed and divided in place of the plate
};

void PrintTo(const ReversedThenDividedRow& row, std::ostream* os)
{
    *os << row.name;
}

class ReversedThenDivided : public LoadedPortalWindow,
                            public ::testing::WithParamInterface<ReversedThenDividedRow> {};

TEST_P(ReversedThenDivided, ThePiecesTakeTheFaceTheReversalGave)
{
    const ReversedThenDividedRow& row = GetParam();
    const int e = row.solid != nullptr ? 6 : 5;
    if (row.solid != nullptr) {
        ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), row.solid, false).empty());
        Trigger(shell::kSave);
    }
    WriteText(modelPath + ".L1", std::string("LCASE,1\r\n") + row.typed + "\r\nEND OF FILE\r\n");
    mdiStore.input.SelectMode = shell::kSelectLabel;
    AnswerRange(e, e);
    Answered(Indexed("mnuSolids", 9), {Answer::Ok});
    ASSERT_EQ(mdiStore.ElemNodes(1, e), row.solid != nullptr ? 12 : 4) << "not reversed";
    if (row.saveBetween) {
        Trigger(shell::kSave);
    }
    QWidget* d = OpenSubMesh(Indexed("mnuSolids", 1), {"2", row.across, row.solid != nullptr ? "70" : "50",
                                                       row.solid != nullptr ? "8" : "4"});
    ASSERT_NE(d, nullptr);
    if (row.solid != nullptr) {
        Type(d, "txtNODE(6)", "1");
    }
    AnswerRange(e, e);
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command3");
    QApplication::processEvents();
    if (row.undoRedo) {
        mdi->session().RunOperation("UndoStep", "Undo");
        mdi->session().RunOperation("RedoStep", "Redo");
    }
    Trigger(shell::kSave);
    std::vector<std::string> lines;
    for (const std::string& l : SavedLines(ReadText(modelPath + ".L1"))) {
        if (l.rfind("FP,", 0) == 0) {
            lines.push_back(l);
        }
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, row.want) << ReadText(modelPath + ".L1");
}

INSTANTIATE_TEST_SUITE_P(
    Plate, ReversedThenDivided,
    ::testing::Values(
        ReversedThenDividedRow{"FaceOne",
                               "FP,5,1,3,-1000,-2000,-3000,-4000",
                               "1",
                               false,
                               false,
                               {"FP,6,2,3,-2000,-1500,-3500,-3000", "FP,7,2,3,-1500,-1000,-4000,-3500"}},
        ReversedThenDividedRow{"FaceTwo",
                               "FP,5,2,3,-1000,-2000,-3000,-4000",
                               "1",
                               false,
                               false,
                               {"FP,6,1,3,-2000,-1500,-3500,-3000", "FP,7,1,3,-1500,-1000,-4000,-3500"}},
        ReversedThenDividedRow{"TwoByTwo",
                               "FP,5,1,3,-1000,-2000,-3000,-4000",
                               "2",
                               false,
                               false,
                               {"FP,6,2,3,-2000,-1500,-2500,-2500", "FP,7,2,3,-1500,-1000,-2500,-2500",
                                "FP,8,2,3,-2500,-2500,-3500,-3000", "FP,9,2,3,-2500,-2500,-4000,-3500"}},
        ReversedThenDividedRow{"UndoneAndRedone",
                               "FP,5,1,3,-1000,-2000,-3000,-4000",
                               "1",
                               true,
                               false,
                               {"FP,6,2,3,-2000,-1500,-3500,-3000", "FP,7,2,3,-1500,-1000,-4000,-3500"}},
        ReversedThenDividedRow{"SavedBetween",
                               "FP,5,1,3,-1000,-2000,-3000,-4000",
                               "1",
                               false,
                               true,
                               {"FP,6,2,3,-2000,-1500,-3500,-3000", "FP,7,2,3,-1500,-1000,-4000,-3500"}},
        ReversedThenDividedRow{"Hexahedron",
                               "FP,6,1,3,-1000,-2000,-3000,-4000",
                               "1",
                               false,
                               false,
                               {"FP,7,2,3,1000,1500,3500,4000", "FP,8,2,3,1500,2000,3000,3500"},
                               kHexahedron}),
    [](const auto& info) { return std::string(info.param.name); });

// A solid whose node count its type does not take has no reversal that
// keeps its list usable: Reverse Normals leaves it as it stands, its face
// pressure with it, and names it at "Accept Changes".
struct NotReversedRow {
    const char* name;
    const char* solid;  // the nodes and S line of solid 6
    const char* named;  // as "Accept Changes" names it
    // The node count solid 6 is cut back to after it is typed (0: as typed):
    // the definition refuses a hexahedron of other than eight nodes, so one
    // of six stands here as a set saved before that holds it.
    std::int16_t count = 0;
};

class NotReversed : public LoadedPortalWindow, public ::testing::WithParamInterface<NotReversedRow> {};

TEST_P(NotReversed, ASolidWithAnotherNodeCountIsLeftAndNamed)
{
    const NotReversedRow& row = GetParam();
    ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), row.solid, false).empty());
    if (row.count != 0) {
        for (int p = row.count + 1; p <= 10; ++p) {
            mdiStore.ElemNodes(p, 6) = 0;
        }
        mdiStore.ElemNodeCount[6] = row.count;
    }
    Trigger(shell::kSave);
    const std::string loaded = "LCASE,1\r\nFP,6,1,3,-1000,-2000,-3000,-4000\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L1", loaded);
    std::array<std::int16_t, 10> nodes{};
    for (int p = 1; p <= 10; ++p) {
        nodes[std::size_t(p - 1)] = mdiStore.ElemNodes(p, 6);
    }
    mdiStore.input.SelectMode = shell::kSelectLabel;
    AnswerRange(6, 6);
    Answered(Indexed("mnuSolids", 9), {Answer::Ok});
    for (int p = 1; p <= 10; ++p) {
        EXPECT_EQ(mdiStore.ElemNodes(p, 6), nodes[std::size_t(p - 1)]) << "node " << p;
    }
    std::string asked;
    for (const auto& e : prompter.Log()) {
        if (e.kind == "ask" && e.text.rfind("Accept Changes", 0) == 0) {
            asked = e.text;
        }
    }
    EXPECT_NE(asked.find("they are not reversed, and stay as they stand with their loads:\r" +
                         std::string(row.named) + "\r"),
              std::string::npos)
        << asked;
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, NotReversed,
    ::testing::Values(NotReversedRow{"AHexahedronOfSixNodes",
                                     "N,8,10,0,0\r\nN,9,12,0,0\r\nN,10,12,1,0\r\nN,11,10,1,0\r\n"
                                     "N,12,10,0,2\r\nN,13,12,0,2\r\nN,14,12,1,2\r\nN,15,10,1,2\r\n"
                                     "S,6,70,8,8,9,10,11,12,13,14,15,1,1,0,0,0,0",
                                     "Element 6: type 70 with 6 nodes", 6},
                      NotReversedRow{"ATetrahedronOfFiveNodes",
                                     "N,8,20,0,0\r\nN,9,22,0,0\r\nN,10,20,2,0\r\nN,11,20,0,2\r\n"
                                     "N,12,21,0,0\r\nS,6,71,5,8,9,10,11,12,1,1,0,0,0,0",
                                     "Element 6: type 71 with 5 nodes"}),
    [](const ::testing::TestParamInfo<NotReversedRow>& info) { return std::string(info.param.name); });

// The plate divided 2 x 2, one piece divided again and that taken back by
// Undo, then another piece divided into triangles that take the labels the
// Undo freed: every piece carries the plate's pressure where it was and
// together its whole force (the labels went before the triangles took them,
// and named other items).
TEST_F(LoadedPortalWindow, PiecesOnLabelsAnUndoFreedKeepTheirShare)
{
    const std::array<double, 4> p{-1000, -2000, -3000, -2000};
    WriteText(modelPath + ".L1", "LCASE,1\r\nFP,5,1,3,-1000,-2000,-3000,-2000\r\nEND OF FILE\r\n");
    SubMeshPlate(5, "50", "4");
    ASSERT_EQ(mdiStore.ElementCount, 9);
    SubMeshPlate(9, "50", "4");
    ASSERT_EQ(mdiStore.ElementCount, 13);
    PressToolButton(Indexed("cmdTOOLe", 1));  // "Undo"
    SubMeshPlate(8, "50", "3");
    ASSERT_EQ(mdiStore.ElemNodeCount[10], 3) << "the triangles take the labels the Undo freed";
    Trigger(shell::kSave);
    const SavedMesh m = ReadSavedMesh(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
    ExpectPressureWhereItWas(m, ReadSavedPressures(ReadText(modelPath + ".L1")), 1,
                             {Corner{0, 0, 0}, Corner{4, 0, 0}, Corner{4, 0, 2}, Corner{0, 0, 2}}, p, -16000,
                             3 + 8);
}

// A cube of side 2 on its base with an uneven pressure on its top (face 2,
// nodes 5 to 8), sub-meshed 2 x 2 x 2: the four pieces on the top carry it
// at their corners and together its whole force; no other piece is loaded.
class CubeWindow : public WindowFixture {};

TEST_F(CubeWindow, ASolidsFacePressureGoesToThePiecesOnThatFace)
{
    const std::string cube = BuildModel("cube.mdl", "cube");
    ASSERT_TRUE(mdi->StartUp(cube + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    QApplication::processEvents();
    mdi->session().services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(mdi->session(), 1, 1, 1, 0); };
    const std::string modelPath = mdiStore.ModelPath;
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(modelPath, ".NSL", 1, used);
    WriteText(modelPath + ".L1", "LCASE,1\r\nFP,1,2,1,-1000,-2000,-3000,-4000\r\nEND OF FILE\r\n");
    mdiStore.input.ActFEType = 70;
    QWidget* d = OpenSubMesh(Indexed("mnuSolids", 1), {"2", "2", "70", "8"});
    ASSERT_NE(d, nullptr);
    Type(d, "txtNODE(6)", "2");
    mdiStore.input.SelectMode = shell::kSelectLabel;
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command3");
    ASSERT_EQ(mdiStore.ElementCount, 9);
    Trigger(shell::kSave);
    const SavedMesh m = ReadSavedMesh(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
    ExpectPressureWhereItWas(m, ReadSavedPressures(ReadText(modelPath + ".L1")), 2,
                             {Corner{0, 0, 2}, Corner{2, 0, 2}, Corner{2, 2, 2}, Corner{0, 2, 2}},
                             {-1000, -2000, -3000, -4000}, -2500 * 4, 4);
}

// FE-Solids > Extrude 2-D to 3-D of the plate (nodes 1, 4, 7, 6 at (0,0,0),
// (4,0,0), (4,0,2), (0,0,2), its normal along -Y) over -1 in Y: the solid's
// face 1 is the plate's place. A pressure on the plate's surface, whichever
// side it was typed on, stands on that face with the force it had there
// (the sign the preparation gives face 1 counted), read from the saved model
// and case; an edge's load has no face to stand on and is named at "Accept
// Changes" and removed. The plate's normals reversed first, once or twice,
// before the same save: the pressure still stands where it was, with the
// force it had (its corners may run the other way round).
struct ExtrudedPressureRow {
    const char* name;
    const char* fp;     // the plate's FP record
    bool edge;          // on an edge: named and removed
    int reversals = 0;  // FE-Solids > Reverse Normals of the plate before
    // Nodes > Re-Number after (the solid's new nodes 21 to 24 take 8 to 11)
    bool nodesRenumbered = false;
};

class ExtrudedPressure : public LoadedPortalWindow,
                         public ::testing::WithParamInterface<ExtrudedPressureRow> {};

TEST_P(ExtrudedPressure, StandsOnTheSolidsFaceWhereThePlateWas)
{
    const ExtrudedPressureRow& row = GetParam();
    WriteText(modelPath + ".L1", "LCASE,1\r\n" + std::string(row.fp) + "\r\nEND OF FILE\r\n");
    const std::array<Corner, 4> plate{Corner{0, 0, 0}, Corner{4, 0, 0}, Corner{4, 0, 2}, Corner{0, 0, 2}};
    const SavedPressure typed = ReadSavedPressures(std::string(row.fp) + "\r").front();
    // The force the preparation puts on each corner: face 1 of a shell or
    // solid is loaded from the other side.
    const auto sign = [](int face) { return face == 1 ? -1.0 : 1.0; };
    mdiStore.input.SelectMode = shell::kSelectLabel;
    for (int k = 0; k < row.reversals; ++k) {
        AnswerRange(5, 5);
        Answered(Indexed("mnuSolids", 9), {Answer::Ok});
    }
    ASSERT_EQ(mdiStore.ElemNodes(1, 5), row.reversals % 2 == 1 ? 4 : 1) << "not reversed";
    const auto placement = when_shown::WhenModal<inputforms::FrmCOPY>([](inputforms::FrmCOPY& d) {
        Type(&d, "txtNODE(1)", "21");
        Type(&d, "txtNODCORD(0)", "0");
        Type(&d, "txtNODCORD(1)", "-1");
        Type(&d, "txtNODCORD(2)", "0");
        Press(&d, "Command2");
    });
    const auto range = when_shown::WhenModal<viewforms::FrmSelRange>([](viewforms::FrmSelRange& r) {
        r.Box(0)->selectAll();
        QTest::keyClicks(r.Box(0), QStringLiteral("5"));
        r.Box(1)->selectAll();
        QTest::keyClicks(r.Box(1), QStringLiteral("5"));
        r.OkButton()->click();
    });
    Answered(Indexed("mnuSolids", 8), {Answer::Ok});
    ASSERT_EQ(mdiStore.ElemType[5], 70);
    std::string asked;
    for (const auto& e : prompter.Log()) {
        if (e.kind == "ask" && e.text.rfind("Accept Changes", 0) == 0) {
            asked = e.text;
        }
    }
    const bool named = asked.find("FP,5,3") != std::string::npos;
    EXPECT_EQ(named, row.edge) << asked;
    if (row.nodesRenumbered) {
        AnswerRange(1, mdiStore.NodeCount);
        prompter.QueueAnswer(Answer::Yes);
        shell::RenumberNodesCommand(mdi->session());
        ASSERT_EQ(mdi->session().NodesRenumbered, 1) << "not renumbered";
        prompter.QueueAnswer(Answer::Yes);
    }
    Trigger(shell::kSave);
    const SavedMesh m = ReadSavedMesh(ReadText(common::ResolveNoCase(modelPath + ".MDL")));
    const std::vector<SavedPressure> saved = ReadSavedPressures(ReadText(modelPath + ".L1"));
    if (row.edge) {
        EXPECT_TRUE(saved.empty());
        return;
    }
    ASSERT_EQ(saved.size(), 1u);
    const SavedPressure& s = saved.front();
    EXPECT_EQ(s.element, 5);
    ASSERT_EQ(s.face, 1) << "the plate's place is the solid's face 1";
    std::vector<Corner> corners;
    ASSERT_EQ(LoadedPlaces(m, s, corners), "");
    ASSERT_EQ(corners.size(), 4u);
    double turn = 1;
    if (row.reversals == 0) {
        for (std::size_t k = 0; k < 4; ++k) {
            for (std::size_t d = 0; d < 3; ++d) {
                EXPECT_NEAR(corners[k][d], plate[k][d], 1E-4) << "corner " << k + 1;
            }
            EXPECT_NEAR(sign(s.face) * s.p[k], sign(typed.face) * typed.p[k], 1E-3) << "corner " << k + 1;
        }
    } else {
        // Each corner on the plate's corner at its place; a face whose
        // corners run the other way round has its normal the other way.
        const auto normal = [](const auto& c) {
            const Corner a{c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
            const Corner b{c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
            return Corner{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        };
        const Corner own = normal(corners), was = normal(plate);
        turn = own[0] * was[0] + own[1] * was[1] + own[2] * was[2] < 0 ? -1.0 : 1.0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::size_t at = 4;
            for (std::size_t j = 0; j < 4; ++j) {
                if (std::fabs(corners[k][0] - plate[j][0]) + std::fabs(corners[k][1] - plate[j][1]) +
                        std::fabs(corners[k][2] - plate[j][2]) <
                    1E-4) {
                    at = j;
                }
            }
            ASSERT_LT(at, 4u) << "corner " << k + 1 << " is not on the plate's place";
            EXPECT_NEAR(turn * sign(s.face) * s.p[k], sign(typed.face) * typed.p[at], 1E-3)
                << "corner " << k + 1;
        }
    }
    const std::vector<Corner> was(plate.begin(), plate.end());
    EXPECT_NEAR(turn * sign(s.face) * FaceForce(corners, s.p), sign(typed.face) * FaceForce(was, typed.p),
                1E-2);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, ExtrudedPressure,
    ::testing::Values(
        ExtrudedPressureRow{"Face1Uneven", "FP,5,1,1,-1000,-2000,-3000,-2000", false},
        ExtrudedPressureRow{"Face2Uneven", "FP,5,2,1,1000,2000,3000,4000", false},
        ExtrudedPressureRow{"Face2Even", "FP,5,2,1,2000", false},
        ExtrudedPressureRow{"Face0", "FP,5,0,1,500", false},
        ExtrudedPressureRow{"AnEdge", "FP,5,3,1,100,200", true},
        ExtrudedPressureRow{"ReversedFace2Uneven", "FP,5,2,1,1000,2000,3000,4000", false, 1},
        ExtrudedPressureRow{"TwiceReversedFace2Uneven", "FP,5,2,1,1000,2000,3000,4000", false, 2},
        ExtrudedPressureRow{"NodesRenumberedFace2Uneven", "FP,5,2,1,1000,2000,3000,4000", false, 0, true},
        ExtrudedPressureRow{"ReversedNodesRenumberedFace2Uneven", "FP,5,2,1,1000,2000,3000,4000", false, 1,
                            true}),
    [](const ::testing::TestParamInfo<ExtrudedPressureRow>& info) { return std::string(info.param.name); });

// File > Copy Sub Model and Copy Model Entities with active groups that hold
// nothing: the clipboard the user has stays as it was, no question about
// property data is asked, the user is told why, and the model in the window
// keeps every item.
TEST_F(LoadedPortalWindow, ACopyOfGroupsThatHoldNothingKeepsTheClipboard)
{
    shell::Session& s = mdi->session();
    const std::string clipboard = "N,1,0,0,5\r\nN,2,1,0,5\r\nE,1,1,2,0,0,1,1\r\n";
    const std::string buffer = s.UserFolder + "/Buffer.mdl";
    WriteText(buffer, clipboard);
    const std::int16_t elements = mdiStore.ElementCount, nodes = mdiStore.NodeCount;
    for (int e = 1; e <= elements; ++e) {
        ASSERT_NE(mdiStore.ElemGroup[e], 9);
    }
    for (const int item : {0, 1}) {
        SCOPED_TRACE(item == 0 ? "Copy Sub Model" : "Copy Model Entities");
        s.viewShared.ActEGroup = {9, 9};
        const std::size_t shown = prompter.Log().size();
        Trigger(Indexed("mnuCUT", item));
        QApplication::processEvents();
        EXPECT_EQ(ReadText(buffer), clipboard);
        std::vector<std::string> said;
        for (std::size_t k = shown; k < prompter.Log().size(); ++k) {
            if (prompter.Log()[k].kind != "status") {
                said.push_back(prompter.Log()[k].text);
            }
        }
        EXPECT_EQ(said, std::vector<std::string>{model::kClipboardNothingToCopy});
        EXPECT_EQ(mdiStore.ElementCount, elements);
        EXPECT_EQ(mdiStore.NodeCount, nodes);
    }
}

// Every way the window saves the model after the beam (element 3) was
// deleted and the elements renumbered (the second beam takes label 3, the
// plate 4) asks "The model has been renumbered" as File > Save does: Yes
// carries the load case to the new labels (the deleted beam's 3 kN/m goes,
// none lands on the member that took its label), No leaves it as it was and
// lists it on the old labels for the analysis.
struct SavePath {
    const char* name;
    const char* saved;  // the model the window saves: "ld", or the Save As copy
    std::function<void(class SaveAfterRenumbering&, Answer)> save;
};

void PrintTo(const SavePath& p, std::ostream* os)
{
    *os << p.name;
}

class SaveAfterRenumbering : public LoadedPortalWindow,
                             public ::testing::WithParamInterface<std::tuple<SavePath, Answer>> {
public:
    using LoadedPortalWindow::Answered;
    std::unique_ptr<shellforms::FrmMDI>& Window() { return mdi; }
    common::ScriptedPrompter& Prompter() { return prompter; }
    fs::path User() const { return user; }
};

const SavePath kSavePaths[] = {
    {"FileSave", "ld", [](SaveAfterRenumbering& t, Answer a) { t.Answered(shell::kSave, {a}); }},
    {"SaveAs", "ld2",
     [](SaveAfterRenumbering& t, Answer a) {
         const std::string target = (t.User() / "ld2.XYZ").string();
         t.Window()->SetFileDialogHook(
             [target](bool, const std::string&, const std::string&, const std::string&) {
                 return std::optional<std::string>(target);
             });
         t.Answered(shell::kSaveAs, {a});
     }},
    // Saved first, as the copy asks; its property data left out.
    {"CopySubModel", "ld",
     [](SaveAfterRenumbering& t, Answer a) {
         t.Answered(Indexed("mnuCUT", 0), {Answer::Yes, a, Answer::No});
     }},
    {"TaskExit", "ld",
     [](SaveAfterRenumbering& t, Answer a) {
         t.Answered(Indexed("mnuTASK", 0), {Answer::Yes, a});
     }},
    {"ProgramExit", "ld",
     [](SaveAfterRenumbering& t, Answer a) {
         t.Prompter().QueueAnswer(Answer::Yes);
         t.Prompter().QueueAnswer(a);
         EXPECT_TRUE(t.Window()->close());
     }},
};

TEST_P(SaveAfterRenumbering, AsksAndCarriesOrListsTheCase)
{
    const auto& [path, answer] = GetParam();
    ASSERT_NO_FATAL_FAILURE(DeleteBeamAndRenumber());

    path.save(*this, answer);
    EXPECT_TRUE(Asked("The model has been renumbered")) << path.name;
    const std::string saved = (user / path.saved).string();
    ASSERT_TRUE(common::FileExistsNoCase(saved + ".XYZ"));
    const std::string text = ReadText(common::ResolveNoCase(saved + ".MDL"));
    EXPECT_NE(text.find("E,3,3,5"), std::string::npos) << text;
    const std::vector<std::string> stale = common::CasesWithOldLabels(saved);
    if (saved != modelPath) {
        // The model saved before keeps its case as its labels have it.
        EXPECT_EQ(ReadText(modelPath + ".L1"), kLoadedCase);
        EXPECT_TRUE(common::CasesWithOldLabels(modelPath).empty());
    }
    if (answer == Answer::Yes) {
        EXPECT_EQ(ReadText(saved + ".L1"), "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nFP,4,1,2000\r\nEND OF FILE\r\n");
        EXPECT_TRUE(stale.empty());
    } else {
        EXPECT_EQ(ReadText(saved + ".L1"), kLoadedCase);
        ASSERT_EQ(stale.size(), 1u);
        EXPECT_EQ(fs::path(stale[0]).filename(), fs::path(std::string(path.saved) + ".L1"));
    }
}

// A case left on the old labels by a save (No), then the model saved under
// another name: the copy of the case is listed on the old labels for the new
// model too, so that its analysis asks before it runs the case.
TEST_F(LoadedPortalWindow, SaveAsKeepsTheListOfCasesOnOldLabels)
{
    ASSERT_NO_FATAL_FAILURE(DeleteBeamAndRenumber());
    Answered(shell::kSave, {Answer::No});
    ASSERT_EQ(common::CasesWithOldLabels(modelPath).size(), 1u);

    const std::string target = (user / "ld3").string();
    mdi->SetFileDialogHook([target](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(target + ".XYZ");
    });
    Trigger(shell::kSaveAs);
    ASSERT_EQ(mdiStore.ModelPath, target);
    EXPECT_EQ(ReadText(target + ".L1"), kLoadedCase);
    const std::vector<std::string> stale = common::CasesWithOldLabels(target);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(fs::path(stale[0]), fs::path(target + ".L1"));
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveAfterRenumbering,
                         ::testing::Combine(::testing::ValuesIn(kSavePaths),
                                            ::testing::Values(Answer::Yes, Answer::No)),
                         [](const ::testing::TestParamInfo<std::tuple<SavePath, Answer>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Answer::Yes ? "Yes" : "No");
                         });

// Every path that turns a member the other way, or merges a member into one
// running the other way: each load on it keeps its place (x -> L - x, a
// partial load's start and end swapped with their values) and its direction
// (a load in the member's own axes turned as the member's axes turn: local x
// reversed, and y, z as the rotation rule gives them), read from the saved
// case and worked out here; the totals stand, and Undo across the save gives
// the case back.
struct TurnRow {
    const char* name;
    const char* edit;  // "reverse", "reverse twice, undo", "merge", "reverse then merge"
    float rotation;    // the beam's rotation angle before the edit, degrees
    int onto;          // the element that holds the beam's loads after the save
    bool mirrored;
    std::array<int, 3> local;  // the signs the edit gives the local x, y, z components
    int undos;                 // the Undo steps back to the model before the edit
    // The beam's end 2 offset back onto its end 1 in its own axes, so that
    // its axes are not found: its loads in them cannot be turned and go,
    // named in "Accept Changes" before the edit stands.
    bool axesLost = false;
};

void PrintTo(const TurnRow& row, std::ostream* os)
{
    *os << row.name;
}

class MemberTurned : public LabelEditsWindow, public ::testing::WithParamInterface<TurnRow> {
protected:
    // On the beam 2 (node 2 at (0, 3) to node 3 at (4, 3), 4 m): a point
    // load and a partial load in global axes, a uniform load, a partial load,
    // and a point load and a uniform load in the beam's own axes.
    static constexpr const char* kTurnCase =
        "LCASE,1\r\n"
        "EP,2,1,1,0,-2000,0,0,0,0\r\n"
        "ED,2,1,0.5,1.5,0,0,-1000,-2000,0,0\r\n"
        "UDL,2,0,-3000,0,1\r\n"
        "ED,2,2,1,2,100,200,-300,-400,50,60\r\n"
        "EP,2,2,1,10,20,30,1,2,3\r\n"
        "UDL,2,10,-20,30,2\r\n"
        "UDL,3,0,-1000,0,1\r\n"
        "NF,2,1000,0,0,0,0,0,0\r\n"
        "END OF FILE\r\n";
    void Edit(const TurnRow& row)
    {
        const std::string edit = row.edit;
        if (edit == "merge") {
            // The column 1 moved onto the beam's nodes running 3 -> 2.
            mdiStore.ElemRot[1] = row.rotation;
            MergeBeamIntoColumn(Answer::Ok);
            return;
        }
        for (int k = edit == "reverse twice, undo" ? 2 : 1; k > 0; --k) {
            ReverseConnectivity(2);
        }
        if (edit == "reverse twice, undo") {
            ASSERT_TRUE(s().RunOperation("UndoStep", "Undo"));
        }
        if (edit == "reverse then merge") {
            // The beam, now 3 -> 2, merged into the column moved onto its
            // nodes the same way.
            mdiStore.ElemRot[1] = row.rotation;
            MergeBeamIntoColumn(Answer::Ok);
        }
    }
};

TEST_P(MemberTurned, KeepsEachLoadInPlaceAndDirection)
{
    const TurnRow& row = GetParam();
    WriteText(modelPath + ".L1", kTurnCase);
    WriteGroupAndDesign();
    mdiStore.ElemRot[2] = row.rotation;
    Trigger(shell::kSave);
    ASSERT_EQ(ReadText(modelPath + ".L1"), kTurnCase);
    const std::string design = DesignItems(modelPath);
    const std::string before = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    if (row.axesLost) {
        model::ElemOffsetRecord back;
        back.End2RefElem = 2;
        back.End2DX = -4;
        mdiStore.ElemOffsetCode[2] = model::AccessElemOffsets(mdiStore, 1, 2, 2, back).Code;
    }
    Edit(row);
    const std::string edit = row.edit;
    ASSERT_EQ(mdiStore.ElemNode1[row.onto], row.mirrored ? 3 : 2);
    const std::string asked = LastAsk("Accept Changes");
    if (!row.axesLost) {
        EXPECT_EQ(asked.find("EP,"), std::string::npos) << asked;
        EXPECT_EQ(asked.find("ED,"), std::string::npos) << asked;
    } else {
        // Only the loads in the beam's own axes are named.
        EXPECT_EQ(asked.find("EP,2,1,"), std::string::npos) << asked;
        EXPECT_EQ(asked.find("ED,2,1,"), std::string::npos) << asked;
        EXPECT_NE(asked.find("EP,2,2,1,10,20,30,1,2,3"), std::string::npos) << asked;
        EXPECT_NE(asked.find("ED,2,2,1,2,100,200,-300,-400,50,60"), std::string::npos) << asked;
        EXPECT_NE(asked.find("UDL,2,10,-20,30,2"), std::string::npos) << asked;
    }
    Trigger(shell::kSave);

    const std::string lcase = ReadText(modelPath + ".L1");
    const std::string mdl = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    // The beam's loads, as they stand on the element that holds them now.
    const double l = 4;
    const auto x = [&](double d) { return row.mirrored ? l - d : d; };
    const auto [sx, sy, sz] = row.local;
    const auto ends = [&](double a, double b) {
        return row.mirrored ? std::array<double, 2>{b, a} : std::array<double, 2>{a, b};
    };
    const double onto = row.onto;
    std::vector<std::vector<double>> expected = {
        {onto, 1, x(1), 0, -2000, 0, 0, 0, 0},
        {onto, 1, x(1.5), x(0.5), 0, 0, ends(-1000, -2000)[0], ends(-1000, -2000)[1], 0, 0},
        {onto, 0, -3000, 0, 1},
        {onto, 2, x(2), x(1), sx * ends(100, 200)[0], sx * ends(100, 200)[1], sy * ends(-300, -400)[0],
         sy * ends(-300, -400)[1], sz * ends(50, 60)[0], sz * ends(50, 60)[1]},
        {onto, 2, x(1), sx * 10.0, sy * 20.0, sz * 30.0, sx * 1.0, sy * 2.0, sz * 3.0},
        {onto, sx * 10.0, sy * -20.0, sz * 30.0, 2},
    };
    if (row.axesLost) {
        // The uniform load stands as the same load from end to end.
        expected.resize(2);
        expected.push_back({onto, 1, 0, 4, 0, 0, -3000, -3000, 0, 0});
    }
    std::vector<std::vector<double>> held;
    for (const std::string& line : SavedLines(lcase)) {
        const std::vector<std::string> f = CommaFields(line);
        if ((f[0] == "EP" || f[0] == "ED" || f[0] == "UDL") && FieldOf(f, 1) == onto) {
            std::vector<double> v;
            for (std::size_t k = 1; k < f.size(); ++k) {
                v.push_back(FieldOf(f, k));
            }
            held.push_back(v);
        }
    }
    ASSERT_EQ(held.size(), expected.size()) << lcase;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A partial load that is not mirrored runs from the smaller place.
        std::vector<double> want = expected[i];
        if (!row.mirrored && want.size() == 10) {
            std::swap(want[2], want[3]);
        }
        ASSERT_EQ(held[i].size(), want.size()) << i << "\n" << lcase;
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_NEAR(held[i][k], want[k], 1E-4) << i << " field " << k << "\n" << lcase;
        }
    }
    EXPECT_NE(lcase.find("UDL,3,0,-1000,0,1"), std::string::npos) << lcase;
    EXPECT_NE(lcase.find("NF,2,1000,0,0,0,0,0,0"), std::string::npos) << lcase;
    // A member turned keeps its label with its group and design entries.
    if (edit.find("merge") == std::string::npos) {
        EXPECT_EQ(ReadText(modelPath + ".G1"), kGroups());
        EXPECT_EQ(DesignItems(modelPath), design);
    }
    // Every place lies on its element, and the total in global axes stands:
    // -2,000 - 1,500 - 12,000 on the beam, -3,000 on the column 3.
    const SavedMemberLoads placed = ReadSavedMemberLoads(lcase, mdl);
    EXPECT_TRUE(placed.offElement.empty()) << ::testing::PrintToString(placed.offElement) << "\n" << lcase;
    EXPECT_NEAR(placed.x, 0, 0.05) << lcase;
    EXPECT_NEAR(placed.y, -18500, 0.05) << lcase;
    EXPECT_NEAR(ReadSavedMemberLoads(kTurnCase, before).y, -18500, 0.05);

    // Undo across the save gives the case back as it was.
    for (int k = 0; k < row.undos; ++k) {
        ASSERT_TRUE(s().RunOperation("UndoStep", "Undo"));
    }
    ASSERT_EQ(mdiStore.ElemNode1[2], 2);
    ASSERT_EQ(mdiStore.ElemNode2[2], 3);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), kTurnCase);
    // Re-do across that save gives the edit's case back, turned once.
    for (int k = 0; k < row.undos; ++k) {
        ASSERT_TRUE(s().RunOperation("RedoStep", "Redo"));
    }
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), lcase);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MemberTurned,
    ::testing::Values(
        // Horizontal, rotation 0: local y stays up, z turns with x.
        TurnRow{"ReverseByMenu", "reverse", 0, 2, true, {-1, 1, -1}, 1},
        // Rotated 90 degrees: y lies along z at 0, and turns with x.
        TurnRow{"ReverseARotatedMember", "reverse", 90, 2, true, {-1, -1, 1}, 1},
        // Reversed twice and the second undone before the save: reversed
        // once against the case.
        TurnRow{"ReverseTwiceUndoOnce", "reverse twice, undo", 0, 2, true, {-1, 1, -1}, 1},
        // The beam merged into the column moved onto its nodes the
        // other way (3 -> 2), which keeps the lower label.
        TurnRow{"MergeIntoAMemberRunningTheOtherWay", "merge", 0, 1, true, {-1, 1, -1}, 1},
        // Reversed, then merged into a duplicate running its new way: the
        // merge measures the loads on the member reversed.
        TurnRow{"ReverseThenMergeIntoADuplicate", "reverse then merge", 0, 1, true, {-1, 1, -1}, 2},
        // The beam's axes not found: reversed, or merged into a member
        // running the other way, it keeps its loads in global axes only.
        TurnRow{"ReverseAMemberWithoutAxes", "reverse", 0, 2, true, {0, 0, 0}, 1, true},
        TurnRow{"MergeAMemberWithoutAxes", "merge", 0, 1, true, {0, 0, 0}, 1, true}),
    [](const ::testing::TestParamInfo<TurnRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// Two edits before one save: a merge, then a renumbering that takes the
// merged item's label away. The save hands the merged item's loads to the
// item it joined, at that item's new label, as a save between the two edits
// does; nothing is named as removed.
class MergeThenRenumber : public LabelEditsWindow {
protected:
    void SaveExpecting(const std::string& expected)
    {
        const std::size_t told = prompter.Messages().size();
        prompter.QueueAnswer(Answer::Yes);
        Trigger(shell::kSave);
        EXPECT_EQ(ReadText(modelPath + ".L1"), expected);
        for (std::size_t k = told; k < prompter.Messages().size(); ++k) {
            EXPECT_EQ(prompter.Messages()[k].find("were removed"), std::string::npos)
                << prompter.Messages()[k];
        }
    }
};

// Node 5 stands on node 3 and is merged into it; node 6 then takes label 5.
TEST_F(MergeThenRenumber, Nodes)
{
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,5,4,3,0\nN,6,8,3,0\nE,4,5,6", false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nNF,5,0,-5000,0,0,0,0,0\r\nNF,6,0,-700,0,0,0,0,0\r\nEND OF FILE\r\n");
    ASSERT_NO_FATAL_FAILURE(MergeNodes(1, 4));
    ASSERT_EQ(mdiStore.NodeDefined[5], 0) << "not merged";
    ASSERT_EQ(mdiStore.ElemNode1[4], 3);
    first = 1, last = 6;
    prompter.QueueAnswer(Answer::Yes);
    shell::RenumberNodesCommand(s());
    ASSERT_EQ(s().NodesRenumbered, 1) << "not renumbered";
    ASSERT_EQ(mdiStore.NodeX[5], 8.0f);
    SaveExpecting("LCASE,1\r\nNF,3,0,-5000,0,0,0,0,0\r\nNF,5,0,-700,0,0,0,0,0\r\nEND OF FILE\r\n");
}

// The beam 2 is merged into column 1 laid over it; column 3 then takes
// label 2.
TEST_F(MergeThenRenumber, Elements)
{
    MergeBeamIntoColumn(Answer::Ok);
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "not merged";
    prompter.Forget();  // the merge asks nothing when nothing goes
    RenumberElements(1, 3);
    ASSERT_EQ(s().ElementsRenumbered, 1) << "not renumbered";
    SaveExpecting(
        "LCASE,1\r\nUDL,1,0,-3000,0,1\r\nUDL,2,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
}

// Two merges before one save, the second taking away the item the first
// kept. Nodes: node 6 is merged into node 5, node 5 is then moved onto node
// 3 and merged into it; node 6's load goes on to node 3 with node 5's; with
// the second merge taken back, both stand on node 5. Elements: element 4,
// typed on the beam's nodes, is merged into the beam, and the beam then
// into the column laid over it (running the beam's way or the other): the
// loads of element 4 (a point load 1 m from node 2, a uniform load) go on
// to the column at their places. Each as a save between the merges gives.
struct MergeChainRow {
    const char* name;
    bool elements;    // element merges, else node merges
    bool sameWay;     // elements: the column runs the beam's way
    bool undoSecond;  // nodes: the second merge taken back before the save
    const char* expected;
};

void PrintTo(const MergeChainRow& row, std::ostream* os)
{
    *os << row.name;
}

class MergeIntoAMergedNode : public LabelEditsWindow, public ::testing::WithParamInterface<MergeChainRow> {
protected:
    void MergeNodesTwice()
    {
        const float x = mdiStore.NodeX[3] + 4, y = mdiStore.NodeY[3];
        const std::string at = std::to_string(x) + "," + std::to_string(y) + ",0";
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,5," + at + "\nN,6," + at + "\nE,4,1,5\nE,5,2,6", false)
                        .empty());
        Trigger(shell::kSave);
        WriteText(modelPath + ".L1",
                  "LCASE,1\r\nNF,5,0,-2000,0,0,0,0,0\r\nNF,6,0,-1500,0,0,0,0,0\r\nEND OF FILE\r\n");
        ASSERT_NO_FATAL_FAILURE(MergeNodes(1, 5));
        ASSERT_EQ(mdiStore.NodeDefined[6], 0) << "node 6 not merged";
        ASSERT_NE(mdiStore.NodeDefined[5], 0);
        mdiStore.NodeX[5] = mdiStore.NodeX[3];
        mdiStore.NodeY[5] = mdiStore.NodeY[3];
        mdiStore.NodeZ[5] = mdiStore.NodeZ[3];
        ASSERT_NO_FATAL_FAILURE(MergeNodes(1, 5));
        ASSERT_EQ(mdiStore.NodeDefined[5], 0) << "node 5 not merged";
    }
    void MergeElementsTwice(bool sameWay)
    {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "E,4,2,3", false).empty());
        Trigger(shell::kSave);
        WriteText(modelPath + ".L1",
                  "LCASE,1\r\nEP,4,1,1,0,-700,0,0,0,0\r\nUDL,4,0,-50,0,1\r\nEND OF FILE\r\n");
        ASSERT_NO_FATAL_FAILURE(MergeElements(4, 4, Answer::Ok));
        ASSERT_EQ(mdiStore.ElemNode1[4], mdiStore.ElemNode2[4]) << "element 4 not merged";
        ASSERT_NO_FATAL_FAILURE(MergeBeamIntoColumn(Answer::Ok, sameWay));
        ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam not merged";
    }
};

TEST_P(MergeIntoAMergedNode, LoadsFollowBothMerges)
{
    const MergeChainRow& row = GetParam();
    if (row.elements) {
        ASSERT_NO_FATAL_FAILURE(MergeElementsTwice(row.sameWay));
    } else {
        ASSERT_NO_FATAL_FAILURE(MergeNodesTwice());
    }
    if (row.undoSecond) {
        s().RunOperation("UndoStep", "Undo");
        ASSERT_NE(mdiStore.NodeDefined[5], 0) << "merge not taken back";
    }
    const std::size_t told = prompter.Messages().size();
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.expected);
    for (std::size_t k = told; k < prompter.Messages().size(); ++k) {
        EXPECT_EQ(prompter.Messages()[k].find("were removed"), std::string::npos) << prompter.Messages()[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    LabelEditsWindow, MergeIntoAMergedNode,
    ::testing::Values(
        MergeChainRow{"BothMerges", false, false, false,
                      "LCASE,1\r\nNF,3,0,-2000,0,0,0,0,0\r\nNF,3,0,-1500,0,0,0,0,0\r\nEND OF FILE\r\n"},
        MergeChainRow{"SecondTakenBack", false, false, true,
                      "LCASE,1\r\nNF,5,0,-2000,0,0,0,0,0\r\nNF,5,0,-1500,0,0,0,0,0\r\nEND OF FILE\r\n"},
        MergeChainRow{"ElementsSameWay", true, true, false,
                      "LCASE,1\r\nEP,1,1,1,0,-700,0,0,0,0\r\nUDL,1,0,-50,0,1\r\nEND OF FILE\r\n"},
        MergeChainRow{"ElementsOtherWay", true, false, false,
                      "LCASE,1\r\nEP,1,1,3,0,-700,0,0,0,0\r\nUDL,1,0,-50,0,1\r\nEND OF FILE\r\n"}),
    [](const ::testing::TestParamInfo<MergeChainRow>& i) { return std::string(i.param.name); });

// The member of the line y = 6 (a 3 m member from x = 0, and its pieces)
// whose span holds x, lowest label first; 0 when none does.
class MemberOnLineY6 : public LabelEditsWindow {
protected:
    std::int16_t PieceHolding(float x) const
    {
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            const int a = mdiStore.ElemNode1[e], b = mdiStore.ElemNode2[e];
            if (a != b && mdiStore.ElemType[e] < 30 && mdiStore.NodeY[a] == 6.0f &&
                mdiStore.NodeY[b] == 6.0f && std::min(mdiStore.NodeX[a], mdiStore.NodeX[b]) <= x + 1e-5f &&
                std::max(mdiStore.NodeX[a], mdiStore.NodeX[b]) >= x - 1e-5f) {
                return std::int16_t(e);
            }
        }
        return 0;
    }
};

// A duplicate of the beam (element 4 on its nodes: a point load 1 m from
// node 2, a uniform load) merged into the beam, which holds a point load of
// its own 1 m from node 2; then, before the save, an edit of the beam. The
// duplicate's loads go through that edit as the beam's own do, as a save
// between the merge and the edit gives: reversed, both point loads stand
// 3 m from the beam's new end 1; divided in two, they stand on the piece
// from node 2 and the uniform load on both pieces; moved to other nodes, the
// beam's loads and the duplicate's go, named; renumbered (the column 1
// deleted, the beam takes label 1) and reversed, they follow the label.
struct MergeThenEditRow {
    const char* name;
    const char* edit;  // "reverse", "submesh", "move", "renumber and reverse"
    bool saveBetween;
    const char* expected;
    std::vector<const char*> named;  // lines the save names as removed
};

void PrintTo(const MergeThenEditRow& row, std::ostream* os)
{
    *os << row.name;
}

class MergeThenEdit : public LabelEditsWindow, public ::testing::WithParamInterface<MergeThenEditRow> {};

TEST_P(MergeThenEdit, TheMergedLoadsGoThroughTheLaterEdit)
{
    const MergeThenEditRow& row = GetParam();
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "E,4,2,3", false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nEP,2,1,1,0,-300,0,0,0,0\r\nEP,4,1,1,0,-700,0,0,0,0\r\nUDL,4,0,-50,0,1\r\n"
              "END OF FILE\r\n");
    ASSERT_NO_FATAL_FAILURE(MergeElements(4, 4, Answer::Ok));
    ASSERT_EQ(mdiStore.ElemNode1[4], mdiStore.ElemNode2[4]) << "element 4 not merged";
    ASSERT_EQ(mdiStore.ElemNode1[2], 2);
    if (row.saveBetween) {
        prompter.QueueAnswer(Answer::Yes);
        Trigger(shell::kSave);
    }
    const std::string edit = row.edit;
    if (edit == "reverse") {
        ReverseConnectivity(2);
        ASSERT_EQ(mdiStore.ElemNode1[2], 3) << "not reversed";
    } else if (edit == "submesh") {
        ASSERT_NO_FATAL_FAILURE(SubMeshMember(2, "2"));
        ASSERT_NE(mdiStore.ElemNode1[2], 2) << "not divided";
    } else if (edit == "move") {
        MoveElement(2, 1, 3, Answer::Ok);
        ASSERT_EQ(mdiStore.ElemNode1[2], 1) << "not moved";
        // Named before the move acts, as the files hold them.
        const std::string asked = LastAsk("Accept Changes");
        for (const char* line : row.named) {
            EXPECT_NE(asked.find(std::string("portal.L1: ") + line), std::string::npos) << line << "\n"
                                                                                        << asked;
        }
    } else {
        DeleteElements(1, 1);
        ASSERT_FALSE(model::Stands(model::ElementPrint(mdiStore, 1))) << "the column not deleted";
        prompter.Forget();  // the deletion asks nothing when nothing goes
        ASSERT_NO_FATAL_FAILURE(RenumberElements(1, 4));
        ASSERT_EQ(mdiStore.ElemNode1[1], 2) << "the beam not renumbered to 1";
        ReverseConnectivity(1);
        ASSERT_EQ(mdiStore.ElemNode1[1], 3) << "not reversed";
    }
    const std::size_t told = prompter.Messages().size();
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), row.expected);
    std::string said;
    for (std::size_t k = told; k < prompter.Messages().size(); ++k) {
        said += prompter.Messages()[k];
    }
    for (const char* line : row.named) {
        EXPECT_NE(said.find(std::string("portal.L1: ") + line), std::string::npos) << line << "\n" << said;
    }
    if (row.named.empty()) {
        EXPECT_EQ(said.find("were removed"), std::string::npos) << said;
    }
}

constexpr const char* kMergedThenReversed =
    "LCASE,1\r\nEP,2,1,3,0,-300,0,0,0,0\r\nEP,2,1,3,0,-700,0,0,0,0\r\nUDL,2,0,-50,0,1\r\nEND OF FILE\r\n";
constexpr const char* kMergedThenDivided =
    "LCASE,1\r\nEP,5,1,1,0,-300,0,0,0,0\r\nEP,5,1,1,0,-700,0,0,0,0\r\nUDL,5,0,-50,0,1\r\nUDL,6,0,-50,0,1\r\n"
    "END OF FILE\r\n";

INSTANTIATE_TEST_SUITE_P(
    LabelEditsWindow, MergeThenEdit,
    ::testing::Values(MergeThenEditRow{"Reverse", "reverse", false, kMergedThenReversed, {}},
                      MergeThenEditRow{"SaveThenReverse", "reverse", true, kMergedThenReversed, {}},
                      MergeThenEditRow{"SubMesh", "submesh", false, kMergedThenDivided, {}},
                      // The save frees label 4 for the first piece.
                      MergeThenEditRow{"SaveThenSubMesh",
                                       "submesh",
                                       true,
                                       "LCASE,1\r\nEP,4,1,1,0,-300,0,0,0,0\r\nEP,4,1,1,0,-700,0,0,0,0\r\n"
                                       "UDL,4,0,-50,0,1\r\nUDL,5,0,-50,0,1\r\nEND OF FILE\r\n",
                                       {}},
                      MergeThenEditRow{"Move",
                                       "move",
                                       false,
                                       "LCASE,1\r\nEND OF FILE\r\n",
                                       {"EP,2,1,1,0,-300", "EP,4,1,1,0,-700", "UDL,4,0,-50,0,1"}},
                      MergeThenEditRow{"SaveThenMove",
                                       "move",
                                       true,
                                       "LCASE,1\r\nEND OF FILE\r\n",
                                       {"EP,2,1,1,0,-300", "EP,2,1,1,0,-700", "UDL,2,0,-50,0,1"}},
                      MergeThenEditRow{"RenumberAndReverse",
                                       "renumber and reverse",
                                       false,
                                       "LCASE,1\r\nEP,1,1,3,0,-300,0,0,0,0\r\nEP,1,1,3,0,-700,0,0,0,0\r\n"
                                       "UDL,1,0,-50,0,1\r\nEND OF FILE\r\n",
                                       {}}),
    [](const ::testing::TestParamInfo<MergeThenEditRow>& i) { return std::string(i.param.name); });

// A duplicate of the beam running the other way (element 4, 3 -> 2) merged
// into the beam; the beam's axes then lost (its end 2 offset back onto its
// end 1) and the beam merged into the column laid over it the other way.
// The duplicate's point load in global axes goes on to the column at its
// place; its point load in member axes cannot be turned onto the column and
// goes, named by the second merge's "Accept Changes" with the beam's own.
TEST_F(LabelEditsWindow, AChainedMergeThroughAMemberWithoutAxesNamesTheEarlierLoads)
{
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "E,4,3,2", false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nEP,4,1,1,0,-700,0,0,0,0\r\nEP,4,2,1,10,20,30,1,2,3\r\nEP,2,2,1,1,2,3,0,0,0\r\n"
              "END OF FILE\r\n");
    ASSERT_NO_FATAL_FAILURE(MergeElements(4, 4, Answer::Ok));
    ASSERT_EQ(mdiStore.ElemNode1[4], mdiStore.ElemNode2[4]) << "element 4 not merged";
    EXPECT_EQ(LastAsk("Accept Changes").find("EP,4,2,"), std::string::npos) << "turned onto the beam";
    model::ElemOffsetRecord back;
    back.End2RefElem = 2;
    back.End2DX = -4;
    mdiStore.ElemOffsetCode[2] = model::AccessElemOffsets(mdiStore, 1, 2, 2, back).Code;
    ASSERT_NO_FATAL_FAILURE(MergeBeamIntoColumn(Answer::Ok));
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]) << "the beam not merged";
    const std::string asked = LastAsk("Accept Changes");
    EXPECT_NE(asked.find("EP,2,2,1,1,2,3,0,0,0"), std::string::npos) << asked;
    EXPECT_NE(asked.find("EP,4,2,1,10,20,30,1,2,3"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("EP,4,1,"), std::string::npos) << asked;
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nEP,1,1,1,0,-700,0,0,0,0\r\nEND OF FILE\r\n");
}

// One member reversed once, twice or three times, then the last reversal
// taken back by Undo (and made again by Re-do): the save turns its point
// load (1 m from node 2 on the 4 m beam) as the reversals left standing
// turn the member, an odd number to 3 m from its new end 1, an even number
// none. With another member reversed after them and that Undone, the
// reversals of the beam all stand.
struct ReversalsUndoneRow {
    const char* name;
    int reversals;
    bool redo;
    bool anotherUndone;
};

void PrintTo(const ReversalsUndoneRow& row, std::ostream* os)
{
    *os << row.name;
}

class ReversalsUndone : public LabelEditsWindow, public ::testing::WithParamInterface<ReversalsUndoneRow> {};

TEST_P(ReversalsUndone, ThePointLoadTurnsAsTheMemberStands)
{
    const ReversalsUndoneRow& row = GetParam();
    WriteText(modelPath + ".L1", "LCASE,1\r\nEP,2,1,1,0,-700,0,0,0,0\r\nEND OF FILE\r\n");
    for (int k = 0; k < row.reversals; ++k) {
        ReverseConnectivity(2);
    }
    if (row.anotherUndone) {
        ReverseConnectivity(3);
    }
    s().RunOperation("UndoStep", "Undo");
    if (row.redo) {
        s().RunOperation("RedoStep", "Redo");
    }
    const int standing = row.anotherUndone ? row.reversals : row.redo ? row.reversals : row.reversals - 1;
    const bool reversed = standing % 2 == 1;
    ASSERT_EQ(mdiStore.ElemNode1[2], reversed ? 3 : 2);
    ASSERT_EQ(mdiStore.ElemNode1[3], 4) << "the column stands reversed";
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), std::string("LCASE,1\r\nEP,2,1,") + (reversed ? "3" : "1") +
                                               ",0,-700,0,0,0,0\r\nEND OF FILE\r\n");
}

INSTANTIATE_TEST_SUITE_P(LabelEditsWindow, ReversalsUndone,
                         ::testing::Values(ReversalsUndoneRow{"OnceUndone", 1, false, false},
                                           ReversalsUndoneRow{"OnceRedone", 1, true, false},
                                           ReversalsUndoneRow{"TwiceUndone", 2, false, false},
                                           ReversalsUndoneRow{"TwiceRedone", 2, true, false},
                                           ReversalsUndoneRow{"ThreeTimesUndone", 3, false, false},
                                           ReversalsUndoneRow{"ThreeTimesRedone", 3, true, false},
                                           ReversalsUndoneRow{"ThreeTimesThenAnotherUndone", 3, false, true}),
                         [](const ::testing::TestParamInfo<ReversalsUndoneRow>& i) {
                             return std::string(i.param.name);
                         });

// Node 3, the beam's end 2, moved to x (the beam 2 from x = 0 then that
// long) by each command that moves a node: a typed N line, the node window,
// an Undo back to a place the node window gave it, a Re-do of the node
// window's move, a command file of Interpret File. A Paste of that line
// moves nothing: the buffer's node takes a label past the model's, and
// nothing is named. A member load whose place the beam no longer reaches is
// named at the move with its case file, its line, the element and the field
// beyond the end; the load stays as written (the user changes it). A load
// the beam still holds is named by nothing. An edit made before the move
// and not saved yet (a reversal of the beam, a renumbering that gives it
// label 1 after the column 1 is deleted, a division into two pieces of 2 m,
// 4 and 5) changes the line the save writes: the line is judged and named
// as the save will write it, on the element that holds it then.
enum class NodeMoveBy { TypedLine, NodeWindow, Undo, Redo, InterpretFile, Paste };
enum class EditBefore { None, Reversal, Renumbering, Division };

struct ShortenedMemberRow {
    const char* name;
    float x;
    const char* line;
    const char* named;  // what names the place off the member; empty: nothing
    EditBefore before = EditBefore::None;
    const char* written = nullptr;  // the line the save writes; null: `line`
    int element = 2;                // the element that holds it then
};

void PrintTo(const ShortenedMemberRow& row, std::ostream* os)
{
    *os << row.name;
}

class ShortenedMember : public LabelEditsWindow,
                        public ::testing::WithParamInterface<std::tuple<NodeMoveBy, ShortenedMemberRow>> {
protected:
    // Node 3 entered at (x, 3, 0) in the node window.
    void EnterNode3(float x)
    {
        Trigger(Indexed("mnuNodes", 0));
        inputforms::FrmNODEIN* d = mdi->inputs().NodeInput();
        ASSERT_NE(d, nullptr);
        Type(d, "txtNODE(0)", "3");
        Type(d, "txtNODCORD(0)", common::ShortFormSingle(x).c_str());
        Type(d, "txtNODCORD(1)", "3");
        Type(d, "txtNODCORD(2)", "0");
        d->findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
        QApplication::processEvents();
        ASSERT_FLOAT_EQ(mdiStore.NodeX[3], x);
    }
};

std::string ShortenedMemberName(const ::testing::TestParamInfo<std::tuple<NodeMoveBy, ShortenedMemberRow>>& i)
{
    static const char* const kBy[] = {"TypedLine", "NodeWindow", "Undo", "Redo", "InterpretFile", "Paste"};
    return std::string(kBy[int(std::get<0>(i.param))]) + "_" + std::get<1>(i.param).name;
}

TEST_P(ShortenedMember, ALoadOffTheMemberIsNamedAtTheMove)
{
    const auto& [by, row] = GetParam();
    const std::string lcase = std::string("LCASE,1\r\n") + row.line + "\r\nEND OF FILE\r\n";
    switch (row.before) {
        case EditBefore::None:
            break;
        case EditBefore::Reversal:
            ReverseConnectivity(2);
            ASSERT_EQ(mdiStore.ElemNode1[2], 3);
            break;
        case EditBefore::Renumbering:
            DeleteElements(1, 1);
            RenumberElements(1, 3);
            ASSERT_EQ(mdiStore.ElemNode2[1], 3);
            break;
        case EditBefore::Division:
            SubMeshMember(2, "2");
            ASSERT_EQ(mdiStore.ElementCount, 5);
            break;
    }
    std::size_t from = prompter.Messages().size();
    switch (by) {
        case NodeMoveBy::TypedLine:
            WriteText(modelPath + ".L1", lcase);
            ASSERT_TRUE(
                shell::InterpretTypedLines(s(), "N,3," + common::ShortFormSingle(row.x) + ",3,0", false)
                    .empty());
            break;
        case NodeMoveBy::NodeWindow:
            WriteText(modelPath + ".L1", lcase);
            EnterNode3(row.x);
            break;
        case NodeMoveBy::Undo:
            EnterNode3(row.x);
            EnterNode3(6);
            WriteText(modelPath + ".L1", lcase);
            from = prompter.Messages().size();
            s().RunOperation("UndoStep", "Undo");
            break;
        case NodeMoveBy::Redo:
            EnterNode3(row.x);
            s().RunOperation("UndoStep", "Undo");
            WriteText(modelPath + ".L1", lcase);
            from = prompter.Messages().size();
            s().RunOperation("RedoStep", "Redo");
            break;
        case NodeMoveBy::InterpretFile: {
            WriteText(modelPath + ".L1", lcase);
            const std::string file = modelPath + "_move.UM1";
            WriteText(file, "N,3," + common::ShortFormSingle(row.x) + ",3,0\r\n");
            mdi->SetFileDialogHook(
                [file](bool, const std::string&, const std::string&, const std::string&) { return file; });
            shell::InterpretFile(s());
            mdi->SetFileDialogHook({});
            break;
        }
        case NodeMoveBy::Paste: {
            WriteText(modelPath + ".L1", lcase);
            WriteText(shell::ClipboardFile(s()).string(),
                      "N,3," + common::ShortFormSingle(row.x) + ",3,0\r\n");
            prompter.QueueAnswer(Answer::Yes);  // Model Exists in Clipboard - Recover
            prompter.QueueAnswer(Answer::No);   // Assign Property Codes in paste buffer
            auto& groupsWindow = s().services.Forms["frmGROUPACT"];
            const auto shown = groupsWindow;
            groupsWindow = [] {};
            shell::Paste(s());
            s().services.Forms["frmGROUPACT"] = shown;
            break;
        }
    }
    const bool moved = by != NodeMoveBy::Paste;
    ASSERT_FLOAT_EQ(mdiStore.NodeX[3], moved ? row.x : 4.0f);
    std::string told;
    const std::vector<std::string> messages = prompter.Messages();
    for (std::size_t k = from; k < messages.size(); ++k) {
        if (messages[k].find("lie off their members") != std::string::npos) {
            told = messages[k];
        }
    }
    if (*row.named == 0 || !moved) {
        EXPECT_EQ(told, "");
    } else {
        EXPECT_NE(told.find(std::string("portal.L1: ") + (row.written != nullptr ? row.written : row.line) +
                            " (element " + std::to_string(row.element) + ": " + row.named + ")"),
                  std::string::npos)
            << told;
    }
    // Nothing is lost or changed: the load stays as written.
    EXPECT_EQ(ReadText(modelPath + ".L1"), lcase);
}

INSTANTIATE_TEST_SUITE_P(
    LabelEditsWindow, ShortenedMember,
    ::testing::Combine(
        ::testing::Values(NodeMoveBy::TypedLine, NodeMoveBy::NodeWindow, NodeMoveBy::Undo, NodeMoveBy::Redo,
                          NodeMoveBy::InterpretFile, NodeMoveBy::Paste),
        ::testing::Values(ShortenedMemberRow{"PastThePointLoad", 2, "EP,2,1,3,0,-700,0,0,0,0",
                                             "field 3 (distance 3) lies beyond the element's length of 2"},
                          ShortenedMemberRow{"PastTheDistributedEnd", 2, "ED,2,1,.5,3,0,0,-1000,-1000,0,0",
                                             "field 4 (end 3) lies beyond the element's length of 2"},
                          ShortenedMemberRow{"PastTheDistributedStart", 1, "ED,2,1,1.5,3,0,0,-1000,-1000,0,0",
                                             "field 3 (start 1.5) lies beyond the element's length of 1"},
                          ShortenedMemberRow{
                              "OntoTheOtherEnd", 0, "EP,2,1,1,0,-700,0,0,0,0",
                              "field 3 (distance 1) lies beyond the element's length of 1E-10"},
                          ShortenedMemberRow{"StillOn", 2, "EP,2,1,1.5,0,-700,0,0,0,0", ""},
                          ShortenedMemberRow{"DistributedStillOn", 2, "ED,2,1,.5,2,0,0,-1000,-1000,0,0", ""},
                          ShortenedMemberRow{"ReversedBefore", 2, "EP,2,1,1,0,-700,0,0,0,0",
                                             "field 3 (distance 3) lies beyond the element's length of 2",
                                             EditBefore::Reversal, "EP,2,1,3,0,-700,0,0,0,0"},
                          ShortenedMemberRow{"ReversedBeforeStillOn", 2, "EP,2,1,3.5,0,-700,0,0,0,0", "",
                                             EditBefore::Reversal},
                          ShortenedMemberRow{"RenumberedBefore", 2, "EP,2,1,3,0,-700,0,0,0,0",
                                             "field 3 (distance 3) lies beyond the element's length of 2",
                                             EditBefore::Renumbering, "EP,1,1,3,0,-700,0,0,0,0", 1},
                          ShortenedMemberRow{"DividedBefore", 3, "EP,2,1,3.5,0,-700,0,0,0,0",
                                             "field 3 (distance 1.5) lies beyond the element's length of 1",
                                             EditBefore::Division, "EP,5,1,1.5,0,-700,0,0,0,0", 5})),
    ShortenedMemberName);

// A point load the move of node 3 left past the end of the beam's piece it
// stands on (the beam divided into two pieces of 2 m before, node 3 then
// typed at x = 3: 1.5 m along a piece of 1 m), or past the end of the beam
// itself (node 3 at x = 2), then an edit of that piece or beam after the
// move, with a renumbering between them or not: the edit's "Accept Changes"
// names the load on the element that holds it then, as the save will write
// it. A reversal keeps it as written on the reversed element; a division,
// whose pieces fill the element, has no piece to take it, and the save
// removes it.
enum class EditAfter { Reversal, Division };

struct OffAfterMoveRow {
    const char* name;
    bool dividedBefore;  // the beam divided before the move
    bool renumbered;     // the column 1 deleted and the elements renumbered after the move
    EditAfter edit;
};

void PrintTo(const OffAfterMoveRow& row, std::ostream* os)
{
    *os << row.name;
}

class OffMemberThenEdited : public LabelEditsWindow, public ::testing::WithParamInterface<OffAfterMoveRow> {
protected:
    // The element along the beam that ends at node 3.
    std::int16_t BeamAtNode3()
    {
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            if (mdiStore.ElemNode1[e] != mdiStore.ElemNode2[e] && mdiStore.ElemNode2[e] == 3 &&
                mdiStore.NodeY[mdiStore.ElemNode1[e]] == 3) {
                return std::int16_t(e);
            }
        }
        return 0;
    }
};

TEST_P(OffMemberThenEdited, TheEditNamesTheLoadOnItsElementNow)
{
    const OffAfterMoveRow& row = GetParam();
    WriteText(modelPath + ".L1", "LCASE,1\r\nEP,2,1,3.5,0,-700,0,0,0,0\r\nEND OF FILE\r\n");
    if (row.dividedBefore) {
        SubMeshMember(2, "2");
        ASSERT_EQ(mdiStore.ElementCount, 5);
    }
    ASSERT_TRUE(
        shell::InterpretTypedLines(s(), row.dividedBefore ? "N,3,3,3,0" : "N,3,2,3,0", false).empty());
    ASSERT_NE(LastMessage().find("lie off their members"), std::string::npos) << LastMessage();
    if (row.renumbered) {
        DeleteElements(1, 1);
        RenumberElements(1, std::int16_t(mdiStore.ElementCount));
    }
    const std::int16_t e = BeamAtNode3();
    ASSERT_NE(e, 0);
    const std::string label = std::to_string(e);
    const std::string written =
        "EP," + label + ",1," + (row.dividedBefore ? "1.5" : "3.5") + ",0,-700,0,0,0,0";
    const std::size_t from = prompter.Log().size();
    if (row.edit == EditAfter::Reversal) {
        ReverseConnectivity(e);
    } else {
        SubMeshMember(e, "2");
    }
    const std::string asked = AskedSince(from);
    EXPECT_NE(asked.find("portal.L1: " + written + " (element " + label + ": field 3 (distance " +
                         (row.dividedBefore ? "1.5" : "3.5") + ") lies beyond the element's length of " +
                         (row.dividedBefore ? "1" : "2") + ")"),
              std::string::npos)
        << asked;
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    const std::string saved = ReadText(modelPath + ".L1");
    if (row.edit == EditAfter::Reversal) {
        EXPECT_NE(saved.find(written + "\r\n"), std::string::npos) << saved;
    } else {
        EXPECT_EQ(saved.find("-700"), std::string::npos) << saved;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LabelEditsWindow, OffMemberThenEdited,
    ::testing::Values(OffAfterMoveRow{"PieceReversed", true, false, EditAfter::Reversal},
                      OffAfterMoveRow{"PieceDivided", true, false, EditAfter::Division},
                      OffAfterMoveRow{"PieceRenumberedThenReversed", true, true, EditAfter::Reversal},
                      OffAfterMoveRow{"PieceRenumberedThenDivided", true, true, EditAfter::Division},
                      OffAfterMoveRow{"BeamRenumberedThenReversed", false, true, EditAfter::Reversal},
                      OffAfterMoveRow{"BeamRenumberedThenDivided", false, true, EditAfter::Division}),
    [](const auto& i) { return std::string(i.param.name); });

// A piece of the beam divided since the save, deleted before the next save:
// its share of the beam's loads, which the case names by the beam's label
// until the save, is named at the deletion's "Accept Changes" as the save
// would write it, and the save removes that share alone. With column 1
// deleted and the elements renumbered between them, which gives the beam's
// label to column 3, the save carries the division under a label held for
// it, and the deletion names the piece's share all the same.
class PieceDeleted : public LabelEditsWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(PieceDeleted, TheDeletionNamesThePiecesShareOfTheMembersLoads)
{
    const bool renumbered = GetParam();
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nEP,2,1,3,0,-700,0,0,0,0\r\nED,2,1,1,3,0,0,-100,-100,0,0\r\n"
              "END OF FILE\r\n");
    const int nodesBefore = mdiStore.NodeCount;
    SubMeshMember(2, "2");
    ASSERT_EQ(mdiStore.ElementCount, 5);
    if (renumbered) {
        DeleteElements(1, 1);
        RenumberElements(1, 5);
    }
    std::int16_t piece = 0;
    for (int e = 1; e <= mdiStore.ElementCount; ++e) {
        if (mdiStore.ElemNode2[e] == 3 && mdiStore.ElemNode1[e] > nodesBefore) {
            piece = std::int16_t(e);
        }
    }
    ASSERT_EQ(piece, renumbered ? 3 : 5);
    const std::size_t from = prompter.Log().size();
    DeleteElements(piece, piece);
    ASSERT_EQ(mdiStore.ElemNode1[piece], 0);
    const std::string asked = AskedSince(from);
    const std::string label = std::to_string(piece);
    EXPECT_NE(asked.find("portal.L1: EP," + label + ",1,1,0,-700,0,0,0,0"), std::string::npos) << asked;
    EXPECT_NE(asked.find("portal.L1: ED," + label + ",1,0,1,0,0,-100,-100,0,0"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("-100,-100"), asked.rfind("-100,-100")) << asked;
    prompter.QueueAnswer(Answer::Yes);
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), std::string("LCASE,1\r\nED,") + (renumbered ? "2" : "4") +
                                               ",1,1,2,0,0,-100,-100,0,0\r\nEND OF FILE\r\n");
}

INSTANTIATE_TEST_SUITE_P(LabelEditsWindow, PieceDeleted, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "AfterARenumbering" : "SinceTheSave"; });

// The beam divided into 7 pieces (3/7 m each, which the save rounds), then
// the piece that holds the point load at 1 m deleted: "Accept Changes" names
// the piece's share as the save's report then names it, in one text.
TEST_F(LabelEditsWindow, ADeletedPieceIsNamedInOneTextBeforeAndAtTheSave)
{
    WriteText(modelPath + ".L1", "LCASE,1\r\nEP,2,1,1,0,-700,0,0,0,0\r\nEND OF FILE\r\n");
    SubMeshMember(2, "7");
    ASSERT_EQ(mdiStore.ElementCount, 10);
    std::int16_t piece = 0;
    for (int e = 1; e <= mdiStore.ElementCount; ++e) {
        const float x1 = mdiStore.NodeX[mdiStore.ElemNode1[e]], x2 = mdiStore.NodeX[mdiStore.ElemNode2[e]];
        if (mdiStore.NodeY[mdiStore.ElemNode1[e]] == 3 && mdiStore.NodeY[mdiStore.ElemNode2[e]] == 3 &&
            std::min(x1, x2) < 1 && std::max(x1, x2) > 1) {
            piece = std::int16_t(e);
        }
    }
    ASSERT_NE(piece, 0);
    const std::size_t from = prompter.Log().size();
    DeleteElements(piece, piece);
    const std::string asked = AskedSince(from);
    const std::size_t at = asked.find("portal.L1: EP,");
    ASSERT_NE(at, std::string::npos) << asked;
    const std::string named = asked.substr(at, asked.find('\n', at) - at);
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    const std::string told = LastMessage() + "\n";
    EXPECT_NE(told.find(named + "\n"), std::string::npos) << named << "\n" << told;
    EXPECT_EQ(ReadText(modelPath + ".L1").find("-700"), std::string::npos);
}

// A case file beside the model that the index does not list holds a point
// load past the end of the beam a typed N line shortens: it is named with
// those of the cases in use, and stays as written.
TEST_F(LabelEditsWindow, AnUnlistedCaseFileIsNamedAtTheMove)
{
    const std::string unlisted = "LCASE,2\r\nEP,2,1,3,0,-700,0,0,0,0\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L2", unlisted);
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,3,2,3,0", false).empty());
    EXPECT_NE(LastMessage().find("portal.L2: EP,2,1,3,0,-700,0,0,0,0 (element 2: field 3 (distance 3) lies "
                                 "beyond the element's length of 2)"),
              std::string::npos)
        << LastMessage();
    EXPECT_EQ(ReadText(modelPath + ".L2"), unlisted);
}

// Interpret File of a whole definition text (.MDL, "Initialise Model
// Definition" answered Yes) that gives node 3 another place, shortening the
// beam past its point load: the load is named once the text is read, and
// stays as written.
TEST_F(LabelEditsWindow, AWholeDefinitionTextNamesTheLoadItLeavesOff)
{
    const std::string lcase = "LCASE,1\r\nEP,2,1,3,0,-700,0,0,0,0\r\nEND OF FILE\r\n";
    WriteText(modelPath + ".L1", lcase);
    std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests" / "shell" / "fixtures" / "portal.mdl");
    const std::size_t at = text.find("N,3,4,3,0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 9, "N,3,2,3,0");
    const std::string file = modelPath + "_whole.MDL";
    WriteText(file, text);
    mdi->SetFileDialogHook(
        [file](bool, const std::string&, const std::string&, const std::string&) { return file; });
    prompter.QueueAnswer(Answer::Yes);  // Initialise Model Definition
    shell::InterpretFile(s());
    mdi->SetFileDialogHook({});
    ASSERT_FLOAT_EQ(mdiStore.NodeX[3], 2);
    EXPECT_TRUE(
        Asked("portal.L1: EP,2,1,3,0,-700,0,0,0,0 (element 2: field 3 (distance 3) lies beyond the "
              "element's length of 2)"));
    EXPECT_EQ(ReadText(modelPath + ".L1"), lcase);
}

// The beam shortened to 2 m by a typed N line, past its point load, then
// the model saved under another name by Save As, alone or after a Sub Mesh
// of the beam into two: the load is named before any Yes (at the move, and
// at "Accept Changes" of the division, which has no piece for it), and the
// copy's case keeps every other load with its total: after the move alone
// the load too, as written; after the division the beam's own on each piece.
struct SavedAsAfterMoveRow {
    const char* name;
    bool divided;
    std::vector<std::string> saved;
};

void PrintTo(const SavedAsAfterMoveRow& row, std::ostream* os)
{
    *os << row.name;
}

class SavedAsAfterMove : public LabelEditsWindow,
                         public ::testing::WithParamInterface<SavedAsAfterMoveRow> {};

TEST_P(SavedAsAfterMove, KeepsEveryOtherLoad)
{
    const SavedAsAfterMoveRow& row = GetParam();
    constexpr const char* kOff = "EP,2,1,3,0,-700,0,0,0,0";
    WriteText(modelPath + ".L1", std::string("LCASE,1\r\nUDL,2,0,-3000,0,1\r\n") + kOff +
                                     "\r\nUDL,3,0,-1000,0,1\r\nNF,2,1000,0,0,0,0,0,0\r\nEND OF FILE\r\n");
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,3,2,3,0", false).empty());
    EXPECT_NE(LastMessage().find(kOff), std::string::npos) << LastMessage();
    if (row.divided) {
        ASSERT_NO_FATAL_FAILURE(SubMeshMember(2, "2"));
        EXPECT_NE(LastAsk("Accept Changes").find(kOff), std::string::npos) << LastAsk("Accept Changes");
    }
    const std::string copy = (fs::path(modelPath).parent_path() / "copy").string();
    mdi->SetFileDialogHook([copy](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(copy + ".XYZ");
    });
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSaveAs);
    mdi->SetFileDialogHook({});
    ASSERT_EQ(mdiStore.ModelPath, copy);
    EXPECT_EQ(SavedLines(ReadText(copy + ".L1")), row.saved);
}

INSTANTIATE_TEST_SUITE_P(
    LabelEditsWindow, SavedAsAfterMove,
    ::testing::Values(SavedAsAfterMoveRow{"Moved",
                                          false,
                                          {"LCASE,1", "UDL,2,0,-3000,0,1", "EP,2,1,3,0,-700,0,0,0,0",
                                           "UDL,3,0,-1000,0,1", "NF,2,1000,0,0,0,0,0,0", "END OF FILE"}},
                      SavedAsAfterMoveRow{"MovedAndDivided",
                                          true,
                                          {"LCASE,1", "UDL,4,0,-3000,0,1", "UDL,5,0,-3000,0,1",
                                           "UDL,3,0,-1000,0,1", "NF,2,1000,0,0,0,0,0,0", "END OF FILE"}}),
    [](const ::testing::TestParamInfo<SavedAsAfterMoveRow>& i) { return std::string(i.param.name); });

// The beam shortened past its point load by a typed N line, then reversed:
// "Accept Changes" names the load, which has no mirror on the member, and
// the save keeps it as written, never at a place before the member's start.
TEST_F(LabelEditsWindow, AReversalLeavesAPlaceOffTheMemberAsWritten)
{
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nEP,2,1,3,0,-700,0,0,0,0\r\nEP,2,1,.5,0,-300,0,0,0,0\r\nEND OF FILE\r\n");
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,3,2,3,0", false).empty());
    ReverseConnectivity(2);
    ASSERT_EQ(mdiStore.ElemNode1[2], 3);
    EXPECT_NE(LastAsk("Accept Changes")
                  .find("lie off the members reversed, where no place on them mirrors theirs: they stay as "
                        "written, and the analysis refuses them until they are changed:\rportal.L1: "
                        "EP,2,1,3,0,-700,0,0,0,0 (element 2: field 3 (distance 3) lies beyond the element's "
                        "length of 2)"),
              std::string::npos)
        << LastAsk("Accept Changes");
    prompter.QueueAnswer(Answer::Yes);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nEP,2,1,3,0,-700,0,0,0,0\r\nEP,2,1,1.5,0,-300,0,0,0,0\r\nEND OF FILE\r\n");
}

// A 3 m member with a point load 2 m along it, its piece holding the load
// divided into 3 again and again (each division saved, or all held for one
// save): the load stays 2 m along the member, on one piece, with its force.
class PointLoadDivisions : public MemberOnLineY6 {
protected:
    void Run(bool saveEach)
    {
        ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,5,0,6,0\nN,6,3,6,0\nE,4,5,6", false).empty());
        Trigger(shell::kSave);
        WriteText(modelPath + ".L1", "LCASE,1\r\nEP,4,1,2,0,-4000,0,0,0,0\r\nEND OF FILE\r\n");
        for (int division = 1; division <= 4; ++division) {
            const std::int16_t piece = PieceHolding(2.0f);
            ASSERT_NE(piece, 0);
            SubMeshMember(piece, "3");
            if (saveEach || division == 4) {
                Trigger(shell::kSave);
            }
        }
        std::map<int, float> x;
        std::map<int, std::pair<int, int>> ends;
        for (const std::string& l : SavedLines(ReadText(modelPath + ".MDL"))) {
            const std::vector<std::string> f = CommaFields(l);
            if (f[0] == "N" && f.size() >= 5) {
                x[int(FieldOf(f, 1))] = float(FieldOf(f, 2));
            } else if (f[0] == "E" && f.size() >= 4) {
                ends[int(FieldOf(f, 1))] = {int(FieldOf(f, 2)), int(FieldOf(f, 3))};
            }
        }
        int points = 0;
        for (const std::string& l : SavedLines(ReadText(modelPath + ".L1"))) {
            const std::vector<std::string> f = CommaFields(l);
            if (f[0] != "EP") {
                continue;
            }
            ++points;
            const auto& [a, b] = ends[int(FieldOf(f, 1))];
            const double along = double(x[a]) + (x[b] > x[a] ? 1 : -1) * FieldOf(f, 3);
            EXPECT_NEAR(along, 2.0, 1e-5) << l;
            EXPECT_EQ(FieldOf(f, 5), -4000) << l;
        }
        EXPECT_EQ(points, 1);
    }
};

TEST_F(PointLoadDivisions, EachDivisionSaved)
{
    Run(true);
}

TEST_F(PointLoadDivisions, AllDivisionsHeldForOneSave)
{
    Run(false);
}

// A 3 m member on the line y = 6 from x = 3 to x = 0, with a distributed
// load from 0.5 to 2.5 m along it (-1000 N/m) and a point load 2 m along
// it, divided four times, each a piece of the last: into 3 (nodes at x = 2
// and 1, the point load's place), the piece x 2..3 into 2 (a node at 2.5,
// the distributed load's start; the save writes the first division's
// pieces a little shorter than it measured them, and the start on the
// piece just short of its middle), the piece 2..2.5 into 3 and the piece
// 1..2 into 3. By hand: the distributed load lies along x from 0.5 to 2.5
// on seven pieces, each from node to node but the piece 0..1, where it
// starts at x = 0.5; no piece holds a sliver of it; 2,000 N in all; the
// point load at x = 1, a node, with its 4,000 N. Each division saved, or
// all held for one save.
class DistributedLoadDivisions : public MemberOnLineY6, public ::testing::WithParamInterface<bool> {};

TEST_P(DistributedLoadDivisions, PlacesAtNodesStayOnTheNodes)
{
    const bool saveEach = GetParam();
    ASSERT_TRUE(shell::InterpretTypedLines(s(), "N,5,3,6,0\nN,6,0,6,0\nE,4,5,6", false).empty());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1",
              "LCASE,1\r\nED,4,1,.5,2.5,0,0,-1000,-1000,0,0\r\nEP,4,1,2,0,-4000,0,0,0,0\r\nEND OF FILE\r\n");
    for (const auto& [x, divisions] :
         {std::pair<float, const char*>{1.5f, "3"}, {2.75f, "2"}, {2.25f, "3"}, {1.5f, "3"}}) {
        const std::int16_t piece = PieceHolding(x);
        ASSERT_NE(piece, 0) << x;
        SubMeshMember(piece, divisions);
        if (saveEach) {
            Trigger(shell::kSave);
        }
    }
    Trigger(shell::kSave);
    const std::string mdl = ReadText(common::ResolveNoCase(modelPath + ".MDL"));
    const std::string lcase = ReadText(modelPath + ".L1");
    std::map<int, float> nodeX;
    std::map<int, std::pair<int, int>> ends;
    for (const std::string& l : SavedLines(mdl)) {
        const std::vector<std::string> f = CommaFields(l);
        if (f[0] == "N" && f.size() >= 5) {
            nodeX[int(FieldOf(f, 1))] = float(FieldOf(f, 2));
        } else if (f[0] == "E" && f.size() >= 4) {
            ends[int(FieldOf(f, 1))] = {int(FieldOf(f, 2)), int(FieldOf(f, 3))};
        }
    }
    // Each distributed part as its span along x, and its piece's ends.
    std::vector<std::array<double, 4>> spans;
    int points = 0;
    double total = 0;
    for (const std::string& l : SavedLines(lcase)) {
        const std::vector<std::string> f = CommaFields(l);
        if (f[0] != "ED" && f[0] != "EP") {
            continue;
        }
        ASSERT_EQ(ends.count(int(FieldOf(f, 1))), 1u) << l;
        const auto& [a, b] = ends.at(int(FieldOf(f, 1)));
        const double xa = nodeX.at(a), xb = nodeX.at(b), way = xb > xa ? 1 : -1;
        if (f[0] == "EP") {
            ++points;
            const double at = xa + way * FieldOf(f, 3);
            EXPECT_NEAR(at, 1.0, 1e-6) << l;
            EXPECT_TRUE(float(xa) == 1.0f || float(xb) == 1.0f) << "not at a node: " << l;
            EXPECT_EQ(FieldOf(f, 5), -4000) << l;
            continue;
        }
        // The saved pieces round their nodes to four decimals: the value
        // takes up the change of length.
        EXPECT_NEAR(FieldOf(f, 7), -1000, 1) << l;
        EXPECT_EQ(FieldOf(f, 8), FieldOf(f, 7)) << l;
        const double s0 = xa + way * FieldOf(f, 3), s1 = xa + way * FieldOf(f, 4);
        spans.push_back({std::min(s0, s1), std::max(s0, s1), std::min(xa, xb), std::max(xa, xb)});
        total += std::fabs(s1 - s0) * FieldOf(f, 7);
    }
    EXPECT_EQ(points, 1) << lcase;
    std::sort(spans.begin(), spans.end());
    ASSERT_EQ(spans.size(), 7u) << lcase;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const auto& [s0, s1, p0, p1] = spans[k];
        EXPECT_NEAR(s0, k == 0 ? 0.5 : p0, 1e-6) << k << "\n" << lcase;
        EXPECT_NEAR(s1, p1, 1e-6) << k << "\n" << lcase;
    }
    EXPECT_NEAR(spans.back()[1], 2.5, 1e-6) << lcase;
    EXPECT_NEAR(total, -2000, 0.05) << lcase;
}

INSTANTIATE_TEST_SUITE_P(LabelEditsWindow, DistributedLoadDivisions, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "EachDivisionSaved" : "AllDivisionsHeldForOneSave");
                         });

// The beam divided by Sub Mesh: its joint design entries at nodes 2 and 3
// go to the pieces that end there, unnamed in "Accept Changes", rather than
// going with the beam's label.
TEST_F(LabelEditsWindow, ADividedMembersJointEntriesGoToThePiecesAtTheirNodes)
{
    WriteText(modelPath + ".ECI",
              "CN, 2 ,     3 ,       0.02500,    0.50000\r\n"
              "CN, 2 ,     2 ,       0.03000,    0.40000\r\n"
              "CN, 3 ,     3 ,       0.02500,    0.50000\r\n");
    SubMeshMember(2, "3");
    EXPECT_EQ(LastAsk("Accept Changes").find("CN, 2"), std::string::npos) << LastAsk("Accept Changes");
    // The pieces at nodes 3 and 2.
    std::int16_t atThree = 0, atTwo = 0;
    for (int e = 4; e <= mdiStore.ElementCount; ++e) {
        for (const int n : {int(mdiStore.ElemNode1[e]), int(mdiStore.ElemNode2[e])}) {
            if (n == 3) {
                atThree = std::int16_t(e);
            } else if (n == 2) {
                atTwo = std::int16_t(e);
            }
        }
    }
    ASSERT_NE(atThree, 0);
    ASSERT_NE(atTwo, 0);
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".ECI"),
              "CN," + std::to_string(atThree) + " ,     3 ,       0.02500,    0.50000\r\n" + "CN," +
                  std::to_string(atTwo) + " ,     2 ,       0.03000,    0.40000\r\n" +
                  "CN, 3 ,     3 ,       0.02500,    0.50000\r\n");
}

// Prop > Delete Unused Properties (code 3 becomes 2), a deletion, a save,
// Undo of the deletion and a save again: the case given back stands on the
// codes before the compaction, which the second save takes on to the codes
// the model has, so that the beam keeps its PUDL.
TEST_F(LabelEditsWindow, TheCodeMapOutlivesTheSaveThatUndoGoesBackAcross)
{
    ASSERT_NO_FATAL_FAILURE(BeamOnThirdCode());
    Trigger(shell::kSave);
    WriteText(modelPath + ".L1", "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nPUDL,3,-2,-300\r\nEND OF FILE\r\n");
    prompter.QueueAnswer(Answer::Yes);
    shell::DeleteUnusedPropertiesCommand(s());
    ASSERT_EQ(mdiStore.ElemGeom[2], 2);
    DeleteElements(3, 3);
    Trigger(shell::kSave);
    ASSERT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nPUDL,2,-2,-300\r\nEND OF FILE\r\n");
    s().RunOperation("UndoStep", "Undo");
    ASSERT_NE(mdiStore.ElemNode1[3], mdiStore.ElemNode2[3]) << "not undone";
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"),
              "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nPUDL,2,-2,-300\r\nEND OF FILE\r\n");
    s().RunOperation("RedoStep", "Redo");
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(modelPath + ".L1"), "LCASE,1\r\nPUDL,2,-2,-300\r\nEND OF FILE\r\n");
}

// Prop > Delete Unused Properties (code 3 becomes 2), a deletion and an
// element renumbering, then a save that leaves the renumbering out of the
// files: the case follows the codes (no label) and stays on the labels
// before the renumbering, listed as such with its write time as it was, so
// that no carry of a later save takes its labels for the model's.
TEST_F(LabelEditsWindow, ACaseLeftOnOldLabelsStaysSoWhenItFollowsTheCodes)
{
    ASSERT_NO_FATAL_FAILURE(BeamOnThirdCode());
    Trigger(shell::kSave);
    const std::string path = modelPath + ".L1";
    WriteText(path, "LCASE,1\r\nUDL,2,0,-1002,0,1\r\nUDL,3,0,-1003,0,1\r\nPUDL,3,-2,-300\r\nEND OF FILE\r\n");
    // Written an hour before the edits.
    const fs::file_time_type written = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, written);
    prompter.QueueAnswer(Answer::Yes);
    shell::DeleteUnusedPropertiesCommand(s());
    ASSERT_EQ(mdiStore.ElemGeom[2], 2);
    DeleteElements(1, 1);
    RenumberElements(1, 3);
    ASSERT_EQ(mdiStore.ElemNode1[1], 2) << "not renumbered";
    prompter.QueueAnswer(Answer::No);  // the renumbering is left out of the files
    Trigger(shell::kSave);
    EXPECT_EQ(ReadText(path),
              "LCASE,1\r\nUDL,2,0,-1002,0,1\r\nUDL,3,0,-1003,0,1\r\nPUDL,2,-2,-300\r\nEND OF FILE\r\n");
    EXPECT_EQ(common::CasesWithOldLabels(modelPath).size(), 1u);
    EXPECT_TRUE(fs::last_write_time(path) == written);
}

}  // namespace
}  // namespace shelltest
