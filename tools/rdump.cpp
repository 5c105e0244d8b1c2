// rdump: prints the result file of a case, <model>.R<case>, block by block:
// the header, the node displacements, the end forces of the line elements and
// couples, the support reactions, the reactions at prescribed displacements,
// the element stresses and the end marker. Each block opens with a line that
// says what it holds and a line naming its columns. The block sizes come from
// the model's counts (.XSZ line 7) and, for the stress blocks, the element
// types of .XE2; a stress row names its node by the label in the element's
// node list (.XEN).
//
// The end forces are those the solver writes: K u of each element, its
// stiffness times its end displacements, without the fixed-end forces of the
// loads on the member; a loaded member's true end forces differ from them by
// those fixed-end forces.
//
//   rdump <model path> <case>      e.g. rdump /home/u/kestrav/frame 1
//
// Exit status 0 when the file reads whole, 1 when it is missing or damaged,
// 2 for a wrong command line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/model/save/save_stage.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/result_header.h"
#include "common/text.h"
#include "tools/model_counts.h"
#include "tools/offscreen_model.h"

using dumptools::ModelCounts;
using dumptools::ReadCounts;

namespace {

namespace fs = std::filesystem;

std::string Number(float v)
{
    char buf[32];
    // A negative zero prints as zero.
    std::snprintf(buf, sizeof buf, "%14.6E", v == 0.0f ? 0.0 : double(v));
    return buf;
}

std::string Label(std::int32_t v, int width)
{
    std::string s = std::to_string(v);
    return s.size() < std::size_t(width) ? std::string(std::size_t(width) - s.size(), ' ') + s : s;
}

class Dump {
public:
    Dump(std::vector<std::uint8_t> bytes, std::string what) : bytes_(std::move(bytes)), in_(bytes_, what) {}

    std::int16_t Integer() { return in_.I16(); }
    float Single() { return in_.F32(); }
    std::size_t Remaining() const { return in_.Remaining(); }

private:
    std::vector<std::uint8_t> bytes_;
    common::RecordReader in_;
};

// A heading line: the first column's name in `lead` characters, then each
// name right-aligned over its 14-character number.
std::string Columns(const std::string& first, int lead, const std::vector<std::string>& names)
{
    std::string line = std::string(std::size_t(std::max<int>(0, lead - int(first.size()))), ' ') + first;
    for (const std::string& n : names) {
        line += std::string(n.size() < 14 ? 14 - n.size() : 1, ' ') + n;
    }
    return line + "\n";
}

// The six stress columns of an element type, with the axes they are in.
struct StressColumns {
    std::vector<std::string> names;
    const char* axes;
};
StressColumns StressColumnsOf(std::int16_t type)
{
    const std::vector<std::string> six = {"Sx", "Sy", "Sz", "Sxy", "Syz", "Szx"};
    if (type >= 50 && type <= 53) {
        StressColumns c{{}, "element axes; top surface, then bottom"};
        for (const char* surface : {" top", " bot"}) {
            for (const std::string& n : six) {
                c.names.push_back(n + surface);
            }
        }
        return c;
    }
    if (type == 40) {
        return {{"Sr", "Sz", "Shoop", "Srz", "0", "0"}, "r along global X, z along global Y"};
    }
    if (type == 60) {
        return {six, "element axes"};
    }
    return {six, "global axes"};
}

// The node labels of every element, 1..elements, from the model's element
// node lists .XEN: for each element its type, then for a continuum element
// (type above 29) its node count and node labels. Line elements get none.
std::vector<std::vector<std::int16_t>> ElementNodes(const std::string& model, std::int32_t elements)
{
    const fs::path path = model + ".XEN";
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    common::RecordReader in(bytes, path.string());
    std::vector<std::vector<std::int16_t>> nodes(std::size_t(elements) + 1);
    for (std::int32_t e = 1; e <= elements; ++e) {
        if (in.I16() <= 29) {
            continue;
        }
        const std::int16_t count = in.I16();
        if (count < 0 || count > 10) {
            throw common::FormatError(path.string() + ": element " + std::to_string(e) + " has " +
                                      std::to_string(count) + " nodes");
        }
        for (int k = 0; k < count; ++k) {
            nodes[std::size_t(e)].push_back(in.I16());
        }
    }
    return nodes;
}

void ReactionGroups(Dump& d, std::int32_t groups)
{
    std::cout
        << "  Node            FX            FY            FZ            MX            MY            MZ\n";
    for (std::int32_t g = 0; g < groups; ++g) {
        std::int16_t node = 0;
        std::string row;
        for (int k = 0; k < 6; ++k) {
            const std::int16_t n = d.Integer();
            if (k == 0) {
                node = n;
            } else if (n != node) {
                throw common::FormatError("a reaction group names node " + std::to_string(node) +
                                          " and then node " + std::to_string(n));
            }
            row += Number(d.Single());
        }
        std::cout << Label(node, 6) << row << '\n';
    }
}

int Run(const std::string& model, const std::string& caseText)
{
    // A filing of results (or a save) killed inside its commit is finished
    // before the result file is looked for.
    if (const std::string done = model::FinishUnfinishedSave(model); !done.empty()) {
        std::cerr << "rdump: " << done << "\n";
    }
    const ModelCounts counts = ReadCounts(model);
    const std::int32_t nelem = counts.Elements + counts.Couples;
    // Named as found: the file read is the one the listing names.
    const fs::path resultPath = common::ResolveNoCase(model + ".R" + caseText);
    Dump d(common::ReadAllBytes(resultPath), resultPath.string());

    std::cout << "Result file " << resultPath.string() << ": " << counts.Nodes << " nodes, " << nelem
              << " elements and couples, " << counts.Restraints << " restraint entries\n";

    std::cout
        << "\n[1] Header: six values, each 3 in a file the solver wrote for a converged case, the sixth -3 "
           "for a case stopped at its iteration limit\n";
    std::array<float, 6> header{};
    for (float& h : header) {
        h = d.Single();
        std::cout << ' ' << common::ShortFormSingle(h);
    }
    if (common::HeaderSaysNotConverged(header)) {
        std::cout << "\n  The case stopped at its iteration limit: its solution did not converge";
    }
    std::cout << "\n\n[2] Node displacements (global axes; translations, then rotations in radians)\n";
    std::cout
        << "  Node            UX            UY            UZ            RX            RY            RZ\n";
    for (std::int32_t n = 1; n <= counts.Nodes; ++n) {
        std::string row;
        for (int k = 0; k < 6; ++k) {
            row += Number(d.Single());
        }
        std::cout << Label(n, 6) << row << '\n';
    }

    std::cout << "\n[3] End forces of the line elements and couples: K u of each element, without the\n"
                 "    fixed-end forces of its member loads (global axes, a bend in its own end frames;\n"
                 "    end 1, then end 2)\n";
    std::cout
        << "  Elem End            FX            FY            FZ            MX            MY            MZ\n";
    for (std::int32_t e = 1; e <= nelem; ++e) {
        for (int end = 1; end <= 2; ++end) {
            std::string row;
            for (int k = 0; k < 6; ++k) {
                row += Number(d.Single());
            }
            std::cout << Label(e, 6) << Label(end, 4) << row << '\n';
        }
    }

    std::cout << "\n[4] Support reactions (global axes)\n";
    ReactionGroups(d, counts.Restraints);

    const std::int16_t prescribed = d.Integer();
    std::cout << "\n[5] Reaction groups at prescribed displacements: " << prescribed << '\n';
    if (prescribed < 0) {
        throw common::FormatError("the count of prescribed-displacement reactions is negative");
    }
    std::cout << "\n[6] Reactions at prescribed displacements\n";
    ReactionGroups(d, prescribed);

    std::cout << "\n[7] Element stresses at the nodes of each continuum element, in its node order\n";
    std::int32_t blocks = 0;
    // Read at the first block: a model of line elements alone needs no node lists.
    std::vector<std::vector<std::int16_t>> elementNodes;
    for (;;) {
        const std::int16_t label = d.Integer();
        if (label == 0) {
            break;
        }
        if (label < 1 || label > counts.Elements) {
            throw common::FormatError("a stress block names element " + std::to_string(label));
        }
        const std::int16_t nn = d.Integer();
        if (nn < 1 || nn > 10) {
            throw common::FormatError("the stress block of element " + std::to_string(label) + " gives " +
                                      std::to_string(nn) + " nodes");
        }
        const common::RecordFile xe2(model + ".XE2", 48, common::OpenMode::Read);
        const std::vector<std::uint8_t> rec = xe2.Read(label);
        const std::int16_t type = common::RecordReader(rec).I16();
        const StressColumns columns = StressColumnsOf(type);
        const int values = int(columns.names.size());
        std::cout << "  Element " << label << ", type " << type << ", " << nn << " nodes (" << columns.axes
                  << ")\n"
                  << Columns("Node", 6, columns.names);
        if (elementNodes.empty()) {
            elementNodes = ElementNodes(model, counts.Elements);
        }
        const std::vector<std::int16_t>& nodes = elementNodes[std::size_t(label)];
        if (std::size_t(nn) > nodes.size()) {
            throw common::FormatError("the stress block of element " + std::to_string(label) + " gives " +
                                      std::to_string(nn) + " nodes; its node list in " + model +
                                      ".XEN holds " + std::to_string(nodes.size()));
        }
        // Each row under the label of its node.
        for (int j = 1; j <= nn; ++j) {
            std::string row;
            for (int k = 0; k < values; ++k) {
                row += Number(d.Single());
            }
            std::cout << Label(nodes[std::size_t(j - 1)], 6) << row << '\n';
        }
        ++blocks;
    }
    if (blocks == 0) {
        std::cout << "  none\n";
    }
    std::cout << "\n[8] End marker 0\n";
    if (d.Remaining() != 0) {
        std::cout << d.Remaining() << " bytes follow the end marker\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: rdump <model path> <case>\n"
                     "Prints the result file <model path>.R<case> block by block.\n";
        return 2;
    }
    // The case is a label: a word, a typo or a fraction names no file.
    int resultCase = 0;
    if (!dumptools::ArgumentInt("rdump", argv, 2, 0, 32767, resultCase)) {
        return 2;
    }
    try {
        return Run(argv[1], std::to_string(resultCase));
    } catch (const std::exception& e) {
        std::cout << std::flush;
        std::cerr << "rdump: " << e.what() << '\n';
        return 1;
    }
}
