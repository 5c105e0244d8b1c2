/*
 * Reads single node displacements out of a modal results file without loading the whole of it.
 * Opening takes the node and mode counts from a 40-byte header and keeps the eigenvalues; the
 * displacements stay on disk. Each later lookup seeks to its record by arithmetic on those two
 * counts, so the constructor's size check is what lets the offsets be relied on.
 */
#include "app/results/modal_results.h"

#include "app/results/results_file.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace results {

std::string ModalResultsFile::PathOf(const std::string& modelPath, const std::string& caseText)
{
    return modelPath + ".H" + common::LTrim(caseText);
}

ModalResultsFile::ModalResultsFile(const std::string& path) : path_(path)
{
    const auto found = common::FindFileNoCase(path);
    if (!found) {
        throw ResultsError("The modal results file " + path + " does not exist");
    }
    try {
        file_ = common::ByteFile(*found, common::OpenMode::Read);
        const auto head = file_.Read(40);
        common::RecordReader in(head, path);
        nodes_ = in.I32();
        in.Skip(4);
        modes_ = in.I32();
        // Negative counts are refused before they enter the size sum. With 10 nodes and 3 modes
        // the file needs 40 + 24 + 1440 = 1504 bytes; a longer one is accepted.
        if (nodes_ < 0 || modes_ < 0 ||
            40 + 8 * std::int64_t(modes_) + 48 * std::int64_t(nodes_) * modes_ > file_.Size()) {
            throw ResultsError("The modal results file " + path + " is damaged or incomplete");
        }
        const auto values = file_.Read(8 * std::size_t(modes_));
        common::RecordReader ev(values, path);
        for (std::int32_t m = 0; m < modes_; ++m) {
            eigen_.push_back(ev.F64());
        }
    } catch (const common::FileError& e) {
        throw ResultsError(e.what());
    } catch (const common::FormatError&) {
        throw ResultsError("The modal results file " + path + " is damaged or incomplete");
    }
}

std::array<float, 6> ModalResultsFile::GetModalDisplacement(std::int32_t node, std::int32_t mode) const
{
    if (node < 1 || node > nodes_ || mode < 1 || mode > modes_) {
        throw ResultsError("Node " + std::to_string(node) + " of mode " + std::to_string(mode) +
                           " is not in the modal results file " + path_);
    }
    // Node and mode count from 1. With 10 nodes and 3 modes, node 2 of mode 3 starts at 40 + 24 +
    // 960 + 48 = 1072.
    file_.Seek(40 + 8 * std::int64_t(modes_) + 48 * std::int64_t(nodes_) * (mode - 1) +
               48 * std::int64_t(node - 1));
    const auto b = file_.Read(48);
    common::RecordReader in(b, path_);
    std::array<float, 6> v{};
    for (float& x : v) {
        in.Skip(4);
        x = in.F32();
    }
    return v;
}

}  // namespace results
