/*
 * Translates paths between the file system's bytes and names Qt can use. The QtPath constructor
 * splits a path into folder and file name and, where Qt cannot name an existing folder, puts a
 * symbolic link to it in a new temporary folder. Name() then leads Qt through the link and Bytes()
 * undoes the substitution, so the object must live as long as Qt uses the name.
 */
#include "ui/qt_paths.h"

#include <QDir>
#include <QFileDialog>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/model_names.h"
#include "ui/cp1252.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

// The link's name: the folder's last part as a caption shows it.
QString LinkName(const std::string& folder)
{
    const std::size_t slash = folder.find_last_of('/');
    QString name = FromShownText(slash == std::string::npos ? folder : folder.substr(slash + 1));
    // The link must be a single path component: a slash would split it, and an empty name, "." or
    // ".." would not name a new entry.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return QStringLiteral("folder");
    }
    return name;
}

}  // namespace

QtPath::QtPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        fileName_ = PathText(path);
        return;
    }
    // "/a/b.pdf" gives "/a" and "b.pdf", "/a/" gives "/a" and an empty file name, and "/b.pdf"
    // keeps "/" as its folder.
    folderBytes_ = slash == 0 ? std::string("/") : path.substr(0, slash);
    fileName_ = PathText(path.substr(slash + 1));
    folder_ = PathText(folderBytes_);
    std::error_code ec;
    if (PathNameableByQt(folderBytes_) || !fs::is_directory(folderBytes_, ec)) {
        return;
    }
    std::string pattern = PathBytes(QDir::tempPath()) + "/kestrav-folder-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the real folder name afterwards. On
    // failure folder_ keeps the plain conversion.
    if (!PathNameableByQt(pattern) || ::mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    // Recorded before the link is tried, so the destructor removes the folder even when linking
    // fails.
    linkFolder_ = pattern;
    const QString link = PathText(linkFolder_) + QLatin1Char('/') + LinkName(folderBytes_);
    // A relative target would be resolved from the link's own folder, not from the current one.
    const fs::path target = fs::absolute(folderBytes_, ec);
    if (!ec) {
        fs::create_directory_symlink(target, PathBytes(link), ec);
    }
    if (ec) {
        return;
    }
    link_ = link;
    folder_ = link;
}

QtPath::~QtPath()
{
    if (!linkFolder_.empty()) {
        // Only the link goes, never the folder it leads to.
        std::error_code ec;
        if (!link_.isEmpty()) {
            fs::remove(PathBytes(link_), ec);
        }
        // Removes an empty folder only, hence after the link.
        fs::remove(linkFolder_, ec);
    }
}

QString QtPath::Name() const
{
    if (folder_.isEmpty()) {
        return fileName_;
    }
    if (fileName_.isEmpty()) {
        return folder_;
    }
    return folder_.endsWith(QLatin1Char('/')) ? folder_ + fileName_ : folder_ + QLatin1Char('/') + fileName_;
}

std::string QtPath::Bytes(const QString& name) const
{
    std::string path;
    // The slash in the test keeps a sibling such as "pics2" from matching the link "pics". The
    // rest of the name, from that slash on, is appended to the folder's bytes.
    if (!link_.isEmpty() && name.startsWith(link_ + QLatin1Char('/'))) {
        path = folderBytes_ + PathBytes(name.mid(link_.size()));
    } else if (!link_.isEmpty() && name == link_) {
        path = folderBytes_;
    } else {
        path = PathBytes(name);
    }
    return common::FullPath(path);
}

std::optional<std::string> SaveFileName(QWidget* parent, const QString& title, const std::string& start,
                                        const QString& filter, bool confirmOverwrite)
{
    // Held until the choice is converted, since the dialog browses through its link.
    const QtPath path(start);
    const QString chosen = QFileDialog::getSaveFileName(
        parent, title, path.Name(), filter, nullptr,
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return path.Bytes(chosen);
}

std::optional<std::string> OpenFileName(QWidget* parent, const QString& title, const std::string& start,
                                        const QString& filter)
{
    const QtPath path(start);
    const QString chosen = QFileDialog::getOpenFileName(parent, title, path.Name(), filter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return path.Bytes(chosen);
}

}  // namespace ui
