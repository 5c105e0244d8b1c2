// The group commands through the editing driver, as a developer checks them
// from the command line: a window of elements into the active group, seen in
// the listing of the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/process.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

class ModeleditGroups : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
    }
    // Runs the driver on the portal frame with `script`; standard output.
    std::string Run(const std::string& script, int& status)
    {
        const std::string model = BuildPortal();
        WriteText(root / "script.txt", script);
        const fs::path out = root / "out.txt";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                    (fs::path(KESTRAV_PROGRAM_DIR) / "modeledit").string() + "' '" + model +
                                    "' '" + (root / "script.txt").string() + "' > '" + out.string() +
                                    "' 2> /dev/null";
        status = common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait();
        return ReadText(out);
    }
    // The listing line that starts with `head`.
    static std::string LineOf(const std::string& out, const std::string& head)
    {
        const std::size_t at = out.find("\n" + head);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t end = out.find('\n', at + 1);
        return out.substr(at + 1, end - at - 1);
    }
    static bool EndsWith(const std::string& s, const std::string& tail)
    {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(ModeleditGroups, WindowOfElementsIntoTheActiveGroup)
{
    // The X-Y plane view; group 4 active; "Add Elements" by window around
    // the left column (0,0)-(0,3), then its nodes by element association.
    int status = -1;
    const std::string out =
        Run("view 15\n"
            "shortcut 7 4\n"
            "method window\n"
            "menu mnuGRP(0)\n"
            "window -1,-1,0 1,4,0\n"
            "menu mnuGRP(8)\n"
            "window -1,-1,0 1,4,0\n"
            "dump\n",
            status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("input Enter Active Group"), std::string::npos) << out;
    EXPECT_NE(out.find("status Window Elements for Active Group "), std::string::npos) << out;
    EXPECT_TRUE(EndsWith(LineOf(out, "Element 1:"), " group 4")) << out;
    EXPECT_EQ(LineOf(out, "Element 2:").find("group"), std::string::npos) << out;
    EXPECT_EQ(LineOf(out, "Element 3:").find("group"), std::string::npos) << out;
    EXPECT_TRUE(EndsWith(LineOf(out, "Node 1:"), " group 4")) << out;
    EXPECT_TRUE(EndsWith(LineOf(out, "Node 2:"), " group 4")) << out;
    EXPECT_EQ(LineOf(out, "Node 3:").find("group"), std::string::npos) << out;
}

}  // namespace
