// Undo is exact: on a saved model (the pipe rack of the examples, with an
// element given a rotation and a constant set), each edit of the table is
// made through the dispatchers as the views make it, undone and saved again:
// the files of the second save are byte for byte those of the first (the
// copy of the previous definition text aside), every model array is as
// before the edit, and redo gives the arrays after the edit.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <map>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_services.h"
#include "app/edit/element_picking.h"
#include "app/edit/generation.h"
#include "app/edit/intersection.h"
#include "app/input/node_input.h"
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/restraints.h"
#include "app/session/model_commands.h"
#include "app/shell/file_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/tasks.h"
#include "app/views/selection.h"
#include "common/records.h"
#include "tests/edit/edit_fixture.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using common::Answer;

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The model arrays by name, as bytes (slot 0 and the view's flags aside).
using Image = std::map<std::string, std::string>;

template <class T>
void Put(Image& img, const std::string& name, const common::Array1<T>& a, int from = 1)
{
    std::string& out = img[name];
    for (int i = std::max(from, a.Lo()); i <= a.Hi(); ++i) {
        if constexpr (std::is_same_v<T, std::string>) {
            out += a[i] + '|';
        } else {
            const T v = a[i];
            out.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
}

template <class T>
void Put(Image& img, const std::string& name, const common::Array2<T>& a)
{
    std::string& out = img[name];
    for (int j = std::max(1, a.Lo2()); j <= a.Hi2(); ++j) {
        for (int i = a.Lo1(); i <= a.Hi1(); ++i) {
            const T v = a(i, j);
            out.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
}

Image StoreImage(const model::ModelStore& st, const shell::Session& s)
{
    Image img;
    const std::int16_t counts[] = {st.NodeCount, st.ElementCount, st.CoupleCount, st.RestCount};
    img["counts"] = std::string(reinterpret_cast<const char*>(counts), sizeof counts);
    Put(img, "NodeX", st.NodeX), Put(img, "NodeY", st.NodeY), Put(img, "NodeZ", st.NodeZ);
    Put(img, "NodeDefined", st.NodeDefined), Put(img, "NodeCsys", st.NodeCsys);
    Put(img, "NodeLocal", st.NodeLocal), Put(img, "NodeGroup", st.NodeGroup);
    Put(img, "RestNode", st.RestNode), Put(img, "RestCodes", st.RestCodes);
    Put(img, "ElemNode1", st.ElemNode1), Put(img, "ElemNode2", st.ElemNode2),
        Put(img, "ElemNode3", st.ElemNode3);
    Put(img, "ElemType", st.ElemType), Put(img, "BeamType", st.BeamType);
    Put(img, "ElemNodeCount", st.ElemNodeCount), Put(img, "ElemNodes", st.ElemNodes);
    Put(img, "ElemGeom", st.ElemGeom), Put(img, "ElemMat", st.ElemMat), Put(img, "ElemRot", st.ElemRot);
    Put(img, "ElemRelY", st.ElemRelY), Put(img, "ElemRelZ", st.ElemRelZ), Put(img, "ElemTaper", st.ElemTaper);
    Put(img, "ElemCon", st.ElemCon), Put(img, "ElemBendRadius", st.ElemBendRadius),
        Put(img, "ElemF14", st.ElemF14);
    Put(img, "ElemHasPipeParams", st.ElemHasPipeParams), Put(img, "ElemGroup", st.ElemGroup);
    Put(img, "ElemCosX", st.ElemCosX), Put(img, "ElemCosY", st.ElemCosY), Put(img, "ElemCosZ", st.ElemCosZ);
    Put(img, "ElemLength", st.ElemLength), Put(img, "ElemColour", st.ElemColour);
    Put(img, "ElemOffsetCode", st.ElemOffsetCode);
    Put(img, "ElemOrigin", s.ElemOrigin);
    Put(img, "CoupleNode1", st.CoupleNode1), Put(img, "CoupleNode2", st.CoupleNode2);
    Put(img, "CoupleProp", st.CoupleProp), Put(img, "CoupleF1", st.CoupleF1),
        Put(img, "CoupleF2", st.CoupleF2);
    Put(img, "CoupleRot", st.CoupleRot), Put(img, "CoupleGroup", st.CoupleGroup);
    Put(img, "CoupleCosX", st.CoupleCosX), Put(img, "CoupleCosY", st.CoupleCosY);
    Put(img, "CoupleCosZ", st.CoupleCosZ);
    return img;
}

void ExpectSame(const Image& a, const Image& b, const char* what)
{
    for (const auto& [name, bytes] : a) {
        EXPECT_TRUE(b.at(name) == bytes) << what << ": " << name;
    }
}

class Exactness : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        folder = user / "rack";
        fs::create_directories(folder);
        std::string text = Slurp(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame.mdl");
        text.resize(text.find("END OF DATA"));
        text += Slurp(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame_elements.mdl");
        text.insert(text.find("END OF DATA"), "E,13,6,8,0,30,1,1,0,0,,0,1\r\n");
        WriteText(folder / "rack.mdl", text);
        modelPath = (folder / "rack").string();
        common::WriteNameFile(user / "BATCH.NAM", {modelPath, "rack", folder.string()});
        ASSERT_EQ(shell::RunBatchInterpretation(*session), 0);
        window.files.push_back(modelPath + ".XYZ");
        shell::FileOpen(*session);
        ASSERT_EQ(store.ElementCount, 13);
        g = std::make_unique<draw::Graphics>(*session);
        pick = std::make_unique<views::PickMachine>(*session, *g, picks);
        draw::WireServices(*session, *g);
        session->services.IniView(0);
        session->services.ResetView0();
        session->services.SetVisibility(0);
        ctx = edit::InstallEditing(*session, *g, *pick);
        ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskModelDefinition));
        session->SelectionActive = 1;
        session->views[0].ViewAngleH = -1.5707964f;
        session->views[0].ViewAngleV = 1.5707964f;
        g->ViewCoefficients();
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    void Save()
    {
        model::PrepareOptions prep;
        prep.TaskMode = session->TaskMode;
        prep.design.ElemOrigin = &session->ElemOrigin;
        model::PreparedModel prepared = model::PrepareModelForSave(store, prep);
        model::SaveOptions opt;
        opt.hooks.Now = [] {
            std::tm t{};
            t.tm_year = 126, t.tm_mon = 4, t.tm_mday = 7, t.tm_hour = 9, t.tm_min = 30;
            return t;
        };
        ASSERT_TRUE(model::SaveModel(store, prepared, prompter, opt).Ok);
    }
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> out;
        for (const fs::directory_entry& f : fs::directory_iterator(folder)) {
            const std::string ext = common::UCase(f.path().extension().string());
            if (ext != ".MLA" && ext != ".XLOG") {
                out[f.path().filename().string()] = Slurp(f.path());
            }
        }
        return out;
    }
    // A node made by editing at (x, y, z) that nothing names, at the next
    // label: the kind of node that deletion takes.
    std::int16_t FreeNode(float x, float y, float z)
    {
        const auto n = std::int16_t(store.NodeCount + 1);
        store.NodeCount = n;
        store.NodeDefined[n] = -1;
        store.NodeCsys[n] = 0;
        store.NodeLocal(1, n) = store.NodeX[n] = x;
        store.NodeLocal(2, n) = store.NodeY[n] = y;
        store.NodeLocal(3, n) = store.NodeZ[n] = z;
        return n;
    }
    void Pick(std::int16_t code, std::int16_t label, std::int16_t kind, const char* op)
    {
        session->GenTask = code;
        store.input.SelectMode = 1;
        session->PickedLabel = label;
        session->PickedNode = kind == 0 ? label : 0;
        pick->PickedKind = kind;
        session->RunOperation(op, op);
    }
    void Range(std::int16_t code, std::int16_t first, std::int16_t last, const char* op)
    {
        session->GenTask = code;
        store.input.SelectMode = 3;
        session->DialogInts = {first, last};
        session->DialogInts2 = 1;
        prompter.QueueAnswer(Answer::Ok);
        session->RunOperation(op, op);
    }
    // The window around the nodes at X = 0 in the X-Y plane view.
    void WindowAtXZero(std::int16_t code)
    {
        float x = 0, y0 = 0, y1 = 0;
        g->PointP1 = 0, g->PointP2 = 0, g->PointP3 = 0;
        g->ProjectPoint();
        x = g->ScreenX, y0 = g->ScreenY;
        g->PointP1 = 0, g->PointP2 = 0, g->PointP3 = 3;
        g->ProjectPoint();
        y1 = g->ScreenY;
        g->WinBoxXMin = x - 0.5f, g->WinBoxXMax = x + 0.5f;
        g->WinBoxYMin = std::min(y0, y1) - 0.5f, g->WinBoxYMax = std::max(y0, y1) + 0.5f;
        // The view as the last redraw left it.
        session->services.SetVisibility(0);
        session->GenTask = code;
        store.input.SelectMode = 2;
        prompter.QueueAnswer(Answer::Ok);
        session->RunOperation("RunElementTask", "RunElementTask");
    }

    // Nodes clicked in turn in pick state `state` (11 line elements and
    // couples, 15 node lists) for item `label` under operation code `task`.
    void PickNodes(std::int16_t state, std::int16_t task, bool couples, std::int16_t label,
                   const std::vector<std::int16_t>& nodes)
    {
        session->PickState = {state, 0};
        session->GenTask = task;
        session->CoupleMode = couples;
        pick->NextElemLabel = label;
        pick->PickNodeIndex = 1;
        if (state == 15) {
            store.input.ActFEType = task == 112 ? store.ElemType[label] : std::int16_t(50);
            store.input.ActFENodes = 4;
        }
        for (std::int16_t n : nodes) {
            session->PickedLabel = session->PickedNode = n;
            if (state == 15) {
                edit::PickSolidElement(*ctx);
            } else {
                edit::PickBeamElement(*ctx, std::int16_t(session->PickState[0] == 12 ? 1 : 0));
            }
        }
        session->PickState = {0, 0};
        session->GenTask = 0;
        session->CoupleMode = false;
    }

    // The edit is one step; undone, the store and the saved files are as
    // before it; redone, the store is as after it.
    void ExpectExactUndo(const char* what, const std::function<void()>& run)
    {
        SCOPED_TRACE(what);
        Save();
        const Image before = StoreImage(store, *session);
        const auto files = Files();
        const int step = ctx->journal.JournalStep();
        run();
        ASSERT_EQ(ctx->journal.JournalStep(), step + 1);
        const Image after = StoreImage(store, *session);
        EXPECT_TRUE(after != before);
        store.ModelModified = 0;
        session->RunOperation("UndoStep", "Undo");
        EXPECT_EQ(store.ModelModified, 1);
        ExpectSame(before, StoreImage(store, *session), "undo");
        Save();
        EXPECT_TRUE(Files() == files);
        for (const auto& [name, bytes] : Files()) {
            EXPECT_TRUE(files.count(name) == 1 && files.at(name) == bytes) << name;
        }
        session->RunOperation("RedoStep", "Re-do");
        ExpectSame(after, StoreImage(store, *session), "redo");
        session->RunOperation("UndoStep", "Undo");
    }

    struct Edit {
        const char* what;
        std::function<void()> run;
    };
    // One edit of each kind the journal records, on the rack with a free
    // restrained node and coincident nodes for the merges added.
    std::vector<Edit> EditKinds()
    {
        // Every node of the rack is named by an element or a couple; this one
        // stands alone, restrained.
        const std::int16_t free = FreeNode(1, 5, 2);
        model::SetRestraintEntry(store, free, {0, 1, 1, 1, 0, 0, 0});
        // Coincident nodes for the merges: one on node 6 that element 13 takes
        // for its first end, one on node 8 that the slab takes in its place.
        const std::int16_t onSix = FreeNode(store.NodeX[6], store.NodeY[6], store.NodeZ[6]);
        store.ElemNode1[13] = onSix;
        const std::int16_t onEight = FreeNode(store.NodeX[8], store.NodeY[8], store.NodeZ[8]);
        store.ElemNodes(3, 12) = onEight;
        // The copy dialogs answered: "Element Copy" with `count` copies from the
        // next free label on new nodes, then "Node Copy" in its node definition
        // mode with the next free node label and a step of 5 in Z.
        auto copyDialogs = [=, this](std::int16_t count, bool couples, std::int16_t attach,
                                     std::int16_t preserve) {
            session->services.Forms["frmELECOPY"] = [this, count, couples] {
                ctx->CopyCount = count;
                session->ItemNo = std::int16_t((couples ? store.CoupleCount : store.ElementCount) + 1);
                ctx->CopyNewNodes = 1;
            };
            session->services.Forms["frmCOPY"] = [this, attach, preserve] {
                ctx->CopyStartLabel = std::int16_t(store.NodeCount + 1);
                session->Interpreter().shared.CopyIncX = 0;
                session->Interpreter().shared.CopyIncY = 0;
                session->Interpreter().shared.CopyIncZ = 5;
                ctx->CopyAttach = attach;
                ctx->PreserveSequence = preserve;
            };
        };
        return {
            {"node with a restraint", [=, this] { Pick(6, free, 0, "RunNodeTask"); }},
            {"line element with offsets", [=, this] { Pick(4, 3, 1, "RunElementTask"); }},
            {"bend with a pipe record and bend radius", [=, this] { Range(4, 11, 11, "RunElementTask"); }},
            {"element with rotation and constant", [=, this] { Pick(4, 13, 1, "RunElementTask"); }},
            {"the highest couple", [=, this] { Pick(24, 3, 2, "RunCoupleTask"); }},
            {"shell element", [=, this] { Pick(104, 12, 1, "RunElementTask"); }},
            {"window of three elements",
             [=, this] {
                 WindowAtXZero(4);
                 int deleted = 0;
                 for (int e = 1; e <= store.ElementCount; ++e) {
                     deleted += store.ElemType[e] < 30 && store.ElemNode1[e] == 0 ? 1 : 0;
                 }
                 EXPECT_EQ(deleted, 3);
             }},
            {"restraint define",
             [=, this] {
                 session->Interpreter().shared.RestInput = {0, 1, 0, 1, 0, 1, 0};
                 Range(30, 2, 2, "RunNodeTask");
             }},
            {"restraint redefine",
             [=, this] {
                 session->Interpreter().shared.RestInput = {0, 0, 0, 0, 1, 1, 1};
                 Pick(30, 5, 0, "RunNodeTask");
             }},
            {"restraint delete", [=, this] { Pick(31, 4, 0, "RunNodeTask"); }},
            {"offset pick at end 2 of an end-1 offset",
             [=, this] {
                 session->ItemNo = 8;
                 pick->GenNode1 = store.ElemNode2[8];
                 pick->GenNode2 = 0;
                 session->ArmedReals[4] = 0.1f, session->ArmedReals[5] = 0.2f, session->ArmedReals[6] = 0.3f;
                 session->RunOperation("PickOffsetEnd", "PickOffsetEnd");
                 EXPECT_EQ(store.ElemOffsetCode[8], 3);
             }},
            {"line element by picking",
             [=, this] {
                 PickNodes(11, 0, false, 20, {5, 7});
             }},
            {"line element moved by picking",
             [=, this] {
                 PickNodes(11, 12, false, 3, {5, 7});
             }},
            {"node-list element by picking",
             [=, this] {
                 PickNodes(15, 0, false, 14, {1, 2, 6, 5});
             }},
            {"node-list element moved by picking",
             [=, this] {
                 PickNodes(15, 112, false, 12, {1, 2, 6, 5});
             }},
            {"couple by picking",
             [=, this] {
                 PickNodes(11, 0, true, 4, {2, 6});
             }},
            {"couple to ground moved with one pick", [=, this] { PickNodes(11, 12, true, 1, {5}); }},
            {"valve on the straight pipe",
             [=, this] {
                 session->FittingRecord = {8, 3, 1, 1.5f, 1.5f, 0, 0};
                 Pick(8, 10, 1, "RunElementTask");
             }},
            {"tee at the bend's start",
             [=, this] {
                 session->FittingRecord = {7, 0, 1, 1.9f, 2.3f, 0, 0};
                 Pick(9, 12, 0, "RunNodeTask");
                 EXPECT_EQ(store.ElemHasPipeParams[10], 7);
                 EXPECT_EQ(store.ElemHasPipeParams[11], 1);
             }},
            {"line element reversal",
             [=, this] {
                 session->ReverseKind = 1;
                 Pick(105, 10, 1, "RunElementTask");
             }},
            {"couple reversal",
             [=, this] {
                 session->ReverseKind = 2;
                 Pick(115, 2, 2, "RunCoupleTask");
             }},
            {"slab normal reversal",
             [=, this] {
                 session->ReverseKind = 0;
                 Pick(105, 12, 1, "RunElementTask");
             }},
            {"springs to ground over a range",
             [=, this] {
                 ctx->NextCoupleNode2 = 0;
                 pick->NextElemLabel = 4;
                 session->GenTask = 110;
                 store.input.SelectMode = 3;
                 session->DialogInts = {5, 6};
                 session->DialogInts2 = 1;
                 session->RunOperation("RunNodeTask", "RunNodeTask");
                 EXPECT_EQ(store.CoupleCount, 5);
             }},
            {"spring from a common node",
             [=, this] {
                 ctx->NextCoupleNode2 = 9;
                 pick->NextElemLabel = 4;
                 Pick(110, 6, 0, "RunNodeTask");
             }},
            {"merge of element 13 onto node 6",
             [=, this] {
                 session->MergeNodesOnly = 0;
                 Pick(74, 13, 1, "RunElementTask");
                 EXPECT_EQ(store.ElemNode1[13], 6);
                 EXPECT_EQ(store.NodeDefined[onSix], 0);
             }},
            {"FE merge of the slab onto node 8",
             [=, this] {
                 Pick(174, 12, 1, "RunElementTask");
                 EXPECT_EQ(store.ElemNodes(3, 12), 8);
                 EXPECT_EQ(store.NodeDefined[onEight], 0);
             }},
            {"element copy on new nodes numbered on",
             [=, this] {
                 copyDialogs(2, false, 0, 0);
                 Range(3, 2, 10, "CopyElements");
                 EXPECT_EQ(store.ElementCount, 13 + 2 * 9);
                 // Tie 8's offset, given in its own axes, is given in its copy's.
                 EXPECT_EQ(model::ReadOffsetRecord(store, 14 + 8 - 2).End1RefElem, 14 + 8 - 2);
             }},
            {"bend copied with its pipe record",
             [=, this] {
                 copyDialogs(1, false, 0, 0);
                 Range(3, 11, 11, "CopyElements");
                 EXPECT_EQ(store.ElemHasPipeParams[store.ElementCount], store.ElemHasPipeParams[11]);
             }},
            {"picked element copied twice",
             [=, this] {
                 copyDialogs(2, false, 0, 1);
                 Pick(3, 8, 1, "CopyElements");
                 EXPECT_EQ(store.ElemNode1[store.ElementCount], store.ElemNode1[8] + 2 * ctx->CopyNodeInc);
             }},
            {"element copy with attached connecting elements",
             [=, this] {
                 // The beam halves 2 and 3 meet at node 9: one connecting element there.
                 copyDialogs(1, false, 1, 1);
                 Range(3, 2, 3, "CopyElements");
                 EXPECT_EQ(store.ElementCount, 13 + 2 + 3);
             }},
            {"couple copy on new nodes",
             [=, this] {
                 copyDialogs(1, true, 0, 1);
                 Pick(23, 2, 2, "CopyCouples");
                 EXPECT_EQ(store.CoupleCount, 4);
             }},
            {"extrusion of the slab",
             [=, this] {
                 copyDialogs(1, false, 0, 0);
                 Pick(106, 12, 1, "ExtrudeElements");
                 EXPECT_EQ(store.ElemType[12], 70);
             }},
            {"node translation",
             [=, this] {
                 auto& sh = session->Interpreter().shared;
                 sh.TranslateX = 1, sh.TranslateY = 0.5f, sh.TranslateZ = 0;
                 sh.RotateX = 0, sh.RotateY = 0, sh.RotateZ = 30;
                 sh.ScratchSingle = 2;
                 Pick(4, free, 0, "RunNodeTask");
             }},
            {"node reflection to a new node",
             [=, this] {
                 session->Interpreter().shared.TranslateX = 6;
                 ctx->CopyCount = 1;
                 ctx->PreserveSequence = 2;
                 ctx->ReflectGlobalAxes = 1;
                 ctx->CopyStartLabel = store.NodeCount;
                 Pick(5, free, 0, "RunNodeTask");
                 EXPECT_EQ(store.NodeX[store.NodeCount], 6 - store.NodeX[free]);
             }},
            {"node copy with an attached element",
             [=, this] {
                 ctx->CopyCount = 1;
                 ctx->PreserveSequence = 0;
                 ctx->CopyAttach = 1;
                 ctx->CopyStartLabel = store.NodeCount;
                 session->Interpreter().shared.CopyIncZ = 5;
                 Pick(3, free, 0, "RunNodeCopy");
                 EXPECT_EQ(store.ElemNode1[store.ElementCount], free);
             }},
            {"element modification with offsets from another element",
             [=, this] {
                 ctx->ModifyFlags.fill(1);
                 ctx->ModifyOffsetSource = 8;
                 const model::InputState kept = store.input;
                 store.input.ActType = 2;
                 store.input.ActF13 = 0.9f;
                 Pick(1, 10, 1, "RunElementTask");
                 store.input = kept;
                 EXPECT_EQ(store.ElemOffsetCode[10], store.ElemOffsetCode[8]);
             }},
            {"slab to eight nodes",
             [=, this] {
                 ctx->ModifyFlags.fill(0);
                 ctx->ModifyFlags[4] = 1;
                 // The defaults as the solid element dialog leaves them, for this edit only.
                 const std::int16_t nodes = store.input.ActFENodes;
                 store.input.ActFENodes = 8;
                 Pick(100, 12, 1, "RunElementTask");
                 store.input.ActFENodes = nodes;
                 EXPECT_EQ(store.ElemNodeCount[12], 8);
             }},
        };
    }

    fs::path folder;
    std::string modelPath;
    edittest::QuietPicks picks;
    std::unique_ptr<draw::Graphics> g;
    std::unique_ptr<views::PickMachine> pick;
    std::shared_ptr<edit::EditContext> ctx;
};

TEST_F(Exactness, UndoReturnsTheStoreAndTheSavedFilesRedoTheEdit)
{
    const std::vector<Edit> edits = EditKinds();
    for (const Edit& e : edits) {
        ExpectExactUndo(e.what, e.run);
    }
}

// Undo back to the model as saved leaves it unmarked, so that leaving the
// task saves (and purges results) only for a change: each kind of edit made
// on a saved model is marked, its Undo unmarks, Re-do marks again. A change
// the journal does not take back (a property) keeps the model marked.
TEST_F(Exactness, UndoBackToTheSavedModelUnmarksItAndRedoMarksIt)
{
    auto save = [&] { ASSERT_TRUE(shell::SaveCurrentModel(*session)); };
    auto undo = [&] { session->RunOperation("UndoStep", "Undo"); };
    auto redo = [&] { session->RunOperation("RedoStep", "Re-do"); };
    const std::vector<Edit> edits = EditKinds();
    // Each row: what is done, then the mark it leaves.
    using Row = std::pair<std::function<void()>, std::int16_t>;
    auto expectMarks = [&](const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].first();
            EXPECT_EQ(store.ModelModified, rows[i].second) << "after action " << i;
        }
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        save();
        ASSERT_EQ(store.ModelModified, 0);
        expectMarks({{e.run, 1}, {undo, 0}, {redo, 1}, {undo, 0}});
        // Saved after the edit: its Undo marks, Re-do gives back the model
        // as saved, files and all, unmarked.
        expectMarks({{e.run, 1}, {save, 0}, {undo, 1}, {redo, 0}, {undo, 1}});
    }

    // Two steps across a save: the save's place is the one unmarked.
    auto inputNode = [&](std::int16_t n, float x) {
        input::NodeEntry entry;
        entry.label = n;
        entry.coords = {x, 6, 0};
        ASSERT_EQ(input::EnterNode(*session, entry), input::EnterResult::Stored);
    };
    const auto n = std::int16_t(store.NodeCount + 1);
    inputNode(n, 1);
    save();
    inputNode(n, 2);
    undo();
    EXPECT_EQ(store.ModelModified, 0);
    undo();
    EXPECT_EQ(store.ModelModified, 1);
    redo(), redo();
    EXPECT_EQ(store.ModelModified, 1);
    undo();
    EXPECT_EQ(store.ModelModified, 0);

    // A group step leaves the model as it is; its Undo marks the groups.
    views::Selection selection(*session, *g, picks);
    session->viewShared.ActEGroup = {5, 6};
    session->PickAction = 2;  // "Add Elem + Att Nodes"
    session->DialogInts = {1, 2};
    session->DialogInts2 = 1;
    std::int16_t method = 1;
    selection.SelectElements(method);
    ASSERT_EQ(store.ElemGroup[1], 5);
    store.GroupsModified = 0;
    undo();
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_EQ(store.GroupsModified, 1);
    redo();
    EXPECT_EQ(store.ModelModified, 0);

    // A property changed since the save is not given back by Undo.
    save();
    store.MatE[1] *= 2;
    store.ModelModified = 1;
    inputNode(n, 3);
    undo();
    EXPECT_EQ(store.ModelModified, 1);
}

// Generations, splits, intersections and bends: each one step, undone
// exactly (the group sets are left unasked, so no set file is appended to).
TEST_F(Exactness, GenerationsSplitsIntersectionsAndBendsAreUndoneExactly)
{
    session->UpdateGroupSets = 7;
    // A vertical member crossing the second frame's beam 6-7 at its middle.
    const std::int16_t low = FreeNode(2, 3, 2), high = FreeNode(2, 3, 4);
    const auto crossing = std::int16_t(store.ElementCount + 1);
    store.ElemNode1[crossing] = low;
    store.ElemNode2[crossing] = high;
    store.ElemGeom[crossing] = store.ElemMat[crossing] = 1;
    store.ElementCount = crossing;
    auto elementDialog = [this](std::int16_t first, std::int16_t last, bool couples) {
        session->services.Forms["frmELEGEN"] = [this, first, last, couples] {
            session->DialogInts = {first, last};
            session->DialogInts2 = 1;
            session->DialogInts2Start = std::int16_t((couples ? store.CoupleCount : store.ElementCount) + 1);
            ctx->DialogInts3[1] = 1;
        };
    };
    // "Node Generation": `count` nodes from the next free label, the first
    // at `distance`, with the element defaults.
    auto nodeDialog = [this](std::int16_t count, float distance) {
        session->services.Forms["frmNODEGEN"] = [this, count, distance] {
            const auto first = std::int16_t(store.NodeCount + 1);
            session->DialogInts = {first, std::int16_t(first + count - 1)};
            session->DialogInts2 = 1;
            session->DialogReal = 3;
            ctx->GenDistance = distance;
            ctx->ArcGeneration = 0;
            ctx->UseElemDefaults = true;
        };
    };
    ExpectExactUndo("line elements on the second frame's nodes", [&] {
        elementDialog(5, 8, false);
        session->RunOperation("GenerateLineElements", "GenerateLineElements");
        EXPECT_EQ(store.ElemNode2[crossing + 3], 8);
    });
    ExpectExactUndo("couples on the first frame's nodes", [&] {
        elementDialog(1, 4, true);
        session->RunOperation("GenerateCouples", "GenerateCouples");
        EXPECT_EQ(store.CoupleCount, 6);
    });
    ExpectExactUndo("nodes between the column bases, chained", [&] {
        nodeDialog(3, 1);
        pick->GenNode1 = 1, pick->GenNode2 = 4;
        session->ItemNo = 0, session->DialogReal = 0;
        prompter.QueueAnswer(Answer::Ok);
        edit::GenerateNodesBetween(*ctx, 0, true);
        EXPECT_EQ(store.ElementCount, crossing + 4);
    });
    ExpectExactUndo("node on the released tie, split", [&] {
        nodeDialog(1, 1);
        session->ItemNo = 8, session->DialogReal = float(store.ElemNode1[8]);
        session->RunOperation("GenerateNodeOnElement", "GenerateNodeOnElement");
        EXPECT_EQ(store.ElemNode2[8], 6);
        EXPECT_EQ(store.ElemNode1[8], store.NodeCount);
    });
    ExpectExactUndo("intersection of the beam and the vertical member", [&] {
        edit::IntersectElements(*ctx, 7, crossing);
        EXPECT_EQ(store.ElementCount, crossing + 2);
    });
    // A bend is made only where its two members alone meet: the tie from the
    // first column's head goes to the crossing member's foot first.
    store.ElemNode1[8] = low;
    ExpectExactUndo("bend of type 2 with coefficients at the first column's head", [&] {
        store.input.InsertBendRadius = 0.5f;
        ctx->StressElem = 3;
        store.input.InsertBendMode = 1;
        ctx->ApplyBendCoeffs = 1;
        session->FittingRecord = {1, 3, 2.5f, 1.5f, 1.25f, 0.5f, 0};
        session->BendStartNode = std::int16_t(store.NodeCount + 1);
        edit::InsertBend(*ctx, 1, 2);
        EXPECT_EQ(store.ElementCount, crossing + 3);
        EXPECT_EQ(store.ElemHasPipeParams[crossing + 3], 1);
    });
}

TEST_F(Exactness, InterpretationAndReadingEmptyTheJournal)
{
    const std::int16_t a = FreeNode(1, 5, 2), b = FreeNode(2, 5, 2);
    Pick(6, a, 0, "RunNodeTask");
    Pick(6, b, 0, "RunNodeTask");
    session->RunOperation("UndoStep", "Undo");
    ASSERT_EQ(ctx->journal.JournalTopStep(), 2);
    shell::InterpretTypedLines(*session, "N,30,1,1,1", false);
    EXPECT_EQ(ctx->journal.JournalStep(), 0);
    EXPECT_EQ(ctx->journal.JournalTopStep(), 0);
    EXPECT_EQ(store.NodeDefined[a], 0);
    session->RunOperation("UndoStep", "Undo");
    EXPECT_EQ(store.NodeDefined[a], 0);
}

// A group assignment after an edit is a step of its own: the first undo takes
// back only the group, the second the edit, each exactly.
TEST_F(Exactness, GroupAssignmentIsUndoneApartFromTheEditBeforeIt)
{
    const Image before = StoreImage(store, *session);
    Pick(104, 12, 1, "RunElementTask");
    const Image edited = StoreImage(store, *session);
    ASSERT_TRUE(edited != before);

    views::Selection selection(*session, *g, picks);
    session->viewShared.ActEGroup = {5, 6};
    session->PickAction = 2;  // "Add Elem + Att Nodes"
    session->DialogInts = {11, 12};
    session->DialogInts2 = 1;
    std::int16_t method = 1;
    selection.SelectElements(method);
    ASSERT_EQ(store.ElemGroup[11], 5);
    // The deleted element 12 keeps no nodes: those of element 11 take the group.
    ASSERT_EQ(store.NodeGroup[store.ElemNode1[11]], 6);
    const Image grouped = StoreImage(store, *session);

    session->RunOperation("UndoStep", "Undo");
    ExpectSame(edited, StoreImage(store, *session), "undo of the group");
    session->RunOperation("UndoStep", "Undo");
    ExpectSame(before, StoreImage(store, *session), "undo of the edit");
    session->RunOperation("RedoStep", "Re-do");
    session->RunOperation("RedoStep", "Re-do");
    ExpectSame(grouped, StoreImage(store, *session), "redo");
}

// File > Save in the middle of a session: the save's marks and cleared items
// do not leak into the steps. Undo after a save gives back each state the
// user passed through, a later save keeps what those states hold, and Re-do
// (with or without a save between) replays the steps exactly.
TEST_F(Exactness, SavesBetweenStepsLeaveUndoAndRedoExact)
{
    auto saveAsTheMenuDoes = [&] {
        const std::size_t told = prompter.Messages().size();
        ASSERT_TRUE(shell::SaveCurrentModel(*session));
        // No element is reported on nodes the model does not have.
        EXPECT_EQ(prompter.Messages().size(), told) << prompter.Messages().back();
    };
    auto undo = [&] { session->RunOperation("UndoStep", "Undo"); };
    auto redo = [&] { session->RunOperation("RedoStep", "Re-do"); };
    auto inputNode = [&](std::int16_t n, float x, float y) {
        input::NodeEntry entry;
        entry.label = n;
        entry.coords = {x, y, 0};
        ASSERT_EQ(input::EnterNode(*session, entry), input::EnterResult::Stored);
    };
    const Image original = StoreImage(store, *session);
    const auto a = std::int16_t(store.NodeCount + 1), b = std::int16_t(store.NodeCount + 2);
    const auto e1 = std::int16_t(store.ElementCount + 1), e2 = std::int16_t(store.ElementCount + 2);
    inputNode(a, 0, 6);
    inputNode(b, 4, 6);
    const Image twoNodes = StoreImage(store, *session);
    inputNode(b, 4, 6.5f);
    PickNodes(11, 0, false, e1, {2, a});
    PickNodes(11, 0, false, e2, {a, b});

    saveAsTheMenuDoes();
    // The save completes the model (connection marks, lengths, directions).
    const Image saved = StoreImage(store, *session);
    undo(), undo(), undo();
    ExpectSame(twoNodes, StoreImage(store, *session), "three undos after a save");
    saveAsTheMenuDoes();
    EXPECT_NE(store.NodeDefined[a], 0);
    EXPECT_EQ(store.NodeX[a], 0.0f);
    EXPECT_EQ(store.NodeY[a], 6.0f);
    EXPECT_EQ(store.NodeCount, b);

    // The save just made is taken back before the steps are redone; the
    // save made after the last of them is replayed with it.
    redo(), redo(), redo();
    ExpectSame(saved, StoreImage(store, *session), "redo after the second save");
    saveAsTheMenuDoes();

    // Undo across both saves, one step at a time, back to the model opened.
    undo();
    EXPECT_EQ(store.ElemNode1[e2], 0);
    EXPECT_EQ(store.ElemNode1[e1], 2);
    EXPECT_NE(store.NodeDefined[b], 0);
    undo(), undo(), undo(), undo();
    ExpectSame(original, StoreImage(store, *session), "undo to the start");
    store.ModelModified = 0;
    undo();
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_EQ(session->StatusPrompt, edit::kNothingToUndo);
    for (int i = 0; i < 5; ++i) {
        redo();
    }
    // The steps as they were made and the model as the last save left it;
    // that save is not a step to redo.
    ExpectSame(saved, StoreImage(store, *session), "redo to the last step");
    redo();
    EXPECT_EQ(session->StatusPrompt, edit::kNothingToRedo);
}

}  // namespace
