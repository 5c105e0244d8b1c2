/*
 * Formats the resolved joints of a JointStore as a text listing and writes it over the model's
 * .ECN file. WriteJointListing builds the whole text first, lets KeepBeforeReplacing back up a
 * differing file, and only then replaces it. The layout is also an input format: ReadNodeBased
 * takes the values back by their order and by the counts printed before them, so a change to the
 * lines here needs the same change there. KeepBeforeReplacing serves the .ECI writer as well, with
 * a comparison of its own.
 */
#include "jointconv/joint_listing.h"

#include <filesystem>
#include <vector>

#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace jointconv {

namespace {

constexpr int kSizeWidth = 11;

// A number as an item of its own: sign position, digits, one blank.
std::string ListingItem(int value)
{
    return common::Str(std::int32_t(value)) + " ";
}

// Sign position and the short form with a point, no trailing blank.
std::string ShortReal(float value)
{
    return common::StrSingle(value);
}

}  // namespace

std::string SizeField(float value)
{
    const std::string text = common::FormatSingle(value, "###0.00000");
    // 10 gives "10.00000", 8 characters, so 3 blanks go before it. 12345 gives "12345.00000",
    // exactly 11, and takes this branch for a field of 12; with > in place of >= it would touch
    // the number before it.
    if (text.size() >= std::size_t(kSizeWidth)) {
        return " " + text;
    }
    return std::string(std::size_t(kSizeWidth) - text.size(), ' ') + text;
}

std::string JointListingText(const JointStore& s, const std::tm& now, bool decimalComma)
{
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line("");
    line(std::string(77, '*'));
    line("");
    line("Tubular Joint CodeCheck" + std::string(14, ' ') + "Dunmorrow Ltd");
    line("");
    line("Kestrav  V8                       Date:" + common::ShortDateText(now) +
         "  Time:" + common::LongTimeText(now));
    line("");
    line("***********************  CODECHECK  MODEL  DATA  ****************************");
    line("");
    line("File:" + s.ModelPath);
    line("*** ");
    // ReadNodeBased skips the eleven lines above before it reads this count, and then reads that
    // many blocks. The count therefore has to equal the number of nodes whose JointDefined is 1.
    line(ListingItem(s.JointCount));
    line("Node      Chord     Brace          OD         t             OD         t   ");
    line("");

    for (int n = 1; n <= s.NodeCount; ++n) {
        if (s.JointDefined[n] != 1) {
            continue;
        }
        common::PrintLine a;
        // The reader expects node, chord, diameter, wall and class in this order, the diameter
        // before the wall in both number layouts.
        a.Text(ListingItem(n)).Tab(10).Text(ListingItem(s.JointChord[n]));
        if (decimalComma) {
            a.Tab(35).Text(ShortReal(s.JointChordOD[n])).Text(std::string(8, ' '));
            a.Text(ShortReal(s.JointChordWall[n]));
        } else {
            a.Tab(30).Text(SizeField(s.JointChordOD[n])).Text(SizeField(s.JointChordWall[n]));
        }
        a.Text("   ").Text(std::string(1, s.JointClass[n]));
        line(a.Str());

        int braces = 0;
        for (int k = 1; k <= kMaxJointMembers; ++k) {
            // Slots emptied for the chord and its continuation hold 0 and are not counted. The
            // reader loops by this number, so it has to match the groups printed below.
            braces += s.JointMembers(n, k) != 0 ? 1 : 0;
        }
        common::PrintLine b;
        b.Text(ListingItem(s.JointField[n])).Tab(13).Text(ListingItem(braces));
        for (int k = 1; k <= kMaxJointMembers; ++k) {
            if (s.JointMembers(n, k) == 0) {
                continue;
            }
            // The slot number is printed because emptied slots leave gaps: with slot 1 emptied,
            // the first brace shows 2. The reader compares the member with the model's at that
            // same slot. Going back to column 16 starts a new line for each further brace.
            b.Tab(16).Text(ListingItem(k)).Tab(21).Text(ListingItem(s.JointMembers(n, k)));
            if (decimalComma) {
                b.Tab(60).Text(ShortReal(s.JointBraceOD(n, k))).Text(std::string(9, ' '));
                b.Text(ShortReal(s.JointBraceWall(n, k)));
            } else {
                b.Tab(55).Text(SizeField(s.JointBraceOD(n, k))).Text(SizeField(s.JointBraceWall(n, k)));
            }
        }
        line(b.Str());
    }
    return out;
}

std::optional<std::string> KeepBeforeReplacing(const std::string& modelPath, const std::string& ext,
                                               const std::function<bool(const std::string& text)>& same)
{
    // The file of the exact name this program writes: another spelling is
    // not replaced, and is none of its business.
    const std::filesystem::path old = common::ModelFile(modelPath, ext);
    // With the error code, a file that cannot be examined counts as absent here instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(old, ec)) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(old);
    if (same(std::string(bytes.begin(), bytes.end()))) {
        return std::nullopt;
    }
    for (int n = 1;; ++n) {
        const std::string name =
            common::ModelFile(modelPath, (n == 1 ? ".BAK" : ".BAK" + std::to_string(n)) + ext);
        // Backups are looked up in any case of letters, so one spelled differently still takes up
        // its name. If .BAK.ECN holds other bytes and .BAK2.ECN is free, the copy goes to
        // .BAK2.ECN.
        const auto there = common::FindFileNoCase(name);
        if (!there) {
            common::CopyFileReplace(old, name);
            return name;
        }
        if (common::ReadAllBytes(*there) == bytes) {
            return there->string();
        }
    }
}

namespace {

// A listing without its line of date and time: two listings of the same
// joints written at other moments are the same listing.
std::string WithoutStamp(const std::string& text)
{
    // Has to match the start of the date line in JointListingText. If the two differed, the stamp
    // would stay in the comparison and a rerun at another time would make a needless backup.
    constexpr std::string_view kStampLead = "Kestrav  V8";
    const std::size_t at = text.find(std::string("\r\n") + std::string(kStampLead));
    if (at == std::string::npos) {
        return text;
    }
    // The search starts after the line end found at `at`, and the cut keeps the one that follows:
    // "A", stamp, "B" becomes "A", "B".
    const std::size_t end = text.find("\r\n", at + 2);
    return text.substr(0, at) + (end == std::string::npos ? std::string() : text.substr(end));
}

}  // namespace

std::optional<std::string> WriteJointListing(const JointStore& s, const std::tm& now, bool decimalComma)
{
    try {
        const std::string text = JointListingText(s, now, decimalComma);
        const std::optional<std::string> kept = KeepBeforeReplacing(
            s.ModelPath, ".ECN",
            [&text](const std::string& old) { return WithoutStamp(old) == WithoutStamp(text); });
        // Comes after the backup: if that throws, the file in place is left as it was.
        common::WriteFileAtomic(common::ModelFile(s.ModelPath, ".ECN"), text);
        return kept;
    } catch (const std::exception& e) {
        throw JointRunError(kErrFileAccess, e.what());
    }
}

}  // namespace jointconv
