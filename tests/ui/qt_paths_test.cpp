// Qt reaches a folder whose name is not UTF-8 through a link of a name it can
// use, and what it gives back under the link is the folder's own bytes.
#include "ui/qt_paths.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>

#include "tests/common/temp_folder.h"
#include "ui/cp1252.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;

TEST(QtPaths, AFolderNotInUtf8IsReachedThroughALinkAndGivenBackByItsBytes)
{
    ui::EnsureApplication();
    testing_support::TempFolder root;
    const struct {
        std::string folder;
        bool linked;
    } rows[] = {
        {(root / "Altes Pr\xF3jekt").string(), true},
        {(root / "Tr\xC3\xA4ger \xE4\xB8\xAD").string(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        fs::create_directories(row.folder);
        QString link;
        {
            const ui::QtPath path(row.folder + "/Neu2.XYZ");
            link = path.Folder();
            EXPECT_EQ(path.FileName(), QStringLiteral("Neu2.XYZ"));
            EXPECT_TRUE(QFileInfo(link).isDir());
            EXPECT_EQ(link != ui::PathText(row.folder), row.linked);
            EXPECT_EQ(path.Bytes(path.Name()), row.folder + "/Neu2.XYZ");
            EXPECT_EQ(path.Bytes(link + QStringLiteral("/sub/x")), row.folder + "/sub/x");
            EXPECT_EQ(path.Bytes(QStringLiteral("/elsewhere/y")), "/elsewhere/y");

            // An image written there keeps the folder's and the file's bytes.
            ui::ImageCanvas image(20, 10, gfx::kWhite, 96);
            EXPECT_TRUE(image.SavePng(row.folder + "/Bild \xE9.png"));
            EXPECT_TRUE(fs::exists(row.folder + "/Bild \xE9.png"));
        }
        // The link goes with the path; the folder stays.
        EXPECT_EQ(fs::exists(ui::PathBytes(link)), !row.linked);
        EXPECT_TRUE(fs::is_directory(row.folder));
    }
}

}  // namespace
