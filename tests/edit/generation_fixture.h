// The editing context over a model of room enough for the generation
// tables, with stand-in forms for the generation dialogs and the messages
// told since a mark.
#pragma once

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/edit/generation.h"
#include "app/model/language/mdl_interpreter.h"
#include "tests/edit/edit_fixture.h"

namespace edittest {

using Piece = std::tuple<int, int, int>;  // label, node 1, node 2

class GenerationFixture : public EditFixture {
protected:
    GenerationFixture()
    {
        model::Capacities caps = drawtest::SmallCapacities();
        caps.MaxNodes = 120;
        caps.MaxElems = 60;
        caps.MaxCouples = 8;
        store.SetCapacities(caps);
        store.InitModelStore();
        session.ElemOrigin = common::Array1<std::int16_t>(0, store.ElemNode1.Hi());
    }
    // Nodes first..last one apart along X from x0.
    void Row(int first, int last, float x0 = 0)
    {
        for (int n = first; n <= last; ++n) {
            Node(n, x0 + float(n - first), 0, 0);
        }
    }
    // "Element Generation" answered with a pattern, start label and label
    // step; notes the mode and couple flag it was shown with.
    void ElementDialog(int first, int last, int step, int start, int increment)
    {
        session.services.Forms["frmELEGEN"] = [=, this] {
            shown.push_back({session.DialogResult, session.CoupleMode});
            session.DialogInts = {std::int16_t(first), std::int16_t(last)};
            session.DialogInts2 = std::int16_t(step);
            session.DialogInts2Start = std::int16_t(start);
            ctx.DialogInts3[1] = std::int16_t(increment);
        };
    }
    // "Node Generation" answered: `number` labels from `start` in steps of
    // `step`, one node at `distance` from the first node; the reference
    // length is the distance of the two nodes, as the dialog finds it.
    void NodeDialog(int start, int number, int step, float distance, bool useDefaults = false)
    {
        session.services.Forms["frmNODEGEN"] = [=, this] {
            ++nodeDialogs;
            const model::Vec3 a = model::NodePoint(store, pick.GenNode1),
                              b = model::NodePoint(store, pick.GenNode2);
            session.DialogReal = std::hypot(b.X - a.X, b.Y - a.Y, b.Z - a.Z);
            session.DialogInts = {std::int16_t(start), std::int16_t(start + (number - 1) * step)};
            session.DialogInts2 = std::int16_t(step);
            ctx.GenDistance = distance;
            ctx.UseElemDefaults = useDefaults;
        };
    }
    // Nodes between GenNode1 and GenNode2 from the menu: no remote reference.
    void Between()
    {
        session.DialogReal = 0;
        edit::GenerateNodesBetween(ctx, 0);
    }
    Piece Of(int e) const { return {e, store.ElemNode1[e], store.ElemNode2[e]}; }
    // The messages since the last Mark.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < prompter.Log().size(); ++i) {
            if (prompter.Log()[i].kind == "message") {
                out.push_back(prompter.Log()[i].text);
            }
        }
        return out;
    }
    // Messages and questions since the last Mark.
    std::size_t Shown() const
    {
        std::size_t n = 0;
        for (std::size_t i = mark; i < prompter.Log().size(); ++i) {
            n += prompter.Log()[i].kind != "status" ? 1 : 0;
        }
        return n;
    }
    void Mark() { mark = prompter.Log().size(); }

    std::vector<std::pair<int, bool>> shown;
    int nodeDialogs = 0;
    std::size_t mark = 0;
};

}  // namespace edittest
