// The hit tests of a click in the active view: the node, element or couple
// under the pointer, and the arming of the node query.
//
// Every item is reduced to one reference point (a node's position, the
// mid-point of a line element or couple, the centroid of an element with a
// node list), projected as the drawing projects it and multiplied by the
// view scale. An item is hit when that point lies less than 5 pixels from
// the click on X and on Y separately; there is no ranking by distance. The
// displayed label range of the view is scanned in label order (elements
// before couples) and at most 10 hits are kept; the first wins unless the
// user is offered the list of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/views/pick_machine.h"

namespace draw {
class Graphics;
}
namespace model {
struct Vec3;
}

namespace views {

// The pick tolerance, pixels, on X and on Y; a distance of exactly this is a miss.
inline constexpr float kPickTolerance = 5;
// The most items one pick collects.
inline constexpr int kMaxPickCandidates = 10;

// One item under the pointer: its label and kind (0 node, 1 element, 2 couple).
struct PickCandidate {
    std::int16_t Label = 0;
    std::int16_t Kind = 0;
};

// The line of the choice list for a node: label and system in 9 columns,
// then the three coordinates in the node's own system, "###0.0000" in 10
// columns each.
std::string NodePickLine(const model::ModelStore& store, std::int16_t node);
// The line for an element (kind 1) or couple (kind 2): label, property codes
// with their names, or stiffness code, reference element and system; an
// element with a node list ends with its type.
std::string ElementPickLine(const model::ModelStore& store, std::int16_t label, std::int16_t kind);

// Unloading the choice list: MultiPickOff takes its "Disable Multiple
// Selection" box (0 or 1), and a ticked box unchecks the main window's
// "Multiple Selection (Mouse Pick)" item.
void CloseMultiPick(shell::Session& s, std::int16_t disable);

class EntityPick {
public:
    // The click position and the anchor pixel of the rubber line are the
    // pick machine's (PickPointX/Y in, PickPixelX/Y out).
    EntityPick(shell::Session& s, draw::Graphics& g, PickMachine& machine) : s_(s), g_(g), m_(machine) {}

    // The choice list, modal: shows the lines and returns the chosen
    // position from 1, or 0 when nothing was chosen. Unset, the first item
    // is taken.
    std::function<std::int16_t(const std::vector<std::string>& lines)> ShowList;

    // Hit-tests the displayed nodes of the active view: PickedLabel and
    // PickedNode (0 none), PickPixelX/Y, and "KestravN" with the label on the
    // clipboard. With no node hit and the coordinate-system triad shown, a
    // click on the active system's origin gives PickedLabel MaxNodes + 1 and
    // leaves the rest. Nothing at all while the view shows no nodes.
    void PickNode();
    // Hit-tests the displayed elements, then couples: PickedLabel and
    // PickedElem (0 none), kind 1 element or 2 couple (left unwritten when
    // the list is cancelled), and "KestravE" with the label on the clipboard.
    void PickElement(std::int16_t& kind);
    // Arms the node query: pick state 3, no node being edited, no armed
    // command, and the prompt with the active coordinate system (the rule of
    // the node query button, shell::PickNodePrompt).
    void PickNodePrompt();

    // The items of the last scan, in the order met.
    const std::vector<PickCandidate>& Candidates() const { return found_; }

private:
    // True when model point p, projected, lies within the tolerance of the click.
    bool Hit(const model::Vec3& p);
    // The reference point of element e (kind 1) or couple c (kind 2); false
    // when the label holds no item.
    bool ReferencePoint(std::int16_t label, std::int16_t kind, model::Vec3& p);
    // Appends a hit with its beep; true when the list is full.
    bool Add(std::int16_t label, std::int16_t kind);
    // The chosen position from 1 among the hits (0 none).
    std::int16_t Choose(const std::vector<std::string>& lines);

    shell::Session& s_;
    draw::Graphics& g_;
    PickMachine& m_;
    std::vector<PickCandidate> found_;
};

}  // namespace views
