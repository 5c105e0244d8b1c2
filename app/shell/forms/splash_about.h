// The splash window shown while the program loads without a command line,
// and the About box of the Help menu.
#pragma once

#include <QDialog>
#include <QWidget>

#include <string>

class QLabel;

namespace shellforms {

// "Loading     Kestrav" and the version, centred on the screen.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);
    QLabel* version;
};

// "About Kestrav": the product, the version and the two folders.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    FrmAbout(const std::string& userFolder, const std::string& programFolder, QWidget* parent = nullptr);
    QLabel *version, *userFolder, *programFolder;
};

}  // namespace shellforms
