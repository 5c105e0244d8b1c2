// The element properties window's "Mesh Props" with the editing services
// installed: the section of the displayed triangles replaces the window text.
#include <QApplication>
#include <QPushButton>

#include <memory>
#include <string>

#include "app/edit/edit_services.h"
#include "app/results/forms/element_props.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"
#include "ui/cp1252.h"
#include "ui/painter_canvas.h"

namespace {

class MeshPropsWindow : public edittest::EditFixture {
protected:
    MeshPropsWindow()
    {
        ui::EnsureApplication();
        store.ModelPath = (folder.Path() / "angle").string();
        installed = edit::InstallEditing(session, g, pick);
    }
    testing_support::TempFolder folder;
    std::shared_ptr<edit::EditContext> installed;
};

TEST_F(MeshPropsWindow, MeshPropsShowsTheSectionOfTheDisplayedTriangles)
{
    // The angle of a 4 x 1 flange and a 1 x 3 leg, in unit squares cut in two.
    auto square = [this](int i, int j, int first) {
        const int a = first, b = first + 1, c = first + 2, d = first + 3;
        Node(a, float(i), float(j), 0);
        Node(b, float(i + 1), float(j), 0);
        Node(c, float(i + 1), float(j + 1), 0);
        Node(d, float(i), float(j + 1), 0);
        Fe(store.ElementCount + 1, 40, {a, b, c});
        Fe(store.ElementCount + 1, 40, {a, c, d});
    };
    const int cells[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}};
    int first = 1;
    for (const auto& c : cells) {
        square(c[0], c[1], first);
        first += 4;
    }
    resultsforms::FrmEQ eq(session, nullptr);
    eq.SetText("Element 3");
    ASSERT_EQ(eq.Command1[2]->text(), "Mesh Props");
    eq.Command1[2]->click();
    const std::string text = ui::ToWindows1252(eq.rtbEQ->toPlainText());
    EXPECT_NE(text.find("Geometric Axis"), std::string::npos) << text;
    EXPECT_NE(text.find("Imax=1.458E01  Imin=4.298E00  Angle=-45.000"), std::string::npos) << text;
    EXPECT_NE(text.find("GTAB1,, 2,USD,14,B"), std::string::npos) << text;
    EXPECT_EQ(text.find("Element 3"), std::string::npos);
    EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
