/*
 * Turns the stored step-by-step results of a run into a plot file, then has it read back and
 * drawn. StartTimeHistory makes sure of the model name and shows the dialog; RunTimeHistory then
 * picks one of three writers by the selection in s.history: a node's motion, the force or stress
 * of one element or couple, or the largest value of each element. A writer takes step count and
 * times from ReadRunParameters and values from MotionHistory or ElementHistory, and builds the
 * whole text before writing it. Failures travel up as exceptions to RunTimeHistory, which reports
 * them.
 */
#include "graph/time_history.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"
#include "graph/beam_scan.h"
#include "graph/plot_engine.h"
#include "graph/plot_files.h"

namespace graph {

namespace {

// Bytes in a record: the 18 singles of 4 bytes that ElementHistory::Record reads.
constexpr std::size_t kHistoryRecord = 72;
// Labels named in one message before the rest are only counted.
constexpr std::size_t kNamedLimit = 20;

std::string CaseText(std::int32_t n)
{
    return std::to_string(n);
}

// A number of a title line: sign position and one trailing blank.
std::string HistoryNum(std::int32_t v)
{
    return common::PrintLine().Integer(v).Str();
}

// X and Y stand in separate print zones, so ReadPlotData splits the line at the blanks into one
// pair.
std::string PointLine(float x, float y)
{
    return common::PrintLine().Single(x).Zone().Single(y).Str() + "\r\n";
}

std::string ElementLine(std::int32_t e, float y)
{
    return common::PrintLine().Integer(e).Zone().Single(y).Str() + "\r\n";
}

// These are the four title lines ReadPlotData takes before the first pair. It splits them as list
// items, so a comma within a title would push the later titles out of place.
std::string Titles(const std::string& head, const std::string& x, const std::string& y,
                   const std::string& bottom)
{
    return head + "\r\n" + x + "\r\n" + y + "\r\n" + bottom + "\r\n";
}

double HistoryNumberOf(common::ListInput& in, const std::string& file)
{
    const std::optional<std::string> field = in.NumberField();
    // A missing field and one that does not parse both end as nullopt, so one error covers the two
    // cases.
    const std::optional<double> v = field ? common::ParseDouble(*field) : std::nullopt;
    if (!v) {
        throw HistoryError(file + ": a run parameter is missing or not a number");
    }
    return *v;
}

void SkipText(common::ListInput& in, int count, const std::string& file)
{
    // The fields are passed over unread, as only their number matters for reaching the next run
    // parameter.
    for (int i = 0; i < count; ++i) {
        if (!in.Field()) {
            throw HistoryError(file + " ends before its run parameters");
        }
    }
}

// Output steps to plot: those announced, or fewer when the file holds fewer
// (told to the user).
std::int32_t StepsToPlot(GraphSession& s, const RunParameters& p, std::int32_t inFile)
{
    // With 100 steps announced and 80 in the file, 80 are plotted. Steps beyond the announced
    // count are left out without a message.
    if (inFile < p.M) {
        s.prompter.Message("The history file holds " + std::to_string(inFile) +
                           " output steps where the run parameters announce " + std::to_string(p.M) + "; " +
                           std::to_string(inFile) + " are plotted");
        return inFile;
    }
    return p.M;
}

void TellSubstitutes(GraphSession& s, const std::vector<std::int32_t>& elements)
{
    if (elements.empty()) {
        return;
    }
    std::string list;
    // For 23 elements the message names the first 20 and ends with "and 3 more".
    for (std::size_t i = 0; i < elements.size() && i < kNamedLimit; ++i) {
        list += (i > 0 ? ", " : "") + std::to_string(elements[i]);
    }
    if (elements.size() > kNamedLimit) {
        list += " and " + std::to_string(elements.size() - kNamedLimit) + " more";
    }
    s.prompter.Message("Section properties or yield stress missing: the stresses of element" +
                       std::string(elements.size() > 1 ? "s " : " ") + list +
                       " are shown near 0 for want of data, not of load");
}

void NeedBeams(GraphSession& s)
{
    // Sections already loaded are used again for later plots.
    if (!s.beams.Loaded) {
        LoadBeamSections(s.beams, s.ModelPath);
    }
}

// Plot and unity files go through a temporary name; a failed write is an
// extraction that failed.
void WriteWhole(const std::string& path, const std::string& text)
{
    // The file error is turned into a HistoryError because RunTimeHistory reports a FileError as
    // model files that cannot be read, which would be misleading for a failed write.
    try {
        common::WriteFileAtomic(path, text);
    } catch (const common::FileError& e) {
        throw HistoryError(e.what());
    }
}

std::string PlotFilePath(const GraphSession& s)
{
    // The name depends on the history case alone, so a later plot of the same case replaces the
    // file, whichever writer makes it.
    return s.ModelPath + ".~plotf" + CaseText(s.history.HistoryCase);
}

std::string ResultTail(const GraphSession& s, const char* item, std::int32_t label, std::int32_t component)
{
    return HistoryNum(s.history.HistoryCase) + "  OptNo:" + HistoryNum(s.history.OptionCase) + "  " + item +
           ":" + HistoryNum(label) + "  Comp:" + HistoryNum(component);
}

// The value of one item at one step: a force as the run wrote it (end-1
// components negated), or a stress through the beam scan.
float ItemValue(GraphSession& s, const ElementHistory& file, std::int32_t k, std::int32_t m, bool stress,
                std::int32_t element, std::int32_t component)
{
    // Record checks k and m and throws when either is out of range. For a stress the caller must
    // already have loaded the beam sections and this element's fitting factors.
    const std::array<float, 18> rec = file.Record(k, m);
    if (stress) {
        // The beam scan takes only the first 14 of the 18 values.
        std::array<float, 14> f{};
        std::copy_n(rec.begin(), 14, f.begin());
        return ScanBeamStress(s.beams, element, component, f);
    }
    if (component < 1 || component > 18) {
        throw HistoryError("force component out of range");
    }
    // Components count from 1: component 3 returns -rec[2], while component 7 returns rec[6]
    // unchanged.
    const float v = rec[component - 1];
    return component < 7 ? -v : v;
}

}  // namespace

RunParameters ReadRunParameters(const std::string& modelPath, std::int32_t optionCase)
{
    const std::string file = modelPath + ".UNL" + CaseText(optionCase);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = common::ReadAllBytes(file);
    } catch (const std::exception& e) {
        throw HistoryError(e.what());
    }
    common::ListInput in(std::string(bytes.begin(), bytes.end()));
    RunParameters p;
    try {
        // The parameters are found by position alone: N is field 4, dt field 5, Restart field 23
        // and K field 47. Changing one skip count shifts every parameter read after it.
        SkipText(in, 3, file);
        p.N = common::CLng(HistoryNumberOf(in, file));
        p.dt = HistoryNumberOf(in, file);
        SkipText(in, 17, file);
        p.Restart = common::CInt(HistoryNumberOf(in, file));
        SkipText(in, 23, file);
        p.K = common::CLng(HistoryNumberOf(in, file));
    } catch (const common::OverflowError&) {
        throw HistoryError(file + ": a run parameter is out of range");
    }
    // K divides N below, so 0 has to be refused first.
    if (p.K == 0) {
        throw HistoryError(file + ": the output interval is 0");
    }
    // A run of N = 1000 steps with output at every K = 10th gives M = 100 output steps.
    p.M = common::CLng(static_cast<double>(p.N) / p.K);
    if (p.Restart == 2) {
        // A restarted run begins at the first number of this file. If the file does not exist, t0
        // keeps its initial value and the plot goes on.
        if (const std::optional<std::filesystem::path> rstt = common::FindFileNoCase(modelPath + ".~RSTT")) {
            const std::vector<std::uint8_t> r = common::ReadAllBytes(*rstt);
            common::ListInput rin(std::string(r.begin(), r.end()));
            p.t0 = HistoryNumberOf(rin, rstt->string());
        }
    }
    return p;
}

float OutputTime(const RunParameters& p, std::int32_t m, bool singleDt)
{
    // The plot writers differ here: WriteHistoryPlot cuts dt to a single, WriteItemHistoryPlot
    // keeps the double. singleDt must match the writer whose times are to be reproduced.
    const double dt = singleDt ? static_cast<double>(static_cast<float>(p.dt)) : p.dt;
    const double step = p.K * dt;
    double sum = 0;
    // The step is added m times, as the writers do, because m * step can round differently and
    // miss the time written in the plot file. With K = 10 and dt = 0.01, step 3 lies 0.3 after t0.
    for (std::int32_t i = 0; i < m; ++i) {
        sum += step;
    }
    return static_cast<float>(p.t0 + sum);
}

// A step holds one record per element followed by one per couple, so both counts are needed to
// find any record. Wrong counts would not be noticed here; they would only make Record read other
// items.
ElementHistory::ElementHistory(const std::string& path, std::int32_t elementCount, std::int32_t coupleCount)
    : items_(elementCount + coupleCount)
{
    try {
        file_ = common::RecordFile(path, kHistoryRecord, common::OpenMode::Read);
    } catch (const std::exception& e) {
        throw HistoryError(e.what());
    }
}

std::int32_t ElementHistory::Steps() const
{
    // The division drops a last step that is incomplete: 250 records of 100 items give 2 steps.
    // Without items the result is 0 instead of a division by zero.
    return items_ > 0 ? static_cast<std::int32_t>(file_.RecordCount() / items_) : 0;
}

std::array<float, 18> ElementHistory::Record(std::int32_t k, std::int32_t m) const
{
    if (k < 1 || k > items_ || m < 1 || m > Steps()) {
        throw HistoryError(file_.Path().string() + ": no record of item " + std::to_string(k) +
                           " at output step " + std::to_string(m) + " (the file holds " +
                           std::to_string(Steps()) + " steps)");
    }
    // Records count from 1: with 100 items a step, item 5 of step 3 is record 2 * 100 + 5 = 205.
    // The widening to 64 bits comes before the product, which could overflow 32 bits in a long
    // history.
    const std::vector<std::uint8_t> bytes = file_.Read(static_cast<std::int64_t>(m - 1) * items_ + k);
    common::RecordReader r(bytes, file_.Path().string());
    std::array<float, 18> out{};
    for (float& v : out) {
        v = r.F32();
    }
    return out;
}

namespace {

// The node motion file, its missing or damaged header told as the plot's error.
common::MotionHistoryFile OpenMotion(const std::string& path)
{
    // The file is opened in the initialiser list of MotionHistory, where a try block in the
    // constructor's body could not catch the exception, so the conversion is done in this
    // function.
    try {
        return common::MotionHistoryFile(path);
    } catch (const std::exception& e) {
        throw HistoryError(e.what());
    }
}

}  // namespace

// Members are initialised in the order of their declaration, so file_ must be declared before p_,
// which is read from it.
MotionHistory::MotionHistory(const std::string& path) : file_(OpenMotion(path)), p_(file_.ItemsPerStep())
{
    if (p_ < 1) {
        throw HistoryError(path + ": no nodes per output step");
    }
}

std::int32_t MotionHistory::Steps() const
{
    return file_.WholeSteps();
}

bool MotionHistory::Value(std::int32_t node, std::int32_t m, std::int32_t component, std::int16_t motionType,
                          float& value) const
{
    // Both the component and the type enter the index into rec.Values below, so they are checked
    // before any record is read.
    if (component < 1 || component > 6 || motionType < 0 || motionType > 2 || m < 1 || m > Steps()) {
        throw HistoryError(file_.Path() + ": no motion " + std::to_string(component) + " of type " +
                           std::to_string(motionType) + " at output step " + std::to_string(m));
    }
    // The node is searched for among the records of the step, as its position there is not known.
    // If it is absent, value is left untouched, and WriteHistoryPlot relies on that to carry the
    // last value on.
    for (std::int32_t j = 1; j <= p_; ++j) {
        const common::MotionRecord rec = file_.Item(m, j);
        if (rec.Node != node) {
            continue;
        }
        // Each motion type takes six values in a row: component 2 of type 1 is at 6 * 1 + 2 - 1 =
        // 7.
        value = rec.Values[static_cast<std::size_t>(6 * motionType + component - 1)];
        return true;
    }
    return false;
}

std::string WriteHistoryPlot(GraphSession& s)
{
    const HistorySelection& h = s.history;
    const RunParameters p = ReadRunParameters(s.ModelPath, h.OptionCase);
    const MotionHistory motion(s.ModelPath + ".~HPLOT" + CaseText(h.HistoryCase));
    static const char* kinds[] = {
        "Displacements Result Case:", "Velocity Result Case:", "Acceleration Result Case:"};
    // MotionType indexes kinds below, so this check has to stay ahead of the titles.
    if (h.MotionType < 0 || h.MotionType > 2) {
        throw HistoryError("motion type out of range");
    }
    std::string text = Titles("Kestrav Wendrath  Model:" + s.ModelName, "Time Step",
                              "Freedom " + HistoryNum(h.HistoryComponent),
                              kinds[h.MotionType] + ResultTail(s, "Node", h.HistoryNode, h.HistoryComponent));
    const std::int32_t steps = StepsToPlot(s, p, motion.Steps());
    float value = 0;
    // A node whose motions the run did not keep has no history: a flat line
    // of zeros would pass for one.
    if (steps >= 1 && !motion.Value(h.HistoryNode, 1, h.HistoryComponent, h.MotionType, value)) {
        throw HistoryError("Node " + std::to_string(h.HistoryNode) + " is not in " + s.ModelPath + ".~HPLOT" +
                           CaseText(h.HistoryCase) + ": the run kept no motions of it");
    }
    // The time step is rounded to single precision before it is multiplied and summed, which
    // OutputTime repeats when singleDt is true.
    const double dt = static_cast<float>(p.dt);
    const double step = p.K * dt;
    double sum = 0;
    for (std::int32_t m = 1; m <= steps; ++m) {
        sum += step;
        motion.Value(h.HistoryNode, m, h.HistoryComponent, h.MotionType,
                     value);  // absent: the last value stays
        text += PointLine(static_cast<float>(p.t0 + sum), value);
    }
    const std::string path = PlotFilePath(s);
    WriteWhole(path, text);
    return path;
}

std::string WriteItemHistoryPlot(GraphSession& s)
{
    const HistorySelection& h = s.history;
    const ModelCounts counts = ReadModelCounts(s.ModelPath);
    const RunParameters p = ReadRunParameters(s.ModelPath, h.OptionCase);
    // The sign of the element number selects the quantity: -12 asks for the stress of element 12,
    // and 12 for its force.
    const bool stress = h.HistoryElement < 0;
    const std::int32_t element = std::abs(h.HistoryElement);
    const std::int32_t component = h.HistoryComponent;
    std::int32_t k = 0;
    std::string yTitle;
    std::string bottom;
    // A couple number takes precedence over the element, and its values are forces even when the
    // element number is negative.
    if (h.HistoryCouple != 0) {
        if (h.HistoryCouple < 1 || h.HistoryCouple > counts.CoupleCount) {
            throw HistoryError("couple " + std::to_string(h.HistoryCouple) + " is not in " + s.ModelPath +
                               " (" + std::to_string(counts.CoupleCount) + " couples)");
        }
        // Couples follow the elements within each step, so with 200 elements couple 3 is item 203.
        k = counts.ElementCount + h.HistoryCouple;
        yTitle = "Component " + std::to_string(component);
        bottom = "Forces Result Case:" + ResultTail(s, "Couple", h.HistoryCouple, component);
    } else {
        // Element 0, which means none was chosen, is refused here too.
        if (element < 1 || element > counts.ElementCount) {
            throw HistoryError("element " + std::to_string(element) + " is not in " + s.ModelPath + " (" +
                               std::to_string(counts.ElementCount) + " elements)");
        }
        k = element;
        if (stress) {
            // ItemValue needs the sections and the factors of this element for each step, so both
            // are loaded before the loop.
            NeedBeams(s);
            LoadFittingFactors(s.beams, element);
            yTitle = StressComponentTitle(component, h.AftEnd, "");
        } else {
            yTitle = ForceComponentTitle(component, "");
        }
        bottom = std::string(stress ? "Stress Result Case:" : "Force Result Case:") +
                 ResultTail(s, "Element", element, component);
    }
    const ElementHistory file(s.ModelPath + ".~fhplot" + CaseText(h.HistoryCase), counts.ElementCount,
                              counts.CoupleCount);
    std::string text = Titles("Kestrav Wendrath Model:" + s.ModelName, "Time Step", yTitle, bottom);
    // The couple is tested again because stress reflects only the sign of the element number.
    const bool elementStress = stress && h.HistoryCouple == 0;
    const std::int32_t steps = StepsToPlot(s, p, file.Steps());
    double sum = 0;
    for (std::int32_t m = 1; m <= steps; ++m) {
        // The time step stays in double precision here, matching OutputTime with singleDt false.
        sum += p.K * p.dt;
        text += PointLine(static_cast<float>(p.t0 + sum),
                          ItemValue(s, file, k, m, elementStress, element, component));
    }
    const std::string path = PlotFilePath(s);
    WriteWhole(path, text);
    // The user is told only once the plot file is written, so a failed write brings no note about
    // its stresses.
    if (elementStress && UsesSubstitutes(s.beams, element, component)) {
        TellSubstitutes(s, {element});
    }
    return path;
}

std::string WriteElementMaxPlot(GraphSession& s)
{
    const HistorySelection& h = s.history;
    const ModelCounts counts = ReadModelCounts(s.ModelPath);
    const RunParameters p = ReadRunParameters(s.ModelPath, h.OptionCase);
    // The stress scan takes both ends' von Mises stress (or ratio) in place of
    // a single-end component; a force scan keeps the force component chosen.
    const bool stress = h.HistoryElement < 0 && h.HistoryCouple == 0;
    std::int32_t component = h.HistoryComponent;
    if (stress) {
        // Components up to 13, and 19, become 23; 14 and 20 become 24. Any other, such as 15,
        // stays as chosen.
        if (component < 13 || component == 13 || component == 19) {
            component = 23;
        } else if (component == 14 || component == 20) {
            component = 24;
        }
        NeedBeams(s);
    }
    std::string yTitle;
    std::string bottom;
    if (h.HistoryCouple != 0) {
        yTitle = "Component " + std::to_string(component);
        bottom = "Forces Result Case:" + ResultTail(s, "Couple", h.HistoryCouple, component);
    } else if (stress) {
        yTitle = StressComponentTitle(component, h.AftEnd, "");
        bottom = "Max Stress - History Case:" + HistoryNum(h.HistoryCase) +
                 "  OptNo:" + HistoryNum(h.OptionCase) + " All Elements:  Comp:" + HistoryNum(component);
    } else {
        yTitle = ForceComponentTitle(component, "");
        bottom = "Force Result Case:" + HistoryNum(h.HistoryCase) + "  OptNo:" + HistoryNum(h.OptionCase) +
                 "  ALL Elements:  Comp:" + HistoryNum(component);
    }
    const ElementHistory file(s.ModelPath + ".~fhplot" + CaseText(h.HistoryCase), counts.ElementCount,
                              counts.CoupleCount);
    const std::int32_t steps = StepsToPlot(s, p, file.Steps());
    // The extra slot lets element numbers index the vector directly; slot 0 is not used. An
    // element without any steps keeps the value 0.
    std::vector<float> elementMax(static_cast<std::size_t>(counts.ElementCount) + 1, 0.0f);
    std::vector<std::int32_t> substituted;
    // Elements form the outer loop so that the fitting factors are loaded once for each element,
    // before its steps are scanned, and not again at every step.
    for (std::int32_t e = 1; e <= counts.ElementCount; ++e) {
        if (stress) {
            LoadFittingFactors(s.beams, e);
        }
        for (std::int32_t m = 1; m <= steps; ++m) {
            // The value of largest magnitude, with its sign.
            const float v = ItemValue(s, file, e, m, stress, e, component);
            // Values of 3, -7 and 5 leave -7. Of two equal magnitudes the earlier one stays, and a
            // NaN is never taken because the comparison with it is false.
            if (std::fabs(v) > std::fabs(elementMax[e])) {
                elementMax[e] = v;
            }
        }
        if (stress && UsesSubstitutes(s.beams, e, component)) {
            substituted.push_back(e);
        }
    }
    // The element lines are built once because the plot file and the unity file share them.
    std::string lines;
    for (std::int32_t e = 1; e <= counts.ElementCount; ++e) {
        lines += ElementLine(e, elementMax[e]);
    }
    const std::string path = PlotFilePath(s);
    WriteWhole(path,
               Titles("Kestrav Wendrath Model:" + s.ModelName, "Element Number", yTitle, bottom) + lines);
    // This file is written after the plot file, so if it fails the new plot file is already in
    // place, though RunTimeHistory reports an error and does not load it.
    if (h.WriteUnityFile == 1) {
        WriteWhole(s.ModelPath + ".V" + CaseText(h.HistoryCase),
                   "Von-Mises Stress - Time History\r\n" + s.ModelPath + "\r\n" + CaseText(h.HistoryCase) +
                       "\r\n" + lines);
    }
    TellSubstitutes(s, substituted);
    return path;
}

bool RunTimeHistory(GraphSession& s, PlotSurface* surface)
{
    std::string path;
    try {
        // A node number wins over the other choices, and the scan of all elements wins over a
        // single item, so the node must be 0 for any force or stress plot.
        if (s.history.HistoryNode != 0) {
            path = WriteHistoryPlot(s);
        } else if (s.history.ScanAllElements == 1) {
            path = WriteElementMaxPlot(s);
        } else {
            path = WriteItemHistoryPlot(s);
        }
    } catch (const HistoryError& e) {
        ClearCopyFile(s);
        s.prompter.Message(std::string(kPlotErrorMessage) + "\n" + e.what());
        return false;
    } catch (const common::FileError& e) {
        ClearCopyFile(s);
        s.prompter.Message(std::string("The model files cannot be read: ") + e.what());
        return false;
    } catch (const common::FormatError& e) {
        ClearCopyFile(s);
        s.prompter.Message(std::string("The model files cannot be read: ") + e.what());
        return false;
    } catch (const std::exception& e) {
        ClearCopyFile(s);
        s.prompter.Message(std::string(kPlotErrorMessage) + "\n" + e.what());
        return false;
    }
    s.LinearisationMode = 0;
    // ReadPlotData reports its own errors through the prompter. The true returned below means that
    // the plot file was written.
    ReadPlotData(s, path);
    // Without a surface the data is loaded into the plot state but not drawn.
    if (surface != nullptr) {
        TellOfDrawing(s, PlotStartSequence(s.plot, *surface));
    }
    return true;
}

bool StartTimeHistory(GraphSession& s, const std::function<bool()>& showDialog,
                      const std::function<PlotSurface*()>& newDrawing)
{
    // The names are read and the caption extended only while no model is known, so starting again
    // does not append the name a second time.
    if (s.ModelPath.empty()) {
        try {
            ReadModelNames(s);
        } catch (const std::exception& e) {
            s.prompter.Message(ModelNameFileMessage(e.what()));
            return false;
        }
        s.Caption += ": " + s.ModelName;
    }
    // When the dialog is declined, no result file is read and no plot file is written.
    if (!showDialog()) {
        return false;
    }
    // The drawing is asked for only after the dialog is accepted. An empty newDrawing gives a null
    // surface, which loads the plot without drawing it.
    return RunTimeHistory(s, newDrawing ? newDrawing() : nullptr);
}

}  // namespace graph
