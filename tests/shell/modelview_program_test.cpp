// The offscreen model picture program run on the saved portal frame: in the
// Load Definition task with its entity labels, the nodal loads carry the
// value labels of the components that the task's label switches name.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "shell_fixture.h"

namespace shelltest {
namespace {

class ModelviewProgram : public ShellFixture {
protected:
    // Runs "modelview <args>" without a display; the exit status.
    int Run(const std::string& args)
    {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                    (fs::path(KESTRAV_PROGRAM_DIR) / "modelview").string() + "' " + args +
                                    " > /dev/null 2> '" + (root / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The rows of the picture where `with` differs from `without`, as bands of
// consecutive rows: one band a line of text.
int TextLines(const QImage& with, const QImage& without)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < with.height(); ++y) {
        bool differs = false;
        for (int x = 0; x < with.width() && !differs; ++x) {
            differs = with.pixel(x, y) != without.pixel(x, y);
        }
        bands += differs && !inBand ? 1 : 0;
        inBand = differs;
    }
    return bands;
}

TEST_F(ModelviewProgram, LoadLabelsNameTheComponentsOfTheLoadTask)
{
    Start();
    const std::string model = BuildModel("examples/portal_frame.mdl", "portal_frame");
    // Node 2 carries Fx and Fy and a moment Mz: the task labels X, Y and Z
    // loads, not moments.
    {
        std::ofstream loads(model + ".L1", std::ios::binary);
        loads << "LCASE,1\r\nLDESC,Forces and a moment at the top of column 1-2\r\n"
                 "NF,2,10000,-5000,0,0,0,3000,0\r\nEND OF FILE\r\n";
    }
    const std::string plain = (root / "plain.png").string();
    const std::string labelled = (root / "labelled.png").string();
    auto args = [&](const std::string& png) { return "'" + model + "' '" + png + "' 800 600 15 --case 1"; };
    ASSERT_EQ(Run(args(plain)), 0) << ReadText(root / "stderr.txt");
    ASSERT_EQ(Run(args(labelled) + " --labels"), 0) << ReadText(root / "stderr.txt");
    const QImage without(QString::fromStdString(plain));
    const QImage with(QString::fromStdString(labelled));
    ASSERT_FALSE(with.isNull());
    ASSERT_EQ(with.size(), without.size());
    // Fx and Fy, one line each.
    EXPECT_EQ(TextLines(with, without), 2);
}

}  // namespace
}  // namespace shelltest
