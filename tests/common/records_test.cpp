/*
 * Checks the byte-level storage classes: packing and unpacking of fields in memory, files of
 * fixed-length records, files addressed by byte position, whole-file reads, and text read and
 * written by lines. The two Bytes helpers and Text turn lists and strings into byte vectors and
 * back, so that expected contents can be written as literals. File tests work in a TempFolder of
 * their own, and several compare what is on disk through TempFolder::Read, so that a class is not
 * judged by its own reading alone. Refused calls are checked for the type of exception and, in
 * places, for the state left behind.
 */
#include "common/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "tests/common/temp_folder.h"

namespace {

using common::ByteFile;
using common::OpenMode;
using common::RecordFile;
using common::RecordReader;
using common::RecordWriter;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// Takes ints so that hex codes, characters and plain numbers can stand in one list; the cast keeps
// the low eight bits of each.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<std::uint8_t> out;
    for (int b : v) {
        out.push_back(std::uint8_t(b));
    }
    return out;
}

// A literal passed here becomes a std::string first and so ends at its first zero byte. Contents
// with zeros need a string built with an explicit length.
std::vector<std::uint8_t> Bytes(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::string Text(const std::vector<std::uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

// The byte layout is written out by hand from the IEEE 754 encodings, not
// produced by the code under test.
TEST(RecordsPacking, WritesPackedLittleEndianFields)
{
    std::vector<std::uint8_t> out;
    RecordWriter w(out);
    // The calls chain on one writer, so the order here is the order of the bytes. The two Text
    // calls take both ways a string can miss its width: "AB" in 4 is filled with spaces, "ABCDEF"
    // in 3 loses its end.
    w.I16(-2).I32(0x01020304).F32(1.0f).F64(-2.5).U8(0xFE).Text("AB", 4).Text("ABCDEF", 3);
    w.Bytes(Bytes({9, 8}));
    const auto expected = Bytes({0xFE, 0xFF,                                      // int16 -2
                                 0x04, 0x03, 0x02, 0x01,                          // int32
                                 0x00, 0x00, 0x80, 0x3F,                          // float32 1.0
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0,  // float64 -2.5
                                 0xFE,                                            // byte
                                 'A',  'B',  ' ',  ' ',                           // text(4), padded
                                 'A',  'B',  'C',                                 // text(3), cut
                                 9,    8});
    EXPECT_EQ(out, expected);
    EXPECT_EQ(w.Size(), expected.size());

    RecordReader r(out, "sample");
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), 0x01020304);
    EXPECT_EQ(r.F32(), 1.0f);
    EXPECT_EQ(r.F64(), -2.5);
    EXPECT_EQ(r.U8(), 0xFE);
    // Reading text gives the field at its full width; the padding is not trimmed.
    EXPECT_EQ(r.Text(4), "AB  ");
    r.Skip(3);
    // 2 + 4 + 4 + 8 + 1 + 4 bytes were read and 3 skipped, which makes 26 of the 28.
    EXPECT_EQ(r.Position(), 26u);
    EXPECT_EQ(r.Remaining(), 2u);
    // The raw bytes 9, 8 read as one integer, low byte first: 0x09 + 0x08 * 256 = 0x0809.
    EXPECT_EQ(r.I16(), 0x0809);
    EXPECT_TRUE(r.AtEnd());
}

TEST(RecordsPacking, ExtremeValuesRoundTrip)
{
    std::vector<std::uint8_t> out;
    // The writer is a temporary; the bytes outlive it because they are in the caller's vector.
    RecordWriter(out).I16(-32768).I16(32767).I32(INT32_MIN).F32(-0.0f).F64(1e300);
    RecordReader r(out);
    EXPECT_EQ(r.I16(), -32768);
    EXPECT_EQ(r.I16(), 32767);
    EXPECT_EQ(r.I32(), INT32_MIN);
    const float z = r.F32();
    // -0.0f == 0.0f holds, so the comparison alone would pass with the sign lost; signbit tells
    // them apart.
    EXPECT_TRUE(z == 0.0f && std::signbit(z));
    EXPECT_EQ(r.F64(), 1e300);
}

// Three bytes hold one int16 and one byte over, so the I32 has too little left and must fail
// without moving the position. The reads after it depend on that.
TEST(RecordsPacking, ReadingPastTheEndNamesTheSource)
{
    const auto data = Bytes({1, 2, 3});
    RecordReader r(data, "model.XEP");
    EXPECT_EQ(r.I16(), 0x0201);
    try {
        r.I32();
        FAIL() << "no error";
    } catch (const common::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("model.XEP"), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.Position(), 2u);  // the failed read took nothing
    EXPECT_EQ(r.U8(), 3);
    EXPECT_THROW(r.U8(), common::FormatError);
    // Refused because 4 lies beyond the three bytes; the Seek to 0 after it shows the reader is
    // still usable.
    EXPECT_THROW(r.Seek(4), common::FormatError);
    r.Seek(0);
    EXPECT_THROW(r.Text(4), common::FormatError);
}

TEST(RecordFileTest, RecordsLieAtFixedPlacesAndGapsReadAsZeros)
{
    TempFolder dir;
    const auto path = dir / "m.XEP";
    {
        RecordFile f(path, 24, OpenMode::ReadWrite);
        EXPECT_EQ(f.RecordCount(), 0);
        // Record n starts at byte (n - 1) * 24, so writing record 3 first puts its data at byte 48
        // and leaves records 1 and 2 as a gap.
        f.Write(3, Bytes(std::string(24, 'c')));
        f.Write(1, Bytes("short"));  // padded with zeros to 24 bytes
        EXPECT_EQ(f.RecordCount(), 3);
        EXPECT_EQ(f.Read(2), std::vector<std::uint8_t>(24, 0));
        EXPECT_EQ(f.Read(9), std::vector<std::uint8_t>(24, 0));  // beyond the end
        EXPECT_EQ(Text(f.Read(3)), std::string(24, 'c'));
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    // "short" and its 19 zeros make record 1, the next 24 zeros the record 2 that was never
    // written.
    EXPECT_EQ(TempFolder::Read(path), "short" + std::string(19 + 24, '\0') + std::string(24, 'c'));

    // A short last record is not a whole one; what there is of it reads back.
    {
        // The stream is a temporary, closed at the end of this statement, so the tail is in the
        // file before RecordFile opens it. The file then has 76 bytes: three whole records and 4
        // bytes.
        std::ofstream(path, std::ios::binary | std::ios::app) << "tail";
        RecordFile f(path, 24, OpenMode::Read);
        EXPECT_EQ(f.RecordCount(), 3);
        EXPECT_EQ(Text(f.Read(4)), "tail" + std::string(20, '\0'));
    }
}

TEST(RecordFileTest, OpenModes)
{
    TempFolder dir;
    const auto path = dir.Write("m.~OF", std::string(60, 'x'));
    {
        RecordFile f(path, 30, OpenMode::ReadWrite);  // kept
        EXPECT_EQ(f.RecordCount(), 2);
    }
    {
        RecordFile f(path, 30, OpenMode::Truncate);  // emptied
        EXPECT_EQ(f.RecordCount(), 0);
    }
    EXPECT_EQ(fs::file_size(path), 0u);

    const auto missing = dir / "none.XEP";
    try {
        RecordFile f(missing, 24, OpenMode::Read);
        FAIL() << "opened a missing file";
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(missing));  // reading never creates
    EXPECT_THROW(RecordFile(dir.Path(), 24, OpenMode::ReadWrite), common::FileError);  // a folder
    EXPECT_THROW(RecordFile(dir / "no/such/x.XEP", 24, OpenMode::ReadWrite), common::FileError);
}

TEST(RecordFileTest, BadUseIsRefused)
{
    TempFolder dir;
    const auto path = dir.Write("m.XEP", std::string(24, 'a'));
    RecordFile ro(path, 24, OpenMode::Read);
    EXPECT_THROW(ro.Write(1, Bytes("x")), common::FileError);
    EXPECT_THROW(ro.Read(0), common::FormatError);
    EXPECT_THROW(ro.Read(-5), common::FormatError);
    // A number past the end normally reads as zeros, but the byte offset of this one would not fit
    // in 64 bits, so it is refused like 0 and negatives.
    EXPECT_THROW(ro.Read(INT64_MAX), common::FormatError);

    RecordFile rw(path, 24, OpenMode::ReadWrite);
    EXPECT_THROW(rw.Write(1, std::vector<std::uint8_t>(25, 1)), std::invalid_argument);
    EXPECT_EQ(Text(rw.Read(1)), std::string(24, 'a'));  // nothing written by the refused call

    RecordFile closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_THROW(closed.Read(1), common::FileError);
    EXPECT_THROW(RecordFile(path, 0, OpenMode::Read), std::invalid_argument);
}

// Files written by other programs may come in another letter case: reading
// finds them, and opening for update carries on under the canonical name
// without losing what they hold. The file under the other spelling is not
// the one the program writes: it stays as it was.
TEST(RecordFileTest, OtherSpellingsAreFoundAndAdopted)
{
    // Needs a file system that tells letter cases apart, since both spellings must exist side by
    // side in one folder.
    TempFolder dir;
    dir.Write("beam.xep", std::string(24, 'p'));
    {
        RecordFile f(dir / "beam.XEP", 24, OpenMode::Read);
        // Path() gives the spelling found on disk, not the one asked for.
        EXPECT_EQ(f.Path(), dir / "beam.xep");
        EXPECT_EQ(Text(f.Read(1)), std::string(24, 'p'));
    }
    {
        RecordFile f(dir / "beam.XEP", 24, OpenMode::ReadWrite);
        EXPECT_EQ(f.Path(), dir / "beam.XEP");
        EXPECT_EQ(Text(f.Read(1)), std::string(24, 'p'));
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"beam.XEP", "beam.xep"}));
    EXPECT_EQ(TempFolder::Read(dir / "beam.xep"), std::string(24, 'p'));

    dir.Write("beam.xyz", "old");
    {
        RecordFile f(dir / "beam.XYZ", 14, OpenMode::Truncate);
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"beam.XEP", "beam.XYZ", "beam.xep", "beam.xyz"}));
    EXPECT_EQ(TempFolder::Read(dir / "beam.xyz"), "old");
}

TEST(ByteFileTest, PositionReadWriteAndEnd)
{
    TempFolder dir;
    const auto path = dir / "m.XYZ";
    ByteFile f(path, OpenMode::Truncate);
    f.Write(Bytes("abcdef"));
    EXPECT_EQ(f.Position(), 6);
    // Seeking beyond the end is allowed; the write at 8 makes the size 9, with bytes 6 and 7 as
    // the gap.
    f.Seek(8);
    f.Write(Bytes("Z"));  // the gap fills with zeros
    EXPECT_EQ(f.Size(), 9);
    f.Seek(2);
    EXPECT_EQ(Text(f.Read(3)), "cde");
    EXPECT_EQ(f.Position(), 5);
    try {
        // Only 4 bytes remain from position 5. Unlike RecordFile, which fills with zeros, a
        // ByteFile read must be met in full, and a failed one leaves the position alone.
        f.Read(5);
        FAIL() << "read past the end";
    } catch (const common::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.Position(), 5);
    EXPECT_EQ(f.Read(4), Bytes({'f', 0, 0, 'Z'}));
    EXPECT_TRUE(f.Read(0).empty());
    EXPECT_THROW(f.Seek(-1), std::invalid_argument);
    f.Close();

    ByteFile ro(path, OpenMode::Read);
    EXPECT_THROW(ro.Write(Bytes("x")), common::FileError);
    EXPECT_EQ(TempFolder::Read(path), std::string("abcdef\0\0Z", 9));
    EXPECT_THROW(ByteFile(dir / "none", OpenMode::Read), common::FileError);
}

TEST(ReadAllBytesTest, WholeFileOrError)
{
    TempFolder dir;
    // The length is given because the data holds a zero byte; the CR LF must come back
    // untranslated.
    const std::string data("a\0b\r\n", 5);
    dir.Write("Data.BIN", data);
    EXPECT_EQ(Text(common::ReadAllBytes(dir / "data.bin")), data);
    dir.Write("empty", "");
    EXPECT_TRUE(common::ReadAllBytes(dir / "empty").empty());
    EXPECT_THROW(common::ReadAllBytes(dir / "missing"), common::FileError);
    EXPECT_THROW(common::ReadAllBytes(dir.Path()), common::FileError);
}

TEST(TextReaderTest, LineEndings)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A line ending closes a line and does not open another, so "a\r\n" is one line. CR LF counts
    // once, but LF CR is two endings with an empty line between.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {" x , y \r\n", {" x , y "}},
    };
    for (const auto& c : cases) {
        auto r = common::TextReader::FromString(c.text);
        std::vector<std::string> got;
        // The loop tests whether there is a line, not its text, so an empty line does not stop it.
        while (auto line = r.ReadLine()) {
            got.push_back(*line);
            EXPECT_EQ(r.LineNumber(), int(got.size()));
        }
        EXPECT_EQ(got, c.lines) << "text: " << c.text;
        EXPECT_TRUE(r.AtEnd());
        EXPECT_FALSE(r.ReadLine());
    }
}

TEST(TextReaderTest, FromFile)
{
    TempFolder dir;
    dir.Write("CONFIG.INI", "one\r\ntwo");
    common::TextReader r(dir / "config.ini");
    EXPECT_FALSE(r.AtEnd());
    EXPECT_EQ(r.ReadLine(), "one");
    EXPECT_EQ(r.ReadLine(), "two");
    EXPECT_EQ(r.ReadLine(), std::nullopt);
    EXPECT_THROW(common::TextReader(dir / "none.txt"), common::FileError);
}

TEST(TextWriterTest, ReplaceWritesCrLfOnlyOnCommit)
{
    TempFolder dir;
    const auto path = dir.Write("out.L1", "old contents");
    common::TextWriter w(path);
    // Put adds text without an ending, so "a" and "b" share a line that the first Line() closes;
    // the second adds an empty one.
    w.Line("LDESC,x").Put("a").Put("b").Line().Line();
    EXPECT_EQ(TempFolder::Read(path), "old contents");
    w.Commit();
    EXPECT_EQ(TempFolder::Read(path), "LDESC,x\r\nab\r\n\r\n");
    EXPECT_EQ(w.Text(), "LDESC,x\r\nab\r\n\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.L1"});  // no temporary file left

    // Construction succeeds even though the folder does not exist; the error comes with Commit.
    common::TextWriter bad(dir / "no-folder" / "out.L1");
    bad.Line("x");
    EXPECT_THROW(bad.Commit(), common::FileError);
}

TEST(TextWriterTest, AppendAddsToTheEnd)
{
    TempFolder dir;
    const auto path = dir / "m.BAT";
    common::TextWriter w(path, common::TextWriter::Mode::Append);
    w.Line("first");
    w.Commit();  // created when missing
    // The same writer goes on after a commit. Text already committed must not be written again, or
    // "first" would appear twice.
    w.Line("second");
    w.Commit();  // only the new line goes
    EXPECT_EQ(TempFolder::Read(path), "first\r\nsecond\r\n");

    common::TextWriter again(path, common::TextWriter::Mode::Append);
    // Commit adds no line ending of its own, so the file ends right after "third".
    again.Put("third");
    again.Commit();
    EXPECT_EQ(TempFolder::Read(path), "first\r\nsecond\r\nthird");
}

}  // namespace
