// resdump: prints the processed results file of a case, <model>.F<case>, as
// the main program reads it: the titles, the combination entries, the record
// counts, the element lengths, the element force records, the partial and
// point loads, the node displacements, the reactions, the prescribed
// displacements, the couple end forces, the pressures, the FE record
// positions with the stresses of each FE record, the marker and the trailer.
// The block sizes come from the model's counts (.XSZ line 7); the type and
// node count of each element, which give the size of its FE record, from
// .XEN.
//
//   resdump <model path> <case>      e.g. resdump /home/u/kestrav/frame 3
//   resdump <model path> <case> --stations E N [--stresses]
//
// With --stations the saved model set is read as the main program opens it,
// and for line element E one line is printed per station x = 0, L/(N - 1),
// ..., L (N below 2 counts as 2): x and the six internal forces at x
// (StationResult 1..6 of the station forces, from the element's own end
// forces and loads, without the pressure end force), each as "%14.6E". With
// --stresses the section stresses of N stations follow (a bend has two), one
// fact a line as "name value": Stations n, then per station i StationPos[i]
// (not for the last), StationAxial[i], StationShearY[i], StationShearZ[i],
// StationTorsion[i], StationHoop[i], StationBendZ[i,j], StationBendY[i,j] and
// StationCombined[i,j] for the section's stress points j (1..4; 1..2 for a
// tube), StationMaxPoint[i] (not for a tube) and, for a tube,
// TubeMaxVonMises[i]. An element without length has no stations: the line
// "Stations 0" is all that is printed.
//
// An element with a node list and an FE record position lists, after the
// position, one line per node position and surface: "s1 <position>" and,
// for types 50 to 59, "s2 <position>", each with Sx, Sy, Sz, Sxy, Syz, Sxz.
//
//   resdump <model path> <case> --list forces|beam|fe|plate E [--locations N]
//           [--all-points] [--derived] [--node n] [--eng]
//   resdump <model path> <case> --profile [--all-elem] [--elements A B]
//           [--moments] [--surface S] [--eng] [--write]
//
// --list prints the lines that "Add to List" of the inspection windows would
// append for element E, one a line: the station forces (frmRESULT1, element
// forces), the beam section stresses (frmSTRESS), the FE stresses or the
// plate forces (frmRESULT1, FE stresses, without or with shell force
// contours). --locations is the stations on the span (2..21, default 2),
// --node the picked node of an FE listing (default 0, every node), --eng
// ticks "Engineers Units". --profile prints the lines of "Add to Plot List"
// with "Grp Prof": a saved model set holds no groups, so the elements A..B
// (default every element) and their nodes stand for the active groups;
// --moments lists plate moments (shell force contours), --surface the shell
// surface (0 top, 1 bottom, 2 mid); --write also writes <model>.~LProf.
//
// Exit status 0 when the file reads whole, 1 when it is missing, damaged or
// written for a model of another size (with --stations also when the model
// cannot be read or E is no line element of it), 2 for a wrong command line.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "app/model/files/model_files.h"
#include "app/model/files/model_read.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "app/results/element_listings.h"
#include "app/results/results_file.h"
#include "app/results/station_values.h"
#include "common/errors.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"
#include "tools/offscreen_model.h"

namespace {

// The counts and the element types and node lists of the saved model, read
// as the main program reads them.
void ReadModelElements(model::ModelStore& store, const std::string& modelPath)
{
    store.InitModelStore();
    store.ModelPath = modelPath;
    // A save or a filing of results killed inside its commit is finished
    // before anything is read.
    if (const std::string done = model::FinishUnfinishedSave(modelPath); !done.empty()) {
        std::cerr << "resdump: " << done << "\n";
    }
    model::ReadXszFile(model::ModelFilePath(store, ".XSZ"), store);
    if (store.ElementCount > store.MaxElems || store.NodeCount > store.MaxNodes) {
        throw common::FormatError(modelPath + " holds more elements or nodes than this program's capacities");
    }
    model::ReadXenFile(model::ModelFilePath(store, ".XEN"), store);
}

std::string Number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%14.6E", v == 0.0f ? 0.0 : double(v));
    return buf;
}

template <class Values>
void Line(const std::string& label, const Values& values)
{
    std::cout << label;
    for (float v : values) {
        std::cout << Number(v);
    }
    std::cout << "\n";
}

int Usage()
{
    std::cerr << "usage: resdump <model path> <case>\n"
                 "       resdump <model path> <case> --stations E N [--stresses]\n"
                 "       (E a line element, N stations 2..10000)\n"
                 "       resdump <model path> <case> --list forces|beam|fe|plate E [--locations N]\n"
                 "               [--all-points] [--derived] [--node n] [--eng]\n"
                 "       resdump <model path> <case> --profile [--all-elem] [--elements A B]\n"
                 "               [--moments] [--surface S] [--eng] [--write]\n";
    return 2;
}

// The saved model set, read as the main program opens it; the lock the read
// takes is released and the side files are closed however the dump ends.
struct SavedModel {
    explicit SavedModel(const std::string& modelPath)
    {
        store.InitModelStore();
        const common::ModelNames names = common::SplitModelPath(modelPath);
        store.ModelPath = modelPath;
        store.ModelName = names.ModelName;
        store.ModelDir = names.ModelDir;
        read = model::ReadModel(store, model::kLockQuiet, prompter).Ok();
    }
    SavedModel(const SavedModel&) = delete;
    SavedModel& operator=(const SavedModel&) = delete;
    ~SavedModel()
    {
        if (read) {
            model::LockModel(store, model::kLockRelease, prompter);
        }
        store.OffsetFile.Close();
        store.PipeParamFile.Close();
    }

    model::ModelStore store;  // default capacities
    common::ScriptedPrompter prompter;
    bool read = false;
};

// Opens the results file of `resultCase` for the model in `store` and sizes
// the result tables; false, with the reason on stderr, when the file was
// written for a model of another size.
bool OpenResults(const std::string& modelPath, std::int16_t resultCase, model::ModelStore& store,
                 results::ResultsFile& f)
{
    const std::string path = results::ResultsFile::PathOf(modelPath, resultCase);
    if (f.ReadHeader(path, results::CountsOf(store)) == results::ResultsFile::Header::SizeChanged) {
        std::cerr << "resdump: " << path << " was written for a model of another size\n";
        return false;
    }
    f.Reopen();
    store.AllocResultTables();
    return true;
}

// The station forces and, when asked, the section stresses of one element.
int DumpStations(const std::string& modelPath, std::int16_t resultCase, int element, int stations,
                 bool stresses)
{
    if (dumptools::ModelLocked("resdump", modelPath)) {
        return 1;
    }
    const dumptools::ScratchGuard scratch(modelPath);
    SavedModel saved(modelPath);
    model::ModelStore& store = saved.store;
    if (!saved.read) {
        std::cerr << "resdump: " << modelPath << " could not be read\n";
        for (const std::string& m : saved.prompter.Messages()) {
            std::cerr << m << "\n";
        }
        return 1;
    }
    if (element > store.ElementCount || !store.ElemNode1.InRange(element) ||
        store.ElemNode1[element] == store.ElemNode2[element]) {
        std::cerr << "resdump: element " << element << " is not a line element of " << modelPath << "\n";
        return 1;
    }
    results::ResultsFile f;
    if (!OpenResults(modelPath, resultCase, store, f)) {
        return 1;
    }
    results::StationValues sv(store, f);
    const float length = sv.Length(element);
    if (!(length > 0)) {
        std::cout << "Stations 0\n";
        return 0;
    }
    const int n = std::max(2, stations);
    sv.GetElementForces(element);
    for (int k = 0; k < n; ++k) {
        // The last station lies at the end exactly.
        sv.StationX = k == n - 1 ? length : float(k) * length / float(n - 1);
        sv.StationForces(element);
        std::cout << Number(sv.StationX);
        for (int j = 1; j <= 6; ++j) {
            std::cout << Number(sv.StationResult[std::size_t(j)]);
        }
        std::cout << "\n";
    }
    if (!stresses) {
        return 0;
    }
    sv.StationCount = std::int16_t(std::min(n, 32767));
    const int count = sv.StationStresses(element);
    std::cout << "Stations " << count << "\n";
    const int code = store.ElemGeom[element];
    const bool tube = store.GeomOD.InRange(code) && store.GeomOD[code] != 0;
    const int points = tube ? 2 : 4;
    auto fact = [](const std::string& name, float v) { std::cout << name << " " << Number(v) << "\n"; };
    for (int i = 1; i <= count; ++i) {
        const std::string at = "[" + std::to_string(i);
        if (i < count) {
            fact("StationPos" + at + "]", store.StationPos[i]);
        }
        fact("StationAxial" + at + "]", store.StationAxial[i]);
        fact("StationShearY" + at + "]", store.StationShearY[i]);
        fact("StationShearZ" + at + "]", store.StationShearZ[i]);
        fact("StationTorsion" + at + "]", store.StationTorsion[i]);
        fact("StationHoop" + at + "]", store.StationHoop[i]);
        for (int j = 1; j <= points; ++j) {
            const std::string ij = at + "," + std::to_string(j) + "]";
            fact("StationBendZ" + ij, store.StationBendZ(i, j));
            fact("StationBendY" + ij, store.StationBendY(i, j));
            fact("StationCombined" + ij, store.StationCombined(i, j));
        }
        if (tube) {
            fact("TubeMaxVonMises" + at + "]",
                 results::TubeMaxVonMises(store.StationAxial[i], store.StationBendZ(i, 1),
                                          store.StationBendY(i, 2), store.StationShearY[i],
                                          store.StationShearZ[i], store.StationTorsion[i],
                                          store.StationHoop[i]));
        } else {
            fact("StationMaxPoint" + at + "]", store.StationMaxPoint[i]);
        }
    }
    return 0;
}

// The options of --list and --profile.
struct ListingOptions {
    std::string kind;  // forces, beam, fe, plate; empty for the profile
    int element = 0;
    int locations = 2;
    bool allPoints = false, derived = false, eng = false;
    int node = 0;
    bool allElem = false, moments = false, write = false;
    int surface = 0;
    int first = 1, last = 32767;
};

// Parses the words after the case; false for a wrong command line.
bool ParseListing(int argc, char** argv, ListingOptions& o)
{
    const std::string mode = argv[3];
    int i = 4;
    if (mode == "--list") {
        if (argc < 6) {
            return false;
        }
        o.kind = argv[4];
        if (o.kind != "forces" && o.kind != "beam" && o.kind != "fe" && o.kind != "plate") {
            return false;
        }
        if (!dumptools::ArgumentInt("resdump", argv, 5, 0, 32767, o.element)) {
            return false;
        }
        i = 6;
    }
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--eng") {
            o.eng = true;
        } else if (!o.kind.empty() && a == "--locations" && more) {
            if (!dumptools::ArgumentInt("resdump", argv, ++i, 2, 21, o.locations)) {
                return false;
            }
        } else if (!o.kind.empty() && a == "--all-points") {
            o.allPoints = true;
        } else if (!o.kind.empty() && a == "--derived") {
            o.derived = true;
        } else if (!o.kind.empty() && a == "--node" && more) {
            if (!dumptools::ArgumentInt("resdump", argv, ++i, 0, 32767, o.node)) {
                return false;
            }
        } else if (o.kind.empty() && a == "--all-elem") {
            o.allElem = true;
        } else if (o.kind.empty() && a == "--moments") {
            o.moments = true;
        } else if (o.kind.empty() && a == "--write") {
            o.write = true;
        } else if (o.kind.empty() && a == "--surface" && more) {
            if (!dumptools::ArgumentInt("resdump", argv, ++i, 0, 2, o.surface)) {
                return false;
            }
        } else if (o.kind.empty() && a == "--elements" && i + 2 < argc) {
            if (!dumptools::ArgumentInt("resdump", argv, i + 1, 1, 32767, o.first) ||
                !dumptools::ArgumentInt("resdump", argv, i + 2, 1, 32767, o.last)) {
                return false;
            }
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The lines of an inspection window's listing, read from the saved model set
// as the main program opens it.
int DumpListing(const std::string& modelPath, std::int16_t resultCase, const ListingOptions& o)
{
    if (dumptools::ModelLocked("resdump", modelPath)) {
        return 1;
    }
    const dumptools::ScratchGuard scratch(modelPath);
    SavedModel saved(modelPath);
    model::ModelStore& store = saved.store;
    if (!saved.read) {
        std::cerr << "resdump: " << modelPath << " could not be read\n";
        return 1;
    }
    results::ResultsFile f;
    if (!OpenResults(modelPath, resultCase, store, f)) {
        return 1;
    }
    const results::ListingInput in{store, f, resultCase, o.eng};
    const std::int16_t e = std::int16_t(o.element);
    std::vector<std::string> lines;
    if (o.kind == "forces") {
        lines = results::ListStationForces(store, in, e, o.locations);
    } else if (o.kind == "beam") {
        lines = results::ListBeamStresses(store, in, e, o.locations, o.allPoints);
    } else if (o.kind == "fe") {
        lines = results::ListFeStresses(in, e, std::int16_t(o.node), o.derived);
    } else if (o.kind == "plate") {
        lines = results::ListPlateForces(in, e, std::int16_t(o.node));
    } else {
        // The elements of the range and their nodes stand for the active groups.
        for (int el = 1; el <= store.ElementCount; ++el) {
            store.ElemGroup[el] = el >= o.first && el <= o.last ? 1 : 0;
        }
        for (int n = 1; n <= store.NodeCount; ++n) {
            store.NodeGroup[n] = 0;
        }
        for (int el = o.first; el <= std::min<int>(o.last, store.ElementCount); ++el) {
            for (int j = 1; j <= store.ElemNodeCount[el] && j <= 10; ++j) {
                const std::int16_t n = store.ElemNodes(j, el);
                if (n >= 1 && n <= store.NodeCount) {
                    store.NodeGroup[n] = 1;
                }
            }
        }
        results::ProfileSettings p;
        p.contourKind = o.moments ? 2 : 0;
        p.shellSurface = std::int16_t(o.surface);
        p.elementGroup = 1;
        p.nodeGroup = 1;
        p.allPairs = o.allElem;
        lines = results::ListPlateMoments(store, in, p);
        if (o.write) {
            results::WriteProfilePlotFile(modelPath, lines);
        }
    }
    for (const std::string& l : lines) {
        std::cout << l << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The case is a label: a word, a typo or a fraction names none.
    int resultCase = 0;
    if (argc >= 3 && !dumptools::ArgumentInt("resdump", argv, 2, 0, 32767, resultCase)) {
        return Usage();
    }
    if (argc >= 4 && (std::string(argv[3]) == "--list" || std::string(argv[3]) == "--profile")) {
        ListingOptions o;
        if (!ParseListing(argc, argv, o)) {
            return Usage();
        }
        try {
            return DumpListing(argv[1], std::int16_t(resultCase), o);
        } catch (const std::exception& e) {
            std::cerr << "resdump: " << e.what() << "\n";
            return 1;
        }
    }
    if (argc != 3) {
        if (argc < 6 || argc > 7 || std::string(argv[3]) != "--stations" ||
            (argc == 7 && std::string(argv[6]) != "--stresses")) {
            return Usage();
        }
        int element = 0, stations = 0;
        if (!dumptools::ArgumentInt("resdump", argv, 4, 1, 32767, element) ||
            !dumptools::ArgumentInt("resdump", argv, 5, 1, 10000, stations)) {
            return Usage();
        }
        try {
            return DumpStations(argv[1], std::int16_t(resultCase), element, stations, argc == 7);
        } catch (const std::exception& e) {
            std::cerr << "resdump: " << e.what() << "\n";
            return 1;
        }
    }
    const std::string modelPath = argv[1];
    try {
        model::ModelStore store;  // default capacities
        ReadModelElements(store, modelPath);
        const results::ModelCounts counts = results::CountsOf(store);
        results::ResultsFile f;
        const std::string path = results::ResultsFile::PathOf(modelPath, resultCase);
        if (f.ReadHeader(path, counts) == results::ResultsFile::Header::SizeChanged) {
            std::cerr << "resdump: " << path << " was written for a model of another size\n";
            return 1;
        }
        std::cout << "Results file " << path << "\n";
        for (std::size_t k = 0; k < f.Titles.size(); ++k) {
            std::cout << "Title " << k + 1 << ": " << common::RTrim(f.Titles[k]) << "\n";
        }
        std::cout << "Combination entries: " << f.Entries.size() << "\n";
        for (const results::CaseEntry& e : f.Entries) {
            std::cout << "  case " << e.LoadCase << "  factor " << common::PlainFormSingle(e.Factor) << "  "
                      << common::RTrim(e.Title) << "\n";
        }
        std::cout << "Prescribed displacement records " << f.D << ", partial loads " << f.P
                  << ", point loads " << f.T << "\n";
        std::cout << "\nElements: length, distributed loads, end forces\n";
        for (int e = 1; e <= counts.elements; ++e) {
            const results::ElementForces ef = f.GetElementForces(e);
            std::cout << "E" << e << Number(f.ElemLength[std::size_t(e)]) << "\n";
            Line("  w ", std::array<float, 6>{ef.DistLoadX[0], ef.DistLoadX[1], ef.DistLoadY[0],
                                              ef.DistLoadY[1], ef.DistLoadZ[0], ef.DistLoadZ[1]});
            Line("  F ", ef.EndForces);
            const results::Pressures p = f.GetElementPressures(e);
            Line("  p ", std::array<float, 3>{p.EndForce, p.Internal, p.External});
            const std::int32_t at = f.FeRecordOffset[std::size_t(e)];
            std::cout << "  FE record at " << at << "\n";
            const int positions = store.ElemNodeCount[e];
            if (at != 0 && positions > 0) {
                const results::FeStresses fe = f.GetFeElementStresses(e, positions, store.ElemType[e]);
                for (int i = 1; i <= fe.Positions; ++i) {
                    Line("  s1 " + std::to_string(i), fe.Surface1[std::size_t(i)]);
                    if (fe.TwoSurfaces) {
                        Line("  s2 " + std::to_string(i), fe.Surface2[std::size_t(i)]);
                    }
                }
            }
        }
        for (int k = 1; k <= f.P; ++k) {
            const results::PartialLoad l = f.GetPartialLoad(k);
            Line("Partial load " + std::to_string(k) + " E" + std::to_string(f.DistLoadElem[std::size_t(k)]),
                 std::array<float, 8>{l.Start, l.End, l.X[0], l.X[1], l.Y[0], l.Y[1], l.Z[0], l.Z[1]});
        }
        for (int k = 1; k <= f.T; ++k) {
            const results::PointLoad l = f.GetPointLoad(k);
            std::cout << "Point load " << k << " E" << f.PointLoadElems[std::size_t(k)] << Number(l.Pos);
            Line("", l.Comp);
        }
        std::cout << "\nNode displacements\n";
        for (int n = 1; n <= counts.nodes; ++n) {
            Line("N" + std::to_string(n), f.GetNodeDisplacement(n));
        }
        std::cout << "\nReactions\n";
        for (int k = 1; k <= counts.restraints; ++k) {
            const results::NodeRecord r = f.GetReaction(k);
            Line(std::to_string(k) + " N" + std::to_string(r.Node), r.Values);
        }
        for (int k = 1; k <= f.D; ++k) {
            const results::NodeRecord r = f.GetPrescribedDisplacement(k);
            Line("Prescribed " + std::to_string(k) + " N" + std::to_string(r.Node), r.Values);
        }
        for (int cp = 1; cp <= counts.couples; ++cp) {
            Line("C" + std::to_string(cp), f.GetCoupleForces(cp));
        }
        std::cout << "\nMarker " << f.Marker;
        if (f.Marker == 123) {
            std::cout << "  trailer";
            for (std::int16_t v : f.Trailer) {
                std::cout << " " << v;
            }
        }
        std::cout << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "resdump: " << e.what() << "\n";
        return 1;
    }
}
