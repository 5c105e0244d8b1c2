#include "app/props/forms/frm_matlib.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_matprop.h"
#include "app/props/mat_library.h"
#include "app/session/companions.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace propsforms {

namespace {

// A combo box whose drop-down lists the libraries afresh each time it opens.
class LibraryCombo : public QComboBox {
public:
    LibraryCombo(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), beforePopup_(std::move(beforePopup))
    {
    }
    void showPopup() override
    {
        beforePopup_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforePopup_;
};

}  // namespace

FrmMatLib::FrmMatLib(shell::Session& s, FrmMATPROP& material, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), material_(material), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmMatLib"));
    setWindowTitle(QStringLiteral("Material Library"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(Caption(this, "Material Library"));
    combo_ = new LibraryCombo(this, [this] { ListNames(); });
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMinimumWidth(200);
    row->addWidget(combo_);
    row->addStretch();
    top->addLayout(row);
    auto* header = Caption(this,
                           "Name                Elast Mod (E)   PoissRatio   RigidMod(G)   Exp Coeff   "
                           "Density    Yield Stress Ult Str");
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    header->setFont(mono);
    top->addWidget(header);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setFont(mono);
    top->addWidget(list_);
    where_ = NoteLabel(this);
    top->addWidget(where_);
    auto* buttons = new QHBoxLayout;
    auto* select = Button(this, "Select", "Command1(0)");
    auto* remove = Button(this, "Delete Entry", "Command1(2)");
    auto* utility = Button(this, "Run Mat Lib Utility", "Command1(4)");
    auto* close = Button(this, "&Close", "Command1(1)");
    for (QPushButton* b : {select, remove, utility}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);

    connect(combo_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { s_.store.MatLibName = ui::ToWindows1252(text); });
    connect(combo_, &QComboBox::activated, this, [this] {
        s_.store.MatLibName = ui::ToWindows1252(combo_->currentText());
        ListLib();
    });
    Connect(select, [this] { Select(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Select(); });
    Connect(remove, [this] { DeleteEntry(); });
    Connect(utility, [this] { shell::StartCompanion(s_, shell::Companion::Harnell); });
    Connect(close, [this] {
        RaiseMainWindow(mainWindow_);
        done(QDialog::Accepted);
    });

    combo_->setEditText(ui::FromWindows1252(s.store.MatLibName));
    ListLib();
    resize(700, 320);
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmMatLib::ListLib()
{
    list_->clear();
    listed_ = props::MatLibraryFile(s_.UserFolder, s_.store.MatLibName);
    lines_ = props::MatLibraryLines(listed_);
    for (const std::string& l : lines_) {
        list_->addItem(ui::FromWindows1252(l));
    }
    ShowNote(where_,
             lines_.empty() ? props::NoMaterialsText(s_.UserFolder, s_.store.MatLibName) : std::string());
}

void FrmMatLib::ListNames()
{
    const QString typed = combo_->currentText();
    combo_->blockSignals(true);
    combo_->clear();
    for (const std::string& n : props::MaterialLibraries(s_.UserFolder)) {
        combo_->addItem(ui::FromWindows1252(n));
    }
    combo_->setEditText(typed);
    combo_->blockSignals(false);
}

void FrmMatLib::Select()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= int(lines_.size())) {
        return;
    }
    const std::string& line = lines_[std::size_t(row)];
    if (const std::string why = props::MatLibraryLineRefusal(line); !why.empty()) {
        s_.prompter.Message("Material library line " + std::to_string(row + 1) +
                            " not read - mend the library file: " + why + ": " + line);
        return;
    }
    props::MatBoxes b = material_.Boxes();
    const int read = props::ReadMatLibraryLine(line, b);
    material_.SetBoxes(b);
    if (read < 7) {
        return;
    }
    const auto code = props::CodeOf(ui::ToWindows1252(material_.panel().code->text()));
    if (!code) {
        return;
    }
    if (s_.store.PipeTablesPresent == 1) {
        b = material_.Boxes();
        if (props::GetMatLib(s_.store, s_.UserFolder, s_.store.MatLibName, b, s_.prompter)) {
            material_.SetBoxes(b);
        }
    }
    RaiseMainWindow(mainWindow_);
    done(QDialog::Accepted);
}

void FrmMatLib::DeleteEntry()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= int(lines_.size())) {
        return;
    }
    std::vector<std::string> kept = lines_;
    kept.erase(kept.begin() + row);
    // The listed library is rewritten, whatever name the combo box holds now.
    if (!props::RewriteMatLibrary(listed_, kept, s_.prompter)) {
        return;
    }
    lines_ = kept;
    delete list_->takeItem(row);
    if (lines_.empty()) {
        ShowNote(where_, props::NoMaterialsText(s_.UserFolder, s_.store.MatLibName));
    }
}

void AddMaterialToLibrary(shell::Session& s, FrmMATPROP& material)
{
    const props::MatBoxes b = material.Boxes();
    std::int16_t code = 0;
    if (material.ExtensionOpen()) {
        const auto c = material.panel().entry.StoreCode(ui::ToWindows1252(material.panel().code->text()));
        if (!c) {
            return;
        }
        code = *c;
    }
    props::AddToMatLibrary(s.store, s.UserFolder, s.store.MatLibName, b, material.ExtensionOpen(), code,
                           s.prompter);
}

void ShowMaterialLibrary(shell::Session& s, FrmMATPROP& material, QWidget* mainWindow)
{
    FrmMatLib browser(s, material, mainWindow);
    browser.exec();
}

}  // namespace propsforms
