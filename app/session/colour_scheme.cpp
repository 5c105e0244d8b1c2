/*
 * Builds the drawing colours, pens and brushes of a ColourScheme and reads and writes the user
 * palette kept in the model's .UCOP file. SetColourScheme derives the pens from the scheme and the
 * output device, calling DeleteGdiObjects first when a set already exists. LoadUserPalette starts
 * from the default palette, lets ReadPaletteText overwrite entries from the file and then
 * refreshes every fill brush, so it needs no new SetColourScheme call. PaletteColours is the state
 * both paths share: the fill brushes are copies of it and must be set again after it changes.
 */
#include "app/session/colour_scheme.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace shell {

std::array<Colour, kPaletteSize> ColourScheme::DefaultPalette()
{
    // The sixteen console colours in their usual order from entry 2, with a
    // darker light grey at 9; entries 0 and 1 repeat dark cyan and grey.
    return {Rgb(0, 128, 128),   Rgb(128, 128, 128), Rgb(0, 0, 0),      Rgb(0, 0, 128),   Rgb(0, 128, 0),
            Rgb(0, 128, 128),   Rgb(128, 0, 0),     Rgb(128, 0, 128),  Rgb(128, 128, 0), Rgb(143, 143, 143),
            Rgb(128, 128, 128), Rgb(0, 0, 255),     Rgb(0, 255, 0),    Rgb(0, 255, 255), Rgb(255, 0, 0),
            Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255)};
}

// Scheme 1 gives a white background, and every other value gives the black one. The colours must
// be set before the pens, because each pen takes its colour as it stands at that moment. A null
// store skips only the group colour step.
void SetColourScheme(ColourScheme& s, std::int16_t scheme, std::int16_t device, model::ModelStore* store)
{
    // From the second call on, the old set is cleared first, which also copies the whole palette
    // into the fill brushes again; the code below sets only brushes 0 and 1.
    if (s.GdiCreated == 1) {
        DeleteGdiObjects(s);
    }
    if (scheme == 1) {
        s.BackColour = Rgb(255, 255, 255);
        s.TextColour = Rgb(0, 0, 0);
        s.LabelTextColour = Rgb(0, 0, 0);
        s.HighlightColour = Rgb(255, 0, 0);
        s.SymbolColour = Rgb(0, 0, 255);
        s.NodeColour = Rgb(0, 0, 255);
        s.NodeLabelColour = Rgb(255, 0, 0);
        s.AxisLabelColour = Rgb(0, 0, 0);
        s.AxisColours = {Rgb(0, 0, 255), Rgb(255, 0, 255)};
    } else {
        s.BackColour = Rgb(0, 0, 0);
        s.TextColour = Rgb(0, 255, 0);
        s.LabelTextColour = Rgb(255, 255, 255);
        s.HighlightColour = Rgb(255, 255, 255);
        s.SymbolColour = Rgb(255, 0, 255);
        s.NodeColour = Rgb(0, 255, 255);
        s.NodeLabelColour = Rgb(255, 255, 255);
        s.AxisLabelColour = Rgb(255, 0, 255);
        s.AxisColours = {Rgb(255, 255, 0), Rgb(0, 0, 255)};
    }
    s.LabelColour = Rgb(255, 0, 0);
    s.MagentaColour = Rgb(255, 0, 255);
    s.GreyColour = Rgb(192, 192, 192);

    // Base line width: 1 on the screen, 3 on other devices. The pens below vary it by one, so
    // PenFore gets 0 or 2 and AltPen 2 or 4.
    const int w = device == kScreenDevice ? 1 : 3;
    const PenStyle solid = PenStyle::Solid;
    const PenStyle dot = PenStyle::Dot;
    s.PenBackgroundDot = {dot, w, s.BackColour};
    s.PenFore = {solid, w - 1, s.TextColour};
    s.PenLine = {solid, w, s.LabelTextColour};
    s.PenRed = {solid, w, s.LabelColour};
    s.AltPen = {solid, w + 1, s.LabelColour};
    s.NegValuePen = {solid, w, s.NodeColour};
    s.PenGrey = {solid, w, s.GreyColour};
    s.PenMagenta = {solid, w, s.MagentaColour};
    s.PenAccentDot = {dot, w, s.AxisColours[0]};
    s.PenGreyDot = {dot, w, s.GreyColour};
    s.PenSymbol = {solid, w, s.SymbolColour};
    s.PenPipeFitting = {solid, w + 1, s.SymbolColour};
    s.PenOffset = {solid, w, s.AxisColours[1]};
    s.PenAccent = {solid, w, s.AxisColours[0]};
    s.PenNodeHighlight = {solid, w, s.NodeLabelColour};
    s.PenHighlight = {solid, w, s.HighlightColour};
    s.PenFreeEdge = {solid, w + 1, s.NodeColour};
    s.PenFacePressure = {solid, w, s.NodeColour};
    s.PenLocalAxes = {solid, w, s.AxisColours[0]};
    s.PenElemTemp = {dot, w, s.LabelColour};
    s.PenNodeDisp = {solid, w, s.TextColour};
    s.PenLightBlue = {solid, w, Rgb(0, 0, 255)};

    s.FillBrushes[0] = s.PaletteColours[0];
    s.FillBrushes[1] = s.PaletteColours[1];
    // Group 1 draws in palette entry 1 until the group colour dialog says otherwise.
    if (store != nullptr && store->GroupColour.InRange(1)) {
        store->GroupColour[1] = 1;
    }

    s.ContourCount = 9;
    // Bands count from 1, so element 0 is only a filler that keeps band number and index equal.
    s.ContourColours = {0,
                        Rgb(0, 0, 255),
                        Rgb(0, 191, 255),
                        Rgb(0, 255, 236),
                        Rgb(0, 255, 150),
                        Rgb(0, 255, 0),
                        Rgb(204, 255, 0),
                        Rgb(255, 255, 0),
                        Rgb(255, 160, 0),
                        Rgb(255, 0, 0),
                        Rgb(255, 96, 159)};
    for (int i = 1; i <= kContourBands; ++i) {
        s.ContourPens[std::size_t(i)] = {solid, 2, s.ContourColours[std::size_t(i)]};
        s.ColourPens[std::size_t(i)] = {solid, device == kScreenDevice ? 5 : 12,
                                        s.ContourColours[std::size_t(i)]};
        s.ContourBrushes[std::size_t(i)] = s.ContourColours[std::size_t(i)];
    }
    s.GdiCreated = 1;
}

// Puts the pens back to their default state but leaves the colour fields alone, so the pens can be
// built again from them.
void DeleteGdiObjects(ColourScheme& s)
{
    for (Pen* p :
         {&s.PenBackgroundDot, &s.PenFore,        &s.PenLine,         &s.PenRed,       &s.AltPen,
          &s.NegValuePen,      &s.PenGrey,        &s.PenMagenta,      &s.PenAccentDot, &s.PenGreyDot,
          &s.PenSymbol,        &s.PenPipeFitting, &s.PenOffset,       &s.PenAccent,    &s.PenNodeHighlight,
          &s.PenHighlight,     &s.PenFreeEdge,    &s.PenFacePressure, &s.PenLocalAxes, &s.PenElemTemp,
          &s.PenNodeDisp,      &s.PenLightBlue}) {
        *p = Pen{};
    }
    // Fill brushes are not emptied: they return to the palette colours, including any that
    // LoadUserPalette read.
    for (int i = 0; i < kPaletteSize; ++i) {
        s.FillBrushes[std::size_t(i)] = s.PaletteColours[std::size_t(i)];
    }
    for (int i = 1; i <= kContourBands; ++i) {
        s.ContourPens[std::size_t(i)] = Pen{};
        s.ColourPens[std::size_t(i)] = Pen{};
        s.ContourBrushes[std::size_t(i)].reset();
    }
}

namespace {

// The numbers of one line of the palette file, split at blanks, tabs and commas.
std::vector<std::string> PaletteTokens(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    for (char ch : line) {
        // Adjacent separators give no empty token, so "3,  255" yields "3" and "255".
        if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
            if (!cur.empty()) {
                out.push_back(cur);
                cur.clear();
            }
        } else {
            cur += ch;
        }
    }
    // The last number has no separator after it when the line ends there.
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

}  // namespace

// Writes straight into the palette, so the lines before a refused one stay in force and entries
// not reached keep the caller's values. Returns nullopt when everything was read or only blank
// lines follow the end. Otherwise it returns the first line left, counted from 1, with refused
// true for a line that cannot be read and false for text after the end.
std::optional<PaletteLineLeft> ReadPaletteText(const std::string& text,
                                               std::array<Colour, kPaletteSize>& palette)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int entry = 0;
    bool stopped = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> t = PaletteTokens(line);
        // A blank line ends the reading, as a full palette does; a further
        // line holding anything is read past.
        if (stopped || entry > kPaletteSize - 1 || t.empty()) {
            stopped = true;
            if (!t.empty()) {
                return PaletteLineLeft{number, line, false, {}};
            }
            continue;
        }
        // A line must hold exactly two numbers; any other count leaves both values empty and is
        // refused below.
        const std::optional<double> index = t.size() == 2 ? common::ParseDouble(t[0]) : std::nullopt;
        const std::optional<double> colour = t.size() == 2 ? common::ParseDouble(t[1]) : std::nullopt;
        // An index of -1 is the lowest accepted because the next entry is index + 1, which must
        // not fall below 0. A large index such as 1000 is accepted and simply ends the reading at
        // the next line.
        if (!index || !colour || *colour < 0 || *colour > double(Rgb(255, 255, 255)) || *index < -1 ||
            *index > 1000) {
            return PaletteLineLeft{number, line, true, "an entry and a colour 0 to 16777215"};
        }
        // The colour goes to the entry reached so far, not to the line's own index, which only
        // sets where the next line goes. With "0 255" and then "5 128", entry 0 gets 255, entry 1
        // gets 128 and a third line would fill entry 6.
        palette[std::size_t(entry)] = Colour(common::RoundHalfEven(*colour));
        entry = int(common::RoundHalfEven(*index)) + 1;
    }
    return std::nullopt;
}

std::string PaletteLineRefusal(const std::string& file, const PaletteLineLeft& left,
                               const std::string& outcome)
{
    return "Line " + std::to_string(left.number) + " of " + file + " is not a palette line (" + left.wanted +
           "): \"" + left.text + "\"\n" + outcome;
}

std::string PaletteRewriteQuestion(const std::string& file, const PaletteLineLeft& left)
{
    return file + " holds lines that were not read, from line " + std::to_string(left.number) + ": \"" +
           left.text + "\"\nWrite the file anew without them?";
}

// Returns the message for a refused line, or an empty string. Text left after the end of the
// palette is not reported here.
std::string LoadUserPalette(ColourScheme& s, model::ModelStore& store)
{
    // Defaults come first so that a model without a file, or with a short one, does not keep
    // colours of the model loaded before.
    s.PaletteColours = ColourScheme::DefaultPalette();
    std::string refusal;
    if (!store.ModelPath.empty()) {
        if (auto file = common::FindFileNoCase(store.ModelPath + ".UCOP")) {
            // Binary mode leaves the line ends as they are in the file; ReadPaletteText drops the
            // carriage returns itself.
            std::ifstream in(*file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::optional<PaletteLineLeft> left = ReadPaletteText(text, s.PaletteColours);
            if (left && left->refused) {
                refusal = PaletteLineRefusal(file->string(), *left,
                                             "The palette is taken from the lines before it.");
            }
        }
    }
    for (int i = 0; i < kPaletteSize; ++i) {
        s.FillBrushes[std::size_t(i)] = s.PaletteColours[std::size_t(i)];
    }
    // Limited by the array's upper bound as well as the count, so a larger GeomCount cannot index
    // past the end.
    const int last = std::min<int>(store.GeomCount, store.GeomColour.Hi());
    for (int code = 1; code <= last; ++code) {
        // Cycles through the 15 palette entries 3 to 17: code 1 gets 3, code 15 gets 17 and code
        // 16 starts again at 3.
        store.GeomColour[code] = std::uint8_t(3 + (code - 1) % 15);
    }
    return refusal;
}

// Indices are written in ascending order from 0 without gaps, which ReadPaletteText needs to put
// each colour back into its own entry.
std::string PaletteFileText(const std::array<Colour, kPaletteSize>& palette)
{
    std::string text;
    for (int i = 0; i < kPaletteSize; ++i) {
        text +=
            common::Str(std::int32_t(i)) + " " + common::Str(std::int32_t(palette[std::size_t(i)])) + " \r\n";
    }
    return text;
}

// Uses the same suffix that LoadUserPalette looks for, and replaces the whole file, so lines that
// were not read before are lost.
void WriteUserPalette(const std::array<Colour, kPaletteSize>& palette, const std::string& modelPath)
{
    common::WriteFileAtomic(common::ModelFile(modelPath, ".UCOP"), PaletteFileText(palette));
}

}  // namespace shell
