#include "app/props/forms/frm_proplist.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/props/forms/form_support.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace propsforms {

namespace {

using props::PropList;

struct ListForm {
    const char* name;
    const char* caption;
    const char* applyCaption;
};

const ListForm kForms[] = {
    {"frmGEOMLIST", "Geometric Property Table", "Apply to Elem"},
    {"frmMATLIST", "Material Property Table", "Apply to Elem"},
    {"frmSPRGLIST", "Couple Ele Constants Table", "Apply to Sp/Cpl"},
    {"frmCONSTLIST", "General IC Constants Table", "Apply to Element"},
};

const ListForm& FormOf(PropList list)
{
    return kForms[std::size_t(list)];
}

}  // namespace

FrmPropList::FrmPropList(shell::Session& s, PropList list, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), kind_(list), mainWindow_(mainWindow)
{
    const ListForm& form = FormOf(list);
    setObjectName(QString::fromLatin1(form.name));
    setWindowTitle(QString::fromLatin1(form.caption));
    // Only the material list has a close box; the others close by their button.
    if (list != PropList::Material) {
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    list_ = new ui::PagedList(this);
    list_->setObjectName(QStringLiteral("lstVLIST"));
    list_->SetLineBuilder([this](int code) { return props::PropListLine(s_.store, kind_, code); });
    // Each heading of the header over the characters of its field in the
    // rows, in the rows' own pitch.
    auto* header = new ui::HeadingRow(this);
    header->setObjectName(QStringLiteral("Label1"));
    const QStringList headings = ui::HeadingRow::Words(ui::FromWindows1252(props::PropListHeader(list)));
    const std::vector<props::PropListColumn> columns = props::PropListColumns(list);
    Q_ASSERT(headings.size() == qsizetype(columns.size()));
    for (std::size_t i = 0; i < columns.size() && qsizetype(i) < headings.size(); ++i) {
        header->AddListColumn(headings[qsizetype(i)], list_->List(), columns[i].from, columns[i].to);
    }

    // The control array's places: the geometric list has its apply button
    // first and Close last, the others the other way round.
    const bool geometric = list == PropList::Geometric;
    const char* closeCaption = geometric ? "Close" : "&Close";
    close_ = Button(this, closeCaption, geometric ? "Command1(3)" : "Command1(0)");
    edit_ = Button(this, "Edit", "Command1(1)");
    add_ = Button(this, "Add to Table", "Command1(2)");
    apply_ = Button(this, form.applyCaption, geometric ? "Command1(0)" : "Command1(3)");
    select_ = Button(this, "Select Code No", "Command2");

    auto* top = new QVBoxLayout(this);
    top->addWidget(header);
    top->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    if (geometric) {
        buttons->addWidget(apply_);
    } else {
        buttons->addWidget(close_);
    }
    buttons->addWidget(edit_);
    buttons->addWidget(add_);
    buttons->addWidget(geometric ? close_ : apply_);
    buttons->addStretch();
    buttons->addWidget(select_);
    top->addLayout(buttons);

    Connect(close_, [this] { CloseList(); });
    Connect(edit_, [this] { Edit(); });
    Connect(add_, [this] { Add(); });
    Connect(apply_, [this] { Apply(); });
    Connect(select_, [this] { SelectCodeNo(); });

    // Outside the Model Definition task only Close works.
    const bool defining = s.TaskMode == shell::kTaskModelDefinition;
    for (QPushButton* b : {edit_, add_, apply_, select_}) {
        b->setEnabled(defining);
    }

    SetPages();
    // The rows whole, with room for the last heading, which may be wider
    // than its column.
    const QFontMetrics metrics = list_->List()->fontMetrics();
    const int width = metrics.horizontalAdvance(QString(columns.back().to + 8, QLatin1Char('0'))) + 40;
    list_->setMinimumSize(width, (metrics.height() + 2) * (props::PropListPaging(8).Length + 1));
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmPropList::SetPages()
{
    const props::PropListPage page = props::PropListPaging(props::PropListCount(s_.store, kind_));
    list_->SetRange(1, page.Last, page.Length);
}

void FrmPropList::Fill_List()
{
    list_->Fill();
}

int FrmPropList::ChosenCode() const
{
    return list_->SelectedLabel();
}

void FrmPropList::OpenEntry(std::int16_t code)
{
    switch (kind_) {
        case PropList::Geometric:
            ShowGeomProp(s_, mainWindow_, code);
            break;
        case PropList::Material:
            ShowMatProp(s_, mainWindow_, code);
            break;
        case PropList::Couple:
            ShowCoupleProp(s_, mainWindow_, code);
            break;
        case PropList::IntConst:
            ShowIntConstProp(s_, mainWindow_, code);
            break;
    }
    // The table may have grown: the pages as at opening.
    SetPages();
}

// Edit and Add open the entry window, which marks the model when it stores;
// Apply arms the modification, whose picks mark it: none of the three
// stores anything itself.
void FrmPropList::Edit()
{
    const int code = ChosenCode();
    s_.DialogResult = std::int16_t(code);
    if (code > 0) {
        OpenEntry(std::int16_t(code));
    }
}

void FrmPropList::Add()
{
    const std::int16_t code = std::int16_t(props::PropListCount(s_.store, kind_) + 1);
    s_.DialogResult = code;
    OpenEntry(code);
}

void FrmPropList::Apply()
{
    // Only a chosen row that holds a code is applied: an empty row, or no
    // row at all, would hand over a code that no entry defines.
    const int code = ChosenCode();
    if (code < 1 || code > props::PropListCount(s_.store, kind_)) {
        return;
    }
    const std::int16_t c = std::int16_t(code);
    model::InputState& in = s_.store.input;
    int flag = 0;
    std::int16_t task = 1;
    switch (kind_) {
        case PropList::Geometric:
            s_.DialogResult = c;
            in.ActGeom = c;
            in.ActTaper = 0;
            flag = 1;
            break;
        case PropList::Material:
            s_.DialogResult = c;
            in.ActMat = c;
            flag = 2;
            break;
        case PropList::Couple:
            // The default property code of couples.
            in.ActCoupleCsys = c;
            flag = 1;
            task = 22;
            s_.CoupleMode = true;
            break;
        case PropList::IntConst:
            in.ActCon = c;
            flag = 5;
            s_.CoupleMode = false;
            break;
    }
    if (s_.services.ArmModifyFlag) {
        s_.services.ArmModifyFlag(flag);
    }
    s_.GenTask = task;
    s_.SelectionActive = 1;
    s_.SelectEntity = 2;
    const std::int16_t method = in.SelectMode;
    if ((method == shell::kSelectLabel || method == shell::kSelectGroup) && !shell::ShowRangeDialog(s_)) {
        return;
    }
    if (method <= shell::kSelectWindow) {
        shell::PromptSelection(s_);
        return;
    }
    s_.RunOperation(kind_ == PropList::Couple ? "RunCoupleTask" : "RunElementTask",
                    FormOf(kind_).applyCaption);
}

void FrmPropList::SelectCodeNo()
{
    const int code = ChosenCode();
    if (code < 1 || code > props::PropListCount(s_.store, kind_)) {
        return;
    }
    const std::int16_t c = std::int16_t(code);
    s_.DialogResult = c;
    model::InputState& in = s_.store.input;
    switch (kind_) {
        case PropList::Geometric:
            in.ActGeom = c;
            break;
        case PropList::Material:
            in.ActMat = c;
            break;
        case PropList::Couple:
            in.ActCoupleCsys = c;
            break;
        case PropList::IntConst:
            in.ActCon = c;
            break;
    }
    if (s_.services.CodeChosen) {
        s_.services.CodeChosen(FormOf(kind_).name, c);
    }
    QWidget::close();
}

void FrmPropList::CloseList()
{
    s_.DialogResult = 0;
    RaiseMainWindow(mainWindow_);
    QWidget::close();
}

PropListWindows::PropListWindows(shell::Session& s, QWidget* mainWindow) : s_(s), mainWindow_(mainWindow)
{
    for (PropList list : {PropList::Geometric, PropList::Material, PropList::Couple, PropList::IntConst}) {
        s.services.Forms[FormOf(list).name] = [this, list] { Show(list); };
    }
}

PropListWindows::~PropListWindows()
{
    for (const ListForm& f : kForms) {
        s_.services.Forms.erase(f.name);
    }
    CloseAll();
}

void PropListWindows::Show(PropList list)
{
    QPointer<FrmPropList>& w = windows_[std::size_t(list)];
    if (!w) {
        w = new FrmPropList(s_, list, mainWindow_);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void PropListWindows::CloseAll()
{
    for (QPointer<FrmPropList>& w : windows_) {
        if (w) {
            w->close();
            delete w.data();
        }
    }
}

}  // namespace propsforms
