// Plot files: four title lines, then X, Y pairs to the end of the file, read
// by the list-input rules (a title holding a comma gives the next title; the
// pairs may stand one or several a line, separated by commas or blanks; a
// line that holds an odd count of values is refused, naming it, and so is a
// line of pairs where a title stands). UTF-8 byte-order marks, before the
// first title or at later lines, are passed over. The copy file ".~plotscr"
// left after every read holds the titles and the first curve for the Copy
// Data command, in the code page of the files.
#pragma once

#include <cstdint>
#include <string>

#include "graph/graph_session.h"

namespace graph {

inline constexpr const char* kDataErrorMessage = "Data Error - Check format";
inline constexpr const char* kCopyFileExt = ".~plotscr";
inline constexpr const char* kPlotFileMissing = "Plot File not found";
inline constexpr const char* kCopyFileRefused = "No copy of the plot for Copy Data";

struct PlotReadResult {
    bool found = false;       // false: no such file (the read failed)
    bool capReached = false;  // the file filled PointCapacity points
    bool failed = false;      // a field was not a number, or a file failed
};

// Loads the plot file at path into the plot state, switches every histogram
// off and writes the copy file. A file that does not exist fails the read with
// a message naming it: no point and no title is loaded, the copy file removed. Draws nothing. The point-cap
// and data-error messages go through the session's prompter (the data error followed by the file and what is
// wrong); after a data error no point and no title stays loaded and the copy file is removed. A title
// holding a character the code page lacks is plotted, and no copy file is left (kCopyFileRefused, why).
PlotReadResult ReadPlotData(GraphSession& s, const std::string& path);

// Asks for a plot file (kind 0, "Enter Plot Data File") or for the case
// number of a solution-monitor file (kind 2, "Enter Case Number") and reads
// it. 1 when a file was read, 0 when no name was given or reading failed. A
// case number that is no whole number (a word, a typo, a fraction) is
// refused with the data error message and the cause, and nothing is read.
// loaded, when given, tells whether the plot state now holds newly read data
// (also after a data error), as against none read at all.
int OpenPlotFile(GraphSession& s, int kind, bool* loaded = nullptr);

// Removes the copy file of the session's model, so that after a plot that
// failed Copy Data finds no curve of an earlier plot. Nothing without a model.
void ClearCopyFile(const GraphSession& s);

// The text of the copy file for the plot state: the four titles in the code
// page (a title written in UTF-8 taken across), then X and Y of the first
// curve in 14-column print zones, CR LF line ends. A title holding a
// character the code page lacks gives no text and the refusal naming both.
struct CopyFile {
    std::string Text;
    std::string Refusal;  // "the Y-axis title: the code page holds no "..."", or empty
};
CopyFile CopyFileText(const PlotState& st);

}  // namespace graph
