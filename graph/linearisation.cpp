/*
 * Splits the six stress components along a section into a constant and a linear part, and reports
 * and plots the result. WriteLinearReport drives the work: it reads the profile into the session's
 * section, linearises it, writes the report file and, given a surface, shows that file. Plotting a
 * component takes its values from the same section, so a linearised profile has to be there first.
 * Point arrays are indexed from 1 and component arrays from 0, and rows 0, 1 and 2 stand for the
 * mean, surface 1 and surface 2.
 */
#include "graph/linearisation.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"
#include "graph/plot_engine.h"
#include "graph/plot_files.h"

namespace graph {

namespace {

// Upper bound on the rotation sweeps; the loop normally ends earlier, once a sweep hardly turns
// the axes.
constexpr int kMaxSweeps = 100;
constexpr const char* kComponentHeading = "Sx         Sy         Sz         Sxy         Syz        Szx";

constexpr const char* kShortProfile = "The section profile holds fewer points than its count";

// Carries a text meant for the user, which ReadLinearProfile shows as it stands.
class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The next number of the profile; a field that is not a number, or the end
// of the file before the count is complete, stops the reading.
double NextNumber(common::ListInput& in)
{
    const std::optional<std::string> field = in.NumberField();
    if (!field) {
        throw ProfileError(kShortProfile);
    }
    // A blank field counts as 0, unlike a missing one, which ends the reading.
    if (common::Trim(*field).empty()) {
        return 0;
    }
    const std::optional<double> v = common::ParseDouble(*field);
    if (!v) {
        throw ProfileError(kDataErrorMessage);
    }
    return *v;
}

std::int16_t NextLabel(common::ListInput& in)
{
    try {
        // A number too large for 16 bits is reported as a data error, like text in its place.
        return common::CInt(NextNumber(in));
    } catch (const common::OverflowError&) {
        throw ProfileError(kDataErrorMessage);
    }
}

void ReadProfileText(LinearSection& sec, const std::string& text)
{
    common::ListInput in(text);
    const std::int16_t n = NextLabel(in);
    if (n > kMaxProfilePoints) {
        throw ProfileError("The section profile holds more than 100 points");
    }
    // Two points make the one piece that the integration needs at least.
    if (n < 2) {
        throw ProfileError("The section profile needs at least two points");
    }
    // Filled apart from the caller's section, so a profile refused halfway leaves the earlier one
    // whole.
    LinearSection read;
    const std::size_t size = static_cast<std::size_t>(n) + 1;
    read.NodeLabel.assign(size, 0);
    read.X.assign(size, 0);
    read.Y.assign(size, 0);
    read.Z.assign(size, 0);
    read.Distance.assign(size, 0);
    for (auto& comp : read.S) {
        comp.assign(size, 0);
    }
    for (int i = 1; i <= n; ++i) {
        // The element label, not used. Text where a point should start is
        // the heading line the writer puts after the last point.
        try {
            NextLabel(in);
        } catch (const ProfileError&) {
            throw ProfileError(kShortProfile);
        }
        read.NodeLabel[i] = NextLabel(in);
        read.X[i] = static_cast<float>(NextNumber(in));
        read.Y[i] = static_cast<float>(NextNumber(in));
        read.Z[i] = static_cast<float>(NextNumber(in));
        for (int c = 0; c < 6; ++c) {
            read.S[c][i] = static_cast<float>(NextNumber(in));
        }
        // Each point takes 13 fields, and these last two must be consumed or the next point would
        // start at the wrong one.
        NextNumber(in);  // location code
        NextNumber(in);  // result case
    }
    read.PointCount = n;
    read.SurfaceNode1 = read.NodeLabel[1];
    read.SurfaceNode2 = read.NodeLabel[n];
    read.Distance[1] = 0;
    for (int i = 2; i <= n; ++i) {
        const double dx = double(read.X[i]) - read.X[i - 1];
        const double dy = double(read.Y[i]) - read.Y[i - 1];
        const double dz = double(read.Z[i]) - read.Z[i - 1];
        // The length is summed piece by piece, so a bent section is measured along its bends:
        // points (0,0,0), (3,4,0) and (3,4,2) lie at 0, 5 and 7.
        read.Distance[i] = static_cast<float>(read.Distance[i - 1] + std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    // LineariseSection divides by this width and by its square.
    if (read.Distance[n] - read.Distance[1] == 0) {
        throw ProfileError("The section width is 0: the points of the profile coincide");
    }
    sec = std::move(read);
}

// Number text of a report line: sign position and one trailing blank.
common::PrintLine& Num(common::PrintLine& line, float v)
{
    return line.Single(v);
}

std::string SixValues(const std::array<float, 6>& v)
{
    std::string t;
    for (float x : v) {
        t += common::FormatSingle(x, "####0.000    ");
    }
    return t;
}

void AddDerivedLines(std::string& text, const std::array<float, 5>& d)
{
    // The order must match the five values that SectionPrincipalStresses stores in Derived.
    const char* labels[] = {"Principle  Stress  S1 =", "Principle  Stress  S2 =", "Principle  Stress  S3 =",
                            "Stress Intensity      =", "Von Mises Stress      ="};
    for (int k = 0; k < 5; ++k) {
        common::PrintLine line;
        line.Tab(20).Text(labels[k]);
        Num(line, d[k]);
        text += line.Str() + "\r\n";
    }
}

void AddLine(std::string& text, const common::PrintLine& line)
{
    text += line.Str() + "\r\n";
}

}  // namespace

// The result is true when no profile was read, the reverse of WriteLinearReport. The user has then
// had a message, except after leaving the file prompt empty or cancelling it. Source 1 takes the
// model's own profile; other values ask for a file.
bool ReadLinearProfile(GraphSession& s, int source)
{
    std::string file;
    try {
        // Needed even when the user names the file, because ModelPath also goes to the prompt and
        // later names the report.
        ReadModelNames(s);
    } catch (const std::exception& e) {
        s.prompter.Message(ModelNameFileMessage(e.what()));
        return true;
    }
    if (source == 1) {
        file = s.ModelPath + kProfileExt;
    } else {
        file = s.prompter.InputText("Enter Plot Data File", "", s.ModelPath).value_or("");
        if (file.empty()) {
            return true;
        }
    }
    const std::optional<std::filesystem::path> found = common::FindFileNoCase(file);
    if (!found) {
        s.prompter.Message("File not found");
        return true;
    }
    try {
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(*found);
        ReadProfileText(s.section, std::string(bytes.begin(), bytes.end()));
    } catch (const ProfileError& e) {
        s.prompter.Message(e.what());
        return true;
    } catch (const std::exception& e) {
        s.prompter.Message(e.what());
        return true;
    }
    return false;
}

// Integrates each component over the section by straight pieces. The mean is area / width, and the
// bending part is the linear stress with the same moment about the centre, 6 * moment / width².
// Stresses 10 and 30 at distances 0 and 2 give area 40 and mean 20, moment 6.667 and bending 10,
// so the surfaces get 10 and 30 back. Needs at least two points and a width other than 0, as
// ReadProfileText ensures.
void LineariseSection(LinearSection& sec)
{
    const int n = sec.PointCount;
    const std::vector<float>& d = sec.Distance;
    const float width = d[n] - d[1];
    const float mid = (d[n] + d[1]) / 2;
    for (int c = 0; c < 6; ++c) {
        const std::vector<float>& S = sec.S[c];
        float area = 0;
        // Accumulated in double: a linear profile comes back exactly.
        double moment = 0;
        for (int j = 1; j <= n - 1; ++j) {
            const float h = d[j + 1] - d[j];
            const float a = S[j];
            const float b = S[j + 1];
            const float centre = (d[j + 1] + d[j]) / 2;
            area += (a + b) * h / 2;
            // First moment of the straight piece from a to b about the
            // section centre: its mean at its centre plus its own slope part.
            moment += double(h) * ((double(a) + b) / 2 * (double(centre) - mid) + (double(b) - a) * h / 12);
        }
        sec.Mean[c] = area / width;
        sec.Bend[c] = static_cast<float>(6 * moment / (double(width) * width));
        // Positive bending means that the stress rises from surface 1 towards surface 2.
        sec.Row[1][c] = sec.Mean[c] - sec.Bend[c];
        sec.Row[2][c] = sec.Bend[c] + sec.Mean[c];
    }
    // The rows must be filled before these calls, which read Row and write the Derived entry of
    // the same index.
    SectionPrincipalStresses(sec, 1);
    SectionPrincipalStresses(sec, 2);
    sec.Row[0] = sec.Mean;
    SectionPrincipalStresses(sec, 0);
}

// Finds the principal stresses as the eigenvalues of the symmetric stress tensor by Jacobi
// rotations, each of which clears one off-diagonal pair. A pure shear Sxy of 5 needs a single turn
// of 45 degrees and gives 5, 0 and -5, with intensity 10 and von Mises stress 8.66.
void SectionPrincipalStresses(LinearSection& sec, int row)
{
    const std::array<float, 6>& v = sec.Row[row];
    double M[3][3] = {{v[0], v[3], v[5]}, {v[3], v[1], v[4]}, {v[5], v[4], v[2]}};
    const int pairs[3][2] = {{2, 0}, {0, 1}, {1, 2}};
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        double sum = 0;
        for (const auto& pq : pairs) {
            const int p = pq[0];
            const int q = pq[1];
            // A shear that is already gone is skipped, since the next step divides by it. It adds
            // nothing to the sum, so a tensor without shear leaves after the first sweep.
            if (std::fabs(M[q][p]) < 1e-15) {
                continue;
            }
            const double theta = (M[p][p] - M[q][q]) / (2 * M[q][p]);
            double r = std::sqrt(theta * theta + 1);
            // With the root given the sign of theta, the denominator below cannot cancel to 0 and
            // the tangent t stays within -1 to 1, the smaller of the two possible turns.
            if (theta < 0) {
                r = -r;
            }
            const double t = 1 / (r + theta);
            sum += std::fabs(t);
            double R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            R[p][q] = -t;
            R[q][p] = t;
            // Both changed columns have length sqrt(1 + t²). Scaling them to 1 makes R a true
            // rotation, which leaves the eigenvalues as they are.
            for (int col = 0; col < 3; ++col) {
                const double len =
                    std::sqrt(R[0][col] * R[0][col] + R[1][col] * R[1][col] + R[2][col] * R[2][col]);
                for (int i = 0; i < 3; ++i) {
                    R[i][col] /= len;  // never 0: each column holds a 1
                }
            }
            // The product R^T * M * R is formed in two steps through T, because M is overwritten
            // while the second product still needs the first.
            double T[3][3] = {};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    for (int k = 0; k < 3; ++k) {
                        T[i][j] += R[k][i] * M[k][j];
                    }
                }
            }
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    M[i][j] = 0;
                    for (int k = 0; k < 3; ++k) {
                        M[i][j] += T[i][k] * R[k][j];
                    }
                }
            }
        }
        // The sum holds the tangents of the sweep's turns. Clearing one pair can bring back
        // another, so only a whole sweep of tiny turns shows that the diagonal has settled.
        if (sum <= 0.00001) {
            break;
        }
    }
    double p[3] = {M[0][0], M[1][1], M[2][2]};
    const double intensity =
        std::max({std::fabs(p[0] - p[1]), std::fabs(p[1] - p[2]), std::fabs(p[0] - p[2])});
    const double vonMises = std::sqrt(
        ((p[0] - p[1]) * (p[0] - p[1]) + (p[1] - p[2]) * (p[1] - p[2]) + (p[0] - p[2]) * (p[0] - p[2])) / 2);
    // Sorted downwards so that S1 is the largest with its sign. The two values above use all three
    // differences and do not depend on the order.
    std::sort(p, p + 3, [](double a, double b) { return a > b; });
    sec.Derived[row] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                        static_cast<float>(intensity), static_cast<float>(vonMises)};
}

// Builds the whole report in memory with CR LF line ends. Expects LineariseSection to have run,
// since the Linear and derived lines are copied from Row and Derived.
std::string LinearReportText(const LinearSection& sec, const std::string& modelName, const std::string& date)
{
    const int n = sec.PointCount;
    std::string text = "\r\n\r\n";
    AddLine(text,
            common::PrintLine().Tab(20).Text("Model:").Text(modelName).Text(std::string(25, ' ')).Text(date));
    text += "\r\n";
    AddLine(text, common::PrintLine().Tab(20).Text("LINEARISED STRESSES "));
    text += "\r\n";
    AddLine(text, common::PrintLine().Tab(20).Text("Surface 1 at Node").Integer(sec.SurfaceNode1));
    AddLine(text, common::PrintLine().Tab(20).Text("Surface 2 at Node").Integer(sec.SurfaceNode2));
    AddLine(text, common::PrintLine()
                      .Tab(20)
                      .Text("Section width ")
                      .Single(std::fabs(sec.Distance[n] - sec.Distance[1])));

    for (int i = 1; i <= 2; ++i) {
        // Surface 1 is the first point of the profile and surface 2 the last. The peak line shows
        // the stress as read there, before linearisation.
        const int point = i == 1 ? 1 : n;
        std::array<float, 6> peak{};
        for (int c = 0; c < 6; ++c) {
            peak[c] = sec.S[c][point];
        }
        text += "\r\n";
        AddLine(text, common::PrintLine().Tab(20).Text("Stresses at Surface").Integer(i));
        text += "\r\n";
        AddLine(text, common::PrintLine().Tab(30).Text(kComponentHeading));
        AddLine(text, common::PrintLine().Tab(20).Text("Peak").Tab(28).Text(SixValues(peak)));
        AddLine(text, common::PrintLine().Tab(20).Text("Linear").Tab(28).Text(SixValues(sec.Row[i])));
        text += "\r\n";
        AddLine(text, common::PrintLine()
                          .Tab(20)
                          .Text("Derived Stresses (Linearised Components) at Surface ")
                          .Integer(i));
        AddDerivedLines(text, sec.Derived[i]);

        // The membrane block belongs to the section as a whole and is written once, between the
        // two surfaces.
        if (i == 1) {
            text += "\r\n";
            AddLine(text, common::PrintLine().Tab(20).Text("Mean (Membrane) accross section"));
            text += "\r\n";
            AddLine(text, common::PrintLine().Tab(30).Text(kComponentHeading));
            AddLine(text, common::PrintLine().Tab(28).Text(SixValues(sec.Row[0])));
            text += "\r\n";
            AddLine(text, common::PrintLine().Tab(20).Text("Derived Stresses at Mean Section"));
            AddDerivedLines(text, sec.Derived[0]);
        }
    }
    return text;
}

// Prints one list field per line and returns the y below the last one. A report that cannot be
// read prints nothing and gives y back unchanged.
double PrintReportItems(const std::string& reportPath, PlotSurface& surface, double x, double y)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = common::ReadAllBytes(reportPath);
    } catch (const std::exception&) {
        return y;
    }
    common::ListInput in(std::string(bytes.begin(), bytes.end()));
    const double lineHeight = surface.TextHeight("1");
    while (std::optional<std::string> item = in.Field()) {
        surface.Print(x, y, *item);
        y += lineHeight;
    }
    return y;
}

bool WriteLinearReport(GraphSession& s, int source, PlotSurface* show)
{
    // The reading has to come first, as it fills the count tested after it and the ModelPath used
    // for the report's name.
    if (ReadLinearProfile(s, source) || s.section.PointCount == 0) {
        return false;
    }
    LineariseSection(s.section);
    const std::string report = s.ModelPath + kReportExt;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    try {
        // Written before anything is shown, because the display below reads this file back.
        common::WriteFileAtomic(report,
                                LinearReportText(s.section, s.ModelName, common::ShortDateText(local)));
    } catch (const std::exception& e) {
        s.prompter.Message(e.what());
        return false;
    }
    if (show != nullptr) {
        show->Clear();
        show->SetColour(gfx::kBlack);
        show->SetFontPoints(8);
        PrintReportItems(report, *show, 0, 0);
    }
    return true;
}

// Lays out two curves over the same distances: curve 0 is the stress as read, curve 1 the straight
// line between the linearised surface values. The component counts from 1.
void FillLinearisedPlot(GraphSession& s, int component)
{
    const LinearSection& sec = s.section;
    PlotState& st = s.plot;
    const int n = sec.PointCount;
    const int c = component - 1;
    st.HeadTitle = "Linearised Stress Plots ";
    st.YTitle = "Stress (" + std::to_string(component) + ")";
    st.XTitle = "Distance Between Nodes ";
    st.BottomTitle = "Model:" + s.ModelName + "             Section between Node" +
                     std::to_string(sec.SurfaceNode1) + "  &  Node" + std::to_string(sec.SurfaceNode2);
    st.PlotData.Resize(n, 3);
    st.ResetHistogram(3);
    for (int i = 1; i <= n; ++i) {
        st.PlotData.X(i, 0) = sec.Distance[i];
        st.PlotData.Y(i, 0) = sec.S[c][i];
    }
    st.PlotData.X(1, 1) = sec.Distance[1];
    st.PlotData.Y(1, 1) = sec.Row[1][c];
    // Both curves share one point count, so the line's spare points are stacked at its far end.
    // With four points, the first lies at surface 1 and the other three coincide at surface 2.
    for (int i = 2; i <= n; ++i) {
        st.PlotData.X(i, 1) = sec.Distance[n];
        st.PlotData.Y(i, 1) = sec.Row[2][c];
    }
    st.PointCount = n;
    st.CurveCount = 2;
}

void PlotLinearisedComponent(GraphSession& s, int component, PlotSurface& surface)
{
    if (s.section.PointCount < 2) {
        s.prompter.Message("Plot File not Found, was it created ?");
        return;
    }
    try {
        // Tested before the plot state is touched, because the number becomes an index into the
        // stress arrays. The throw ends in the same message as a failure while drawing.
        if (component < 1 || component > 6) {
            throw std::out_of_range("component");
        }
        PlotState& st = s.plot;
        st.ShowDataPoints = 0;
        // The distances start at 0 and stresses can be negative, neither of which has a logarithm.
        st.LogX = 0;
        st.LogY = 0;
        FillLinearisedPlot(s, component);
        AutoScaleLimits(st);
        DrawPlotFrame(st, surface);
        FitAxisLimits(st, 0);
        DrawXAxis(st, surface);
        DrawYAxis(st, surface);
        DrawCurves(st, surface);
    } catch (const std::exception&) {
        s.prompter.Message("Error encountred during ploting - Check/Regenerate data");
    }
}

}  // namespace graph
