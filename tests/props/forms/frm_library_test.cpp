// The section library browser, the geometric dialog's "Library - Props" and
// the material library browser, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <fstream>
#include <sstream>

#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_graddon.h"
#include "app/props/forms/frm_matlib.h"
#include "app/props/forms/frm_matprop.h"
#include "forms_fixture.h"
#include "tests/common/temp_folder.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;
using propsforms::FrmGRADDON;
using propsforms::FrmMatLib;
using propsforms::FrmPROPLIST;

// Drives the library dialogs through their widgets and checks what ends up in the session's store,
// the prompter's messages and the files on disk. A temporary user folder holds small library
// files, and a session whose paths point there is handed to every dialog. Dialogs that block are
// answered by a WhenModal handler, which has to be set up before the press that opens them and may
// itself set up another for the next level down. Paths, counts and DialogResult are set before the
// dialog under test is built.
QStringList Items(QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    return items;
}

// An angle library line (kind L): designation and twelve values.
const char* kAngleLine = "  305  100, 100, 10, 10, 19.0, 2.82, 2.82, 177, 177, 3.052, 0, 0.4";

// A session with three section libraries in the user folder and one beside the model. The model
// sits in a subfolder, so FRAME.PRI is not also a file of the user folder and is listed once.
struct LibraryFixture : SessionFixture {
    LibraryFixture()
    {
        s.UserFolder = user.Path().string();
        models = user.Path() / "models";
        // The folder has to exist before FRAME.PRI is written below, because an ofstream creates a
        // file but not its directory.
        std::filesystem::create_directory(models);
        store->ModelPath = (models / "FRAME").string();
        store->ModelName = "FRAME";
        // Two heading lines come first, so the section is row 2 of the line list. The name is in
        // lower case here, while the tests expect UB.PRI in the list.
        user.Write("ub.pri", "metric\r\nheader\r\n  305  UB 305x165x40\r\n");
        user.Write("HEA.PRI", "metric\r\nheader\r\n");
        // The std::string lets + join the texts; a literal and a const char* cannot be added.
        user.Write("ANG.PRL", std::string("metric\r\nheader\r\n") + kAngleLine + "\r\n");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a dialog can read it.
        std::ofstream(models / "FRAME.PRI") << "metric\r\nheader\r\n";
    }
    testing_support::TempFolder user;
    std::filesystem::path models;
};

TEST(FrmGraddon, ListsTheLibrariesOfAKind)
{
    LibraryFixture f;
    FrmGRADDON d(f.s, nullptr);
    auto* list = d.findChild<QListWidget*>("lstGRADDON");
    // HEA.PRI is listed although it holds headings only: the list goes by files, not by the
    // sections in them.
    EXPECT_EQ(Items(list), (QStringList{"FRAME.PRI", "HEA.PRI", "UB.PRI", "USD Buffer"}));
    // The file type changes from .PRI to .PRL. The model has no FRAME.PRL yet, so its row goes,
    // while the buffer's row stays for both kinds.
    d.findChild<QRadioButton*>("Option1(5)")->click();
    EXPECT_EQ(Items(list), (QStringList{"ANG.PRL", "USD Buffer"}));
    // A model lying in the user folder has its own library listed twice.
    f.store->ModelPath = (f.user.Path() / "FRAME").string();
    // An empty file is enough to be listed.
    f.user.Write("FRAME.PRL", "");
    // The list was filled before FRAME.PRL existed, so it is filled again by hand. ADDLIST
    // replaces the rows: four are expected, not the old two with four more behind them.
    d.ADDLIST();
    EXPECT_EQ(Items(list), (QStringList{"ANG.PRL", "FRAME.PRL", "FRAME.PRL", "USD Buffer"}));
}

TEST(FrmGraddon, TheEntryDecidesTheReadMode)
{
    LibraryFixture f;
    struct Row {
        const char* entry;
        props::LibraryMode mode;
        std::filesystem::path file;
    };
    // The three kinds of entry: the model's own library is looked for beside the model, another
    // name in the user folder, and the buffer's caption stands for USD.PRI. The fixture writes no
    // USD.PRI, so that row also shows that a path is returned for a file that does not exist.
    const Row rows[] = {{"FRAME.PRI", props::LibraryMode::ModelLibrary, f.models / "FRAME.PRI"},
                        {"UB.PRI", props::LibraryMode::UserLibrary, f.user / "UB.PRI"},
                        {"USD Buffer", props::LibraryMode::Buffer, f.user / "USD.PRI"}};
    for (const Row& r : rows) {
        const props::LibraryFile lib = props::ResolveLibraryEntry(*f.store, f.user.Path(), ".PRI", r.entry);
        EXPECT_EQ(lib.mode, r.mode) << r.entry;
        EXPECT_EQ(lib.file, r.file) << r.entry;
    }
}

TEST(FrmGraddon, ShowLibraryAndSelect)
{
    LibraryFixture f;
    // Nothing chosen: "Show Library" and the library's "Select" say so and
    // stay open; a row chosen then goes on.
    {
        FrmGRADDON d(f.s, nullptr);
        d.show();
        Press(&d, "Command1(0)");
        EXPECT_FALSE(d.Choice());
        EXPECT_TRUE(d.isVisible());
        // ASSERT rather than EXPECT, since back() on an empty list of messages would be undefined.
        ASSERT_EQ(f.prompter.Messages().size(), 1u);
        EXPECT_EQ(f.prompter.Messages().back(),
                  "No library chosen: click a library in the Library List, then Show Library");
        // Rows count from 0 through FRAME.PRI, HEA.PRI, UB.PRI and USD Buffer.
        d.findChild<QListWidget*>("lstGRADDON")->setCurrentRow(2);  // UB.PRI
        // Set up before the press, which does not return until the line list has closed. The
        // handler presses Select twice: without a row it adds the second message and the window
        // stays open, with row 2 it chooses the section.
        const auto answer = WhenModal<FrmPROPLIST>([&f](FrmPROPLIST& p) {
            Press(&p, "Command1(0)");
            EXPECT_TRUE(p.isVisible());
            ASSERT_EQ(f.prompter.Messages().size(), 2u);
            EXPECT_EQ(f.prompter.Messages().back(),
                      "No section chosen: click the line of a section, then Select");
            p.findChild<QListWidget*>("lstPROPLIST")->setCurrentRow(2);
            Press(&p, "Command1(0)");
        });
        Press(&d, "Command1(0)");
        ASSERT_TRUE(d.Choice());
        EXPECT_EQ(d.Choice()->designation, 305);
    }
    // The line "  305  UB ..." gives 305.
    {
        FrmGRADDON d(f.s, nullptr);
        auto* list = d.findChild<QListWidget*>("lstGRADDON");
        list->setCurrentRow(2);  // UB.PRI
        const auto answer = WhenModal<FrmPROPLIST>([](FrmPROPLIST& p) {
            auto* lines = p.findChild<QListWidget*>("lstPROPLIST");
            // The heading lines are listed too, so a row number is the line's place in the file,
            // counted from 0.
            EXPECT_EQ(lines->count(), 3);
            // A fixed-pitch font keeps the columns of the library lines under each other.
            EXPECT_EQ(lines->font().family(), "Liberation Mono");
            lines->setCurrentRow(2);
            Press(&p, "Command1(0)");
        });
        Press(&d, "Command1(0)");
        ASSERT_TRUE(d.Choice());
        EXPECT_EQ(d.Choice()->designation, 305);
        EXPECT_EQ(d.Choice()->mode, props::LibraryMode::UserLibrary);
        // No kind was clicked, so this is the one the browser opens with.
        EXPECT_EQ(d.Choice()->kind, 'I');
    }
    // A header line gives 0: nothing is chosen.
    {
        // A new dialog, so that a choice left from the blocks above cannot hide the result.
        FrmGRADDON d(f.s, nullptr);
        d.findChild<QListWidget*>("lstGRADDON")->setCurrentRow(2);
        const auto answer2 = WhenModal<FrmPROPLIST>([](FrmPROPLIST& p) {
            // Row 0 is "metric", which does not begin with a number.
            p.findChild<QListWidget*>("lstPROPLIST")->setCurrentRow(0);
            Press(&p, "Command1(0)");
        });
        Press(&d, "Command1(0)");
        EXPECT_FALSE(d.Choice());
    }
}

TEST(FrmGraddon, LibraryPropsFillsTheCode)
{
    LibraryFixture f;
    // Two codes are in use and the dialog opens on code 3, the next free one, so the test can see
    // that filling a code does not count it as stored.
    f.store->GeomCount = 2;
    f.s.DialogResult = 3;
    propsforms::FrmGEOMPROP g(f.s, nullptr);
    // Three dialogs deep: Command4 opens the browser, whose Show Library opens the line list. Each
    // handler is ready before the press that needs it.
    const auto answer = WhenModal<FrmGRADDON>([](FrmGRADDON& d) {
        // The kind is clicked before the row is chosen, because the click fills the list anew; row
        // 0 was FRAME.PRI until then.
        d.findChild<QRadioButton*>("Option1(5)")->click();
        d.findChild<QListWidget*>("lstGRADDON")->setCurrentRow(0);  // ANG.PRL
        const auto answer2 = WhenModal<FrmPROPLIST>([](FrmPROPLIST& p) {
            p.findChild<QListWidget*>("lstPROPLIST")->setCurrentRow(2);
            Press(&p, "Command1(0)");
        });
        Press(&d, "Command1(0)");
    });
    Press(&g, "Command4");
    EXPECT_EQ(f.store->GeomDesig[3], 305);
    EXPECT_EQ(f.store->GeomShape[3], 'A');
    EXPECT_EQ(f.store->GeomKind[3], "ANG");
    // The line's fifth value after the designation, 19.0, is stored times 1e-4: 0.0019. The
    // tolerance allows for float rounding.
    EXPECT_NEAR(f.store->GeomArea[3], 0.0019f, 1e-7);
    EXPECT_EQ(TextOf(&g, "txtPROP(7)"), "ANG");
    EXPECT_EQ(TextOf(&g, "txtGraphType"), "A");
    EXPECT_EQ(TextOf(&g, "txtCODE(1)"), "305");
    EXPECT_EQ(f.store->GeomCount, 2);  // raised only by a later store
    // Closed without a choice: nothing changes.
    const auto answer3 = WhenModal<FrmGRADDON>([](FrmGRADDON& d) { Press(&d, "Command1(1)"); });
    // Code 3 still holds the 305 chosen above, so a cancelled browser that cleared or rewrote it
    // would show here.
    Press(&g, "Command4");
    EXPECT_EQ(f.store->GeomDesig[3], 305);
}

TEST(FrmMatLib, SelectDeleteAndTheTypedLibrary)
{
    LibraryFixture f;
    f.user.Write("Material.prm",
                 "STEEL,     2.050E11     0.3     7.885E10     1.200E-05     7.850E03     2.750E08     "
                 "4.300E08\r\nALU,     7.000E10     0.33     2.632E10     2.300E-05     2.700E03     "
                 "9.500E07     1.850E08\r\n");
    f.s.DialogResult = 1;
    // The browser gets this dialog by reference and writes the chosen material into its boxes, so
    // it is built first and outlives both browsers.
    propsforms::FrmMATPROP m(f.s, nullptr);
    {
        FrmMatLib lib(f.s, m, nullptr);
        auto* list = lib.findChild<QListWidget*>("List1");
        ASSERT_EQ(list->count(), 2);
        // A library typed but not chosen is never rewritten: the listed one is.
        lib.findChild<QComboBox*>("Combo1")->setEditText("Typed");
        // The typed name reaches the store at once, but the rows on show still belong to
        // Material.prm, and the deletion below must act on that file.
        EXPECT_EQ(f.store->MatLibName, "Typed");
        list->setCurrentRow(0);
        Press(&lib, "Command1(2)");
        EXPECT_FALSE(std::filesystem::exists(f.user / "Typed.prm"));
        EXPECT_EQ(Items(list).size(), 1);
        // STEEL was row 0 and has been deleted, so row 0 is now ALU.
        list->setCurrentRow(0);
        Press(&lib, "Command1(0)");
    }
    EXPECT_EQ(TextOf(&m, "txtPROP(6)"), "ALU");
    // The file says 7.000E10: the box shows the number written anew, not the file's text.
    EXPECT_EQ(TextOf(&m, "txtPROP(0)"), "7E+10");
    EXPECT_EQ(TextOf(&m, "txtPROP(2)"), "2.632E+10");  // the library's G, not one derived
    // The store still holds "Typed"; without this the next browser would not open on Material.
    f.store->MatLibName = "Material";
    {
        FrmMatLib lib(f.s, m, nullptr);
        auto* list = lib.findChild<QListWidget*>("List1");
        list->setCurrentRow(0);
        Press(&lib, "Command1(2)");
    }
    // The second browser read the file afresh and deleted one row. Nothing is left, so the first
    // deletion did reach Material.prm.
    EXPECT_EQ(ReadAll(f.user / "Material.prm"), "");
}

// A library line edited by hand with a field that is no number is named when
// it is chosen, and the material's boxes are left as they were.
TEST(FrmMatLib, ALineWithAFieldThatIsNoNumberIsNamedAndNotRead)
{
    LibraryFixture f;
    f.user.Write("Material.prm",
                 "ALU,     7.000E10     0.3x     2.632E10     2.300E-05     2.700E03     "
                 "9.500E07     1.850E08\r\n");
    f.s.DialogResult = 1;
    propsforms::FrmMATPROP m(f.s, nullptr);
    // Read before the browser opens, so the test does not depend on what an unused code shows.
    const std::string before = TextOf(&m, "txtPROP(0)");
    {
        FrmMatLib lib(f.s, m, nullptr);
        lib.findChild<QListWidget*>("List1")->setCurrentRow(0);
        Press(&lib, "Command1(0)");
    }
    ASSERT_EQ(f.prompter.Messages().size(), 1u);
    // Fields are counted after the name: 7.000E10 is field 1 and 0.3x field 2. Only part of the
    // message is compared, so other text may stand around it.
    EXPECT_NE(f.prompter.Messages()[0].find(
                  "line 1 not read - mend the library file: field 2 is not a number: \"0.3x\""),
              std::string::npos)
        << f.prompter.Messages()[0];
    // Field 1 is a good number, yet its box is unchanged: one bad field keeps the whole line out.
    EXPECT_EQ(TextOf(&m, "txtPROP(0)"), before);
    EXPECT_NE(TextOf(&m, "txtPROP(6)"), "ALU");
}

TEST(FrmMatLib, AddToLibraryFromTheDialog)
{
    LibraryFixture f;
    f.s.DialogResult = 1;
    propsforms::FrmMATPROP m(f.s, nullptr);
    // A comma ends the name in a library line, so a name holding one could not be read back. It is
    // refused before any file is made.
    Type(Box(&m, "txtPROP(6)"), "S,1");
    Press(&m, "Command3(0)");
    EXPECT_FALSE(std::filesystem::exists(f.user / "Material.prm"));
    Type(Box(&m, "txtPROP(6)"), "S1");
    Press(&m, "Command3(0)");
    // Code 1 was never filled, so its seven values are written as zeros. The first line added also
    // creates the library.
    EXPECT_EQ(
        ReadAll(f.user / "Material.prm"),
        "S1,     0.000E00     0.000E00     0.000E00     0.000E00     0.000E00     0.000E00     0.000E00\r\n");
    EXPECT_EQ(f.prompter.Messages().size(), 1u);
}

// An empty list says where library files are looked for; a list with a
// library says nothing more.
TEST(LibraryNotes, AnEmptyListSaysWhereLibrariesAreLookedFor)
{
    // The plain session is used because the user folder has to start without libraries.
    SessionFixture f;
    testing_support::TempFolder user;
    f.s.UserFolder = user.Path().string();
    f.s.DialogResult = 1;
    propsforms::FrmMATPROP m(f.s, nullptr);
    // A missing label gives a text of its own, so that a check for an empty note cannot pass just
    // because the label was not found.
    auto note = [](QWidget& w) {
        auto* label = w.findChild<QLabel*>("lblNote");
        if (label == nullptr) {
            return std::string("(no note label)");
        }
        // isHidden and not isVisible: these dialogs are never shown, so isVisible would be false
        // even for a note that is set to appear.
        return label->isHidden() ? std::string() : label->text().toStdString();
    };
    const std::string folder = user.Path().string();
    {
        FrmGRADDON d(f.s, nullptr);
        EXPECT_EQ(note(d), "No I Section library. Section libraries are the files *.PRI of the user folder " +
                               folder + ", and the model's own file of its name and .PRI beside the model.");
        FrmPROPLIST lines(f.s, nullptr, user / "USD.PRI");
        EXPECT_EQ(note(lines),
                  "Nothing to list: " + (user / "USD.PRI").string() + " does not exist or holds no line.");
        FrmMatLib lib(f.s, m, nullptr);
        EXPECT_EQ(note(lib),
                  "No material in the library \"Material\". Material libraries are the files *.prm of "
                  "the user folder " +
                      folder + "; it holds none.");
    }
    // From here on the folder holds one library of each sort; the dialogs below are new ones,
    // built after the files were written.
    user.Write("IPE.PRI", "metric\r\nheader\r\n200 200 100 5.6 8.5 0 1943 142 221 44.6 6.98 28.5 0\r\n");
    user.Write("Steel.prm", "S235,     2.1E+11     0.3\r\n");
    {
        FrmGRADDON d(f.s, nullptr);
        EXPECT_EQ(note(d), "");
        // The note follows the kind chosen: IPE.PRI satisfies the first kind but not this one.
        d.findChild<QRadioButton*>("Option1(1)")->click();  // no channel library
        EXPECT_NE(note(d).find("No C Channel library."), std::string::npos);
        FrmPROPLIST lines(f.s, nullptr, user / "IPE.PRI");
        EXPECT_EQ(note(lines), "");
        // The title keeps a folder's name not written in UTF-8.
        FrmPROPLIST odd(f.s, nullptr, user.Path() / "Bibliothek \xF3" / "IPE.PRI");
        EXPECT_TRUE(odd.windowTitle().endsWith(QStringLiteral("Bibliothek \u00F3/IPE.PRI")))
            << odd.windowTitle().toStdString();
        FrmMatLib lib(f.s, m, nullptr);
        // Material is still missing, but the note now names the library that could be chosen
        // instead.
        EXPECT_NE(note(lib).find("it holds: Steel."), std::string::npos);
        f.store->MatLibName = "Steel";
        FrmMatLib steel(f.s, m, nullptr);
        EXPECT_EQ(note(steel), "");
    }
}

TEST(LibraryLayouts, BrowsersShowEveryCaptionAndBoxWhole)
{
    LibraryFixture f;
    // Events are processed between showing and measuring, so that the layout has taken its final
    // sizes. Comparing with an empty list makes a failure print the faults themselves.
    auto expectLaidOut = [](QWidget& w, const char* what) {
        SCOPED_TRACE(what);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(layout_check::LayoutFaults(w), std::vector<std::string>{});
        w.close();
    };
    {
        FrmGRADDON d(f.s, nullptr);
        expectLaidOut(d, "grade addition");
    }
    {
        FrmPROPLIST d(f.s, nullptr, f.user / "ANG.PRL");
        expectLaidOut(d, "property list");
    }
    f.user.Write("Material.prm",
                 "STEEL,     2.050E11     0.3     7.885E10     1.200E-05     7.850E03     2.750E08     "
                 "4.300E08\r\n");
    f.s.DialogResult = 1;
    propsforms::FrmMATPROP m(f.s, nullptr);
    FrmMatLib lib(f.s, m, nullptr);
    expectLaidOut(lib, "material library");
}

}  // namespace
