// The sequential scratch records: forwards, backwards, rewritten, damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <numeric>

#include "common/errors.h"
#include "solver/elements/sequential_file.h"
#include "tests/common/temp_folder.h"

namespace {

using solver::RecordBytes;
using solver::SequentialFile;

// The bytes count up from seed modulo 256 and wrap after 255, so seed 300 starts at 44 and
// neighbouring records differ in content as well as length.
std::vector<std::uint8_t> Payload(int n, int seed)
{
    std::vector<std::uint8_t> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), std::uint8_t(seed));
    return p;
}

TEST(SequentialFile, RecordsReadForwardsAndBackwardsAcrossBufferWindows)
{
    // Enough records of varied length to pass several 1 MB windows, their
    // buffers written on a thread of their own and on the writing thread.
    const bool setting = solver::SetBackgroundWrites(true);
    for (const bool behind : {true, false}) {
        solver::SetBackgroundWrites(behind);
        testing_support::TempFolder tmp;
        SequentialFile f(tmp / "M.XF2", SequentialFile::Open::Truncate);
        const int count = 1500;
        // Lengths run up to 9000 bytes and jump about: record 0 is empty, record 1 has 7920. An
        // empty record must still read as true, since false means the end.
        auto length = [](int i) { return (i * 7919) % 9000 + (i % 5 == 0 ? 0 : 1); };
        for (int i = 0; i < count; ++i) {
            const auto p = Payload(length(i), i);
            f.WriteRecord({p});
        }
        f.Rewind();
        std::vector<std::uint8_t> got;
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(f.ReadRecord(got)) << i << (behind ? " behind" : "");
            ASSERT_EQ(got, Payload(length(i), i)) << i << (behind ? " behind" : "");
        }
        EXPECT_FALSE(f.ReadRecord(got));
        EXPECT_TRUE(f.AtEnd());
        // The failed read at the end leaves the position there, so the first Backspace reaches the
        // last record. Each read moves past its record, and the second Backspace goes back before
        // it, ready for the record that precedes it.
        for (int i = count - 1; i >= 0; --i) {
            f.Backspace();
            ASSERT_TRUE(f.ReadRecord(got)) << i << (behind ? " behind" : "");
            ASSERT_EQ(got, Payload(length(i), i)) << i << (behind ? " behind" : "");
            f.Backspace();
        }
        EXPECT_EQ(f.Position(), 0);
        f.Backspace();  // nothing before the first record
        EXPECT_EQ(f.Position(), 0);
    }
    // The setting is not tied to a file object, so the value the first call returned is put back
    // for later tests.
    solver::SetBackgroundWrites(setting);
}

TEST(SequentialFile, AWriteEndsTheFileAndTheFirstRecordCanBeReplaced)
{
    testing_support::TempFolder tmp;
    const auto path = tmp / "M.~T4";
    const double a = 1.5, b = -2.5, c = 9.0;
    const std::int32_t n = 7, m = 8;
    {
        SequentialFile f(path, SequentialFile::Open::Truncate);
        f.WriteRecord({RecordBytes(&a), RecordBytes(&n)});
        f.WriteRecord({RecordBytes(&b)});
        f.WriteRecord({RecordBytes(&b)});
        f.Rewind();
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(f.ReadRecord(got));
        EXPECT_EQ(got.size(), 12u);
        // A write after the first record drops the two that followed it.
        f.WriteRecord({RecordBytes(&a)});
        EXPECT_TRUE(f.AtEnd());
        std::vector<std::uint8_t> first;
        for (auto part : {RecordBytes(&c), RecordBytes(&m)}) {
            first.insert(first.end(), part.begin(), part.end());
        }
        // A replacement must have the length of the first record, here 8 + 4 = 12 bytes, so the
        // second record stays where it is; five bytes are refused.
        f.OverwriteFirstRecord(first);
        EXPECT_THROW(f.OverwriteFirstRecord(Payload(5, 0)), common::FormatError);
    }
    SequentialFile f(path, SequentialFile::Open::Keep);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(f.ReadRecord(got));
    double c2 = 0;
    std::int32_t m2 = 0;
    std::memcpy(&c2, got.data(), 8);
    std::memcpy(&m2, got.data() + 8, 4);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(m2, m);
    ASSERT_TRUE(f.ReadRecord(got));
    EXPECT_EQ(got.size(), 8u);
    EXPECT_FALSE(f.ReadRecord(got));
    // Each record takes its payload and 8 bytes more: 20 for the first and 16 for the second, 36
    // in all.
    EXPECT_EQ(std::filesystem::file_size(path), (12u + 8) + (8 + 8));
}

TEST(SequentialFile, DamagedFilesAreReportedNotRead)
{
    testing_support::TempFolder tmp;
    const auto path = tmp / "M.XF2";
    {
        SequentialFile f(path, SequentialFile::Open::Truncate);
        const auto p = Payload(100, 3);
        f.WriteRecord({p});
        f.WriteRecord({p});
    }
    // The first record takes 100 + 8 = 108 bytes, so it stays whole while the second keeps 50 of
    // its 108. Reading the second must throw and not return false, which would look like a normal
    // end of file.
    std::filesystem::resize_file(path, 108 + 50);
    SequentialFile f(path, SequentialFile::Open::Keep);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(f.ReadRecord(got));
    EXPECT_THROW(f.ReadRecord(got), common::FormatError);
    EXPECT_THROW(f.OverwriteFirstRecord(Payload(99, 0)), common::FormatError);
}

}  // namespace
