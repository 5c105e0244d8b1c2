#include "app/results/forms/design_dialogs.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/results/design_data.h"
#include "app/results/design_session.h"
#include "app/session/operations.h"
#include "common/errors.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace resultsforms {

namespace {

constexpr const char* kEditPrompt = "Ele Des Para Edit/List - Pick Ele";

// The short number form of the boxes: " 5", " .5", "-2".
QString ShortText(double value)
{
    return QString::fromLatin1(common::Str(value).c_str());
}

// The label a box holds, as the box reads it: nothing while it holds no
// whole number.
std::optional<double> LabelOf(const ui::NumberBox* box)
{
    return box->Value();
}

// A tool window of the main window: top `topTwips` below the screen top,
// centred across the screen width.
void PlaceTool(QWidget* w, int topTwips)
{
    w->adjustSize();
    const QScreen* screen = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    w->move(area.left() + (area.width() - w->frameGeometry().width()) / 2,
            area.top() + ui::TwipsToPixels(topTwips));
}

Qt::WindowFlags ToolFlags()
{
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace

// ---- frmDesPara / frmJTPara -----------------------------------------------------

FrmDesignParams::FrmDesignParams(shell::Session& s, DesignKind kind, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, ToolFlags()), s_(s), kind_(kind)
{
    const bool member = kind == DesignKind::Member;
    setWindowTitle(member ? QStringLiteral("Member Design Parameters")
                          : QStringLiteral("Tubular Joint Can Data"));
    setModal(false);
    setObjectName(member ? QStringLiteral("frmDesPara") : QStringLiteral("frmJTPara"));
    const int fields = member ? 5 : 4;
    txtNODE = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtNODE->setObjectName(QStringLiteral("txtNODE(0)"));
    txtNODE->setFixedWidth(48);
    txtNODE->SetKeyFilter(model::KeyFilterInteger);
    txtNODE->SetLeaveCheck([this](std::string& text) { LabelLeft(text); });
    txtNODE->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(txtNODE);
    for (int i = 0; i < fields; ++i) {
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        box->setFixedWidth(64);
        box->setObjectName(QStringLiteral("txtNODCORD(%1)").arg(i));
        box->setText(QStringLiteral("0"));
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck(model::ValidateRealText);
        connect(box, &ui::NumberBox::Left, this, [this] { ValueLeft(); });
        box->installEventFilter(this);
        row->addWidget(box);
        txtNODCORD.push_back(box);
    }
    const QString header =
        member ? QStringLiteral(
                     " Elem                 Lz                Kz                   Ly                  Ky  "
                     "                 Llb")
               : QStringLiteral(" Elem                Wall N1        OD N1           Wall N2    OD N2");
    Label1 = new ui::HeadingRow(this);
    const QStringList words = ui::HeadingRow::Words(header);
    for (int i = 0; i <= fields; ++i) {
        QWidget* box = i == 0 ? static_cast<QWidget*>(txtNODE) : txtNODCORD[std::size_t(i - 1)];
        box->setAccessibleName(words.at(i));
        Label1->Add(words.at(i), box);
    }
    values_.assign(std::size_t(fields), 0.0f);
    for (ui::NumberBox* box : txtNODCORD) {
        shown_.push_back(box->text());
    }
    Command2 = new QPushButton(QStringLiteral("Enter"), this);
    Command3 = new QPushButton(QStringLiteral("Select"), this);
    Command4 = new QPushButton(QStringLiteral("Edit/List"), this);
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command4, Command1}) {
        b->setObjectName(b == Command2   ? QStringLiteral("Command2")
                         : b == Command3 ? QStringLiteral("Command3")
                         : b == Command4 ? QStringLiteral("Command4")
                                         : QStringLiteral("Command1"));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    Connect(Command2, [this] { Enter(); });
    Connect(Command3, [this] { Select(); });
    Connect(Command4, [this] { EditList(); });
    Connect(Command1, [this] { close(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Load.
    s_.SelectionActive = 1;
    PlaceTool(this, 250);
    txtNODE->setText(ShortText(s_.DialogResult));
    if (s_.DialogResult != 0) {
        Defaults();
    }
}

float FrmDesignParams::StoredValue(int e, int field) const
{
    const model::ModelStore& st = s_.store;
    if (kind_ == DesignKind::Member) {
        if (!st.MemEffLx.InRange(e)) {
            return 0;
        }
        const float v[] = {st.MemEffLx[e], st.MemKx[e], st.MemEffLy[e], st.MemKy[e], st.MemLlb[e]};
        return v[field];
    }
    if (!st.JointCanFlag.InRange(e)) {
        return 0;
    }
    const int slot[] = {1, 3, 2, 4};
    return st.JointCanData(slot[field], e);
}

void FrmDesignParams::Defaults()
{
    const int e = s_.DialogResult;
    // Written only when it shows another text: a key let go in the box (the
    // Ctrl of Ctrl+A) must not undo the selection the keys made.
    if (txtNODE->text() != ShortText(e)) {
        txtNODE->setText(ShortText(e));
    }
    for (std::size_t i = 0; i < txtNODCORD.size(); ++i) {
        values_[i] = StoredValue(e, int(i));
        // The stored float by its shortest text that reads back to it.
        const std::string exact = common::ExactFormSingle(values_[i]);
        shown_[i] = QString::fromLatin1(((exact.front() == '-' ? "" : " ") + exact).c_str());
        txtNODCORD[i]->setText(shown_[i]);
    }
}

std::string FrmDesignParams::SetDef(std::array<float, 11>& reals)
{
    reals = {};
    for (std::size_t i = 0; i < txtNODCORD.size(); ++i) {
        ui::NumberBox* box = txtNODCORD[i];
        // A box the user has not changed since it was last written keeps the
        // value behind its rounded text.
        if (box->text() != shown_[i]) {
            // Read as the box reads it: "1,5" is 1.5, and what is not a
            // number is 0, as the box's leave check shows it.
            values_[i] = float(box->Number());
        }
        const float v = values_[i];
        shown_[i] =
            QString::fromLatin1(model::AllDigitsInPattern(v, v > 10000 ? "0.000E-00" : "#####0.0##").c_str());
        box->setText(shown_[i]);
        reals[i + 1] = values_[i];
    }
    if (kind_ == DesignKind::Member) {
        std::array<float, 6> member{};
        std::copy_n(reals.begin(), member.size(), member.begin());
        if (std::string refusal = results::MemberDesignRefusal(member); !refusal.empty()) {
            return refusal;
        }
    }
    return {};
}

std::int16_t FrmDesignParams::ArmedTask() const
{
    return kind_ == DesignKind::Member ? results::kTaskStoreMemberDesign : results::kTaskStoreCanData;
}

void FrmDesignParams::ValueLeft()
{
    std::array<float, 11> reals{};
    const std::string refusal = SetDef(reals);
    s_.DialogResult = 0;
    // The values reach the operation this dialog's "Select" armed, while it
    // is armed, and no other command's. A value out of range never reaches
    // an element: the operation would store on the next pick what the boxes
    // no longer show, so it is ended and the status line says why. Enter and
    // Select tell it.
    if (!armed_.Holds(s_) || s_.GenTask != ArmedTask()) {
        return;
    }
    if (refusal.empty()) {
        s_.ArmedReals = reals;
    } else {
        armed_.End(s_);
        s_.SetStatus(refusal);
    }
}

void FrmDesignParams::LabelKeyUp()
{
    const std::optional<double> n = LabelOf(txtNODE);
    if (!n || *n > s_.store.ElementCount || *n < -32768) {
        typed_.Show(txtNODE, [] { return false; });
        return;
    }
    s_.DialogResult = common::CInt(common::RoundHalfEven(*n));
    // An element with no parameters stored keeps (or gets back) the values
    // typed.
    typed_.Show(txtNODE, [this] {
        if (!HoldsStored(s_.DialogResult)) {
            return false;
        }
        Defaults();
        return true;
    });
}

bool FrmDesignParams::HoldsStored(int e) const
{
    const model::ModelStore& st = s_.store;
    const auto& flag = kind_ == DesignKind::Member ? st.MemberDesignFlag : st.JointCanFlag;
    return flag.InRange(e) && flag[e] != 0;
}

void FrmDesignParams::LabelLeft(std::string& text)
{
    const double n = ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(0.0);
    if (n > s_.store.ElementCount) {
        s_.prompter.Message("Label Out of Range");
        text.assign(1, '0');
    }
}

void FrmDesignParams::Enter()
{
    double n = LabelOf(txtNODE).value_or(0.0);
    if (n > 32767) {
        n = 0;
    }
    const std::int16_t e = common::CInt(common::RoundHalfEven(std::max(n, -32768.0)));
    if (e > 0) {
        std::array<float, 11> reals{};
        if (const std::string refusal = SetDef(reals); !refusal.empty()) {
            s_.prompter.Message(refusal);
            return;
        }
        s_.AcceptFlag = 1;
        s_.PickAction = 0;
        const std::int16_t armed = s_.GenTask;
        s_.GenTask = ArmedTask();
        results::ApplyDesignOperation(s_, e, reals, highlight);
        s_.GenTask = armed;
        // The view marks the element as designed at once.
        s_.ViewCommand(0);
    }
    focusNextChild();
}

void FrmDesignParams::Select()
{
    std::array<float, 11> reals{};
    if (const std::string refusal = SetDef(reals); !refusal.empty()) {
        // The operation this dialog armed before stores nothing either.
        armed_.End(s_);
        s_.prompter.Message(refusal);
        return;
    }
    s_.SelectEntity = 2;
    s_.PickAction = 0;
    s_.GenTask = ArmedTask();
    // Taken before the operation is armed: "Display" and "All" store at once.
    s_.ArmedReals = reals;
    txtNODE->setText(QStringLiteral(" 0"));
    // Armed as every element operation is: the range dialog, the pick or
    // window in a view (the element dispatcher stores on each element picked),
    // or the displayed or all elements at once.
    shell::ArmModelOperation(s_, shell::kDesignElementTask, "Storing design parameters");
    armed_.Took(s_);
}

void FrmDesignParams::EditList()
{
    s_.SelectEntity = 2;
    s_.GenTask = kind_ == DesignKind::Member ? results::kTaskEditMemberDesign : results::kTaskEditCanData;
    s_.PickState[0] = 14;
    s_.DialogResult = 0;
    s_.SetStatus(kEditPrompt);
    armed_.Took(s_);
}

bool FrmDesignParams::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNODE && event->type() == QEvent::KeyRelease) {
        LabelKeyUp();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtNODE) {
            txtNODE->SetProgramText(ShortText(s_.PickedLabel));
            return true;
        }
        if (kind_ == DesignKind::Member) {
            for (ui::NumberBox* box : txtNODCORD) {
                if (watched == box) {
                    box->SetProgramText(ShortText(double(s_.NodeDistance)));
                    return true;
                }
            }
        }
    }
    return ui::KitDialog::eventFilter(watched, event);
}

void FrmDesignParams::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && s_.DialogResult != 0) {
        Defaults();
    }
    ui::KitDialog::changeEvent(event);
}

void FrmDesignParams::closeEvent(QCloseEvent* event)
{
    ui::KitDialog::closeEvent(event);
    // The pick this dialog armed ends with it; one armed since by a menu or
    // another window goes on.
    armed_.End(s_);
}

// ---- frmDesMElst ------------------------------------------------------------------

FrmDesignList::FrmDesignList(shell::Session& s, QWidget* mainWindow, std::function<void()> open)
    : ui::KitDialog(mainWindow, ToolFlags()), s_(s), member_(s.DialogMode == 1), open_(std::move(open))
{
    // The can list is named as the dialog that edits its data.
    setWindowTitle(member_ ? QStringLiteral("Member Design Data") : QStringLiteral("Tubular Joint Can Data"));
    setModal(false);
    lstVLIST = new QListWidget(this);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    lstVLIST->setFont(mono);
    // A page of 14 whole lines of the widest layout.
    const QFontMetrics metrics(mono);
    lstVLIST->setFixedSize(
        std::max(ui::TwipsToPixels(5880) - 40, metrics.horizontalAdvance(QString(52, QChar('0'))) + 12),
        std::max(ui::TwipsToPixels(3990) - 110, metrics.lineSpacing() * 14 + 12));
    lstVLIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label, then the values right-aligned in their fields (those of the
    // tubular joints alternate 9 and 10 characters).
    const QStringList words = ui::HeadingRow::Words(
        member_ ? QStringLiteral("Elem              Lz                  Kz                 Ly   "
                                 "              Ky                 Llb ")
                : QStringLiteral("Elem              Wall N1           OD N1                Wall N2"
                                 "               OD N2"));
    const std::vector<int> ends =
        member_ ? std::vector<int>{4, 14, 23, 32, 41, 50} : std::vector<int>{4, 14, 24, 33, 43};
    Label1 = new ui::HeadingRow(this);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        Label1->AddListColumn(words.at(qsizetype(i)), lstVLIST, i == 0 ? 0 : ends[i - 1], ends[i]);
    }
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    Command1[0] = new QPushButton(QStringLiteral("UpDate"), this);
    Command1[1] = new QPushButton(QStringLiteral("Edit"), this);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lstVLIST);
    listRow->addWidget(VScroll1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1[0], Command1[1], Command2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(listRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const results::DesignListPaging paging = results::ListPaging(s_.store.ElementCount);
    VScroll1->setRange(paging.Min, std::max(paging.Min, paging.Max));
    VScroll1->setPageStep(std::max(paging.Page, 1));
    VScroll1->setEnabled(paging.Page > 0);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { Fill_List(); });
    Connect(Command1[0], [this] { Fill_List(); });
    Connect(Command1[1], [this] { Edit(); });
    Connect(Command2, [this] { close(); });
    PlaceTool(this, 1000);
    Fill_List();
}

void FrmDesignList::Fill_List()
{
    lstVLIST->clear();
    const results::DesignListPaging paging = results::ListPaging(s_.store.ElementCount);
    if (paging.Page == 0) {
        return;
    }
    const int first = VScroll1->value();
    const int last = std::min(first + paging.Page - 1, int(s_.store.ElementCount));
    for (int i = first; i <= last; ++i) {
        lstVLIST->addItem(QString::fromLatin1(results::DesignListLine(s_.store, i, member_).c_str()));
    }
}

void FrmDesignList::Edit()
{
    // Without a selected line there is nothing to edit.
    const int row = lstVLIST->currentRow();
    if (row < 0 || lstVLIST->count() == 0) {
        return;
    }
    const int n = VScroll1->value() + row;
    if (n > 0 && n <= s_.store.ElementCount) {
        s_.DialogResult = std::int16_t(n);
        if (open_) {
            open_();
        }
    }
}

// ---- the windows of one main window ------------------------------------------------

FrmDesignParams* DesignWindows::ShowParams(DesignKind kind)
{
    QPointer<FrmDesignParams>& w = kind == DesignKind::Member ? member_ : joint_;
    if (w.isNull()) {
        w = new FrmDesignParams(s_, kind, main_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->highlight = highlight;
    } else if (s_.DialogResult != 0) {
        w->Defaults();
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

FrmDesignList* DesignWindows::ShowList()
{
    if (!list_.isNull()) {
        list_->close();
        delete list_;
    }
    const DesignKind kind = s_.DialogMode == 1 ? DesignKind::Member : DesignKind::Joint;
    list_ = new FrmDesignList(s_, main_, [this, kind] { ShowParams(kind); });
    list_->setAttribute(Qt::WA_DeleteOnClose);
    list_->show();
    return list_;
}

}  // namespace resultsforms
