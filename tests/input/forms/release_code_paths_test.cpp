// Every way a line element is given its release codes, or a type or
// geometric code under which its codes are formed, refuses a code outside
// 0 to 3 as the preparation names it, and the model stays as it was: the
// definition language (E, EN, ENR, EMOD, EGEN after ACTRELZ or ACTRELY,
// ECOPY), the element window and the element modification window.
#include <QApplication>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/edit/edit_services.h"
#include "app/edit/element_picking.h"
#include "app/edit/generation.h"
#include "app/input/forms/element_windows.h"
#include "app/input/forms/frm_emod.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_dump.h"
#include "tests/input/element_fixture.h"
#include "tests/props/forms/forms_fixture.h"

namespace inputtest {
namespace {

using props_test::Press;
using props_test::TypeAndLeave;

// One fresh model for each path and code: the fixture's twelve nodes and
// whatever the path sets up first.
class Cell : public ElementFixture {
public:
    Cell()
    {
        ui::EnsureApplication();
        windows = std::make_unique<inputforms::ElementWindows>(
            std::shared_ptr<edit::EditContext>(&ctx, [](edit::EditContext*) {}), nullptr);
    }
    ~Cell() override { windows.reset(); }
    void TestBody() override {}
    using ElementFixture::store;

    std::string Dump()
    {
        std::ostringstream out;
        model::DumpModel(store, out);
        return out.str();
    }

    // Lines of the definition language that the path sets up with: each is
    // taken. Then `step`, the line that gives the code, with the model as it
    // stood before it kept.
    void Lines(const std::vector<std::string>& setup, const std::string& step)
    {
        model::MdlInterpreter in(store, prompter);
        in.CurNode = 1;
        for (const std::string& line : setup) {
            ASSERT_TRUE(in.InterpretModelCommand(line)) << line;
        }
        before = Dump();
        line = step;
        if (!in.InterpretModelCommand(step)) {
            said = in.Errors().back().Message();
        }
    }

    // The element window: element `label` from nodes 1 to 2, its RelZ box
    // holding `code`, entered. The box takes digits only: -1 stands in it as
    // the active code the window opens with (ACTRELZ,-1 of a text read).
    void ElementWindow(int label, int code)
    {
        Active(code);
        before = Dump();
        line.clear();
        const std::size_t from = prompter.Log().size();
        session.DialogResult = std::int16_t(label);
        session.ShowForm("frmELEMIN", "");
        QWidget* d = windows->BeamInput();
        ASSERT_NE(d, nullptr);
        TypeAndLeave(d, "txtNODE(0)", std::to_string(label).c_str());
        TypeAndLeave(d, "txtNODE(1)", "1");
        TypeAndLeave(d, "txtNODE(2)", "2");
        if (code >= 0) {
            TypeAndLeave(d, "txtNODE(7)", std::to_string(code).c_str());
        }
        Press(d, "Command2(0)");
        Told(from);
    }

    // The modification window over every element, box `box` ticked, the
    // changes accepted.
    void ModifyWindow(int box)
    {
        before = Dump();
        line.clear();
        const std::size_t from = prompter.Log().size();
        session.GenTask = 1;
        store.input.SelectMode = 6;
        inputforms::FrmEMOD d(ctx, nullptr);
        d.Box(box)->setChecked(true);
        prompter.QueueAnswer(common::Answer::Ok);
        d.Ok();
        QApplication::processEvents();
        Told(from);
    }

    // The active codes, release code `code` about local z.
    void Active(int code)
    {
        store.input.ActGeom = 1;
        store.input.ActMat = 1;
        store.input.ActType = 0;
        store.input.ActRelZ = std::int16_t(code);
    }

    // Line elements 35 and 36 generated on nodes 5 to 7 with the active codes.
    void Generation(int code)
    {
        Active(code);
        session.services.Forms["frmELEGEN"] = [this] {
            session.DialogInts = {5, 7};
            session.DialogInts2 = 1;
            session.DialogInts2Start = 35;
            ctx.DialogInts3[1] = 1;
        };
        before = Dump();
        const std::size_t from = prompter.Log().size();
        edit::GenerateLineElements(ctx, 0);
        Told(from);
    }

    // Element 37 completed with the active codes once its ends, nodes 1 and
    // 2, are picked in a view.
    void Picked(int code)
    {
        Active(code);
        store.ElemNode1[37] = 1;
        store.ElemNode2[37] = 2;
        pick.NextElemLabel = 37;
        session.PickState = {0, 0};
        before = Dump();
        const std::size_t from = prompter.Log().size();
        edit::PickBeamElement(ctx, 1);
        Told(from);
    }

    // An element attached from node 1 to node 2, as the node window attaches
    // one to the node it enters: the next label, 1.
    void Attached(int code)
    {
        Active(code);
        const auto installed = edit::InstallEditing(session, g, pick);
        before = Dump();
        line.clear();
        const std::size_t from = prompter.Log().size();
        session.services.AttachElement(1, 2);
        Told(from);
    }

    void Told(std::size_t from)
    {
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            said += prompter.Log()[i].text + "\n";
        }
    }

    std::unique_ptr<inputforms::ElementWindows> windows;
    std::string before, said;
    std::string line;  // the line that gave the code, where a line gave it
};

TEST(ReleaseCodePaths, ACodeOutsideZeroToThreeIsRefusedOnEveryPathAndTheModelKept)
{
    struct Path {
        const char* name;
        int label;     // the element given the code
        char axis;     // about which local axis
        bool leftOut;  // -1 is a field left out: the active code (0) is taken
        std::function<void(Cell&, int)> give;
    };
    const auto n = [](int c) { return std::to_string(c); };
    const Path paths[] = {
        {"E", 20, 'z', true, [&](Cell& k, int c) { k.Lines({}, "E,20,1,2,0,0,1,1," + n(c) + ",0,0,0"); }},
        {"EN", 21, 'z', false, [&](Cell& k, int c) { k.Lines({"ACTRELZ," + n(c)}, "EN,21,5,5,0,13"); }},
        {"ENR", 22, 'z', false, [&](Cell& k, int c) { k.Lines({"ACTRELZ," + n(c)}, "ENR,22,1,1,0,14"); }},
        {"EMOD 1: a rigid link given a geometric code", 23, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELZ," + n(c), "E,23,1,2,0,0,-1,1,-1,0,0,0"}, "EMOD,23,23,1,1,1");
         }},
        {"EMOD 3: a cable made a plain member", 24, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELZ," + n(c), "E,24,1,2,0,0,1,1,-1,0,0,15"}, "EMOD,24,24,1,3,0");
         }},
        {"ACTRELZ then EGEN", 25, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELZ," + n(c), "ACTTYPE,0", "ACTGEOM,1", "ACTMAT,1"}, "EGEN,5,7,1,25,1");
         }},
        {"ACTRELY then EGEN", 25, 'y', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELY," + n(c), "ACTTYPE,0", "ACTGEOM,1", "ACTMAT,1"}, "EGEN,5,7,1,25,1");
         }},
        {"ECOPY of a cable onto a plain label", 30, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELZ," + n(c), "E,27,1,2,0,0,1,1,-1,0,0,15"}, "ECOPY,27,27,1,1,30,4");
         }},
        {"ECOPY of a cable onto a cable, then EMOD 3", 31, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELZ," + n(c), "E,27,1,2,0,0,1,1,-1,0,0,15", "E,31,9,10,0,0,1,1,0,0,0,15",
                      "ECOPY,27,27,1,1,31,4"},
                     "EMOD,31,31,1,3,0");
         }},
        {"element window", 32, 'z', false, [](Cell& k, int c) { k.ElementWindow(32, c); }},
        {"element generation", 35, 'z', false, [](Cell& k, int c) { k.Generation(c); }},
        {"picked in a view", 37, 'z', false, [](Cell& k, int c) { k.Picked(c); }},
        {"attached to an entered node", 1, 'z', false, [](Cell& k, int c) { k.Attached(c); }},
        {"modification window: moment releases", 33, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({}, "E,33,1,2,0,0,1,1,0,0,0,0");
             k.store.input.ActRelZ = std::int16_t(c);
             k.ModifyWindow(3);
         }},
        {"modification window: a cable's element type", 34, 'z', false,
         [&](Cell& k, int c) {
             k.Lines({"ACTRELZ," + n(c)}, "E,34,1,2,0,0,1,1,-1,0,0,15");
             k.store.input.ActType = 0;
             k.ModifyWindow(6);
         }},
    };
    for (const Path& p : paths) {
        for (const int code : {-1, 0, 3, 4, 9}) {
            SCOPED_TRACE(std::string(p.name) + ", code " + std::to_string(code));
            Cell k;
            p.give(k, code);
            const bool refused = (code < 0 && !p.leftOut) || code > 3;
            const std::string words = "element " + std::to_string(p.label) + " has release code " +
                                      std::to_string(code) + " about its local " + p.axis +
                                      ", no release code (0 none, 1 end 1, 2 end 2, 3 both ends)";
            if (refused) {
                EXPECT_NE(k.said.find(words), std::string::npos) << k.said;
                EXPECT_NE(k.said.find(k.line), std::string::npos) << k.said;
                EXPECT_EQ(k.Dump(), k.before);
                continue;
            }
            EXPECT_EQ(k.said.find("release code"), std::string::npos) << k.said;
            const auto& codes = p.axis == 'z' ? k.store.ElemRelZ : k.store.ElemRelY;
            EXPECT_EQ(codes[p.label], code < 0 ? 0 : code);
            EXPECT_EQ(k.store.BeamType[p.label], 0);
            EXPECT_NE(k.store.ElemNode1[p.label], k.store.ElemNode2[p.label]);
        }
    }
}

}  // namespace
}  // namespace inputtest
