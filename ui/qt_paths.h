// Qt names files in Unicode, through names that hold no byte of a folder named
// in another encoding than the file system's UTF-8 (QFile::decodeName puts a
// replacement character there). Such a folder is still offered by the file
// dialogs and still written to: Qt is led there through a link of a name it
// can use, and a path chosen through the link is given back with the folder's
// own bytes.
#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace ui {

class QtPath {
public:
    // path: a folder, "/" and a file name; a folder alone ending in "/"; or a
    // file name alone. Only a folder that exists is linked.
    explicit QtPath(const std::string& path);
    ~QtPath();
    QtPath(const QtPath&) = delete;
    QtPath& operator=(const QtPath&) = delete;

    // The folder and the file name as Qt can use them; Name joins them.
    QString Folder() const { return folder_; }
    QString FileName() const { return fileName_; }
    QString Name() const;
    // The bytes of a path Qt gave (a dialog's choice): one under the link
    // with the folder's own bytes; a relative one taken from the current
    // folder.
    std::string Bytes(const QString& name) const;

private:
    std::string folderBytes_;
    std::string linkFolder_;  // the private folder holding the link, if one was made
    QString link_;            // the link as Qt names it
    QString folder_, fileName_;
};

// The static file dialogs of Qt, led through a QtPath from start (as QtPath
// takes it): the chosen path's bytes, nothing when cancelled.
std::optional<std::string> SaveFileName(QWidget* parent, const QString& title, const std::string& start,
                                        const QString& filter, bool confirmOverwrite = true);
std::optional<std::string> OpenFileName(QWidget* parent, const QString& title, const std::string& start,
                                        const QString& filter);

}  // namespace ui
