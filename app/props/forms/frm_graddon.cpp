#include "app/props/forms/frm_graddon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/props/forms/form_support.h"
#include "app/session/companions.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace propsforms {

FrmGRADDON::FrmGRADDON(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(s),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmGRADDON"));
    setWindowTitle(QStringLiteral("Geometric Property Libraries"));
    auto* top = new QHBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Section Types"), this);
    auto* options = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < 10; ++k) {
        const props::LibraryKind& kind = props::kLibraryKinds[k];
        auto* option = new QRadioButton(QString::fromLatin1(kind.caption), frame);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(k));
        option->setToolTip(QString::fromLatin1(kind.toolTip));
        group->addButton(option, k);
        options->addWidget(option);
    }
    top->addWidget(frame);
    auto* right = new QVBoxLayout;
    right->addWidget(Caption(this, "Library List"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstGRADDON"));
    right->addWidget(list_);
    where_ = NoteLabel(this);
    right->addWidget(where_);
    auto* show = Button(this, "Show Library", "Command1(0)");
    auto* cancel = Button(this, "&Cancel", "Command1(1)");
    auto* utility = Button(this, "Properties Utility", "Command2");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    right->addWidget(utility);
    top->addLayout(right);

    connect(group, &QButtonGroup::idClicked, this, &FrmGRADDON::SelectKind);
    Connect(show, [this] { Take(true); });
    Connect(cancel, [this] { Take(false); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Take(true); });
    Connect(utility, [this] { shell::StartCompanion(s_, shell::Companion::Graddon); });

    group->button(0)->setChecked(true);
    SelectKind(0);
    resize(ui::TwipsToPixels(5655), ui::TwipsToPixels(3195));
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmGRADDON::SelectKind(int k)
{
    kind_ = k;
    ADDLIST();
}

void FrmGRADDON::ADDLIST()
{
    list_->clear();
    const props::LibraryKind& kind = props::kLibraryKinds[kind_];
    const std::vector<std::string> entries = props::LibraryEntries(s_.store, s_.UserFolder, kind.extension);
    for (const std::string& e : entries) {
        list_->addItem(ui::FromWindows1252(e));
    }
    ShowNote(where_, props::NoLibraryText(entries, kind, s_.UserFolder));
}

void FrmGRADDON::Take(bool show)
{
    QListWidgetItem* item = list_->currentItem();
    if (show && (item == nullptr || !item->isSelected())) {
        // The browser stays open for the choice.
        s_.prompter.Message("No library chosen: click a library in the Library List, then Show Library");
        return;
    }
    if (show) {
        const props::LibraryKind& kind = props::kLibraryKinds[kind_];
        const props::LibraryFile lib = props::ResolveLibraryEntry(s_.store, s_.UserFolder, kind.extension,
                                                                  ui::ToWindows1252(item->text()));
        FrmPROPLIST lines(s_, mainWindow_, lib.file);
        lines.exec();
        if (lines.Designation() && *lines.Designation() != 0) {
            choice_ = SectionChoice{lib.file, lib.mode, kind.letter, *lines.Designation()};
        }
    }
    QApplication::processEvents();
    done(choice_ ? QDialog::Accepted : QDialog::Rejected);
}

FrmPROPLIST::FrmPROPLIST(shell::Session& s, QWidget* mainWindow, const std::filesystem::path& file)
    : ui::KitDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(s)
{
    setObjectName(QStringLiteral("frmPROPLIST"));
    setWindowTitle(QStringLiteral("Property Library  - ") + ui::FromShownText(file.string()));
    auto* top = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstPROPLIST"));
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(9.75);
    list_->setFont(mono);
    const std::vector<std::string> lines = props::LibraryLines(file);
    for (const std::string& line : lines) {
        list_->addItem(ui::FromWindows1252(line));
    }
    top->addWidget(list_);
    auto* empty = NoteLabel(this);
    top->addWidget(empty);
    ShowNote(empty, lines.empty() ? props::EmptyLibraryText(file) : std::string());
    auto* buttons = new QHBoxLayout;
    auto* select = Button(this, "Select", "Command1(0)");
    auto* close = Button(this, "&Close", "Command1(1)");
    buttons->addWidget(select);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);
    Connect(select, [this] {
        const QListWidgetItem* item = list_->currentItem();
        if (item == nullptr || !item->isSelected()) {
            // The library stays open for the choice.
            s_.prompter.Message("No section chosen: click the line of a section, then Select");
            return;
        }
        GetDesig();
        done(QDialog::Accepted);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        GetDesig();
        done(QDialog::Accepted);
    });
    Connect(close, [this] {
        designation_.reset();
        done(QDialog::Rejected);
    });
    resize(ui::TwipsToPixels(9210), ui::TwipsToPixels(3450));
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmPROPLIST::GetDesig()
{
    QListWidgetItem* item = list_->currentItem();
    designation_ =
        props::GetDesig(item != nullptr ? ui::ToWindows1252(item->text()) : std::string(), s_.prompter);
}

std::optional<SectionChoice> ChooseLibrarySection(shell::Session& s, QWidget* mainWindow)
{
    FrmGRADDON browser(s, mainWindow);
    browser.exec();
    return browser.Choice();
}

}  // namespace propsforms
