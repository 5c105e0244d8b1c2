// A control or settings file saved by an editor that puts a byte-order mark
// before the text is read as the same file without it: the mark is no part of
// the first line, and nothing of the file is named as not read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/results/print_settings.h"
#include "app/run/output_controls.h"
#include "common/code_page.h"
#include "common/settings.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What a reader took of the file, in a few words; "not read: ..." when it
// named lines as not read.
using Reader = std::function<std::string(const fs::path&)>;

std::string Unread(const std::vector<std::size_t>& unread)
{
    std::string text;
    for (std::size_t i : unread) {
        text += " not read: line " + std::to_string(i + 1);
    }
    return text;
}

TEST(LeadingMark, EveryFileIsReadAsWithoutTheMark)
{
    const struct {
        const char* file;
        std::string text;  // after the mark
        Reader read;
        std::string expected;
    } rows[] = {
        {"OUT.CNT", "-12\r\nNone\r\n 1 \r\n",
         [](const fs::path& p) {
             std::vector<std::size_t> unread;
             const run::OutSettings s = run::ReadOutLines(run::ReadControlLines(p), {}, &unread);
             return std::string(s.units ? "units, " : "no units, ") + "results " + s.results +
                    (s.subCase ? ", sub-case " + s.subCaseTag : "") + Unread(unread);
         },
         "units, results 12"},
        {"PRAVEL.CNT", "None\r\n-1\r\n 1 \r\n",
         [](const fs::path& p) {
             std::vector<std::size_t> unread;
             const run::PravelSettings s = run::ReadPravelLines(run::ReadControlLines(p), {}, &unread);
             return std::string(s.subCase ? "sub-case " + s.subCaseTag : "no sub-case") +
                    (s.units ? ", units" : "") + Unread(unread);
         },
         "no sub-case, units"},
        {"printer.set", "Courier New\r\n20\r\n1\r\n3\r\n 2 \r\n 9 \r\n 0 \r\n 0 \r\n",
         [](const fs::path& p) {
             std::string unread;
             const auto s = results::ReadPrinterSet(p, {}, &unread);
             return s ? "font " + s->fontName + (unread.empty() ? "" : " not read: " + unread) : "none";
         },
         "font Courier New"},
        {"user.ini", "[Setup]\r\nFiles1=user2\r\n",
         [](const fs::path& p) {
             common::IniFile ini(p);
             const std::string files = ini.Get("Setup", "Files1", "none");
             ini.Set("Setup", "Files2", "user3");
             ini.Save();
             const std::string saved = testing_support::TempFolder::Read(p);
             std::size_t headers = 0;
             for (std::size_t at = saved.find("[Setup]"); at != std::string::npos;
                  at = saved.find("[Setup]", at + 1)) {
                 ++headers;
             }
             return "Files1 " + files + ", " + std::to_string(headers) + " [Setup] saved";
         },
         "Files1 user2, 1 [Setup] saved"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        testing_support::TempFolder dir;
        const fs::path plain = dir.Write(std::string("plain-") + r.file, r.text);
        const fs::path marked = dir.Write(r.file, std::string(common::kUtf8Mark) + r.text);
        EXPECT_EQ(r.read(plain), r.expected);
        EXPECT_EQ(r.read(marked), r.expected);
    }
}

}  // namespace
