// Group sets: the group numbers and colours in force, kept as numbered set
// files of a model.
//
// <model>.G<set> is a CR LF text: line 1 the title, then one line per entry
// of three whole numbers "kind item value" (kind 1 element group, 2 node
// group, 3 couple group, 4 element colour, 5 group colour). Lines are written
// in the number form (" 1  12  3 "); a renumbering rewrites them in the
// print-zone form (columns 1, 15, 29); readers take either, and commas too.
// <model>.BG<set> holds the group descriptions: 66-byte records, group g at
// record g + 1. <model>.BAK.G<set> keeps the set file as it was before its
// last rewrite. The set's entry in the .NSG index describes it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/loads/case_selection.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "common/array2.h"

namespace common {
class Prompter;
}

namespace loads {

// Line kinds of a group set file.
inline constexpr int kGroupElement = 1;
inline constexpr int kGroupNode = 2;
inline constexpr int kGroupCouple = 3;
inline constexpr int kGroupElementColour = 4;
inline constexpr int kGroupColourLine = 5;

// The three whole numbers of a set line, separated by blanks, tabs or commas;
// nullopt when the line holds anything else.
std::optional<std::array<long, 3>> ParseGroupLine(std::string_view line);
// The line in the number form that GroupSetFile writes (no line end).
std::string GroupLine(int kind, int item, int value);

// The main program's values that a group set is read into and written from.
struct GroupSetContext {
    model::ModelStore& store;
    common::Prompter& prompter;
    std::int16_t CurGroupSet = 0;
    std::string& CurGroupSetTitle;
    std::int16_t& ViewGroupSet;  // of the active view
    // Not 0 after the groups were made from the geometric codes: the
    // automatic descriptions then name the section.
    std::int16_t GroupsFromGeomCodes = 0;
    // The index entry written for modes 1 and 2 (in use with title and date
    // to save, free to delete).
    const NamedSetRecord& CurNamedSet;
    // Mode 0 calls this just before it changes the group or colour of an
    // element (kGroupElement), the group of a node (kGroupNode) or of a
    // couple (kGroupCouple) with the item's label, so that the caller can
    // journal the item; values that stay the same are not announced. May be
    // empty.
    std::function<void(int kind, int item)> BeforeItemChange = {};
    // Holds the group descriptions typed since the set was last read or
    // saved: mode 1 writes them into the set it saves, mode 0 forgets them.
    LoadSession* Loads = nullptr;
    // Called after each file the commit of a mode 1 save moves (tests stop
    // the program there).
    std::function<void()> AfterCommitMove = {};
};

// Mode 0 reads set CurGroupSet over the groups in force (items the file does
// not name keep their values) and makes it the active view's set; a missing
// file is told to the user ("Group DOES not Exist") and changes nothing.
// Lines naming an item outside the store's arrays, a negative group or a
// colour outside 0..255, and lines that are not three whole numbers, are
// skipped and counted in one message naming the file.
// Mode 1 writes the set: the view's descriptions copied when the view shows
// another set, free groups described, the old file kept as the backup, the
// new one written whole through a temporary name, then the index entry.
// Deleted elements and couples lose their groups.
// Mode 2 deletes the set file and its descriptions (the backup stays) and
// writes the index entry. Any other mode does nothing.
// False when the set was not read, written or deleted (the user was told).
bool GroupSetFile(GroupSetContext& c, int mode);
// True when the file of group set `set` exists (in any letter case).
bool GroupSetFileExists(const std::string& modelPath, int set);

// True when the element, node and couple groups in force differ from those
// that opening set `set` in their place gives (every group 0, then the
// file's lines): the groups hold work that no set keeps. Without the set's
// file (or with `set` below 1) any group in force is such work; a file that
// cannot be read counts as different.
bool GroupsDifferFromSet(const model::ModelStore& store, int set);

// A generated node (kind 2) or element (kind 1) newItem takes the group of
// `item` in every saved set 1..MaxNamedSets that names it: the first line of
// that kind and item gives the value, and one line is appended, unless the
// set holds a line of that kind for newItem already. A set file for which
// `passOver` answers true is left as it is. Sets that cannot be read or
// appended to are passed over; their texts are returned.
std::vector<std::string> FindItemGroupSet(
    const model::ModelStore& store, int item, int kind, int newItem,
    const std::function<bool(const std::filesystem::path&)>& passOver = {});
// The same in two steps: the group of `item` in each saved set that names
// it (set, value), read before the item's lines go; then newItem takes
// those groups. Sets that cannot be read are added to `problems`.
std::vector<std::pair<int, int>> ItemGroups(const model::ModelStore& store, int item, int kind,
                                            const std::function<bool(const std::filesystem::path&)>& passOver,
                                            std::vector<std::string>* problems);
std::vector<std::string> FindItemGroupSet(
    const model::ModelStore& store, const std::vector<std::pair<int, int>>& groups, int kind, int newItem,
    const std::function<bool(const std::filesystem::path&)>& passOver = {});

// Rewrites every group set 1..MaxNamedSets flagged in use in <model>.NSG.
// kind 2 maps the node of each kind 2 line; kind 1 maps the element of each
// kind 1 (group) and kind 4 (colour) line, so an element keeps its colour;
// kind 3 maps the couple of each kind 3 line.
// Items outside the map stay; the line of an item the map deletes (maps to
// 0) is dropped. Every line
// is rewritten in the print-zone form; the title line stays. The set is
// copied to <model>.~TREN, read from there and written whole through a
// temporary name; the copy is deleted after each set. A set file for which
// `alreadyCurrent` answers true (one saved after the renumbering) is left as
// it is, its path added to `leftAlone`. The texts returned name each set file
// that could not be read or written (that file is left as it was). Any other
// kind throws std::invalid_argument.
// Each entry dropped is added to `dropped`, named as GroupEntryText names it.
std::vector<std::string> RenumberGroupFiles(
    const model::ModelStore& store, int kind, const common::Array1<std::int16_t>& map,
    const std::function<bool(const std::filesystem::path&)>& alreadyCurrent = {},
    std::vector<std::string>* leftAlone = nullptr, std::vector<std::string>* dropped = nullptr);

// An entry (`kind`, `item`, `value`) of a group set as the messages name
// it: "element 3 in group 4", "node 2 in group 1", "couple 1 in group 7",
// "colour 5 of element 3".
std::string GroupEntryWords(long kind, long item, long value);
// The same with the name of its file first: "lt.G1: element 3 in group 4".
std::string GroupEntryText(const std::string& file, long kind, long item, long value);

}  // namespace loads
