// The colours, pens and brushes that every drawing of the main program selects
// by name: the white and the black scheme, the 18-colour palette of groups and
// property codes (which a model may override with its palette file .UCOP),
// and the ten-colour contour scale. Pens and brushes are values here; the
// drawing backends turn them into their own objects once per scheme.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace model {
class ModelStore;
}

namespace shell {

// A colour as the files store it: red + 256 x green + 65536 x blue.
using Colour = std::int32_t;
constexpr Colour Rgb(int r, int g, int b)
{
    return Colour(r + 256 * g + 65536 * b);
}
constexpr int RedOf(Colour c)
{
    return c & 0xFF;
}
constexpr int GreenOf(Colour c)
{
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(Colour c)
{
    return (c >> 16) & 0xFF;
}

enum class PenStyle { Solid, Dot };

// A pen: style, width in device pixels (0 = the thinnest line), colour.
struct Pen {
    PenStyle Style = PenStyle::Solid;
    int Width = 0;
    Colour Value = 0;
};

// Devices of SetColourScheme.
inline constexpr std::int16_t kScreenDevice = 1;
inline constexpr std::int16_t kPrinterDevice = 2;

inline constexpr int kPaletteSize = 18;   // palette entries 0..17
inline constexpr int kContourBands = 10;  // contour colours 1..10

struct ColourScheme {
    std::int16_t GdiCreated = 0;  // 1 once a scheme has been built

    // Scheme colours.
    Colour BackColour = 0, TextColour = 0, LabelTextColour = 0, HighlightColour = 0, LabelColour = 0;
    Colour MagentaColour = 0, SymbolColour = 0, GreyColour = 0, NodeColour = 0, NodeLabelColour = 0;
    Colour AxisLabelColour = 0;
    std::array<Colour, 2> AxisColours{};

    // Pens of the scheme, in the order they are made.
    Pen PenBackgroundDot, PenFore, PenLine, PenRed, AltPen, NegValuePen, PenGrey, PenMagenta, PenAccentDot,
        PenGreyDot, PenSymbol, PenPipeFitting, PenOffset, PenAccent, PenNodeHighlight, PenHighlight,
        PenFreeEdge, PenFacePressure, PenLocalAxes, PenElemTemp, PenNodeDisp, PenLightBlue;

    // Contour scale, bands 1..10 (index 0 unused).
    std::array<Colour, kContourBands + 1> ContourColours{};
    std::array<Pen, kContourBands + 1> ContourPens{}, ColourPens{};
    std::array<std::optional<Colour>, kContourBands + 1> ContourBrushes{};
    std::int16_t ContourCount = 9;  // contour bands drawn

    // Palette of groups and property codes, and one solid brush per entry.
    std::array<Colour, kPaletteSize> PaletteColours = DefaultPalette();
    std::array<std::optional<Colour>, kPaletteSize> FillBrushes{};

    // The palette a model without a palette file uses.
    static std::array<Colour, kPaletteSize> DefaultPalette();
};

// Builds the scheme: scheme 1 white, anything else black; device 1 the screen
// (base pen width 1), anything else the printer (base width 3). Replaces every
// pen and brush of an earlier build. Sets ContourCount to 9 and, given the
// store, the colour of group 1 to palette entry 1.
void SetColourScheme(ColourScheme& s, std::int16_t scheme, std::int16_t device,
                     model::ModelStore* store = nullptr);

// Drops every pen and contour brush of the scheme and renews the palette
// brushes from the palette colours.
void DeleteGdiObjects(ColourScheme& s);

// The palette from the model's palette file (model path + ".UCOP", found in
// any letter case) or the default one, the palette brushes renewed, and
// GeomColour of geometric codes 1..GeomCount cycling through entries 3..17.
// The file holds lines of an index and a colour (blanks or a comma between):
// the first line's colour goes to entry 0, each further line's to the entry
// after the previous line's index; reading stops at an entry above 17 or a
// blank line, and at a line that is not two numbers, or holds a value outside
// the colour range, which is refused.
// Returns empty, or the message naming a line of the file that is not a
// palette line (the palette then holds what the lines before it gave).
std::string LoadUserPalette(ColourScheme& s, model::ModelStore& store);

// A line of a palette file that its reader did not take.
struct PaletteLineLeft {
    int number = 0;        // from 1
    std::string text;      // as the file holds it, without its line end
    bool refused = false;  // not a palette line; otherwise one read past
    std::string wanted;    // of a refused line: what a line there holds
};
// Reads a model palette file's text into `palette` by the rule of
// LoadUserPalette. Returns the first line not taken: the one that stopped
// the reading, or the first line holding something after the last entry;
// nullopt when every line was taken (blank lines do not count).
std::optional<PaletteLineLeft> ReadPaletteText(const std::string& text,
                                               std::array<Colour, kPaletteSize>& palette);
// "Line n of <file> is not a palette line (<what a line there holds>):
// "<text>"", then `outcome` on a line of its own.
std::string PaletteLineRefusal(const std::string& file, const PaletteLineLeft& left,
                               const std::string& outcome);
// The question asked before a palette file holding lines its reader did not
// take is written anew: the file, the first such line, and whether to write
// it without them.
std::string PaletteRewriteQuestion(const std::string& file, const PaletteLineLeft& left);

// The lines of a palette file as LoadUserPalette reads them: for each entry
// 0..17 a blank, the entry, two blanks, the colour in decimal and a blank,
// each line ended by CR LF (" 3  65280 ").
std::string PaletteFileText(const std::array<Colour, kPaletteSize>& palette);
// Writes the model's palette file (model path + ".UCOP") whole; throws
// common::FileError when it cannot be written.
void WriteUserPalette(const std::array<Colour, kPaletteSize>& palette, const std::string& modelPath);

}  // namespace shell
