/*
 * Lists analysis results for picked or typed nodes, elements and couples, in one window class with
 * four layouts and several modes. A label goes from the box or the session's pick to AddLines,
 * which reads the active results file for the case of the current view and appends text lines to
 * List1. Print, Copy and Plot List work from those lines and not from the results file. When lines
 * are added, NoteUnits records their case and units for the print title. InspectionWindows holds
 * one slot per layout and decides in ShowItem whether an open window is reused or rebuilt.
 */
#include "app/results/forms/inspection_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QResizeEvent>
#include <QSizeGrip>

#include <algorithm>

#include "app/model/files/named_sets.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/results/element_listings.h"
#include "app/results/modal_results.h"
#include "app/results/result_listings.h"
#include "app/results/results_state.h"
#include "app/session/companions.h"
#include "app/session/load_session.h"
#include "app/session/session.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace resultsforms {

using ui::TwipsToPixels;

// Indexed by the item number ShowItem takes, 1 to 7, so the order here must match its table of
// rows. Entry 0 is null because no item has that number.
const char* const kInspectionItems[8] = {
    nullptr, "Deflections", "Forces", "Beam-Stresses", "FE-Stresses", "Couples", "Reactions", "Presc Disp",
};

namespace {

// Designed geometry of a window, in twips.
struct Layout {
    // left and top are offsets from the main window's corner; the other places are relative to
    // this window. There is no window height: the constructor derives it from the list's top,
    // listH and kBelowList.
    int width, left, top;
    int labelX, labelY;
    const char* labelCaption;
    int listX, listY, listW, listH;
};

Layout LayoutOf(InspectionKind k)
{
    switch (k) {
        case InspectionKind::Result1:
            return {10005, 1785, 2760, 0, 0, "Ele Label", 45, 630, 9000, 690};
        case InspectionKind::Result2:
            return {8385, 2145, 3600, 150, 0, "Node Label", 0, 570, 8295, 690};
        case InspectionKind::Result3:
            return {9255, 1785, 2760, 60, 0, "Cple Label", 45, 630, 9180, 690};
        case InspectionKind::Stress:
            return {9090, 2145, 5910, 270, 0, "Element Label", 60, 1080, 8940, 1110};
    }
    return {};
}

// The margin below the list that the resize rule keeps, in twips.
constexpr int kBelowList = 500;

// A column of the listed lines: its heading and its characters [from, to).
struct Column {
    const char* heading;
    int from, to;
};
using Columns = std::vector<Column>;

// The label and node (or point) columns, then `n` value columns of 11
// characters from `start`, then the case number `gap` blanks after them.
Columns Listing(Columns lead, std::initializer_list<const char*> values, int start, int gap,
                const char* caseHeading)
{
    // For the beam forces, six values from 11 fill 11 to 22, 22 to 33 and so on up to 77, and with
    // a gap of 1 the three-character case stands at 78 to 81. The columns must follow the text the
    // listing functions write, or the headings stand over the wrong figures.
    int at = start;
    for (const char* v : values) {
        lead.push_back({v, at, at + 11});
        at += 11;
    }
    if (caseHeading != nullptr) {
        lead.push_back({caseHeading, at + gap, at + gap + 3});
    }
    return lead;
}

// A button at its designed place, as wide as the room to the next one.
QPushButton* Button(QWidget* parent, const char* text, const QString& name, int x, int width, int y = 0)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    // The ampersand only marks the shortcut letter and does not belong in the spoken name.
    b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    b->setGeometry(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width), TwipsToPixels(300));
    return b;
}

// The designed places hold at the designed font only. Each control of
// `parent` is made as wide as its caption needs and moved right past any
// control before it that it would cover, so no caption is cut or hidden;
// the right edge of the rightmost control is returned.
int KeepApart(QWidget* parent)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden and not isVisible: the window is not shown yet when its constructor calls this,
        // so isVisible would be false for each control. Controls hidden for the mode take up no
        // room. The list and the grip are placed separately.
        if (w->isHidden() || qobject_cast<QListWidget*>(w) != nullptr ||
            qobject_cast<QSizeGrip*>(w) != nullptr) {
            continue;
        }
        if (!w->testAttribute(Qt::WA_Resized)) {
            w->adjustSize();  // placed, never sized
        } else if (qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr) {
            // Buttons and labels with a designed size only grow, up to their caption. Number boxes
            // and the stress frame keep the size they were given.
            w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
        }
        controls.push_back(w);
    }
    // Working from left to right, a control yields only to those already settled. The sort is
    // stable, so controls with the same left edge keep their order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    int right = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (controls[j]->geometry().intersects(w->geometry())) {
                // right() is the last pixel inside the control, so adding 3 leaves two pixels free
                // between the two.
                w->move(controls[j]->geometry().right() + 3, w->y());
                // The loop's ++j wraps this back to 0. The move may have brought the control over
                // one that was already checked. The search ends because each move goes to the
                // right while the earlier controls stand still.
                j = std::size_t(-1);  // look again from the first
            }
        }
        right = std::max(right, w->geometry().right() + 1);
    }
    return right;
}

}  // namespace

// Builds the window in an order that matters: controls at their designed places, KeepApart,
// headings under the lowest control, the list moved below them, and last the window size. For
// Result1, mode 1 lists station forces and 3 FE stresses; for Result2, 1 is displacements, 2
// reactions and 3 prescribed displacements. The session and the results state are held by
// reference and must outlive the window, which deletes itself on close.
InspectionWindow::InspectionWindow(InspectionKind kind, int mode, shell::Session& s, results::ResultsState& r,
                                   QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      kind_(kind),
      mode_(mode),
      s_(s),
      r_(r),
      mainWindow_(mainWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before the controls are made and measured, because the width of their captions depends
    // on this font.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);
    const Layout lay = LayoutOf(kind);
    const bool r1 = kind == InspectionKind::Result1;
    const bool stress = kind == InspectionKind::Stress;

    txtNODE = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtNODE->setObjectName(QStringLiteral("txtNODE(0)"));
    txtNODE->setText(QStringLiteral("1"));
    txtNODE->SetKeyFilter(model::KeyFilterInteger);
    txtNODE->SetLeaveCheck([this](std::string& text) { CheckLabel(text); });
    // The caption of the label stands right of its box.
    const int boxWidth = r1 ? 330 : 400;
    txtNODE->setGeometry(TwipsToPixels(lay.labelX), TwipsToPixels(lay.labelY), TwipsToPixels(boxWidth),
                         TwipsToPixels(300));
    Label2 = new QLabel(QString::fromLatin1(lay.labelCaption), this);
    Label2->move(TwipsToPixels(lay.labelX + boxWidth + 15), TwipsToPixels(lay.labelY + 45));
    Label2->adjustSize();
    txtNODE->setAccessibleName(Label2->text());

    // The index in Command1 fixes the action connected further down: 0 closes, 1 prints, 2 copies,
    // 3 clears and 4 starts the plot. Slot 4 and AddToPlotList are made for Result1 alone, so code
    // for the other kinds must not use them.
    const char* closeCaption = "&Close";
    switch (kind) {
        case InspectionKind::Result1:
            UsePick = Button(this, "Use Pick", QStringLiteral("Command3(0)"), 930, 720);
            AddToList = Button(this, "Add to List", QStringLiteral("Command2"), 1680, 930);
            AddToPlotList = Button(this, "Add to Plot List", QStringLiteral("Command3(1)"), 2640, 1290);
            Command1[4] = Button(this, "Plot List", QStringLiteral("Command1(4)"), 3960, 750);
            Command1[3] = Button(this, "Clear", QStringLiteral("Command1(3)"), 6600, 570);
            Command1[2] = Button(this, "Copy", QStringLiteral("Command1(2)"), 7200, 540);
            Command1[1] = Button(this, "Print", QStringLiteral("Command1(1)"), 7770, 570);
            Command1[0] = Button(this, closeCaption, QStringLiteral("Command1(0)"), 8370, 600);
            break;
        case InspectionKind::Result2:
            UsePick = Button(this, "Use Pick", QStringLiteral("Command3"), 1770, 960);
            AddToList = Button(this, "Add to List", QStringLiteral("Command2"), 2790, 1000);
            Command1[3] = Button(this, "Clear", QStringLiteral("Command1(3)"), 5580, 630);
            Command1[2] = Button(this, "Copy", QStringLiteral("Command1(2)"), 6240, 600);
            Command1[1] = Button(this, "Print", QStringLiteral("Command1(1)"), 6870, 615);
            Command1[0] = Button(this, closeCaption, QStringLiteral("Command1(0)"), 7515, 840);
            break;
        case InspectionKind::Result3:
            UsePick = Button(this, "Use Pick", QStringLiteral("Command3(0)"), 1590, 930);
            AddToList = Button(this, "Add to List", QStringLiteral("Command2"), 2550, 1000);
            Command1[3] = Button(this, "Clear", QStringLiteral("Command1(3)"), 6390, 630);
            Command1[2] = Button(this, "Copy", QStringLiteral("Command1(2)"), 7050, 630);
            Command1[1] = Button(this, "Print", QStringLiteral("Command1(1)"), 7710, 600);
            Command1[0] = Button(this, closeCaption, QStringLiteral("Command1(0)"), 8340, 840);
            break;
        case InspectionKind::Stress:
            UsePick = Button(this, "Use Pick", QStringLiteral("Command3"), 0, 1080, 315);
            AddToList = Button(this, "Add to List", QStringLiteral("Command2"), 1110, 1080, 315);
            Command1[2] = Button(this, "Copy", QStringLiteral("Command1(2)"), 6390, 750, 0);
            Command1[3] = Button(this, "Clear", QStringLiteral("Command1(3)"), 6390, 750, 330);
            Command1[1] = Button(this, "Print", QStringLiteral("Command1(1)"), 7170, 750, 0);
            Command1[0] = Button(this, closeCaption, QStringLiteral("Command1(0)"), 7170, 750, 330);
            break;
    }

    QWidget* optionsParent = this;
    int optionsX = 0, optionsY = 0;
    // The frame becomes the parent of the options, so their places count from its corner. Its two
    // radio buttons exclude each other because they share that parent.
    if (stress) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("STRESSFRAME"));
        frame->setGeometry(TwipsToPixels(2310), 0, TwipsToPixels(4020), TwipsToPixels(735));
        MAXPTS = new QRadioButton(QStringLiteral("Max Points"), frame);
        ALLPTS = new QRadioButton(QStringLiteral("All Points"), frame);
        MAXPTS->setAccessibleName(MAXPTS->text());
        ALLPTS->setAccessibleName(ALLPTS->text());
        MAXPTS->setChecked(true);
        MAXPTS->move(TwipsToPixels(60), TwipsToPixels(30));
        ALLPTS->move(TwipsToPixels(60), TwipsToPixels(330));
        optionsParent = frame;
        optionsX = 1500;
    }
    // The other kinds get no such box, and Locations() then answers 2.
    if (r1 || stress) {
        ASTRESLOC = new ui::NumberBox(ui::BoxKind::Whole, optionsParent);
        ASTRESLOC->setObjectName(QStringLiteral("ASTRESLOC"));
        ASTRESLOC->setText(QStringLiteral("2"));
        ASTRESLOC->SetKeyFilter([](std::int16_t& key) {
            // Only codes above '9' are dropped. Backspace passes, but so do signs and points,
            // which the leave check below has to settle.
            if (key > '9') {
                key = 0;
            }
        });
        // Brings the text into the range 2 to 21. A blank box counts as 0 and becomes 2; text that
        // reads as no number counts as 1e9 and becomes 21.
        ASTRESLOC->SetLeaveCheck([](std::string& text) {
            const double v =
                common::Trim(text).empty() ? 0 : ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(1e9);
            if (v < 2) {
                text = "2";
            } else if (v > 21) {
                text = "21";
            }
        });
        ASTRESLOC->setGeometry(TwipsToPixels(r1 ? 3750 : optionsX), TwipsToPixels(optionsY),
                               TwipsToPixels(400), TwipsToPixels(300));
        auto* stations = new QLabel(
            stress ? QStringLiteral("No of Loc's on Span") : QStringLiteral("No of Locations on Span"),
            optionsParent);
        stations->setObjectName(QStringLiteral("STRESLOC"));
        stations->move(TwipsToPixels(r1 ? 4320 : optionsX + 450), TwipsToPixels(optionsY + 30));
        stations->adjustSize();
        ASTRESLOC->setAccessibleName(stations->text());
    }
    chkEXP = new QCheckBox(QStringLiteral("Engineers Units"), optionsParent);
    chkEXP->setObjectName(QStringLiteral("chkEXP"));
    chkEXP->setAccessibleName(chkEXP->text());
    chkEXP->setChecked(true);
    switch (kind) {
        case InspectionKind::Result1:
            chkEXP->move(TwipsToPixels(5010), TwipsToPixels(180));
            break;
        case InspectionKind::Result2:
            chkEXP->move(TwipsToPixels(4005), TwipsToPixels(45));
            break;
        case InspectionKind::Result3:
            chkEXP->move(TwipsToPixels(4200), TwipsToPixels(60));
            break;
        case InspectionKind::Stress:
            chkEXP->move(TwipsToPixels(1500), TwipsToPixels(360));
            break;
    }

    // The headings of the listed lines, made once the list is there: each
    // set of alternatives shares one line over the list.
    std::vector<Columns> heads;
    if (r1) {
        Check1 = new QCheckBox(QStringLiteral("Derived Stresses"), this);
        Check1->setObjectName(QStringLiteral("Check1"));
        Check1->move(TwipsToPixels(5010), 0);
        Check3[0] = new QCheckBox(QStringLiteral("Grp Prof"), this);
        Check3[1] = new QCheckBox(QStringLiteral("All Elem"), this);
        for (QCheckBox* c : {Check1, Check3[0], Check3[1]}) {
            c->setAccessibleName(c->text());
        }
        Check3[0]->move(TwipsToPixels(9000), 0);
        Check3[1]->move(TwipsToPixels(9000), TwipsToPixels(225));
        setWindowTitle(QStringLiteral("Results Inspection Element Forces"));
        const bool fe = mode == 3;
        // These controls are made in both modes of Result1 and only hidden outside mode 3, so
        // Pick() can read Check3 without a null test. The hiding has to come before KeepApart,
        // which skips hidden controls.
        for (QWidget* w : {static_cast<QWidget*>(AddToPlotList), static_cast<QWidget*>(Command1[4]),
                           static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check3[0]),
                           static_cast<QWidget*>(Check3[1])}) {
            w->setVisible(fe);
        }
        if (fe) {
            setWindowTitle(QStringLiteral("Results Inspection FE Stresses"));
            ASTRESLOC->hide();
            findChild<QLabel*>(QStringLiteral("STRESLOC"))->hide();
            // The plot kind of the active view sets only the first state; after that the box
            // decides.
            const auto& view = s.views.at(std::size_t(s.CurView));
            derived_ = view.ViewPlotKind >= 26;
            Check1->setChecked(derived_);
            // Components, or the derived values; one blank (four after the
            // derived values of a shell) before the case.
            heads.push_back(Listing({{"Elem", 0, 6}, {"Node", 6, 12}},
                                    {"Sx", "Sy", "Sz", "Sxy", "Syz", "Sxz"}, 12, 1, "ResC"));
            heads.push_back(Listing({{"Elem", 0, 6}, {"Node", 6, 12}},
                                    {"1-Princ", "2-Princ", "3-Princ", "StresInten", "Von-Mises"}, 12, 1,
                                    "ResC"));
        } else {
            heads.push_back(Listing({{"Elem", 0, 5}, {"Node", 5, 11}}, {"Fx", "Fy", "Fz", "Mx", "My", "Mz"},
                                    11, 1, "ResC"));
        }
        connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
            derived_ = on;
            ShowDerivedHeadings();
        });
        connect(AddToPlotList, &QPushButton::clicked, this, [this] { Pick(); });
        connect(Command1[4], &QPushButton::clicked, this, [this] { PlotList(); });
    } else if (kind == InspectionKind::Result2) {
        // Reactions and prescribed displacements after a label of 4, the
        // displacements after one of 5; the case two blanks on.
        heads.push_back(Listing({{"Node", 0, 4}}, {"Fx", "Fy", "Fz", "Mx", "My", "Mz"}, 4, 2, "Res"));
        // The order counts: forces are row 0 and displacements row 1, and the visibility set
        // further down goes by these places.
        heads.push_back(Listing({{"Node", 0, 5}}, {"Tx", "Ty", "Tz", "Rx", "Ry", "Rz"}, 5, 2, "Res"));
        setWindowTitle(mode == 1 ? QStringLiteral("Results Inspection Nodal Displacements")
                                 : QStringLiteral("Results Inspection Reaction Forces"));
    } else if (kind == InspectionKind::Result3) {
        // The node column ends at 10 and the values start at 16, so six characters between them
        // carry no heading.
        heads.push_back(
            Listing({{"Elem", 0, 5}, {"Node", 5, 10}}, {"Fx", "Fy", "Fz", "Mx", "My", "Mz"}, 16, 1, "ResC"));
        setWindowTitle(QStringLiteral("Results Inspection Couple Forces"));
    } else {
        // The station line, then the line of the bending stresses under it.
        Columns station = Listing({{"Elem", 0, 5}, {"Node", 5, 10}},
                                  {"Axial", "Shear Y", "Shear Z", "Torsion", "Hoop"}, 14, 6, "ResC");
        heads.push_back(station);
        // Both rows start their values at 14, so the figures of the two lines stand under each
        // other. This row names no case: the station row has it, after five values and a gap of 6,
        // at 69 + 6 = 75.
        heads.push_back(Listing({{"Point", 10, 14}},
                                {"BendZ", "BendY", "BendPipe", "Combined", "MaxVM48", "UnityRatio"}, 14, 0,
                                nullptr));
        setWindowTitle(QStringLiteral("Results Inspection - Stresses"));
    }

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("Liberation Mono"), 8));
    List1->setSelectionMode(r1 || kind == InspectionKind::Result3 ? QAbstractItemView::ExtendedSelection
                                                                  : QAbstractItemView::SingleSelection);
    listTop_ = TwipsToPixels(lay.listY);
    List1->setGeometry(TwipsToPixels(lay.listX), listTop_, TwipsToPixels(lay.listW),
                       TwipsToPixels(lay.listH));
    connect(List1, &QListWidget::itemDoubleClicked, List1, &QListWidget::clear);
    Grip = new QSizeGrip(this);

    ui::ConnectAction(this, AddToList, &QPushButton::clicked, [this] { AddLines(); });
    connect(UsePick, &QPushButton::clicked, this, [this] { Pick(); });
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        // The main window is activated while this one still exists; close() then schedules the
        // deletion of this one.
        if (mainWindow_ != nullptr) {
            mainWindow_->activateWindow();
        }
        close();
    });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Print(); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { Copy(); });
    connect(Command1[3], &QPushButton::clicked, this, [this] {
        List1->clear();
        // Forgotten together with the lines they describe; otherwise the next print title would
        // name cases and units that are no longer listed.
        listedUnits_.clear();
        listedCases_.clear();
    });

    // The frame comes first: its own controls can make it wider, and KeepApart(this) needs its
    // final width to push aside what stands to its right. KeepApart looks at direct children only
    // and would not reach into the frame by itself.
    if (auto* frame = findChild<QGroupBox*>(QStringLiteral("STRESSFRAME"))) {
        frame->resize(std::max(frame->width(), KeepApart(frame) + 4), frame->height());
    }
    const int right = KeepApart(this);
    // Under the controls of the top: the lines of headings, then the list.
    int top = 0;
    for (const QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden() && w != List1 && w != Grip) {
            top = std::max(top, w->geometry().bottom() + 1);
        }
    }
    const int lineHeight = List1->fontMetrics().height() + 2;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        auto* row = new ui::HeadingRow(this);
        row->setObjectName(QStringLiteral("Headings(%1)").arg(i));
        for (const Column& c : heads[i]) {
            row->AddListColumn(QString::fromLatin1(c.heading), List1, c.from, c.to);
        }
        // The stress headings are two rows, one under the other. In the other kinds the rows are
        // alternatives on the same line, and their visibility decides which one shows.
        const int line = stress ? int(i) : 0;
        row->setGeometry(List1->x(), top + 1 + line * lineHeight, List1->width(), lineHeight);
        Headers.push_back(row);
    }
    // The list keeps its designed top unless the controls and headings reach lower. With top at 40
    // and a line height of 14 pixels, one heading line needs 40 + 2 + 14 = 56, and the two of the
    // stress window need 70.
    listTop_ = std::max(listTop_, top + 2 + (stress ? 2 : 1) * lineHeight);
    List1->move(List1->x(), listTop_);
    if (kind == InspectionKind::Result2) {
        Headers[0]->setVisible(mode != 1);
        Headers[1]->setVisible(mode == 1);
    } else if (r1 && mode == 3) {
        ShowDerivedHeadings();
    }
    // The client area keeps the designed width (or what its controls need)
    // and the list's designed height above the margin of the resize rule.
    resize(std::max(TwipsToPixels(lay.width), right + 4), listTop_ + TwipsToPixels(lay.listH + kBelowList));
    // The offsets count from the main window's client area, as geometry() leaves out the window
    // frame. Without a main window no place is set here.
    if (mainWindow != nullptr) {
        move(mainWindow->geometry().topLeft() + QPoint(TwipsToPixels(lay.left), TwipsToPixels(lay.top)));
    }
}

// Swaps the two heading rows of the FE stress window; lines already listed are not redone. It
// needs both rows, which exist in Result1 mode 3 but not in mode 1, where Check1 is hidden and
// cannot be clicked.
void InspectionWindow::ShowDerivedHeadings()
{
    Headers[0]->setVisible(!derived_);
    Headers[1]->setVisible(derived_);
}

// The highest label the window accepts. Result1 and Stress fall to the default, as both list
// elements.
int InspectionWindow::Limit() const
{
    switch (kind_) {
        case InspectionKind::Result2:
            return s_.store.NodeCount;
        case InspectionKind::Result3:
            return s_.store.CoupleCount;
        default:
            return s_.store.ElementCount;
    }
}

// Runs when the label box is left. In a model of 40 nodes, 41 is refused with a message and set to
// 0, and so is text that reads as no number, which counts as 1e9. Blank text counts as 0, and 0
// passes.
void InspectionWindow::CheckLabel(std::string& text)
{
    const double v = common::Trim(text).empty() ? 0 : ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(1e9);
    // A pasted negative label is as much outside the model as a large one.
    if (v > Limit() || v < 0) {
        s_.prompter.Message("Label Out of Range");
        text = "0";
    }
}

// True when the active view shows a case; else it is said.
bool InspectionWindow::CaseOpen() const
{
    // Only a negative number means that no case is open; 0 passes as a case.
    if (s_.views.at(std::size_t(s_.CurView)).ViewResultCase < 0) {
        s_.prompter.Message(results::kNoResultCase, shell::kProduct);
        return false;
    }
    return true;
}

// Turns the label in the box into lines at the end of the list; earlier lines stay. The kind and
// the mode choose the listing function, and the view active at this moment gives the case. A
// ResultsError, from reopening the file or from reading it, is shown and leaves the list as it
// was, since lines are added only after the try block.
void InspectionWindow::AddLines()
{
    if (!CaseOpen()) {
        return;
    }
    const auto& view = s_.views.at(std::size_t(s_.CurView));
    const bool eng = chkEXP->isChecked();
    const double v = txtNODE->Number();
    // The item number is a 16-bit integer. A label outside that range is dropped without a message
    // before the conversion.
    if (v < -32768 || v > 32767) {
        return;
    }
    const std::int16_t item = common::CInt(v);
    results::ResultsFile& file = r_.Active(s_);
    std::vector<std::string> lines;
    try {
        file.Reopen();
        std::unique_ptr<results::ModalResultsFile> modal;
        // The modal file is opened only for displacements under plot kind 10; otherwise the
        // listing gets a null pointer. The input structure takes the bare pointer, so modal has to
        // live until the lines are made.
        if (kind_ == InspectionKind::Result2 && mode_ == 1 && view.ViewPlotKind == 10) {
            modal = std::make_unique<results::ModalResultsFile>(
                results::ModalResultsFile::PathOf(s_.store.ModelPath, s_.ModalCaseText));
        }
        results::ListingInput in{s_.store,    file,          view.ViewResultCase, eng,
                                 modal.get(), s_.ModeNumber, s_.DeflRefNode};
        if (kind_ == InspectionKind::Stress) {
            lines = results::ListBeamStresses(s_.store, in, item, Locations(), ALLPTS->isChecked());
        } else if (kind_ == InspectionKind::Result1 && mode_ == 1) {
            lines = results::ListStationForces(s_.store, in, item, Locations());
        } else if (kind_ == InspectionKind::Result1) {
            // The node of a query pick when node and element picks alternate; else every node.
            const std::int16_t node = s_.QueryListMode == 2 ? s_.PickedNode : std::int16_t(0);
            // UnitsNow() makes the same choice on ContourKind. Change both together, or the
            // printed units no longer fit the lines.
            lines = s_.plot.ContourKind == 2 ? results::ListPlateForces(in, item, node)
                                             : results::ListFeStresses(in, item, node, derived_);
        } else if (kind_ == InspectionKind::Result3) {
            lines = results::ListCoupleForces(in, item);
        } else if (mode_ == 1) {
            lines = results::ListNodeDisplacements(in, item);
        } else if (mode_ == 2) {
            lines = results::ListReactions(in, item);
        } else {
            lines = results::ListPrescribedDisplacements(in, item);
        }
    } catch (const results::ResultsError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    // Only an empty reaction listing is explained to the user. The other listings add nothing and
    // say nothing here when they come back empty.
    if (lines.empty() && kind_ == InspectionKind::Result2 && mode_ == 2) {
        s_.prompter.Message("Node " + std::to_string(item) + " has no reaction", shell::kProduct);
    }
    for (const std::string& l : lines) {
        List1->addItem(ui::FromWindows1252(l));
    }
    // Recorded only if something was listed, so the print title does not name a case without
    // lines.
    if (!lines.empty()) {
        NoteUnits();
    }
    txtNODE->setFocus();
}

// Takes the last pick from the session: a node for Result2, an element number for the other kinds.
// The number goes through the box, which AddLines reads, so the box and the new lines agree. Use
// Pick and Add to Plot List both end here.
void InspectionWindow::Pick()
{
    const std::int16_t picked = kind_ == InspectionKind::Result2 ? s_.PickedNode : s_.PickedElem;
    // Comes before the test of the pick, because a profile is built from the active groups and
    // needs no pick. Check3 is made for Result1 only, so the kind must be tested first.
    if (kind_ == InspectionKind::Result1 && Check3[0]->isChecked()) {
        AddProfile();
        return;
    }
    // Below 1 there is nothing to list. For couples the picked number is also held against
    // CoupleCount, because it comes from the element pick and may lie beyond the last couple.
    if (picked < 1 || (kind_ == InspectionKind::Result3 && picked > s_.store.CoupleCount)) {
        return;
    }
    txtNODE->setText(QString::number(picked));
    AddLines();
}

// Clamps again although the leave check does the same, because the box may be read before that
// check has run: 30 gives 21, 1 gives 2, and a box without a whole number gives 2.
int InspectionWindow::Locations() const
{
    if (ASTRESLOC == nullptr) {
        return 2;
    }
    return int(std::clamp(ASTRESLOC->Value().value_or(2.0), 2.0, 21.0));
}

// Lists plate moments for a whole profile in place of one item. The element and node groups come
// from the shared view state, the surface and contour kind from the plot settings, and "All Elem"
// asks for all pairs. Errors and NoteUnits are handled as in AddLines, so a failed read adds
// nothing.
void InspectionWindow::AddProfile()
{
    if (!CaseOpen()) {
        return;
    }
    const auto& view = s_.views.at(std::size_t(s_.CurView));
    results::ResultsFile& file = r_.Active(s_);
    std::vector<std::string> lines;
    try {
        file.Reopen();
        // The members left out take their defaults: no modal file, mode number or reference node
        // is passed for a profile.
        const results::ListingInput in{s_.store, file, view.ViewResultCase, chkEXP->isChecked()};
        results::ProfileSettings p;
        p.contourKind = s_.plot.ContourKind;
        p.shellSurface = s_.plot.ShellSurface;
        p.elementGroup = s_.viewShared.ActEGroup[0];
        p.nodeGroup = s_.viewShared.ActEGroup[1];
        p.allPairs = Check3[1]->isChecked();
        lines = results::ListPlateMoments(s_.store, in, p);
    } catch (const results::ResultsError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    for (const std::string& l : lines) {
        List1->addItem(ui::FromWindows1252(l));
    }
    if (!lines.empty()) {
        NoteUnits();
    }
}

void InspectionWindow::PlotList()
{
    // The file has to be written before the graph program starts, so a failure ends here with a
    // message. The whole list goes into it, whether lines are selected or not.
    try {
        results::WriteProfilePlotFile(s_.store.ModelPath, Lines());
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    // The graph program reads the file on its own; nothing of it is awaited.
    // The file travels with the command, the model with it.
    shell::StartGraphProgram(s_, common::ModelFile(s_.store.ModelPath, results::kProfilePlotExt) + "/L/");
}

// Gives the list in its order, turned back into the Windows-1252 bytes that the lines came in.
std::vector<std::string> InspectionWindow::Lines() const
{
    std::vector<std::string> lines;
    for (int i = 0; i < List1->count(); ++i) {
        lines.push_back(ui::ToWindows1252(List1->item(i)->text()));
    }
    return lines;
}

// The heading text for paper and clipboard. It is kept apart from the heading rows on screen, so a
// change of columns has to be made in both places. The blank line that ends each heading separates
// it from the figures.
std::string InspectionWindow::PrintHeader() const
{
    const std::string resc = "  ResC\n\n";
    switch (kind_) {
        case InspectionKind::Result1:
            // The window's own mode and box say what its lines are.
            if (mode_ != 3) {
                return "Elem   Node       Fx        Fy         Fz         Mx         My         Mz" + resc;
            }
            if (derived_) {
                return "Elem   Node     1-Princ   2-Princ    3-Princ   StresInten  Von-Mises" + resc;
            }
            return "Elem   Node       Sx        Sy         Sz        Sxy         Syz        Sxz" + resc;
        case InspectionKind::Result2:
            return mode_ == 1
                       ? "Node       Tx         Ty         Tz         Rx         Ry         Rz  ResC\n\n"
                       : "Node       Fx         Fy         Fz         Mx         My         Mz  ResC\n\n";
        case InspectionKind::Result3:
            return "Elem   Node       Fx        Fy         Fz         Mx         My         Mz" + resc;
        case InspectionKind::Stress:
            return "Elem  Node         Axial     Shear Y    Shear Z    Torsion    Hoop     ResC\n"
                   "           Point   Bend Z    Bend Y    Bend(Pipe)  Combine   MaxVM48   URatio\n\n";
    }
    return "";
}

// Builds the two title lines: model and date, then for example "Results Case 1 Dead / Case 2 Wind
// Units:..." when lines of two cases are in the list. With nothing recorded, the present case and
// units are used, so an empty list still gets a title.
std::string InspectionWindow::PrintTitle() const
{
    const model::ModelStore& st = s_.store;
    const std::tm now = loads::LocalNow(s_.loads);
    std::string t = "Model:" + st.ModelName + "    Date:" + loads::DateTimeText(now) + "\n";
    // The cases of the figures below, as they were listed: a case opened
    // since does not head figures of another.
    std::string cases;
    // The conditional makes a temporary vector in either branch, and the loop keeps it alive to
    // its end. CaseNow() may return an empty text, hence the test inside.
    for (const std::string& c : listedCases_.empty() ? std::vector<std::string>{CaseNow()} : listedCases_) {
        if (!c.empty()) {
            cases += (cases.empty() ? "" : " / ") + c;
        }
    }
    if (!cases.empty()) {
        t += "Results " + cases + "    ";
    }
    // The units of the figures below: a list added to under both states of
    // the box names both.
    std::string units;
    for (const std::string& u : listedUnits_.empty() ? std::vector<std::string>{UnitsNow()} : listedUnits_) {
        units += (units.empty() ? "" : " / ") + u;
    }
    return t + "Units:" + units + "\n\n";
}

// Names the units that a line listed at this moment would have, from the kind, the mode, the
// contour kind and the Engineers Units box. It has to mirror the choice of listing function in
// AddLines.
std::string InspectionWindow::UnitsNow() const
{
    using Q = results::ListingQuantity;
    Q quantity = Q::Forces;
    switch (kind_) {
        case InspectionKind::Result1:
            quantity = mode_ == 1 ? Q::Forces : (s_.plot.ContourKind == 2 ? Q::PlateMoments : Q::Stresses);
            break;
        case InspectionKind::Result2:
            quantity = mode_ == 1 ? Q::Displacements : (mode_ == 2 ? Q::Forces : Q::PrescribedForces);
            break;
        case InspectionKind::Result3:
            quantity = Q::Forces;
            break;
        case InspectionKind::Stress:
            quantity = Q::Stresses;
            break;
    }
    return results::ListingUnits(s_.store, quantity, chkEXP->isChecked());
}

std::string InspectionWindow::CaseNow() const
{
    // Tested here instead of using at(), which throws: PrintTitle can call this without CaseOpen()
    // having run first.
    if (s_.CurView < 0 || std::size_t(s_.CurView) >= s_.views.size()) {
        return {};
    }
    const auto& v = s_.views[std::size_t(s_.CurView)];
    // No blank is written after "Case" because common::Str puts one before a number that is not
    // negative: case 3 titled Dead gives "Case 3 Dead".
    return "Case" + common::Str(std::int32_t(v.ViewResultCase)) + " " + common::RTrim(v.ViewCaseTitle);
}

// Adds the present case and units to the two records unless they are there already. Listing case
// 1, case 2 and case 1 again keeps two cases, in the order first seen. Call it while the view and
// the units box are still as they were for the listing, since it reads their state now.
void InspectionWindow::NoteUnits()
{
    if (const std::string c = CaseNow();
        !c.empty() && std::find(listedCases_.begin(), listedCases_.end(), c) == listedCases_.end()) {
        listedCases_.push_back(c);
    }
    const std::string units = UnitsNow();
    if (std::find(listedUnits_.begin(), listedUnits_.end(), units) == listedUnits_.end()) {
        listedUnits_.push_back(units);
    }
}

// Joins the whole list, whatever is selected. Result1 is copied without headings and ends in a
// blank line; the other kinds begin with the print headings and have no blank line at the end.
std::string InspectionWindow::CopyText() const
{
    std::string t = kind_ == InspectionKind::Result1 ? "" : PrintHeader();
    for (const std::string& l : Lines()) {
        t += l + "\n";
    }
    if (kind_ == InspectionKind::Result1) {
        t += "\n";
    }
    return t;
}

void InspectionWindow::Print()
{
    // printer_, when set, supplies the printer in place of the usual one. If no printer comes
    // back, nothing is printed and nothing is said.
    std::unique_ptr<ui::LinePrinter> printer = printer_ ? printer_() : ui::OpenLinePrinter(this);
    if (!printer) {
        return;
    }
    // An empty font name or a size of 0 or less in the session falls back to LinePrinter and 8.
    const std::string font = s_.ListFontName.empty() ? "LinePrinter" : s_.ListFontName;
    const float size = s_.ListFontSize > 0 ? s_.ListFontSize : 8.0f;
    if (!ui::PrintListing(*printer, PrintTitle() + PrintHeader(), Lines(), font, size)) {
        s_.prompter.Message("The list could not be printed", shell::kProduct, common::Icon::Exclamation);
    }
}

void InspectionWindow::Copy()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ui::FromShownText(CopyText()));
}

void InspectionWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Reverses the sum made in the constructor: a height of listTop_ plus listH and kBelowList
    // gives listH back, and extra height goes to the list. At zero or less the list keeps its last
    // height.
    const int listHeight = e->size().height() - listTop_ - TwipsToPixels(kBelowList);
    if (listHeight > 0) {
        List1->resize(List1->width(), listHeight);
    }
    // Only these two kinds widen the list with the window; Result2 and Stress keep the designed
    // width.
    if ((kind_ == InspectionKind::Result1 || kind_ == InspectionKind::Result3) &&
        e->size().width() - TwipsToPixels(110) > 0) {
        List1->resize(e->size().width() - TwipsToPixels(250), List1->height());
    }
    // Done after the list has its final width, which the heading rows copy.
    for (ui::HeadingRow* row : Headers) {
        row->resize(List1->width(), row->height());
    }
    Grip->move(width() - Grip->sizeHint().width(), height() - Grip->sizeHint().height());
}

// Windows still open go with this object, even though the main window is their Qt parent. A window
// the parent has deleted before leaves its slot null, so nothing is deleted twice.
InspectionWindows::~InspectionWindows()
{
    CloseAll();
}

// Null while no window of that kind is open. The value of the kind is the index of its slot.
InspectionWindow* InspectionWindows::Window(InspectionKind kind) const
{
    return windows_[std::size_t(kind)].data();
}

// Deletes the windows at once and does not call close(), whose deletion would wait for the event
// loop. The slots turn null by themselves, being QPointers.
void InspectionWindows::CloseAll()
{
    for (auto& w : windows_) {
        if (w) {
            delete w.data();
        }
    }
}

// Opens the window for one entry of kInspectionItems and brings it to the front; a number outside
// 1 to 7 gives null. Callers should not keep the pointer, as the window deletes itself on close.
InspectionWindow* InspectionWindows::ShowItem(int item)
{
    struct Row {
        InspectionKind kind;
        int mode;
        bool fresh;
    };
    // Deflections, Reactions and Presc Disp share the Result2 slot, Forces and FE-Stresses the
    // Result1 slot. Opening one replaces the other and drops its list, because the mode is fixed
    // when the window is built. Beam-Stresses and Couples are not fresh: an open window is raised
    // again with its lines. Row 0 only fills the place of the unused number.
    static const Row rows[8] = {
        {InspectionKind::Result2, 1, true}, {InspectionKind::Result2, 1, true},
        {InspectionKind::Result1, 1, true}, {InspectionKind::Stress, 0, false},
        {InspectionKind::Result1, 3, true}, {InspectionKind::Result3, 2, false},
        {InspectionKind::Result2, 2, true}, {InspectionKind::Result2, 3, true},
    };
    if (item < 1 || item > 7) {
        return nullptr;
    }
    const Row& row = rows[item];
    QPointer<InspectionWindow>& slot = windows_[std::size_t(row.kind)];
    if (slot && row.fresh) {
        // Deleting the window turns the slot null, so the next test builds a new one in the mode
        // of this row.
        delete slot.data();
    }
    if (!slot) {
        slot = new InspectionWindow(row.kind, row.mode, s_, r_, mainWindow_);
    }
    slot->show();
    slot->raise();
    return slot.data();
}

}  // namespace resultsforms
