// Stress linearisation across a section: the profile of stresses between two
// surface nodes that the main program's result listing writes (".~LProf"),
// its membrane and bending parts, the linearised stresses at both surfaces
// with their principal stresses, stress intensity and von Mises stress, the
// report ".BLinear", and the plot of one component with its linearised line.
#pragma once

#include <cstdint>
#include <string>

#include "graph/graph_session.h"
#include "graph/plot_surface.h"

namespace graph {

inline constexpr const char* kProfileExt = ".~LProf";
inline constexpr const char* kReportExt = ".BLinear";

// Fills s.section from the profile: source 1 the model's ".~LProf", source 0
// a file named in an input box (an empty answer fails without a message).
// Returns true when failed: no file, or a profile that cannot be linearised
// (count outside 2..100, a field that is not a number, fewer points than its
// count, a section width of 0), each told to the user.
bool ReadLinearProfile(GraphSession& s, int source);

// Membrane and bending stress of every component, and the three linearised
// rows, from the profile held. The bending part integrates the
// piecewise-linear profile exactly, so a linear profile is reproduced.
void LineariseSection(LinearSection& sec);

// Principal stresses (sorted, S1 largest), stress intensity and von Mises
// stress of one row (0, 1 or 2) by Jacobi rotations in double precision
// (at most 100 sweeps).
void SectionPrincipalStresses(LinearSection& sec, int row);

// The report text for the section held (CR LF line ends); date is the short
// date printed in its head.
std::string LinearReportText(const LinearSection& sec, const std::string& modelName, const std::string& date);

// Reads the profile, linearises, writes the report (through a temporary
// name) and, when a surface is given, clears it and shows the report item by
// item. True when the report was written.
bool WriteLinearReport(GraphSession& s, int source, PlotSurface* show);

// Prints the report file item by item (an item ends at a comma or a line
// end, its leading blanks dropped), one a line from (x, y) down. Returns the
// y below the last line; a missing report prints nothing.
double PrintReportItems(const std::string& reportPath, PlotSurface& surface, double x, double y);

// Titles and curves of the plot of component 1..6: the profile (curve 0) and
// its linearised line padded to n points (curve 1).
void FillLinearisedPlot(GraphSession& s, int component);
// Fills and draws the component plot on linear axes without circles. A
// failure is told to the user and leaves the surface as it was drawn.
void PlotLinearisedComponent(GraphSession& s, int component, PlotSurface& surface);

}  // namespace graph
