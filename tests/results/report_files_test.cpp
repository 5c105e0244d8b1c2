// Output files, report collation and the printer settings file without a
// window: the viewer's file choice and matching, its text and search rules,
// the index mark of a deleted output, the report printer's argument strings,
// the print list with its files, and printer.set.
#include <gtest/gtest.h>

#include <fstream>

#include "app/results/output_files.h"
#include "app/results/print_settings.h"
#include "app/results/report_collation.h"
#include "app/session/companions.h"
#include "tests/results/report_fixture.h"

namespace {

using namespace results;
namespace fs = std::filesystem;

// The file's bytes as they stand. Binary mode keeps "\r\n" intact, so the tests can compare line
// ends exactly. A file that cannot be opened also yields an empty string, so an empty result does
// not tell an absent file from an empty one.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OutputFiles, ChoiceOfKindAndOption)
{
    struct Row {
        const char* kind;
        int option;
        const char* ext;
        int mode, flag;
    };
    // Option 3 goes with chooser mode 9 in these rows, the other options with mode 8. The flag
    // depends on the kind as well as the option: option 3 gives 3 for STD, 4 for MR and 5 for JR.
    const Row rows[] = {{"STD", 0, ".O", 8, 2}, {"STD", 3, ".T", 9, 3}, {"MR", 1, ".S", 8, 7},
                        {"MR", 3, ".9", 9, 4},  {"JR", 2, ".{", 8, 12}, {"JR", 3, ".}", 9, 5},
                        {"STD", 2, ".7", 8, 0}};
    for (const Row& r : rows) {
        const auto c = OutputFileChoice(r.kind, r.option);
        ASSERT_TRUE(c) << r.kind << r.option;
        EXPECT_EQ(c->ext, r.ext);
        EXPECT_EQ(c->chooserMode, r.mode);
        EXPECT_EQ(c->flag, r.flag);
    }
    // A kind or option without an output file gives no value rather than a default row.
    EXPECT_FALSE(OutputFileChoice("PRAVEL", 0));
    EXPECT_FALSE(OutputFileChoice("IN", 1));
}

TEST(OutputFiles, TextDropsOnlyATrailingLineEnd)
{
    testing_support::TempFolder t;
    // One line end at most is dropped, either "\r\n" or "\n": of the two that close the fourth
    // text, the first stays. An empty file reads as an empty string, which differs from the
    // missing file below, where there is no value at all.
    const std::pair<const char*, const char*> cases[] = {
        {"abc\r\n", "abc"}, {"abc\n", "abc"}, {"abc", "abc"}, {"a\r\nb\r\n\r\n", "a\r\nb\r\n"}, {"", ""}};
    for (const auto& [in, out] : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read back.
        std::ofstream(t.Path() / "f", std::ios::binary | std::ios::trunc) << in;
        EXPECT_EQ(ReadOutputText(t.Path() / "f"), std::string(out));
    }
    EXPECT_FALSE(ReadOutputText(t.Path() / "missing"));
}

TEST(OutputFiles, FindIgnoresCaseFromThePosition)
{
    const std::string text = "a BEAM and a beam";
    // "BEAM" starts at 2 and "beam" at 13. A search from 3 therefore skips the first, and one from
    // 14 finds nothing, as the search does not wrap round. Unlike std::string::find, an empty
    // search text is never found.
    EXPECT_EQ(FindNoCase(text, "beam", 0), 2u);
    EXPECT_EQ(FindNoCase(text, "beam", 3), 13u);
    EXPECT_FALSE(FindNoCase(text, "beam", 14));
    EXPECT_FALSE(FindNoCase(text, "", 0));
}

TEST(ReportPrinter, ArgumentStrings)
{
    EXPECT_EQ(shell::OneFilePrintArgument("C:\\M\\a.O3", "Results/2/1"), "C:\\M\\a.O3/Results/2/1/");
    EXPECT_EQ(shell::SelectedEntryPrintArgument("/m/M1.O3", "Appendix   1/1/1", 1),
              "/m/M1.O3/Appendix   1/1/1/0/I/1/");
    // The ".DC3" is added by the function, and a further blank joins the header to "Contents": two
    // trailing blanks become three.
    EXPECT_EQ(shell::ContentsListPrintArgument("/m/M1.-Second", "Appendix  "),
              "/m/M1.-Second.DC3/Appendix   Contents/1/1/");
    EXPECT_EQ(shell::PrintListArgument(0), "PLIST");
    EXPECT_EQ(shell::PrintListArgument(1), "PLIST2");
    EXPECT_EQ(shell::DefaultPrintHeader(""), "Appendix 1/1/1");
    EXPECT_EQ(shell::DefaultPrintHeader("Results/2/1"), "Results/2/1");
}

TEST(Collation, ItemsAndNames)
{
    // The blanks after the underscore shrink as the number grows, so both names start at offset 9.
    EXPECT_EQ(CaseItem(3, "Dead"), " 3 _     Dead");
    EXPECT_EQ(CaseItem(12, "Live"), " 12 _    Live");
    EXPECT_EQ(CaseNumberText(" 12 _    Live"), "12");
    EXPECT_EQ(FilePrefix("M1.O3"), "O");
    EXPECT_EQ(FilePrefix("M1.A.O3"), "A.O");
    // The text before " _" is what follows the model's name and a dot in the file name. A comment
    // entry has no file and gives an empty string.
    EXPECT_EQ(EntryFile("/m/M1", "A.O3 _     Dead   Std Results  Sub"), "/m/M1.A.O3");
    EXPECT_EQ(EntryFile("/m/M1", kBlankEntry), "/m/M1.Blank");
    EXPECT_EQ(EntryFile("/m/M1", "COM a note"), "");
    EXPECT_EQ(Collation::SecondaryName(" Second "), "-Second");
    EXPECT_EQ(Collation::SecondaryName("-Other"), "-Other");
    // The print arguments put '/' between their parts, so a slash inside a description would read
    // as another separator.
    EXPECT_TRUE(SlashRefusal("Section Description", "App/1"));
    EXPECT_FALSE(SlashRefusal("Section Description", "Appendix  "));
}

// A fixed-pitch measure: every character as wide as a blank, 45 twips.
int Width(const std::string& t)
{
    return int(t.size()) * 45;
}

class CollationTest : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the collation is built on `*session`.
        ReportFixture::SetUp();
        c = std::make_unique<Collation>(*session, Width);
    }
    std::unique_ptr<Collation> c;
};

TEST_F(CollationTest, PrintListOfTheExample)
{
    Mark(".NSP", 3, {2}, "Dead");
    Mark(".NSP", 4, {2}, "Live");
    Output("M1.O3");
    Output("M1.O4");
    StubPrinter();
    c->SetKind(CollationKinds()[0]);
    ASSERT_EQ(c->Cases().size(), 2u);
    ASSERT_TRUE(c->AddCases({0}));
    // With `subSection` set, the next entry continues the current section: O3 is numbered 1/1 and
    // O4 becomes 1/2 instead of 2/1.
    c->subSection = true;
    ASSERT_TRUE(c->AddCases({1}));
    EXPECT_FALSE(c->headerEnabled);
    // Entries are padded to the label column, then to their full width.
    EXPECT_TRUE(c->entries[0].starts_with("O3 _     Dead"));
    // At 45 twips a character, 8010 is 178 characters.
    EXPECT_EQ(Width(c->entries[0]), 8010);
    ASSERT_TRUE(c->PrintList());
    const std::string m = store.ModelPath;
    EXPECT_EQ(Bytes(user / kPrintListFile),
              m + ".O3/Appendix   1/1/1/1/I/0/\r\n" + m + ".O4/Appendix   1/2/1/-1/I/0/\r\n");
    EXPECT_EQ(PrinterArgs(), "1\nPLIST\n");
}

TEST_F(CollationTest, CommentsBlankSectionsAndContents)
{
    c->AddComment("First note");
    c->AddBlank();
    c->AddComment("");  // adds nothing
    ASSERT_EQ(c->entries.size(), 2u);
    // The blank section is the selected entry after it is added. It is numbered 1.1 although a
    // comment stands before it, because comments take no section number.
    EXPECT_EQ(c->entries[1].substr(0, 5), "Blank");
    EXPECT_EQ(c->SectionLabel(), "Appendix   1.1");
    c->selected = 0;
    EXPECT_EQ(c->SectionLabel(), "Comment Line");
    // `filePrint` shows in two places: the last field of the list line becomes 1, and the printer
    // is given PLIST2 instead of PLIST.
    c->filePrint = 1;
    StubPrinter();
    ASSERT_TRUE(c->PrintList());
    EXPECT_EQ(Bytes(user / kPrintListFile), store.ModelPath + ".Blank/Appendix   1/1/1/1/I/1/\r\n");
    EXPECT_EQ(PrinterArgs(), "1\nPLIST2\n");
    // Unlike the print list, the contents list keeps the comment, without a number.
    c->WriteContents();
    EXPECT_EQ(Bytes(store.ModelPath + ".DC3"),
              "C O N T E N T S  L I S T\r\n\r\nCOM First note  ;\r\n\r\n1.1    Blank _ Section (for Graphics "
              "etc)  ;\r\n");
}

TEST_F(CollationTest, OnlyCommentsStillStartThePrinterWithAnEmptyList)
{
    c->AddComment("note");
    StubPrinter();
    ASSERT_TRUE(c->PrintList());
    EXPECT_EQ(Bytes(user / kPrintListFile), "");
    EXPECT_EQ(PrinterArgs(), "1\nPLIST\n");
}

TEST_F(CollationTest, ListRoundTripSecondaryNamesAndSub)
{
    // The quotes and the comma here and in the comment below must come back unchanged from the
    // saved list.
    Mark(".NSP", 3, {2}, "Wind, \"gust\" 50");
    Output("M1.O3");
    c->SetKind(CollationKinds()[0]);
    c->AddCases({0});
    c->AddComment("said \"so\", twice");
    c->header = "Annex ";
    c->secondary = true;
    c->secondaryName = Collation::SecondaryName("Second");
    c->SaveList();
    ASSERT_TRUE(fs::exists(store.ModelPath + ".-Second.BPL"));
    EXPECT_EQ(c->SecondaryLists(), std::vector<std::string>{"-Second"});
    const std::vector<std::string> saved = c->entries;

    // A second collation on the same session, so the entries and header checked below can come
    // only from the file.
    Collation back(*session, Width);
    EXPECT_FALSE(back.OpenList("BPL"));  // the primary list does not exist
    ASSERT_TRUE(back.OpenList("-Second.BPL"));
    EXPECT_EQ(back.entries, saved);
    EXPECT_EQ(back.header, "Annex ");
    EXPECT_FALSE(back.headerEnabled);

    // "Sub" takes the marker off and puts it back on.
    back.selected = 0;
    back.ToggleSub();
    EXPECT_TRUE(IsSubEntry(back.entries[0]));
    back.ToggleSub();
    EXPECT_FALSE(IsSubEntry(back.entries[0]));
    EXPECT_TRUE(back.entries[0].ends_with("Std Results"));
    // Deleting goes by `secondary` and `secondaryName`, not by the list last opened. It fails here
    // although "-Second.BPL" is loaded, and succeeds once both are set.
    EXPECT_FALSE(back.DeleteList());
    back.secondary = true;
    back.secondaryName = "-Second";
    EXPECT_TRUE(back.DeleteList());
    EXPECT_FALSE(fs::exists(store.ModelPath + ".-Second.BPL"));
}

TEST_F(CollationTest, SectionNumbersAndMoves)
{
    for (int i = 0; i < 3; ++i) {
        c->AddBlank();
    }
    c->subSection = true;
    c->AddBlank();
    // Numbers follow from position. The three blanks are 1.1, 2.1 and 3.1, so the sub-entry is
    // 3.2. Moved up to index 2 it follows 2.1 and becomes 2.2.
    EXPECT_EQ(c->SectionLabel(), "Appendix   3.2");
    c->MoveUp();
    EXPECT_EQ(c->selected, 2);
    EXPECT_EQ(c->SectionLabel(), "Appendix   2.2");
    c->Remove();
    EXPECT_EQ(c->entries.size(), 3u);
    // The selection stays at index 2, which now holds the entry that followed the removed one.
    EXPECT_EQ(c->selected, 2);
    c->Clear();
    EXPECT_TRUE(c->entries.empty());
    EXPECT_TRUE(c->headerEnabled);
}

TEST_F(CollationTest, AllResultsMakeOneSectionPerKind)
{
    Mark(".NSP", 1, {2}, "First");
    Mark(".NSP", 2, {2}, "Second");
    for (const char* f : {"M1.O1", "M1.A.O1", "M1.b.O1", "M1.O2"}) {
        Output(f);
    }
    c->AddAll(false);
    std::vector<std::string> files;
    for (const std::string& e : c->entries) {
        files.push_back(EntryFile(store.ModelPath, e) + (IsSubEntry(e) ? " Sub" : ""));
    }
    // The first file of the first case opens the section; the rest follow it.
    const std::string m = store.ModelPath;
    // Within a case the files are ordered without regard to letter case: A, b, O. By byte value
    // "M1.O1" would come before "M1.b.O1".
    EXPECT_EQ(files, (std::vector<std::string>{m + ".A.O1", m + ".b.O1 Sub", m + ".O1 Sub", m + ".O2 Sub"}));
    // The entries were added as "Sub", yet the setting is off again afterwards.
    EXPECT_FALSE(c->subSection);
    EXPECT_EQ(&c->Kind(), &CollationKinds()[0]);
}

TEST_F(CollationTest, MissingIndexGivesNoCasesAndIsNotCreated)
{
    c->SetKind(*FindCollationKind(true, 3));
    EXPECT_TRUE(c->Cases().empty());
    // Asking for the cases must not leave an empty index file behind.
    EXPECT_FALSE(fs::exists(store.ModelPath + ".NSS"));
    EXPECT_FALSE(c->AddCases({0}));
}

TEST_F(CollationTest, AChooserPicksAmongSeveralFiles)
{
    Mark(".NSP", 5, {2}, "Five");
    Output("M1.O5");
    Output("M1.X.O5");
    std::vector<std::string> offered;
    // Called when a case has more than one matching file. The names it returns are the ones added,
    // here the second of the two offered.
    c->chooser = [&](const std::vector<std::string>& files, bool definition) {
        offered = files;
        EXPECT_FALSE(definition);
        return std::optional<std::vector<std::string>>(std::vector<std::string>{files[1]});
    };
    c->SetKind(CollationKinds()[0]);
    ASSERT_TRUE(c->AddCases({0}));
    EXPECT_EQ(offered, (std::vector<std::string>{"M1.O5", "M1.X.O5"}));
    ASSERT_EQ(c->entries.size(), 1u);
    EXPECT_TRUE(c->entries[0].starts_with("X.O5 _     Five"));
}

TEST_F(CollationTest, DeletedOutputClearsOnlyItsFlag)
{
    for (int n = 0; n <= 5; ++n) {
        Mark(".NSP", n, {2, 3}, "Case " + std::to_string(n));
    }
    const std::string before = Bytes(store.ModelPath + ".NSP");
    ASSERT_TRUE(ClearIndexFlag(store.ModelPath, ".NSP", 3, 2));
    std::string expected = before;
    // Records are 86 bytes long and counted from 0, and flag 2 is the byte at offset 2 of its
    // record. For case 3 that is byte 260. Flag 3 of the same record and all other bytes must stay
    // as they were.
    expected[3 * 86 + 2] = '\0';
    EXPECT_EQ(Bytes(store.ModelPath + ".NSP"), expected);
    EXPECT_FALSE(ClearIndexFlag(store.ModelPath, ".NSS", 3, 2));
    EXPECT_FALSE(fs::exists(store.ModelPath + ".NSS"));
    // The index holds records 0 to 5, so case 40 lies past its end and is refused.
    EXPECT_FALSE(ClearIndexFlag(store.ModelPath, ".NSP", 40, 2));
}

TEST(PrinterSet, BytesAndReading)
{
    PrinterSettings p;
    p.fontName = "LinePrinter";
    // The last four values are written with a blank on both sides, the first four without. Reading
    // has to accept both forms, as the round trip below shows.
    EXPECT_EQ(PrinterSetText(p), "LinePrinter\r\n20\r\n1\r\n3\r\n 2 \r\n 8 \r\n 0 \r\n 0 \r\n");
    p.fontSize = 9.75f;
    p.orientation = 1;
    p.bold = 1;
    const std::string text = PrinterSetText(p);
    EXPECT_EQ(text, "LinePrinter\r\n20\r\n1\r\n3\r\n 1 \r\n 9.75 \r\n 1 \r\n 0 \r\n");

    testing_support::TempFolder t;
    std::ofstream(t.Path() / "printer.set", std::ios::binary) << text;
    const auto back = ReadPrinterSet(t.Path() / "printer.set", {});
    ASSERT_TRUE(back);
    EXPECT_EQ(PrinterSetText(*back), text);
    // A short file keeps the values it does not hold.
    std::ofstream(t.Path() / "printer.set", std::ios::binary | std::ios::trunc) << "Mono\r\n5\r\n";
    // The file ends after the left margin, so the top margin and orientation come from the
    // settings passed as the second argument, here the defaults.
    const auto shortFile = ReadPrinterSet(t.Path() / "printer.set", {});
    ASSERT_TRUE(shortFile);
    EXPECT_EQ(shortFile->fontName, "Mono");
    EXPECT_EQ(shortFile->leftMargin, "5");
    EXPECT_EQ(shortFile->topMargin, "1");
    EXPECT_EQ(shortFile->orientation, 2);
    EXPECT_FALSE(ReadPrinterSet(t.Path() / "none.set", {}));
    // The upper limit itself is allowed and empty text passes. A number followed by other
    // characters is refused.
    EXPECT_TRUE(ViewNumberInRange("20", 20));
    EXPECT_FALSE(ViewNumberInRange("21", 20));
    EXPECT_TRUE(ViewNumberInRange("", 20));
    EXPECT_FALSE(ViewNumberInRange("1e4x", 20));
}

}  // namespace
