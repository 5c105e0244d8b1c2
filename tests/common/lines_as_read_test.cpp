// The lines of a settings file as a window read them, merged with what the
// window writes into the file as it stands when written.
#include "common/lines_as_read.h"

#include <gtest/gtest.h>

namespace {

using namespace common;
using Lines = std::vector<std::string>;

// What a window writes over its settings file: each line it left as shown
// as the file holds it now, text and end; each line it changed with the end
// its place has; every line past its own as it stands; a line of its own
// that another program changed since the read to other than what the
// window shows is named.
TEST(LinesAsRead, AWindowsLinesAreMergedIntoTheFileAsItStandsNow)
{
    const LinesAsRead base = [] {
        const FileLines f = SplitFileLines("a\nb\nc\nextra");
        return LinesAsRead{f.lines, {}, {"A", "B", "C"}, f.ends, f.mark};
    }();
    const struct {
        const char* what;
        LinesAsRead asRead;
        Lines lines;
        std::string now;
        std::string written;
        std::vector<std::size_t> replaced;
    } rows[] = {
        {"passed through", base, {"A", "B", "C"}, "a\nb\nc\nextra", "a\nb\nc\nextra", {}},
        {"one line changed", base, {"A", "b2", "C"}, "a\nb\nc\nextra", "a\nb2\nc\nextra", {}},
        {"another program's lines past the window's kept",
         base,
         {"A", "b2", "C"},
         "a\r\nb\nc\nextra1\nadded\n",
         "a\r\nb2\nc\nextra1\nadded\n",
         {}},
        {"another program changed a line shown",
         base,
         {"A", "B", "C"},
         "a1\r\nb\nc\nextra",
         "A\r\nb\nc\nextra",
         {0}},
        {"another program wrote what the window shows",
         base,
         {"A", "B", "C"},
         "A\nb\nc\nextra",
         "A\nb\nc\nextra",
         {}},
        {"both changed one line", base, {"A", "b2", "C"}, "a\nb1\nc\nextra", "a\nb2\nc\nextra", {1}},
        {"a line not read is the window's",
         [&] {
             LinesAsRead r = base;
             r.unread = {2};
             return r;
         }(),
         {"A", "B", "C"},
         "a\nb\nc\nextra",
         "a\nb\nC\nextra",
         {}},
        {"more lines than the file", base, {"A", "B", "C", "D", "E"}, "a\nb\nc", "a\nb\nc\nD\nE\n", {}},
        {"the file gone since", base, {"A", "b2", "C"}, "", "a\nb2\nc\n", {}},
        {"a new file", {}, {"A", "B"}, "", "A\r\nB\r\n", {}},
        {"a file made since", {}, {"A", "B"}, "x\nB\n", "A\nB\n", {0}},
        {"a UTF-8 mark",
         [] {
             const FileLines f = SplitFileLines(
                 "\xEF\xBB\xBF"
                 "a\r\n");
             return LinesAsRead{f.lines, {}, {"A"}, f.ends, f.mark};
         }(),
         {"A"},
         "\xEF\xBB\xBF"
         "a\r\n",
         "\xEF\xBB\xBF"
         "a\r\n",
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<std::size_t> replaced;
        EXPECT_EQ(r.asRead.Merge(r.lines, SplitFileLines(r.now), &replaced), r.written);
        EXPECT_EQ(replaced, r.replaced);
    }
}

}  // namespace
