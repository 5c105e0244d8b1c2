// The rules of the group colours dialog: the 18-slot palette of groups and
// geometric codes, the slots of the groups, the group descriptions of the
// current group set (group index file model path + ".BG" + set), and the two
// user palettes "Pallet1.GCO" and "Pallet2.GCO" in the user folder (the 18
// palette lines, then one line of group and slot for each group that has a
// slot). The dialog itself only shows these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/session/colour_scheme.h"

namespace shell {
class Session;
}

namespace views {

class PickServices;

inline constexpr const char* kGroupOutOfRange = "Group Out of Range";

// The user palette file n (1 or 2) in `folder`.
std::string UserPaletteFile(const std::string& folder, int n);
// The text of a user palette: the 18 palette lines, then " g  slot " for
// every group 1..MaxNamedSets whose slot is not 0; CR LF line ends.
std::string UserPaletteText(const std::array<shell::Colour, shell::kPaletteSize>& palette,
                            const model::ModelStore& store);
// Reads a user palette text: its first 18 lines (blank ones aside) are slot
// and colour, the rest group and slot. A line that is not two whole numbers,
// whose slot lies outside 0..17, whose colour is not an RGB colour or whose
// group is below 1 is refused: the first such line is returned and nothing
// is taken. A group above this model's groups is passed over: the first such
// line is returned and the rest taken. nullopt when every line was taken.
std::optional<shell::PaletteLineLeft> ReadUserPaletteText(
    const std::string& text, std::array<shell::Colour, shell::kPaletteSize>& palette,
    model::ModelStore& store);

class GroupColours {
public:
    GroupColours(shell::Session& s, PickServices& x) : s_(s), x_(x) {}

    // The load of the dialog: the palette from the model's palette file (or
    // the defaults), group 1 back to the group default slot, the list.
    void Load();
    // The list lines of the described groups of the current set: the group
    // number in six columns, then the 50-character description.
    const std::vector<std::string>& Entries() const { return entries_; }
    void Update();
    // Group number and description of a list line.
    static int EntryGroup(const std::string& line);
    static std::string EntryDescription(const std::string& line);

    // The selected slot: 0 after the load (no swatch marked yet), then the
    // marked swatch, -1 none.
    int Selected() const { return selected_; }
    // The swatch that shows its mark "  X", -1 none.
    int Marked() const { return marked_; }
    // A click on swatch i: marks it, or unmarks it when it was marked.
    void ClickSwatch(int i);
    // A colour chosen for the marked swatch; false when none is marked.
    bool ChangeColour(shell::Colour c);
    // The colour shown for group g: its slot's colour, slot 0 when it has none.
    shell::Colour GroupSwatch(int group) const;

    // "Enter": the description of group `groupText` (with the marked slot
    // when it is above 1); false, after "Group Out of Range", when the text
    // is not a group 0..MaxNamedSets. The group's other flags stay.
    bool Enter(const std::string& groupText, const std::string& description);
    // "Delete": the groups' descriptions marked deleted.
    void Delete(const std::vector<int>& groups);
    // "Copy Color to Selection": the marked slot for each group; nothing when
    // no swatch is marked.
    void CopyColour(const std::vector<int>& groups);
    // "Auto Assign": slots 3..17, 3 ... to every listed group in list order.
    void AutoAssign();
    // "Set Element Colors": the model palette file, the brushes, and the
    // slots of the geometric codes or of the elements.
    void SetElementColours();
    // "Use Geom Codes".
    void UseGeomCodes(bool on);
    // "Save Pallete" / "Get Pallete" with user palette n (1 or 2). Get is
    // silent when the file is missing, and refuses a file holding a line that
    // is not a palette line, naming it. A palette file holding lines its
    // reader refused or passed over is written anew only after a Yes.
    void SavePalette(int n);
    void GetPalette(int n);
    // "Active Grp" (command 7) and "Display Grp" (command 6) for group g;
    // g 0 asks for the number.
    void ShortCut(int command, int group);

    // A file that could not be written, said to the user.
    void Failed(const std::string& what);

private:
    // The model palette file from the palette (asking first as SavePalette).
    void WriteModelPalette();

    shell::Session& s_;
    PickServices& x_;
    std::vector<std::string> entries_;
    int selected_ = 0;
    int marked_ = -1;
};

}  // namespace views
