// The result side of the plot commands of the Output/Results task: what the
// force, stress, element table and deflection items, the persistent-plot
// switch, "Basic Geometry", the settings items and the results palette set
// in the result plot state, and the stepping of the active view from one
// result case (or mode) to the next.
//
// The menus of the main window reach these through session operations, one
// per item, registered by ResultPlot::Wire (PlotOperation below). The main
// window's side of each item (the case selection before it, the element
// selection of a persistent plot after it) stays with the menus.
#pragma once

#include <cstdint>
#include <string>

namespace results {

class ResultPlot;

// The session operation of a plot item or palette button, by its control
// name ("mnuPLOT(1)", "mnuPersist(0)", "frmToolR.cmdTool(6)", "mnuAnim").
// These names and captions are inline: the menus use them without linking
// the result graphics.
inline std::string PlotOperation(const std::string& control)
{
    return "ResultPlot." + control;
}
// The operation of the case scroller's stepping: direction 1 next, 0 previous.
inline std::string ResultScanOperation(int direction)
{
    return direction == 1 ? "ResultScan(1)" : "ResultScan(0)";
}
// The results palette's button `index` (0..7).
inline std::string PaletteButtonName(int index)
{
    return "frmToolR.cmdTool(" + std::to_string(index) + ")";
}

// The captions of the stress items mnuPLOTS(1..6) and element table items
// mnuETable(0, 2, 3, 4); empty for an index without an item.
inline const char* StressItemCaption(int index)
{
    constexpr const char* kCaptions[] = {"",
                                         "Axial Stress",
                                         "Shear Stress",
                                         "Bending Stress",
                                         "Torsional Stress",
                                         "Hoop Stress",
                                         "Von-Mises Stress"};
    return index >= 1 && index <= 6 ? kCaptions[index] : "";
}
inline const char* ElementTableCaption(int index)
{
    constexpr const char* kCaptions[] = {"X Displacements", "", "Elasto-Plastic Pipe Stresses",
                                         "Elasto-Plastic Pipe Strains", "ETable X"};
    return index >= 0 && index <= 4 ? kCaptions[index] : "";
}

class PlotCommands {
public:
    explicit PlotCommands(ResultPlot& plot);

    // Registers the operations of the items, the palette and the stepping.
    void Wire();

    // mnuPLOT(index 1..4): kind index, item 1.
    void ForcePlot(int index);
    // mnuPLOTS(index 1..6): kind index, item 2, with its caption and legend view.
    void StressPlot(int index);
    // mnuETable(index 0, 2, 3, 4): kind 5, item index + 1; items above 2 load
    // the element table of the case and scale it.
    void ElementTablePlot(int index);
    // mnuPLOTD(index): 0 the static deflected shape, 1 vibration and 2
    // buckling modes (through the mode plot, which asks for case and mode).
    void DeflectionPlot(int index);
    // "Persistant Plot Switch" of either menu: fromFe true for mnuPersFe.
    void PersistSwitch(bool fromFe);
    // "Basic Geometry" of the menus (fromPalette false) or the palette.
    void BasicGeometry(bool fromPalette);
    // The results palette's buttons 0..4, 6 and 7 (5 is the unity ratio item).
    // ">>" and "<<" double or halve the drawn scale of the plot together with
    // the user's factor on it; with no diagram to scale they say so on the
    // status line.
    void PaletteButton(int index);

    // The element table load and its scale (items 3, 4, 5): r the largest
    // absolute value of the table; when r > 0 (strains: r x divisor x 100)
    // DeflectionScale = 0.08 W / r / ViewScale.
    void LoadElementTableScaled(std::int16_t item);

    // ResultScan(direction): the next (1) or previous (0) case of the
    // processed-results index with the flag CurResults, or the next mode of a
    // mode shape; the view keeps its kind, item and scales. False when the
    // view did not change; past the last or first case or mode the status
    // line says so ("No result case above 3").
    bool ResultScan(int direction);
    // What the last step or palette press that did nothing said on the
    // status line; empty once one acted.
    const std::string& Notice() const { return notice_; }

    // The status line says why a command did nothing; Told takes the notice
    // away again once a command acts (a case opened is one).
    void Told();

private:
    // Steps 2 to 4 of a plot command: the animation of the view stopped, the
    // deformed-axes file of the case, kind and item.
    void SetUpPlot(std::int16_t kind, std::int16_t item);
    // Step 5 of a plot command on the result side: the geometry the plot is
    // drawn on (the menus then arm the selection or redraw).
    void FinishPlot();
    void Tell(const std::string& text);

    ResultPlot& plot_;
    std::string notice_;
};

}  // namespace results
