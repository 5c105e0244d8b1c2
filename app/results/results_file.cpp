/*
 * Reads a binary results file for one load case of a model and hands out its records by number.
 * ReadHeader must succeed first: it takes the model's counts, reads the header in one pass and
 * keeps the counts and tables from which later block positions follow. The getters check the
 * record number, work out a byte position and read through Bytes, some of them by way of Record,
 * which holds a whole block in memory. Reopen picks up a file written again, and a new generation
 * number then makes the held blocks stale. Failures reach the caller as ResultsError.
 */
#include "app/results/results_file.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace results {

namespace {

constexpr std::size_t kTitleLength = 55;
constexpr std::size_t kEntryLength = 171;

// Gives exactly n characters: a shorter text is padded with blanks, a longer one is cut.
std::string Fit(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

std::int32_t RoundToLong(double x)
{
    // The limit lies just under the largest 32-bit integer, 2147483647, so the conversion below
    // cannot overflow. The FormatError is turned into a "damaged" message by ReadHeader.
    if (!std::isfinite(x) || std::fabs(x) > 2.1e9) {
        throw common::FormatError("size count out of range");
    }
    return common::CLng(x);
}

// A generation no header had before: one counter for every results file of
// the run, so that two views' files never share one.
std::uint64_t NextGeneration()
{
    static std::atomic<std::uint64_t> counter{0};
    // The first number given is 1, so 0 never stands for a file that has been read.
    return ++counter;
}

// Element lengths that are not numbers or are negative: no writer gives
// them, and the station values would be drawn from them.
template <class Damaged>
void CheckLengths(const ResultsFile& r, const Damaged& damaged)
{
    // Slot 0 is a filler, as elements count from 1. A length of exactly 0 passes here;
    // GetPartialLoad refuses it later for an element that carries a partial load.
    for (std::size_t e = 1; e < r.ElemLength.size(); ++e) {
        if (!std::isfinite(r.ElemLength[e]) || r.ElemLength[e] < 0) {
            throw damaged("element " + std::to_string(e) + " has the length " +
                          common::PlainFormSingle(r.ElemLength[e]));
        }
    }
}

}  // namespace

ModelCounts CountsOf(const model::ModelStore& store)
{
    // The values are assigned by position, so this order must stay that of the fields in
    // ModelCounts.
    return {store.ElementCount, store.NodeCount, store.RestCount, store.CoupleCount};
}

// Case 3 of the model "beam" has its results in "beam.F3".
std::string ResultsFile::PathOf(const std::string& modelPath, std::int16_t caseNumber)
{
    return modelPath + ".F" + std::to_string(caseNumber);
}

std::string ResultsFile::LoadComment() const
{
    return common::Trim(Titles[2]);
}

// Everything is read into a local object that replaces this one at the very end. An exception or
// SizeChanged therefore leaves the present header, open file and held blocks as they were.
ResultsFile::Header ResultsFile::ReadHeader(const std::string& path, const ModelCounts& counts)
{
    const auto found = common::FindFileNoCase(path);
    if (!found) {
        throw ResultsError("The results file " + path + " does not exist");
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = common::ReadAllBytes(*found);
    } catch (const common::FileError& e) {
        throw ResultsError(e.what());
    }
    const auto damaged = [&path](const std::string& why) {
        return ResultsError("The results file " + path + " is damaged or incomplete: " + why);
    };

    ResultsFile r;
    r.counts_ = counts;
    // The trailer is read only when the marker asks for it; otherwise the values this object held
    // before are carried over.
    r.Trailer = Trailer;
    try {
        common::RecordReader in(bytes, path);
        for (std::string& t : r.Titles) {
            t = in.Text(kTitleLength);
        }
        const std::int16_t k = in.I16();
        if (k < 0) {
            throw damaged("a negative count of combination entries");
        }
        r.Entries.resize(std::size_t(k));
        for (CaseEntry& e : r.Entries) {
            // Each text takes its full 55 characters in the file, though just the first 10 or 8
            // are kept here. Reading fewer would shift all the fields that follow.
            e.Case = in.Text(kTitleLength).substr(0, 10);
            e.Name = in.Text(kTitleLength).substr(0, 8);
            e.LoadCase = in.I16();
            e.Factor = in.F32();
            e.Title = Fit(in.Text(kTitleLength), 80);
        }
        // The size counts are summed with a rounding after each addition.
        std::int32_t total = RoundToLong(in.F32());
        for (int i = 0; i < 3; ++i) {
            total = RoundToLong(double(total) + double(in.F32()));
        }
        // The sum is taken in 64 bits so that four large counts cannot overflow. A difference is
        // reported as a return value, not as damage, and before any block is read, since the
        // positions below depend on the model's counts.
        if (std::int64_t(total) !=
            std::int64_t(counts.couples) + counts.elements + counts.nodes + counts.restraints) {
            return Header::SizeChanged;
        }
        r.D = in.I16();
        const float p = in.F32(), t = in.F32();
        // Written as negated ranges so that a NaN is refused too: it fails every comparison. The
        // upper limit of 32767 makes both values fit the 16-bit P and T.
        if (r.D < 0 || !(p >= 0 && p <= 32767) || !(t >= 0 && t <= 32767)) {
            throw damaged("record counts out of range");
        }
        r.P = common::CInt(p);
        r.T = common::CInt(t);

        const std::size_t e = std::size_t(counts.elements);
        // The positions are asked of r, not of this object, whose counts may still belong to an
        // earlier file. The counts of r must therefore be filled in before this point.
        in.Seek(std::size_t(r.H()));
        // One slot more than there are elements, so that element numbers index the table directly.
        // The load and FE tables below are laid out the same way.
        r.ElemLength.assign(e + 1, 0.0f);
        for (std::size_t i = 1; i <= e; ++i) {
            r.ElemLength[i] = in.F32();
        }
        // The load records name the element they act on; the listings look
        // the element up by that number, so one outside the model is damage.
        const auto loadElements = [&](std::vector<std::int16_t>& list, std::int16_t count, const char* what) {
            list.assign(std::size_t(count) + 1, 0);
            for (std::size_t i = 1; i <= std::size_t(count); ++i) {
                list[i] = in.I16();
                if (list[i] < 1 || list[i] > counts.elements) {
                    throw damaged(std::string(what) + " " + std::to_string(i) + " names element " +
                                  std::to_string(list[i]) + " of a model of " +
                                  std::to_string(counts.elements) + " elements");
                }
            }
        };
        in.Seek(std::size_t(r.A1()));
        loadElements(r.DistLoadElem, r.P, "partial load record");
        in.Seek(std::size_t(r.A2()));
        loadElements(r.PointLoadElems, r.T, "point load record");
        // Counted from 1, unlike the positions given to Seek, hence the "- 1" below. With 2
        // couples and 3 elements it is B() + 12 + 96 + 12 + 1 = B() + 121: the 12 bytes before it
        // are the pressure end forces, 4 for each element.
        r.FeTablePosition = r.B() + 12 + 48 * std::int64_t(counts.couples) + 4 * std::int64_t(e) + 1;
        if (r.FeTablePosition - 1 > std::int64_t(bytes.size())) {
            throw damaged("it ends before the table of FE record positions");
        }
        in.Seek(std::size_t(r.FeTablePosition - 1));
        r.FeRecordOffset.assign(e + 1, 0);
        for (std::size_t i = 1; i <= e; ++i) {
            r.FeRecordOffset[i] = in.I32();
        }
        r.Marker = in.I16();
        if (r.Marker == 123) {
            for (std::int16_t& v : r.Trailer) {
                v = in.I16();
            }
        }
        CheckLengths(r, damaged);
    } catch (const common::FormatError& e) {
        throw damaged(e.what());
    }
    try {
        // The header came from the bytes in memory; this handle serves the later record reads. It
        // is opened once the header has been accepted.
        r.file_ = common::ByteFile(*found, common::OpenMode::Read);
    } catch (const common::FileError& e) {
        throw ResultsError(e.what());
    }
    // The path must be set before Stamp is called, because Stamp looks the file up by it.
    r.path_ = path;
    r.generation_ = NextGeneration();
    r.stamp_ = r.Stamp();
    *this = std::move(r);
    return Header::Read;
}

// Closes the file first, so if it has vanished or cannot be opened, later reads report that no
// file is open. When size and write time are unchanged, the header and the held blocks stay in
// use.
void ResultsFile::Reopen()
{
    file_.Close();
    const auto found = common::FindFileNoCase(path_);
    if (path_.empty() || !found) {
        throw ResultsError("The results file " + path_ + " does not exist");
    }
    try {
        file_ = common::ByteFile(*found, common::OpenMode::Read);
    } catch (const common::FileError& e) {
        throw ResultsError(e.what());
    }
    const std::pair<std::int64_t, std::int64_t> now = Stamp();
    if (now != stamp_) {
        // A file written again (a new run of the case) may hold other load
        // records, and so other block positions: its header is read anew, and
        // nothing is read from it with the header of the file it replaced.
        const std::string path = path_;
        // If this fails, stamp_ keeps its old value, so the next Reopen sees the difference again
        // and makes another attempt.
        if (ReadHeader(path, counts_) == Header::SizeChanged) {
            throw ResultsError(kModelSizeChanged);
        }
    }
}

// Size and last write time together tell whether the file was written again. A file that cannot be
// found gives -1 for both instead of an exception. Bytes also uses the size as its limit.
std::pair<std::int64_t, std::int64_t> ResultsFile::Stamp() const
{
    std::error_code ec;
    const auto found = common::FindFileNoCase(path_);
    if (!found) {
        return {-1, -1};
    }
    const std::uintmax_t size = std::filesystem::file_size(*found, ec);
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(*found, ec);
    if (ec) {
        return {-1, -1};
    }
    return {std::int64_t(size), std::int64_t(time.time_since_epoch().count())};
}

// The position counts from 1 and is turned into an offset from 0 for Seek. In a file of 24 bytes,
// 24 bytes from position 1 are accepted; from position 2 they would end at 25 and are refused. The
// text in "what" names the record in the message.
std::vector<std::uint8_t> ResultsFile::Bytes(std::int64_t first, std::size_t n, const char* what) const
{
    if (!file_.IsOpen()) {
        throw ResultsError("No results file is open");
    }
    // The size the file had when it was opened or last reopened (each pass
    // of the redraw reopens it): a record read asks the system nothing more.
    const std::int64_t size = stamp_.first >= 0 ? stamp_.first : file_.Size();
    if (first < 1 || first - 1 + std::int64_t(n) > size) {
        throw ResultsError("The results file " + path_ + " is damaged or incomplete: the " + what +
                           " lies beyond its end");
    }
    file_.Seek(first - 1);
    // Counts reads made from the file, so a record served from a held block adds nothing.
    ++recordsRead_;
    try {
        return file_.Read(n);
    } catch (const common::FormatError&) {
        // Cut short since it was opened.
        throw ResultsError("The results file " + path_ + " is damaged or incomplete: the " + what +
                           " lies beyond its end");
    } catch (const common::FileError& e) {
        throw ResultsError(e.what());
    }
}

// Here k counts from 1 and must have passed CheckRecord: with 0 the unsigned offset would wrap
// round. The position "first" is that of record 1, and "size" is the length of one record.
std::vector<std::uint8_t> ResultsFile::Record(Block& block, std::int64_t first, std::int32_t count,
                                              std::size_t size, std::int32_t k, const char* what) const
{
    // The block is read whole the first time one of its records is asked
    // for and kept while the file is the same; a block cut short leaves each
    // record to be read alone, so that those before the cut still are.
    if (block.generation != generation_) {
        // Set before the read, so that a block which cannot be read whole is not tried again for
        // every record of the same file.
        block.generation = generation_;
        block.bytes.clear();
        if (count > 0) {
            try {
                block.bytes = Bytes(first, size * std::size_t(count), what);
            } catch (const ResultsError&) {
                block.bytes.clear();
            }
        }
    }
    // Record 3 of a block with 24-byte records starts at 48 and needs 72 bytes to be held. An
    // empty block fails the test below, and the record is then read from the file by itself.
    const std::size_t at = size * std::size_t(k - 1);
    if (at + size <= block.bytes.size()) {
        return {block.bytes.begin() + std::ptrdiff_t(at), block.bytes.begin() + std::ptrdiff_t(at + size)};
    }
    return Bytes(first + std::int64_t(at), size, what);
}

// Record numbers run from 1 to count, so a count of 0 refuses every number.
void ResultsFile::CheckRecord(std::int32_t k, std::int32_t count, const char* what) const
{
    if (k < 1 || k > count) {
        throw ResultsError("The " + std::string(what) + " " + std::to_string(k) +
                           " is not in the results of " + path_);
    }
}

std::array<float, 6> ResultsFile::GetNodeDisplacement(std::int32_t node) const
{
    CheckRecord(node, counts_.nodes, "node");
    const std::vector<std::uint8_t> b =
        Record(nodeBlock_, A3() + 1, counts_.nodes, 24, node, "node displacement");
    common::RecordReader in(b);
    std::array<float, 6> v{};
    for (float& x : v) {
        x = in.F32();
    }
    return v;
}

// Reads all nodes in one go, without the held block. The result is indexed by node number, slot 0
// staying zero, and has that one slot alone for a model without nodes. Unlike GetNodeDisplacement,
// it fails as a whole if the block is cut short.
std::vector<std::array<float, 6>> ResultsFile::GetNodeDisplacements() const
{
    const std::int32_t n = std::max<std::int32_t>(0, counts_.nodes);
    std::vector<std::array<float, 6>> out(std::size_t(n) + 1);
    if (n == 0) {
        return out;
    }
    const auto b = Bytes(A3() + 1, 24 * std::size_t(n), "node displacement");
    common::RecordReader in(b);
    for (std::size_t k = 1; k <= std::size_t(n); ++k) {
        for (float& x : out[k]) {
            x = in.F32();
        }
    }
    return out;
}

ElementForces ResultsFile::GetElementForces(std::int32_t element) const
{
    CheckRecord(element, counts_.elements, "element");
    // The force records follow directly on the element lengths, which start at H() and take 4
    // bytes each. Of the 72 bytes in a record, the three load pairs take 24 and the end forces the
    // other 48.
    const std::vector<std::uint8_t> b = Record(forceBlock_, H() + 4 * std::int64_t(counts_.elements) + 1,
                                               counts_.elements, 72, element, "element force record");
    common::RecordReader in(b);
    ElementForces f;
    for (auto* pair : {&f.DistLoadX, &f.DistLoadY, &f.DistLoadZ}) {
        (*pair)[0] = in.F32();
        (*pair)[1] = in.F32();
    }
    for (float& x : f.EndForces) {
        x = in.F32();
    }
    return f;
}

PartialLoad ResultsFile::GetPartialLoad(std::int32_t k) const
{
    CheckRecord(k, P, "partial load record");
    // The element numbers of all P loads come first, 2 bytes each, and then the 32-byte records.
    // With P = 4, record 3 starts at A1() + 8 + 64 + 1 = A1() + 73.
    const auto b =
        Bytes(A1() + 2 * std::int64_t(P) + 32 * std::int64_t(k - 1) + 1, 32, "partial load record");
    common::RecordReader in(b);
    PartialLoad l;
    l.Start = in.F32();
    l.End = in.F32();
    for (auto* pair : {&l.X, &l.Y, &l.Z}) {
        (*pair)[0] = in.F32();
        (*pair)[1] = in.F32();
    }
    // A load lies on its element: from 0 to the element's length, allowing
    // for the rounding of positions written in single precision.
    const std::int16_t e = DistLoadElem.at(std::size_t(k));
    const float length = ElemLength.at(std::size_t(e));
    // The allowance grows with the element: a length of 1000 lets a load reach about 1000.01. The
    // negated test below also refuses positions that are NaN.
    const float reach = length * (1 + 1E-5f);
    if (!(length > 0) || !(l.Start >= 0 && l.Start <= reach && l.End >= 0 && l.End <= reach)) {
        throw ResultsError("The results file " + path_ + " is damaged or incomplete: partial load record " +
                           std::to_string(k) + " runs from " + common::PlainFormSingle(l.Start) + " to " +
                           common::PlainFormSingle(l.End) + " along element " + std::to_string(e) +
                           " of length " + common::PlainFormSingle(length));
    }
    return l;
}

PointLoad ResultsFile::GetPointLoad(std::int32_t k) const
{
    CheckRecord(k, T, "point load record");
    // Laid out like the partial loads: T element numbers of 2 bytes each, then records of 28
    // bytes, 4 for the position and 24 for the components.
    const auto b = Bytes(A2() + 2 * std::int64_t(T) + 28 * std::int64_t(k - 1) + 1, 28, "point load record");
    common::RecordReader in(b);
    PointLoad l;
    l.Pos = in.F32();
    for (float& x : l.Comp) {
        x = in.F32();
    }
    return l;
}

namespace {

// Decodes the 26-byte record shared by reactions and prescribed displacements: a 2-byte node
// number and then 24 bytes of values.
NodeRecord ReadNodeRecord(const std::vector<std::uint8_t>& b)
{
    common::RecordReader in(b);
    NodeRecord r;
    r.Node = in.I16();
    for (float& x : r.Values) {
        x = in.F32();
    }
    return r;
}

}  // namespace

NodeRecord ResultsFile::GetReaction(std::int32_t k) const
{
    CheckRecord(k, counts_.restraints, "reaction record");
    return ReadNodeRecord(Bytes(A4() + 26 * std::int64_t(k - 1) + 1, 26, "reaction record"));
}

// Reaction k belongs to restraint k of the model by order alone. Comparing the node number stored
// in the record with the restrained node catches a file whose order differs from the model's.
NodeRecord ResultsFile::GetReactionAt(std::int32_t k, std::int32_t restrainedNode) const
{
    NodeRecord r = GetReaction(k);
    if (r.Node != restrainedNode) {
        throw ResultsError("The results file " + path_ + " is damaged or incomplete: reaction record " +
                           std::to_string(k) + " names node " + std::to_string(r.Node) + ", but restraint " +
                           std::to_string(k) + " of the model restrains node " +
                           std::to_string(restrainedNode));
    }
    return r;
}

NodeRecord ResultsFile::GetPrescribedDisplacement(std::int32_t k) const
{
    CheckRecord(k, D, "prescribed displacement record");
    return ReadNodeRecord(Bytes(A5() + 26 * std::int64_t(k - 1) + 1, 26, "prescribed displacement record"));
}

std::array<float, 12> ResultsFile::GetCoupleForces(std::int32_t couple) const
{
    CheckRecord(couple, counts_.couples, "couple");
    // Couple 2 starts at B() + 12 + 48 + 1 = B() + 61; its 48 bytes are twelve floats.
    const auto b = Bytes(B() + 12 + 48 * std::int64_t(couple - 1) + 1, 48, "couple record");
    common::RecordReader in(b);
    std::array<float, 12> v{};
    for (float& x : v) {
        x = in.F32();
    }
    return v;
}

Pressures ResultsFile::GetElementPressures(std::int32_t element) const
{
    CheckRecord(element, counts_.elements, "element");
    // The offset, counted from 0, just behind the couple records. From here come 4 bytes of end
    // force for each element, then the table of FE record positions with 4 bytes for each.
    const std::int64_t base = B() + 12 + 48 * std::int64_t(counts_.couples);
    const std::int64_t e = counts_.elements;
    Pressures p;
    {
        const std::vector<std::uint8_t> b =
            Record(thrustBlock_, base + 1, counts_.elements, 4, element, "pressure end force");
        common::RecordReader in(b);
        p.EndForce = in.F32();
    }
    // 8 * e steps over the end forces and the FE table, and the next 14 bytes begin with the
    // marker read in ReadHeader. With 3 elements the pressures of element 1 start at base + 39,
    // counted from 1.
    const std::vector<std::uint8_t> b =
        Record(pressureBlock_, base + 8 * e + 14 + 1, counts_.elements, 8, element, "element pressures");
    common::RecordReader in(b);
    p.Internal = in.F32();
    p.External = in.F32();
    return p;
}

FeStresses ResultsFile::GetFeElementStresses(std::int32_t element, int nodePositions, int elementType) const
{
    CheckRecord(element, counts_.elements, "element");
    // Refused before the size is worked out, as the number of positions sets both the bytes to
    // read and the slots filled below.
    if (nodePositions < 1 || nodePositions > 10) {
        throw ResultsError("Element " + std::to_string(element) + " has no FE stress record");
    }
    FeStresses s;
    s.Positions = nodePositions;
    s.TwoSurfaces = elementType >= 50 && elementType <= 59;
    // Each position has 24 bytes for each surface. Type 53 with 4 positions has two surfaces and
    // so needs 4 * 48 = 192 bytes; type 60 with the same positions needs 96.
    const std::size_t size = std::size_t(nodePositions) * (s.TwoSurfaces ? 48 : 24);
    const std::int32_t offset = FeRecordOffset.at(std::size_t(element));
    // The offset counts from 1 and goes to Bytes unchanged. Byte H() is the last one before the
    // element lengths, so a record placed there or earlier, 0 included, cannot be real. This is
    // tested when a record is asked for, not when the header is read.
    if (offset <= H()) {
        throw ResultsError(
            "The results file " + path_ + " is damaged or incomplete: the FE stress record of element " +
            std::to_string(element) + " is placed at byte " + std::to_string(offset) + ", inside its header");
    }
    const auto b = Bytes(offset, size, "FE stress record");
    common::RecordReader in(b);
    // The surfaces alternate within the record: both sets of values for position 1, then both for
    // position 2. Reading all of Surface1 first would mix them up. Positions fill the slots from 1
    // on.
    for (int i = 1; i <= nodePositions; ++i) {
        for (float& x : s.Surface1[std::size_t(i)]) {
            x = in.F32();
        }
        if (s.TwoSurfaces) {
            for (float& x : s.Surface2[std::size_t(i)]) {
                x = in.F32();
            }
        }
    }
    return s;
}

}  // namespace results
