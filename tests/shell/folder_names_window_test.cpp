// The main window's file commands under a user folder and with model names
// beyond ASCII, through the real file dialogs, offscreen: a path keeps the
// file system's bytes (UTF-8) from the dialog to the disc and back, and shows
// as typed in the caption, the recent models and the messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>

#include <QClipboard>

#include "app/results/forms/element_props.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/forms/status_bar.h"
#include "common/model_names.h"
#include "tests/ui/when_shown.h"
#include "ui/cp1252.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

class FolderNames : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The registered user folder is named in German; its name is UTF-8 on disc.
        german = root /
                 "Projekt Br\xC3\xBC"
                 "cke";
        fs::create_directories(german);
        WriteText(german / "config.ini", kSmallConfig);
        WriteText(config / "user.ini",
                  "[Setup]\nFiles1=" + german.string() + "\nFiles2=" + program.string() + "\n");
        ASSERT_TRUE(mdi->StartUp("", Paths()));
    }

    // Runs the menu item; its file dialog is answered with name (folder of the
    // dialog's own choosing), and the folder it opened in is noted.
    void ThroughDialog(const std::string& item, const QString& name)
    {
        startFolder.clear();
        {
            auto answer = when_shown::WhenModal<QFileDialog>([&](QFileDialog& d) {
                startFolder = d.directory().absolutePath();
                std::error_code ec;
                startReal = fs::canonical(ui::PathBytes(startFolder), ec);
                d.selectFile(d.directory().absoluteFilePath(name));
                static_cast<QDialog&>(d).accept();
            });
            Trigger(item);
        }
        QApplication::processEvents();
    }

    fs::path german;
    QString startFolder;
    fs::path startReal;  // the folder the dialog showed, links resolved
};

const QString kBeam1 = QString::fromUtf8("Tr\u00E4ger 1");
const QString kBeam2 = QString::fromUtf8("Tr\u00E4ger 2");

TEST_F(FolderNames, NewSaveOpenAndSaveAsKeepTheFolderAndNamesAsTyped)
{
    const QString folder = QString::fromUtf8(german.string());
    const std::string beam1 = (german / "Tr\xC3\xA4ger 1").string();

    ThroughDialog(shell::kNew, kBeam1);
    EXPECT_EQ(startFolder, folder);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>());
    EXPECT_EQ(mdiStore.ModelPath, beam1);
    for (const char* ext : {".XYZ", ".NSC", ".NSG"}) {
        EXPECT_TRUE(fs::exists(beam1 + ext)) << ext;
    }
    EXPECT_EQ(mdi->windowTitle(), QStringLiteral("Kestrav  Model:") + kBeam1);
    EXPECT_TRUE(mdi->StatusBar()->Text().contains(QStringLiteral("Model:  ") + kBeam1))
        << mdi->StatusBar()->Text().toStdString();
    const common::ModelNames named = common::ReadNameFile(german / common::kModelNameFile);
    EXPECT_EQ(named.ModelPath, beam1);
    EXPECT_TRUE(mdi->Action(shell::Indexed("mnuRecent", 1))->text().endsWith(kBeam1))
        << mdi->Action(shell::Indexed("mnuRecent", 1))->text().toStdString();

    Trigger(shell::Indexed("mnuTASK", 1));
    mdiStore.ModelModified = 1;
    Trigger(shell::kSave);
    EXPECT_EQ(mdiStore.ModelModified, 0);
    EXPECT_TRUE(fs::exists(beam1 + ".MDL"));
    Trigger(shell::Indexed("mnuTASK", 0));

    // A file of the user's beside the model, which stays with it.
    std::ofstream(beam1 + ".Report.txt") << "the user's report";
    ThroughDialog(shell::kSaveAs, kBeam2);
    EXPECT_EQ(startFolder, folder);
    EXPECT_TRUE(fs::exists((german / "Tr\xC3\xA4ger 2.XYZ").string()));
    // No copy program is installed here: the message names the models as typed.
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].rfind("The model is saved as Tr\xC3\xA4ger 2 with", 0), 0u);
    EXPECT_NE(prompter.Messages()[0].find("These files of Tr\xC3\xA4ger 1 are of no kind Save As carries and "
                                          "stay with it:\nTr\xC3\xA4ger 1.Report.txt"),
              std::string::npos)
        << prompter.Messages()[0];
    prompter = common::ScriptedPrompter();

    ThroughDialog(shell::kOpen, kBeam1 + QStringLiteral(".XYZ"));
    EXPECT_EQ(startFolder, folder);
    EXPECT_EQ(mdiStore.ModelPath, beam1);
    EXPECT_EQ(mdiStore.ModelName, "Tr\xC3\xA4ger 1");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>());
    // Nothing was written under a name in single code-page bytes.
    for (const auto& entry : fs::directory_iterator(german)) {
        EXPECT_EQ(entry.path().filename().string().find("Tr\xE4"), std::string::npos) << entry.path();
    }
}

TEST_F(FolderNames, ANameOutsideTheCodePageIsWrittenAsTyped)
{
    const fs::path polish = root /
                            "Most \xC5\x81\xC3\xB3"
                            "d\xC5\xBA";
    fs::create_directories(polish);
    // The dialog starts in the user folder; the choice names another folder.
    startFolder.clear();
    {
        auto answer = when_shown::WhenModal<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(QString::fromUtf8((polish / "Belka \xC5\x81").string()));
            static_cast<QDialog&>(d).accept();
        });
        Trigger(shell::kNew);
    }
    QApplication::processEvents();
    const std::string made = (polish / "Belka \xC5\x81").string();
    EXPECT_EQ(mdiStore.ModelPath, made);
    EXPECT_TRUE(fs::exists(made + ".XYZ"));
    EXPECT_TRUE(fs::exists(made + ".NSC"));
    EXPECT_FALSE(fs::exists((polish / "Belka ?.NSC").string()));
    EXPECT_EQ(mdi->windowTitle(), QString::fromUtf8("Kestrav  Model:Belka \u0141"));
}

// Save As from a folder whose name is not UTF-8 (an older ISO 8859-1 name):
// the dialog opens in that folder, and the model, MODEL.NAM and the caption
// keep the folder's bytes and the full path.
TEST_F(FolderNames, SaveAsFromAFolderNotNamedInUtf8KeepsItsBytes)
{
    const fs::path latin = root / "Altes Pr\xF3jekt";
    fs::create_directories(latin);
    const std::string rama = (latin / "Rama").string();
    mdi->SetFileDialogHook([&](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(rama + ".XYZ");
    });
    Trigger(shell::kNew);
    ASSERT_EQ(mdiStore.ModelPath, rama);
    mdi->SetFileDialogHook({});

    ThroughDialog(shell::kSaveAs, QStringLiteral("Neu2"));
    std::error_code ec;
    EXPECT_EQ(startReal, fs::canonical(latin)) << startFolder.toStdString();
    EXPECT_TRUE(startFolder.endsWith(QString::fromUtf8("/Altes Pr\u00F3jekt"))) << startFolder.toStdString();
    const std::string neu = (latin / "Neu2").string();
    EXPECT_EQ(mdiStore.ModelPath, neu);
    EXPECT_TRUE(fs::exists(neu + ".XYZ"));
    const common::ModelNames named = common::ReadNameFile(german / common::kModelNameFile);
    EXPECT_EQ(named.ModelPath, neu);
    EXPECT_EQ(named.ModelDir, latin.string());
    EXPECT_EQ(mdi->windowTitle(), QStringLiteral("Kestrav  Model:Neu2"));
    // The way the dialog was led there is gone with it.
    EXPECT_FALSE(fs::exists(ui::PathBytes(startFolder), ec));

    // A relative choice is recorded with its full path.
    const fs::path before = fs::current_path();
    fs::current_path(latin);
    mdi->SetFileDialogHook([](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>("Neu3.XYZ");
    });
    Trigger(shell::kSaveAs);
    fs::current_path(before);
    EXPECT_EQ(mdiStore.ModelPath, (latin / "Neu3").string());
    EXPECT_EQ(common::ReadNameFile(german / common::kModelNameFile).ModelPath, (latin / "Neu3").string());
}

// What the window copies to the clipboard names the model as its name is
// spelled: the element listing's Copy and the window's own copies.
TEST_F(FolderNames, CopiesNameTheModelAsSpelled)
{
    const struct {
        const char* name;
        const char* shown;  // UTF-8
    } rows[] = {
        {"Rama \xC5\x81 \xC3\xA9", "Rama \u0141 \u00E9"},
        {"\xE4\xB8\xAD", "\u4E2D"},
        {"Pr\xF3jekt", "Pr\u00F3jekt"},  // a byte that is no UTF-8 reads as the code page's
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        resultsforms::FrmEQ eq(mdi->session(), nullptr);
        // The listing's own text is the code page's ("\xB0" a degree sign).
        eq.SetText(std::string("Model Name:") + row.name + "  Angle=45\xB0");
        eq.Copy();
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QString::fromUtf8(std::string("Model Name:") + row.shown + "  Angle=45\u00B0"));
        mdi->SetClipboardText(std::string("Model:") + row.name);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(std::string("Model:") + row.shown));
    }
}

}  // namespace
}  // namespace shelltest
