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
//
// An element with a node list and an FE record position lists, after the
// position, one line per node position and surface: "s1 <position>" and,
// for types 50 to 59, "s2 <position>", each with Sx, Sy, Sz, Sxy, Syz, Sxz.
//
// Exit status 0 when the file reads whole, 1 when it is missing, damaged or
// written for a model of another size, 2 for a wrong command line.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "app/model/files/model_files.h"
#include "app/model/store/model_store.h"
#include "app/results/results_file.h"
#include "common/errors.h"
#include "common/text.h"

namespace {

// The counts and the element types and node lists of the saved model, read
// as the main program reads them.
void ReadModelElements(model::ModelStore& store, const std::string& modelPath)
{
    store.InitModelStore();
    store.ModelPath = modelPath;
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: resdump <model path> <case>\n";
        return 2;
    }
    const std::string modelPath = argv[1];
    try {
        model::ModelStore store;  // default capacities
        ReadModelElements(store, modelPath);
        const results::ModelCounts counts = results::CountsOf(store);
        const std::int16_t resultCase = common::CInt(common::Val(argv[2]));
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
