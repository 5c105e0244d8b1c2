// The entity information lines: the two-line summary of a queried node,
// element, couple, offset set or pipework record that a query writes into the
// status bar, with the highlight of the entity in the active view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session/status_line.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace views {

class PickServices;
class ViewPickServices;

// Builds one status-bar line item by item: texts as they stand, numbers with
// a leading sign place and one trailing blank, values through a number
// pattern with nothing added, and tabs to a column (a tab the line has passed
// goes to that column of the next line when the bar lays the line out).
class StatusWriter {
public:
    StatusWriter& Text(std::string_view s);
    StatusWriter& Integer(std::int32_t x);
    StatusWriter& Single(float x);
    StatusWriter& Pattern(double x, std::string_view pattern);
    StatusWriter& PatternSingle(float x, std::string_view pattern);
    StatusWriter& Tab(int column);
    // Ends the line and starts the next.
    StatusWriter& EndLine();
    // The lines written so far (the open line too, when it has pieces).
    std::vector<shell::StatusLine> Lines() const;

private:
    std::vector<shell::StatusLine> done_;
    shell::StatusLine open_;
};

// The status-bar lines as the bar lays them out in average character
// columns, one text per screen line.
std::vector<std::string> StatusBarTexts(const std::vector<shell::StatusLine>& lines);

// The name of pipework fitting type t with its number: "BEND2", "MITRE4",
// "SCELBOW5", "Tee 7", "UserDef18", "Conn 12".
std::string FittingText(std::int16_t t);

// The bend angle of a line element in degrees as the element line shows it:
// 0 when an arm has no length or the nodes lie on one line.
float BendAngle(const shell::Session& s, std::int16_t element);

class EntityInfo {
public:
    EntityInfo(shell::Session& s, draw::Graphics& g, PickServices& x) : s_(s), g_(g), x_(x) {}

    // The node query: n 0 or more picks first (n becomes the picked label);
    // n negative shows node -n. The origin marker of the active system
    // (MaxNodes + 1) shows the origin.
    void ShowNodeInfo(std::int16_t& n);
    // The element or couple query: n 0 or more picks first (n and kind
    // become the picked label and its kind, 1 element, 2 couple); n negative
    // shows entity -n of kind `kind`.
    void ShowElementInfo(std::int16_t& n, std::int16_t& kind);
    // The member offsets and the pipework record of element n.
    void ShowOffsetInfo(std::int16_t n);
    void ShowPipeCoeffInfo(std::int16_t n);

    // The full listing of an element (kind 1 line element, 2 FE element, 3
    // couple) while the element properties window is open; empty: none.
    std::function<void(std::int16_t kind, std::int16_t label)> ElementQuery;
    // Length of the line element last queried (its node 1 to node 2).
    float ElemQueryLength = 0;

private:
    void Publish(const StatusWriter& w);
    void MarkElementLabel(std::int16_t kind, std::int16_t n);
    void LineElementInfo(std::int16_t n);
    void SolidElementInfo(std::int16_t n);
    void CoupleInfo(std::int16_t n);

    shell::Session& s_;
    draw::Graphics& g_;
    PickServices& x_;
};

// Registers "ShowNodeInfo", "ShowElementInfo", "ShowOffsetInfo" and
// "ShowPipeCoeffInfo" among the calls of the view pick services; the calls
// pass the label (and the kind) and write the picked values back into
// PickedLabel as the view's callers expect.
std::shared_ptr<EntityInfo> InstallEntityInfo(shell::Session& s, draw::Graphics& g, ViewPickServices& x);

}  // namespace views
