/*
 * Runs the entry window for the loads of elements: point, distributed, uniform, and thermal with
 * pressure, all from one class steered by a table row per kind. Box values and the coordinate
 * option become the reals of an entry in Reals, which go to an armed pick through UDLOAD or to the
 * model store on Enter. Enter adds a new load, or rewrites the entry named by editEntry_. Stored
 * values travel back into the boxes through ShowValues. Box indices follow the order of the load
 * routines, not the order on the screen, and several methods rely on fixed indices such as 6 for a
 * distance.
 */
#include "app/loads/forms/frm_elem_loads.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_entries.h"
#include "app/loads/load_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

using loads::ElemLoadKind;

namespace {

// The record of a case that carries loads of this kind.
std::string_view RecordOf(ElemLoadKind kind)
{
    // Thermal leaves the switch so that the function ends in a return whatever the value.
    switch (kind) {
        case ElemLoadKind::Point:
            return "EP";
        case ElemLoadKind::Dist:
            return "ED";
        case ElemLoadKind::Uniform:
            return "UDL";
        case ElemLoadKind::Thermal:
            break;
    }
    return "TEPR";
}

// One row describes one kind of window. The position of a caption in fields is the index of its
// box and of its value in the load routines, and the position in options is the option number, so
// neither list can be reordered by itself.
struct KindRow {
    ElemLoadKind kind;
    const char* form;
    const char* caption;
    int topTwips;
    std::vector<const char*> fields;  // captions in the load routines' order
    std::vector<const char*> options;
    std::int16_t selectTask, listTask;
    const char* listStatus;
    const char* listEditName;
    const char* lengthName;  // the length label's control name, or nullptr
};

const std::vector<KindRow>& Kinds()
{
    // Built once on the first call and never changed, so the references that RowOf gives out stay
    // valid while the program runs.
    static const std::vector<KindRow> rows = {
        {ElemLoadKind::Point,
         "frmPOINTLD",
         "Element Point Loads",
         250,
         {"Fx", "Fy", "Fz", "Mx", "My", "Mz", "Dist From Node1"},
         {"Global", "Local"},
         60,
         62,
         "Ele Pt Load Edit/List - Pick Ele",
         "Command5",
         "Label2(2)"},
        {ElemLoadKind::Dist,
         "frmDISTLDS",
         "Element Distributed Loads",
         350,
         {"wx-a", "wx-b", "wy-a", "wy-b", "wz-a", "wz-b", "Dist to Pt a", "Dist to Pt b"},
         {"Global", "Local", "Projected Global"},
         63,
         69,
         "Ele Dist Load Edit/List - Pick Ele",
         "Command5",
         "Label2(3)"},
        {ElemLoadKind::Uniform,
         "frmUDL",
         "Element UDLs",
         450,
         {"wx", "wy", "wz"},
         {"Global", "Local", "Projected Global"},
         63,
         65,
         "Ele Dist Load Edit/List - Pick Ele",
         "Command4",
         nullptr},
        {ElemLoadKind::Thermal,
         "frmPRESS",
         "Thermal & Pressure - Beams and Pipes",
         500,
         {"Temperature", "Press Pi", "Temp Opp-Surf", "Press Po"},
         {},
         66,
         68,
         "Ele Pres/Temp Load Edit/List - Pick Ele",
         "Command4",
         nullptr},
    };
    return rows;
}

const KindRow& RowOf(ElemLoadKind kind)
{
    return RowOfKind(Kinds(), kind);
}

// Texts of the load and common routines are Windows-1252 bytes, so they are converted before they
// reach a Qt control.
QString Q(const std::string& text)
{
    return ui::FromWindows1252(text);
}

}  // namespace

const char* FrmElemLoad::FormName(ElemLoadKind kind)
{
    return RowOf(kind).form;
}

FrmElemLoad::FrmElemLoad(shell::Session& s, ElemLoadKind kind, ElemLoadServices services, QWidget* mainWindow)
    : LoadEntryWindow(s, RowOf(kind).form, RowOf(kind).caption, RowOf(kind).topTwips, "Elem", mainWindow),
      kind_(kind),
      services_(std::move(services))
{
    const KindRow& row = RowOf(kind);
    QGridLayout* grid = Fields();
    const int n = int(row.fields.size());
    // The thermal window shows its fields 0, 1, 3, 2 from left to right.
    const std::vector<int> column = kind == ElemLoadKind::Thermal ? std::vector<int>{1, 2, 4, 3}
                                                                  : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // i is the load routines' index and c only the screen column. For the thermal kind, i = 2
    // (Temp Opp-Surf) goes to column 4 and i = 3 (Press Po) to column 3, while txtNODCORD stays in
    // index order.
    for (int i = 0; i < n; ++i) {
        ui::NumberBox* box = ValueBox(i, row.fields[std::size_t(i)], loads::RealFieldText);
        connect(box, &ui::NumberBox::Left, this, [this] { UDLOAD(); });
        const int c = column[std::size_t(i)];
        grid->addWidget(new QLabel(QString::fromLatin1(row.fields[std::size_t(i)]), this), 0, c);
        grid->addWidget(box, 1, c);
        txtNODCORD.push_back(box);
    }

    auto* extras = new QHBoxLayout;
    for (std::size_t i = 0; i < row.options.size(); ++i) {
        auto* opt = new QRadioButton(QString::fromLatin1(row.options[i]), this);
        NameControl(opt, QStringLiteral("optCOORD(%1)").arg(i), QString::fromLatin1(row.options[i]));
        extras->addWidget(opt);
        connect(opt, &QRadioButton::toggled, this, [this](bool on) {
            // A change of option toggles two buttons, one off and one on; only the one going on
            // hands the values over.
            if (on) {
                UDLOAD();
            }
        });
        optCOORD.push_back(opt);
    }
    if (!optCOORD.empty()) {
        // Fires toggled and so UDLOAD, which reads each value box. The boxes therefore have to be
        // made before the options.
        optCOORD[0]->setChecked(true);
    }
    if (kind == ElemLoadKind::Thermal) {
        extras->addWidget(new QLabel(QStringLiteral("Apply"), this));
        const char* names[] = {"Press", "Temp"};
        for (int i = 0; i < 2; ++i) {
            auto* box = new QCheckBox(QString::fromLatin1(names[i]), this);
            NameControl(box, QStringLiteral("Check1(%1)").arg(i), QString::fromLatin1(names[i]));
            box->setChecked(true);
            // clicked comes from the user only, not from setChecked. Code that ticks these boxes
            // has to set ThermalApply itself, as the line after this loop and ListEditPressed do.
            connect(box, &QCheckBox::clicked, this,
                    [this, i](bool on) { s_.ThermalApply[std::size_t(i)] = on ? 1 : 0; });
            extras->addWidget(box);
            Check1[std::size_t(i)] = box;
        }
        s.ThermalApply = {1, 1};
        // The opposite surface takes the temperature as it is typed.
        ui::FollowTyping(txtNODCORD[0], txtNODCORD[2]);
        connect(txtNODE, &ui::NumberBox::DoubleClicked, this,
                [this] { txtNODE->setText(QString::number(s_.PickedLabel)); });
    } else {
        connect(txtNODE, &ui::NumberBox::DoubleClicked, this,
                [this] { txtNODE->setText(QString::number(s_.PickedElem)); });
    }
    // Only the point and distributed rows name a length label. In the other two windows
    // lengthLabel stays null, which ShowLength tests.
    if (row.lengthName != nullptr) {
        extras->addSpacing(12);
        extras->addWidget(new QLabel(QStringLiteral("Elem Length"), this));
        lengthLabel = new QLabel(this);
        lengthLabel->setObjectName(QString::fromLatin1(row.lengthName));
        lengthLabel->setMinimumWidth(70);
        extras->addWidget(lengthLabel);
        // textChanged also fires when the program sets the text, so the length follows an entry
        // that OpenEntry shows as well as typing.
        connect(txtNODE, &QLineEdit::textChanged, this, [this] { ShowLength(); });
        Command4 = new QPushButton(QStringLiteral("<->"), this);
        Command4->setAutoDefault(false);
        NameControl(Command4, QStringLiteral("Command4"), QStringLiteral("Reverse"));
        extras->addWidget(Command4);
        Connect(Command4, [this] { Reverse(); });
    }
    extras->addStretch(1);
    grid->addLayout(extras, 2, 0, 1, 9);
    Finish(row.listEditName);
}

int FrmElemLoad::LabelLimit() const
{
    return s_.store.ElementCount;
}

std::vector<float> FrmElemLoad::FieldValues() const
{
    std::vector<float> out;
    for (const ui::NumberBox* box : txtNODCORD) {
        out.push_back(BoxValue(box));
    }
    return out;
}

int FrmElemLoad::Option() const
{
    // The thermal window has no options and gets 0. Elsewhere the result is the position in the
    // row's options: 0 Global, 1 Local, 2 Projected Global where it is offered.
    for (std::size_t i = 0; i < optCOORD.size(); ++i) {
        if (optCOORD[i]->isChecked()) {
            return int(i);
        }
    }
    return 0;
}

loads::EntryReals FrmElemLoad::Reals() const
{
    return loads::ElemLoadReals(kind_, FieldValues(), Option());
}

// Serves each kind, not just uniform loads. All boxes and the option are read again, so a change
// in one field hands over a complete set.
void FrmElemLoad::UDLOAD()
{
    HandOverWhileArmed(Reals());
}

void FrmElemLoad::ShowValues(const loads::ElemLoadFields& f)
{
    // Stops at the shorter of the two lists, since the number of boxes differs by kind: 3 for
    // uniform, 8 for distributed.
    for (std::size_t i = 0; i < txtNODCORD.size() && i < f.values.size(); ++i) {
        txtNODCORD[i]->setText(Q(common::ExactStrSingle(f.values[i])));
    }
    if (kind_ == ElemLoadKind::Thermal) {
        for (std::size_t i : {0, 1}) {
            // Every digit the stored value has: Enter on what is shown
            // stores what is stored.
            txtNODCORD[i]->setText(Q(model::AllDigitsText(f.values[i], loads::RealFieldText(f.values[i]))));
        }
    }
    // The cast turns a negative option into a huge number, so this one test guards both ends. The
    // option is set after the boxes because the toggle hands the values over, and they should be
    // the new ones by then.
    if (std::size_t(f.option) < optCOORD.size()) {
        optCOORD[std::size_t(f.option)]->setChecked(true);
    }
}

void FrmElemLoad::Defaults(int element)
{
    // A thermal load is kept per element, so the element number is its entry number. The other
    // kinds are numbered in lists of their own, and the entry comes from DialogResult.
    const int entry = kind_ == ElemLoadKind::Thermal ? element : s_.DialogResult;
    if (const std::optional<loads::ElemLoadFields> f = loads::StoredElemLoad(s_.store, kind_, entry)) {
        ShowValues(*f);
    }
}

bool FrmElemLoad::ShowStoredOf(int element)
{
    const model::ModelStore& st = s_.store;
    // 0 stands for no entry: a branch that finds nothing leaves it, and the lookup at the end is
    // then expected to yield nothing.
    int entry = 0;
    switch (kind_) {
        case ElemLoadKind::Point:
            entry = loads::ScanEntries(st, loads::LoadList::PointLoad, element).first;
            break;
        case ElemLoadKind::Dist:
            entry = loads::ScanEntries(st, loads::LoadList::DistLoad, element).first;
            break;
        case ElemLoadKind::Uniform:
            // The uniform window shows the element's first load that is
            // uniform over the whole element.
            for (int k = 1;
                 const std::optional<loads::ElemLoadFields> f = loads::StoredElemLoad(st, kind_, k); ++k) {
                // The loop ends at the first k with no stored entry. If entry 1 is a partial load
                // on element 7 and entry 2 a uniform one on it, 1 is passed over and 2 is shown.
                if (f->element == element && !loads::DistLoadPartialOrVarying(st, k)) {
                    entry = k;
                    break;
                }
            }
            break;
        case ElemLoadKind::Thermal:
            // An element with no loading of its own keeps what was typed.
            entry = loads::HoldsElemLoading(st, element) ? element : 0;
            break;
    }
    if (const std::optional<loads::ElemLoadFields> f = loads::StoredElemLoad(st, kind_, entry)) {
        ShowValues(*f);
        return true;
    }
    return false;
}

void FrmElemLoad::ShowLength()
{
    if (lengthLabel == nullptr) {
        return;
    }
    const double label = FieldNumber(txtNODE);
    const int e = TypedLabel();
    // The number is compared as a double, so one too large for an int label still counts as beyond
    // the last element. InRange then guards the array itself.
    if (label > s_.store.ElementCount || !s_.store.ElemLength.InRange(e)) {
        return;
    }
    // The clear span on which the member's loads are placed.
    if (const std::optional<model::ClearSpan> span = loads::MemberSpanOf(s_.store, e)) {
        lengthLabel->setText(Q(common::PlainFormSingle(span->length)));
    }
}

bool FrmElemLoad::OpenEntry(int entry)
{
    const std::optional<loads::ElemLoadFields> f = loads::StoredElemLoad(s_.store, kind_, entry);
    // Tested before a box is touched, so an unknown entry leaves the window as it was.
    if (!f) {
        return false;
    }
    txtNODE->setText(QString::number(f->element));
    ShowValues(*f);
    // For these two kinds EnterEdit ignores the typed number and uses the stored element, so the
    // box is locked while it shows that element.
    const bool fixed = kind_ == ElemLoadKind::Uniform || kind_ == ElemLoadKind::Thermal;
    txtNODE->setEnabled(!fixed);
    return true;
}

void FrmElemLoad::EnterPressed()
{
    const int element = TypedLabel();
    if (editEntry_ > 0) {
        EnterEdit(element);
    } else {
        EnterNew(element);
    }
}

void FrmElemLoad::EnterNew(int element)
{
    model::ModelStore& st = s_.store;
    // A label below 1 names no element: nothing is entered or reported, and the window just moves
    // on.
    if (element < 1) {
        MoveOn();
        return;
    }
    // Asked before a load is added beside those the element holds: a point
    // load at once, a distributed one once its piece is judged (a refused
    // piece asks nothing).
    const auto addBeside = [this, &st, element](loads::LoadList list) {
        const int held = loads::ScanEntries(st, list, element).count;
        // With nothing held the question is skipped and the answer is yes. With 2 loads on element
        // 12 the user is asked about "Element 12" and 2.
        return held == 0 || AddBesideHeld("Element " + std::to_string(element), held);
    };
    if (kind_ == ElemLoadKind::Point && !addBeside(loads::LoadList::PointLoad)) {
        MoveOn();
        return;
    }
    // The test of the kind must stay first: index 6 exists only in windows with at least seven
    // boxes, and the uniform one has three. A distance of 0 counts as not given, so the position
    // is asked for, provided the element number is valid for the node arrays.
    if (kind_ == ElemLoadKind::Point && FieldValues()[6] == 0 && services_.PositionQuery &&
        element <= st.ElementCount && st.ElemNode1.InRange(element)) {
        const std::optional<float> at = services_.PositionQuery(st.ElemNode1[element], st.ElemNode2[element]);
        if (!at) {
            return;  // the position query was cancelled: nothing is entered
        }
        txtNODCORD[6]->setText(Q(common::ExactPlainFormSingle(*at)));
    }
    // Read only now, because the position query may just have written the distance into box 6;
    // taken earlier, the reals would still carry 0.
    const loads::EntryReals reals = Reals();
    loads::LoadContext ctx{st, s_.loads, s_.prompter};
    loads::EntryOutcome out;
    // Needed for the message about a full list. Uniform and distributed loads share one list, so
    // only the point case changes it.
    loads::LoadList list = loads::LoadList::DistLoad;
    // The loads are marked only when the Enter stored something: the
    // thermal row entered again as it stands changes nothing.
    bool stored = false;
    switch (kind_) {
        case ElemLoadKind::Point:
            out = loads::AddPointLoad(ctx, element, reals);
            list = loads::LoadList::PointLoad;
            stored = out.status == loads::EntryStatus::Added;
            break;
        case ElemLoadKind::Dist:
        case ElemLoadKind::Uniform:
            // The question goes in as a callback, so AddDistLoad decides when it is put. The
            // number held counts the element's entries in the shared list, whether uniform or not.
            out =
                loads::AddDistLoad(ctx, element, reals, [&] { return addBeside(loads::LoadList::DistLoad); });
            stored = out.status == loads::EntryStatus::Added;
            break;
        case ElemLoadKind::Thermal: {
            // Takes a picture of the element's thermal row as 17 bytes: four floats of 4 bytes and
            // one for ElemTempGiven. The flag makes a change count even when all four numbers stay
            // the same. An element outside the arrays gives zeros for the floats.
            const auto row = [&st, element] {
                std::array<float, 4> v{};
                if (st.ElemTemp.InRange(element)) {
                    v = {st.ElemTemp[element], st.ElemTempOpp[element], st.ElemPressIn[element],
                         st.ElemPressOut[element]};
                }
                std::array<unsigned char, sizeof v + 1> bytes{};
                // Bytes are compared instead of floats because a NaN is unequal to itself and
                // would look like a change each time.
                std::memcpy(bytes.data(), v.data(), sizeof v);
                bytes.back() = loads::ElemTempGiven(st, element) ? 1 : 0;
                return bytes;
            };
            // Has to be taken before SetElemThermal writes, or the two pictures would always
            // agree.
            const auto before = row();
            out = loads::SetElemThermal(st, element, reals, s_.ThermalApply);
            stored = row() != before;
            break;
        }
    }
    if (stored) {
        st.ModelModified = 1;
    }
    // At most one answer per Enter: a full list first, then an element that cannot carry the load,
    // and otherwise the drawing. The drawing depends on the entry number and not on stored, so an
    // unchanged thermal row may be drawn again.
    if (out.status == loads::EntryStatus::Full) {
        s_.prompter.Message(loads::ListFullMessage(st, list), shell::kProduct, common::Icon::Exclamation);
    } else if (!loads::CarriesMemberLoads(st, element)) {
        const std::string why = loads::MemberLoadMisfit(st, element, RecordOf(kind_));
        s_.prompter.Message(
            why.empty() ? "Element " + std::to_string(element) + " is not a line element: no load was entered"
                        : why + ". No load was entered",
            shell::kProduct, common::Icon::Exclamation);
    } else if (out.entry > 0 && services_.Draw) {
        services_.Draw(kind_, out.entry);
    }
    MoveOn();
}

void FrmElemLoad::EnterEdit(int typed)
{
    model::ModelStore& st = s_.store;
    const int k = editEntry_;
    const std::optional<loads::ElemLoadFields> stored = loads::StoredElemLoad(st, kind_, k);
    // 0 when the entry is no longer stored; for the kinds that cannot move, that 0 is then also
    // the element passed on.
    const int kept = stored ? stored->element : 0;
    // The uniform and thermal windows keep the entry on its element.
    const bool movable = kind_ == ElemLoadKind::Point || kind_ == ElemLoadKind::Dist;
    const int element = movable ? typed : kept;
    loads::LoadContext ctx{st, s_.loads, s_.prompter};
    const loads::EditStatus status = loads::WriteElemLoad(ctx, kind_, k, element, Reals());
    if (status == loads::EditStatus::NotLineElement) {
        const std::string why = loads::MemberLoadMisfit(st, element, RecordOf(kind_));
        s_.prompter.Message(
            kind_ == ElemLoadKind::Thermal && !why.empty() ? why + ". The temperature is not entered"
            : loads::IsRigidLink(st, element) ? why + ". The load stays on element " + std::to_string(kept)
                                              : loads::NotLineElementMessage(element, kept),
            shell::kProduct, common::Icon::Exclamation);
        // Leaves without BackToNewEntry, so editEntry_ still names this entry and the next Enter
        // tries it again with the corrected values.
        return;
    }
    if (status == loads::EditStatus::Refused) {
        return;  // told why: the entry as it stood, and the values typed to be mended
    }
    // Any other status that gets this far leaves the model unmarked, but the edit ends all the
    // same.
    if (status == loads::EditStatus::Written) {
        st.ModelModified = 1;
        if (kind_ != ElemLoadKind::Thermal && services_.Draw) {
            services_.Draw(kind_, k);
        }
    }
    BackToNewEntry();
    MoveOn();
}

void FrmElemLoad::SelectPressed()
{
    // Gives the pick the values as they stand now; changes made while it is armed follow through
    // UDLOAD.
    ArmSelect(2, RowOf(kind_).selectTask, Reals());
}

void FrmElemLoad::ListEditPressed()
{
    if (kind_ == ElemLoadKind::Uniform && services_.Unload) {
        services_.Unload("frmEDLIST");
    }
    if (kind_ == ElemLoadKind::Thermal) {
        // Flags and boxes are set separately, since ticking a box from code does not emit the
        // clicked signal that writes the flag. Check1 is filled for the thermal window only, hence
        // the test of the kind.
        s_.ThermalApply = {1, 1};
        for (QCheckBox* box : Check1) {
            box->setChecked(true);
        }
    }
    const KindRow& row = RowOf(kind_);
    ArmListEdit(2, row.listTask, shell::kPickElem, row.listStatus);
}

// Turns the load end for end, so that distances given from one end of the member are counted from
// the other. Only the boxes change; the store is written on Enter.
void FrmElemLoad::Reverse()
{
    const model::ModelStore& st = s_.store;
    const int e = TypedLabel();
    // The range tests come first because the node arrays are indexed right after them. An element
    // whose two ends are the same node has no direction to reverse.
    if (e < 1 || e > st.ElementCount || !st.ElemNode1.InRange(e) || st.ElemNode1[e] == st.ElemNode2[e] ||
        !st.ElemLength.InRange(e)) {
        return;
    }
    const std::optional<model::ClearSpan> span = loads::MemberSpanOf(st, e);
    if (!span) {
        return;
    }
    // Copied before a box is rewritten, so the calculations below work from the old distances.
    const std::vector<float> v = FieldValues();
    if (kind_ == ElemLoadKind::Point) {
        txtNODCORD[6]->setText(Q(loads::ReversedPointDistance(v[6], span->length, span->shift)));
    } else if (kind_ == ElemLoadKind::Dist) {
        const std::array<std::string, 2> ab =
            loads::ReversedDistDistances(v[6], v[7], span->length, span->shift);
        txtNODCORD[6]->setText(Q(ab[0]));
        txtNODCORD[7]->setText(Q(ab[1]));
        // Steps through the pairs 0-1, 2-3 and 4-5, the a and b values of each axis: wx-a 5 and
        // wx-b 8 become 8 and 5. Signs stay, because the load acts the same way and only its ends
        // change places. Moving the texts keeps the digits exactly as typed.
        for (std::size_t i = 0; i < 6; i += 2) {
            const QString a = txtNODCORD[i]->text();
            txtNODCORD[i]->setText(txtNODCORD[i + 1]->text());
            txtNODCORD[i + 1]->setText(a);
        }
    }
    // The boxes normally hand over when they are left; these were written by code, so an armed
    // pick is given the reversed values here.
    UDLOAD();
}

}  // namespace loadsforms
