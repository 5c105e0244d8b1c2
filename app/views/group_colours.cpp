/*
 * Keeps the palette, the group slots and the description list of the group colours dialog in step
 * with the session, and moves palettes between memory and text files. Loading fills the palette
 * and rebuilds the list; clicks choose a slot, which the later commands give to groups or
 * recolour. Group slots reach the elements only when the element colours are set. Palette texts
 * are parsed into temporaries before anything is taken over, and the same parser, run on an
 * existing file, tells whether rewriting it would lose lines. File errors while saving are shown
 * to the user rather than passed to the caller.
 */
#include "app/views/group_colours.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include "app/loads/case_selection.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/file_handle.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"

namespace views {

namespace fs = std::filesystem;

namespace {

// Enter cuts or pads each description to this length before it is stored.
constexpr int kDescriptionLength = 50;

// The whole numbers of a line, split at blanks, tabs and commas; nullopt for
// a token that is not a whole number.
std::vector<std::optional<long long>> LineNumbers(const std::string& line)
{
    std::vector<std::optional<long long>> out;
    std::string token;
    auto flush = [&] {
        if (token.empty()) {
            return;
        }
        // A sign may lead, but a lone sign is no number. At most 12 digits are let through, which
        // keeps std::stoll from overflowing. The line "3, -12 x" gives 3, -12 and nullopt; the bad
        // token keeps its place so that the caller can refuse the line.
        std::size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0;
        bool ok = i < token.size() && token.size() - i <= 12;
        for (std::size_t k = i; ok && k < token.size(); ++k) {
            ok = std::isdigit(static_cast<unsigned char>(token[k])) != 0;
        }
        out.push_back(ok ? std::optional<long long>(std::stoll(token)) : std::nullopt);
        token.clear();
    };
    for (char ch : line) {
        if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
            flush();
        } else {
            token += ch;
        }
    }
    // The last token has no separator after it and would be lost without this call.
    flush();
    return out;
}

// Within this class the fill brushes follow the palette only through this call. ChangeColour and
// GetPalette alter the palette alone, so the brushes keep the old colours until SetElementColours
// or SavePalette runs.
void RenewBrushes(shell::ColourScheme& c)
{
    for (int i = 0; i < shell::kPaletteSize; ++i) {
        c.FillBrushes[std::size_t(i)] = c.PaletteColours[std::size_t(i)];
    }
}

std::string PaletteLine(long long a, long long b)
{
    return common::Str(std::int32_t(a)) + " " + common::Str(std::int32_t(b)) + " \r\n";
}

}  // namespace

// Any n other than 2 means the first palette. An empty folder gives a bare name, which is relative
// to the current directory.
std::string UserPaletteFile(const std::string& folder, int n)
{
    const std::string name = n == 2 ? "Pallet2.GCO" : "Pallet1.GCO";
    return folder.empty() ? name : folder + "/" + name;
}

std::string UserPaletteText(const std::array<shell::Colour, shell::kPaletteSize>& palette,
                            const model::ModelStore& store)
{
    std::string text = shell::PaletteFileText(palette);
    // The same bound as LastPaletteGroup, so each group written here is accepted when the text is
    // read back into the same model.
    const int last = std::min<int>(store.MaxNamedSets, store.GroupColour.Hi());
    for (int g = 1; g <= last; ++g) {
        if (store.GroupColour[g] != 0) {
            text += PaletteLine(g, store.GroupColour[g]);
        }
    }
    return text;
}

namespace {

// The lines of a user palette text: the palette slots into `slots`, the
// group slots of groups 1..lastGroup into `groups`. Returns the first line
// refused, or else the first one passed over (a group above lastGroup).
std::optional<shell::PaletteLineLeft> ReadUserPaletteLines(
    const std::string& text, int lastGroup, std::array<shell::Colour, shell::kPaletteSize>& slots,
    std::vector<std::pair<int, std::uint8_t>>& groups)
{
    std::optional<shell::PaletteLineLeft> left;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int entries = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto numbers = LineNumbers(line);
        if (numbers.empty()) {
            continue;
        }
        // Counts only lines that hold a token, so a blank line between entries does not shift the
        // border between palette and group lines: the first 18 entries are palette lines, the 19th
        // is the first group line. The line number reported to the user does count blank lines.
        ++entries;
        const bool paletteLine = entries <= shell::kPaletteSize;
        const bool pair = numbers.size() == 2 && numbers[0] && numbers[1];
        // A line that is not a pair of whole numbers becomes -1, -1, which fails the range tests
        // of both kinds of line below; no separate refusal is needed.
        const long long a = pair ? *numbers[0] : -1, b = pair ? *numbers[1] : -1;
        if (paletteLine) {
            if (a < 0 || a >= shell::kPaletteSize || b < 0 || b > shell::Rgb(255, 255, 255)) {
                return shell::PaletteLineLeft{number, line, true,
                                              "a slot 0 to 17 and a colour 0 to 16777215"};
            }
            // The slot comes from the line itself, not from its position, so the lines may stand
            // in any order and a repeated slot takes the last colour.
            slots[std::size_t(a)] = shell::Colour(b);
        } else if (a < 1 || b < 0 || b >= shell::kPaletteSize) {
            return shell::PaletteLineLeft{number, line, true, "a group from 1 and a slot 0 to 17"};
        } else if (a > lastGroup) {
            // A group this model does not have: passed over, and named when
            // the file would be written anew without it.
            if (!left) {
                left = shell::PaletteLineLeft{number, line, false, {}};
            }
        } else {
            groups.emplace_back(int(a), std::uint8_t(b));
        }
    }
    return left;
}

int LastPaletteGroup(const model::ModelStore& store)
{
    return std::min<int>(store.MaxNamedSets, store.GroupColour.Hi());
}

// Read in binary so that the text arrives byte for byte; the line readers deal with the CR
// themselves.
std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True when `file` may be written anew: there is no file of that name (in
// any letter case, as the readers find it), its reader took every line of
// it, or the user answers Yes to losing the lines it refused or read past.
// A read-only file is refused first (FileError), before any question.
bool MayWriteAnew(const std::string& file,
                  const std::function<std::optional<shell::PaletteLineLeft>(const std::string&)>& read,
                  common::Prompter& prompter)
{
    const std::optional<fs::path> found = common::FindFileNoCase(file);
    std::error_code ec;
    // The error code overload keeps a failed file query from throwing; such a path counts as no
    // regular file, and no question is asked.
    if (!found || !fs::is_regular_file(*found, ec)) {
        return true;
    }
    common::RefuseReadOnlyFile(*found);
    // A line left behind, refused or merely passed over, leads to the question. Only an explicit
    // Yes allows the rewrite, since the new file would not hold that line.
    const std::optional<shell::PaletteLineLeft> left = read(FileText(*found));
    return !left || prompter.Ask(shell::PaletteRewriteQuestion(found->string(), *left), shell::kProduct,
                                 common::Buttons::YesNo, common::Icon::Question,
                                 common::Answer::No) == common::Answer::Yes;
}

}  // namespace

std::optional<shell::PaletteLineLeft> ReadUserPaletteText(
    const std::string& text, std::array<shell::Colour, shell::kPaletteSize>& palette,
    model::ModelStore& store)
{
    // Read whole first: a refused line leaves the palette and the groups as they were.
    std::array<shell::Colour, shell::kPaletteSize> slots = palette;
    // Holds the group slots until the whole text has been accepted. Starting `slots` as a copy of
    // the palette means that a slot the text does not name keeps its colour.
    std::vector<std::pair<int, std::uint8_t>> groups;
    const std::optional<shell::PaletteLineLeft> left =
        ReadUserPaletteLines(text, LastPaletteGroup(store), slots, groups);
    if (left && left->refused) {
        return left;
    }
    palette = slots;
    for (const auto& [g, slot] : groups) {
        // The index needs no test here: the reader lets through only groups from 1 to
        // LastPaletteGroup. A group named twice ends with its later slot.
        store.GroupColour[g] = slot;
    }
    return left;
}

// ---- the dialog's rules ---------------------------------------------------------------

void GroupColours::Load()
{
    model::ModelStore& st = s_.store;
    // A refusal is shown but does not stop the load; the selection and the list are still set up.
    if (const std::string refusal = shell::LoadUserPalette(s_.colours, st); !refusal.empty()) {
        Failed(refusal);
    }
    if (st.GroupColour.InRange(1)) {
        st.GroupColour[1] = 0;
    }
    // The one state in which selected and marked differ: slot 0 is selected though no swatch shows
    // a mark. A first click on swatch 0 therefore marks it instead of clearing it.
    selected_ = 0;
    marked_ = -1;
    Update();
}

void GroupColours::Update()
{
    const model::ModelStore& st = s_.store;
    // Cleared before anything can fail, so a model without a path or an index file that cannot be
    // read leaves no stale lines of another set.
    entries_.clear();
    if (st.ModelPath.empty()) {
        return;
    }
    try {
        const auto records =
            loads::ShownGroupDescriptions(s_.loads, st.ModelPath, s_.CurGroupSet, st.MaxNamedSets + 1);
        for (std::size_t g = 0; g < records.size(); ++g) {
            // The position in the records is the group number, so groups skipped here do not
            // change the numbers of those that follow.
            if (records[g].Flags[1] == 1) {
                entries_.push_back(loads::SelectionLine(int(g), records[g].Description));
            }
        }
    } catch (const std::exception& e) {
        Failed(e.what());
    }
}

int GroupColours::EntryGroup(const std::string& line)
{
    // The number of the list's own line, every digit of it (a group may be
    // numbered up to 32767).
    return std::max(0, loads::SelectionLineNumber(line));
}

std::string GroupColours::EntryDescription(const std::string& line)
{
    // The first six characters are the number column; a line with nothing after them has an empty
    // description.
    return line.size() > 6 ? line.substr(6) : std::string();
}

void GroupColours::ClickSwatch(int i)
{
    if (i < 0 || i >= shell::kPaletteSize) {
        return;
    }
    if (marked_ == i) {
        marked_ = selected_ = -1;
    } else {
        marked_ = selected_ = i;
    }
}

bool GroupColours::ChangeColour(shell::Colour c)
{
    if (selected_ < 0 || selected_ >= shell::kPaletteSize) {
        return false;
    }
    // Changes the palette in memory only; the files and the brushes wait for SavePalette or
    // SetElementColours.
    s_.colours.PaletteColours[std::size_t(selected_)] = c;
    return true;
}

shell::Colour GroupColours::GroupSwatch(int group) const
{
    const model::ModelStore& st = s_.store;
    int slot = st.GroupColour.InRange(group) ? st.GroupColour[group] : 0;
    // A stored slot can lie beyond the palette, so it is checked before it is used as an index.
    if (slot < 0 || slot >= shell::kPaletteSize) {
        slot = 0;
    }
    return s_.colours.PaletteColours[std::size_t(slot)];
}

bool GroupColours::Enter(const std::string& groupText, const std::string& description)
{
    model::ModelStore& st = s_.store;
    const std::size_t first = groupText.find_first_not_of(' ');
    // The first character after the blanks must be a digit, which turns away an empty text and a
    // signed one such as "-3" before any conversion.
    const bool digits =
        first != std::string::npos && std::isdigit(static_cast<unsigned char>(groupText[first]));
    const double value = digits ? common::ReadNumberField(groupText).value_or(-1) : -1;
    // The range is tested before the conversion to int, because converting a double that does not
    // fit an int is undefined. The last test refuses fractions: 12.5 becomes 12 and no longer
    // equals itself.
    if (!digits || value < 0 || value > st.MaxNamedSets || value != double(int(value))) {
        s_.prompter.Message(kGroupOutOfRange);
        return false;
    }
    const int group = int(value);
    // With slot 0, slot 1 or no slot selected the group keeps its colour, and only its description
    // is entered.
    if (selected_ > 1 && st.GroupColour.InRange(group)) {
        st.GroupColour[group] = std::uint8_t(selected_);
    }
    // For a blank description the search gives npos, and the minimum turns that into the text's
    // length, so substr yields an empty string instead of throwing.
    std::string text = description.substr(std::min(description.size(), description.find_first_not_of(' ')));
    text.resize(kDescriptionLength, ' ');
    // The description goes into the group set saved next.
    loads::TypeGroupDescription(s_.loads, group, true, text);
    Update();
    return true;
}

void GroupColours::Delete(const std::vector<int>& groups)
{
    const model::ModelStore& st = s_.store;
    for (int g : groups) {
        if (g >= 0 && g <= st.MaxNamedSets) {
            loads::TypeGroupDescription(s_.loads, g, false, "Deleted");
        }
    }
    Update();
}

void GroupColours::CopyColour(const std::vector<int>& groups)
{
    model::ModelStore& st = s_.store;
    if (selected_ < 0 || selected_ >= shell::kPaletteSize) {
        return;
    }
    for (int g : groups) {
        // Two separate limits: a valid group number may still lie outside the slot table, and such
        // a group is skipped.
        if (g >= 0 && g <= st.MaxNamedSets && st.GroupColour.InRange(g)) {
            st.GroupColour[g] = std::uint8_t(selected_);
        }
    }
}

void GroupColours::AutoAssign()
{
    model::ModelStore& st = s_.store;
    int k = 0;
    for (const std::string& line : entries_) {
        const int g = EntryGroup(line);
        if (st.GroupColour.InRange(g)) {
            // The slots run through 3 to 17 and start again: the first line gets 3, the 15th gets
            // 17, the 16th gets 3. Slots 0 to 2 are not handed out.
            st.GroupColour[g] = std::uint8_t(3 + k % 15);
        }
        // Advances for each list line, even one whose group has no place in the table, so the slot
        // depends on the position in the list alone.
        ++k;
    }
}

void GroupColours::SetElementColours()
{
    model::ModelStore& st = s_.store;
    // Handles its own errors, so the colours below are set even when the file could not be written
    // or the user declined.
    WriteModelPalette();
    RenewBrushes(s_.colours);
    if (st.view.ColourByGeomCode[0] != 0) {
        const int last = std::min<int>(st.GeomCount, st.GeomColour.Hi());
        for (int code = 1; code <= last; ++code) {
            // Code 1 gets slot 3, code 15 gets 17 and code 16 gets 3 again. The return after the
            // loop leaves the element colours untouched in this mode.
            st.GeomColour[code] = std::uint8_t(3 + (code - 1) % 15);
        }
        return;
    }
    const int last = std::min<int>(st.ElementCount, st.MaxElems);
    for (int e = 1; e <= last; ++e) {
        const int g = st.ElemGroup[e];
        // Copies the slot, not a link to the group: a group slot changed later shows on its
        // elements only after another run. An element whose group is outside the table gets slot
        // 0.
        st.ElemColour[e] = st.GroupColour.InRange(g) ? st.GroupColour[g] : 0;
    }
}

void GroupColours::UseGeomCodes(bool on)
{
    s_.store.view.ColourByGeomCode[0] = on ? 1 : 0;
}

void GroupColours::WriteModelPalette()
{
    const std::string file = common::ModelFile(s_.store.ModelPath, ".UCOP");
    const auto read = [](const std::string& text) {
        // A scratch palette: the existing file is parsed only to learn which line would be lost,
        // and the session's palette must not change.
        std::array<shell::Colour, shell::kPaletteSize> palette{};
        return shell::ReadPaletteText(text, palette);
    };
    try {
        if (!MayWriteAnew(file, read, s_.prompter)) {
            return;
        }
        shell::WriteUserPalette(s_.colours.PaletteColours, s_.store.ModelPath);
    } catch (const std::exception& e) {
        Failed(e.what());
    }
}

void GroupColours::SavePalette(int n)
{
    const model::ModelStore& st = s_.store;
    const std::string file = UserPaletteFile(s_.UserFolder, n);
    const auto read = [&st](const std::string& text) {
        std::array<shell::Colour, shell::kPaletteSize> slots{};
        std::vector<std::pair<int, std::uint8_t>> groups;
        return ReadUserPaletteLines(text, LastPaletteGroup(st), slots, groups);
    };
    try {
        if (!MayWriteAnew(file, read, s_.prompter)) {
            // After a No or a failed write the method ends here or in the handler, so the brushes
            // and the model palette file stay as they were.
            return;
        }
        common::WriteFileAtomic(file, UserPaletteText(s_.colours.PaletteColours, st));
    } catch (const std::exception& e) {
        Failed(e.what());
        return;
    }
    RenewBrushes(s_.colours);
    // May ask a second question, since the model palette file is checked on its own.
    WriteModelPalette();
}

void GroupColours::GetPalette(int n)
{
    const auto found = common::FindFileNoCase(UserPaletteFile(s_.UserFolder, n));
    if (!found) {
        return;
    }
    const auto left = ReadUserPaletteText(FileText(*found), s_.colours.PaletteColours, s_.store);
    // Only a refused line is reported. Groups passed over because the model lacks them raise no
    // message, and the rest of the palette is in use by then.
    if (left && left->refused) {
        Failed(shell::PaletteLineRefusal(found->string(), *left, "The palette is not read."));
    }
}

void GroupColours::ShortCut(int command, int group)
{
    // The group travels as a negative argument: group 5 is sent as -5, while 0 and any negative
    // group are sent as 0.
    x_.Call("ShortCutMenu", {command, -std::max(group, 0)});
}

void GroupColours::Failed(const std::string& what)
{
    s_.prompter.Message(what, shell::kProduct, common::Icon::Exclamation);
}

}  // namespace views
