// A model folder for the report tests: output files written by the test, the
// case and SET indexes with the flags a test asks for, and a stand-in report
// printer in the program folder that writes its arguments to a file.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/model/files/named_sets.h"
#include "tests/shell/shell_fixture.h"

namespace reporttest {

namespace fs = std::filesystem;

class ReportFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        models = root / "models";
        fs::create_directories(models);
        store.ModelDir = models.string();
        store.ModelName = "M1";
        store.ModelPath = (models / "M1").string();
        store.MaxNamedSets = 20;
    }

    // Index record `item` with the flags given set to 1 (flag 1 always).
    void Mark(const std::string& ext, int item, const std::vector<int>& flags,
              const std::string& text = "Case")
    {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        for (int f : flags) {
            r.Flags[std::size_t(f)] = 1;
        }
        r.Description = text;
        loads::WriteNamedSet(store.ModelPath, ext, item, r);
    }
    void Output(const std::string& name, const std::string& text = "output\r\n")
    {
        WriteText(models / name, text);
    }
    // The report printer stand-in: one line with the count of arguments,
    // then each argument on its own line.
    void StubPrinter()
    {
        WriteProgram("Keswal", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" +
                                   (root / "keswal.args").string() + ".tmp'\nmv '" +
                                   (root / "keswal.args").string() + ".tmp' '" +
                                   (root / "keswal.args").string() + "'\n");
    }
    // What the stand-in was started with ("" when it did not run in time).
    std::string PrinterArgs()
    {
        const fs::path f = root / "keswal.args";
        for (int i = 0; i < 500 && !fs::exists(f); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fs::exists(f) ? ReadText(f) : "";
    }

    fs::path models;
};

}  // namespace reporttest
