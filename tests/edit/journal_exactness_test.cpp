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
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/restraints.h"
#include "app/shell/file_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/tasks.h"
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

    fs::path folder;
    std::string modelPath;
    edittest::QuietPicks picks;
    std::unique_ptr<draw::Graphics> g;
    std::unique_ptr<views::PickMachine> pick;
    std::shared_ptr<edit::EditContext> ctx;
};

TEST_F(Exactness, UndoReturnsTheStoreAndTheSavedFilesRedoTheEdit)
{
    struct Edit {
        const char* what;
        std::function<void()> run;
    };
    // Every node of the rack is named by an element or a couple; this one
    // stands alone, restrained.
    const std::int16_t free = FreeNode(1, 5, 2);
    model::SetRestraintEntry(store, free, {0, 1, 1, 1, 0, 0, 0});
    const std::vector<Edit> edits = {
        {"node with a restraint", [&] { Pick(6, free, 0, "RunNodeTask"); }},
        {"line element with offsets", [&] { Pick(4, 3, 1, "RunElementTask"); }},
        {"bend with a pipe record and bend radius", [&] { Range(4, 11, 11, "RunElementTask"); }},
        {"element with rotation and constant", [&] { Pick(4, 13, 1, "RunElementTask"); }},
        {"the highest couple", [&] { Pick(24, 3, 2, "RunCoupleTask"); }},
        {"shell element", [&] { Pick(104, 12, 1, "RunElementTask"); }},
        {"window of three elements",
         [&] {
             WindowAtXZero(4);
             int deleted = 0;
             for (int e = 1; e <= store.ElementCount; ++e) {
                 deleted += store.ElemType[e] < 30 && store.ElemNode1[e] == 0 ? 1 : 0;
             }
             EXPECT_EQ(deleted, 3);
         }},
        {"restraint define",
         [&] {
             session->Interpreter().shared.RestInput = {0, 1, 0, 1, 0, 1, 0};
             Range(30, 2, 2, "RunNodeTask");
         }},
        {"restraint redefine",
         [&] {
             session->Interpreter().shared.RestInput = {0, 0, 0, 0, 1, 1, 1};
             Pick(30, 5, 0, "RunNodeTask");
         }},
        {"restraint delete", [&] { Pick(31, 4, 0, "RunNodeTask"); }},
        {"offset pick at end 2 of an end-1 offset",
         [&] {
             session->ItemNo = 8;
             pick->GenNode1 = store.ElemNode2[8];
             pick->GenNode2 = 0;
             session->DialogReals[4] = 0.1f, session->DialogReals[5] = 0.2f, session->DialogReals[6] = 0.3f;
             session->RunOperation("PickOffsetEnd", "PickOffsetEnd");
             EXPECT_EQ(store.ElemOffsetCode[8], 3);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        Save();
        const Image before = StoreImage(store, *session);
        const auto files = Files();
        const int step = ctx->journal.JournalStep();
        e.run();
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

}  // namespace
