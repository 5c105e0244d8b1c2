// Unity ratios: the ratio files that the code-check programs leave beside the
// model (".V", ".5", ".6" & case, optionally with a code tag after the model
// name), read into per-element tables for one result case or for every case
// of a results SET; and the three plots of those tables: line elements
// coloured by contour band, line elements between two draw limits, and FE
// element outlines between the plot limits. Joint files carry a ratio per
// element end, drawn as half-lines with a circle about the end node.
//
// The settings and tables live in the session's ResultPlotState; the unity
// ratio dialog sets them, calls LoadUnityRatios and redraws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/canvas.h"

namespace results {

class ResultPlot;

// The extension part of a kind of ratio file: ".V" for 3, ".5" for 5, ".6"
// for 6; empty for any other kind.
std::string UnityRatioExtension(int designCodeType);

// The code tag of a ratio file named fileName (no folder) of the model named
// modelName (no folder, no extension): a point and the text between the
// model name and the next point (".EC3" for DECK.EC3.512), or empty for the
// untagged file (DECK.512). The model name is matched without regard to
// case, so a model name that holds a point (DECK.A) keeps its own point. A
// file name that does not start with the model name gives the text between
// its first and second point.
std::string SubCaseTagOf(std::string_view modelName, std::string_view fileName);

// A code tag as typed (without its point) may name files only when it holds
// letters, digits, "_" and "-" alone, and at least one of them.
bool SubCaseTagValid(std::string_view tag);

class UnityRatios {
public:
    explicit UnityRatios(ResultPlot& plot) : plot_(plot) {}

    // Loads the tables: mode 0 the active view's result case, mode 1 every
    // file of each case of results SET CurComb, mode 2 only the files of the
    // SET's cases tagged URSubCase. Sets ContourMin 0 and ContourMax to the
    // largest ratio and updates the contour legend; a case whose index record
    // lacks the kind's flag, or a missing file of the single case, is told
    // and ends the load with what was read so far (legend unchanged). A
    // damaged ratio file is read up to its first bad field. The SET list's
    // cases are read by the field reader before any file: a case that is no
    // whole number is told, naming the list, its line and the field, and
    // nothing is loaded.
    void LoadUnityRatios(std::int16_t mode);

    // The three painters, for one element handed in by the redraw. Labels
    // beyond the loaded tables read a ratio of 0.
    void DrawUnityRatioBands(std::int16_t element);
    void DrawUnityRatioLimits(std::int16_t element);
    void DrawFEUnityRatio(std::int16_t element);

    // Table look-ups: 0 beyond the loaded tables.
    float Ratio(int element) const;
    float RatioEnd2(int element) const;
    std::int16_t Case(int element) const;
    std::int16_t CaseEnd2(int element) const;

private:
    enum class FileRead { Done, EndLoad };
    FileRead ReadOneFile(const std::string& caseText, std::int16_t caseNumber, std::int16_t mode);
    // Takes the ratios of one file; what is wrong with it ("" when nothing
    // is), in which case nothing of it is taken.
    std::string ReadRatios(const std::string& path, std::int16_t caseNumber);
    // The joint ratio of one element end (1 or 2): half-line from the mid-point
    // (mx, my) to the end point (px, py), circle about it, label at the
    // quarter point (qx, qy).
    void DrawJointEnd(std::int16_t element, int end, const std::int32_t (&pts)[6], bool band);
    std::string ValueLabel(float ratio, std::int16_t ratioCase) const;
    std::string ElementLabel(std::int16_t element) const;
    // A label beside pixel `at` of the open pass, placed as the diagrams'
    // labels are (clear of supports, arrow heads, the triads and each
    // other), in the text colour or `colour`. A ratio (must) is drawn even
    // where no free place is left; a name is then left out.
    void Label(gfx::Point at, const std::string& text, bool must = false,
               std::optional<std::int32_t> colour = std::nullopt);
    void MaxOf(float ratio, std::int16_t element, std::int16_t ratioCase, bool band);
    // A label of a line member's ratio or name at pixel `at`, on its line
    // from `from` to `to`: it waits for the end of the pass and stands
    // beside this member, nearer it than any other, as a diagram's figure
    // does; a ratio takes the nearest room along the member where its point
    // has none.
    void MemberLabel(std::int16_t element, gfx::Point from, gfx::Point at, gfx::Point to,
                     const std::string& text, bool ratio, float value = 0);
    // A line of the member drawn, noted when the plot is labelled.
    void MemberLine(std::int16_t element, gfx::Point a, gfx::Point b);

    ResultPlot& plot_;
    int titleChanges_ = 0;  // titles changed during the load in progress
};

}  // namespace results
