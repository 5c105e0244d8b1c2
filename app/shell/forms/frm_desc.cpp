/*
 * Shows the description of the model for editing and writes it back to the store when the user
 * saves. The constructor fills the fields from the store and picks one of two sets of check boxes,
 * depending on whether the model has its units system yet. The caller learns the outcome from the
 * session's DialogMode and DialogResult, which start as a cancel and change only in SaveClicked.
 */
#include "app/shell/forms/frm_desc.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session/session.h"
#include "ui/cp1252.h"

namespace shellforms {

namespace {

constexpr const char* kDesignUnits = "S.I. (m_kg_N_s)";

}  // namespace

FrmDesc::FrmDesc(shell::Session& s, QWidget* parent) : QDialog(parent), s_(s)
{
    setWindowTitle(QStringLiteral("Save Model  -  Description"));
    setModal(true);
    const model::ModelStore& st = s.store;
    auto box = [this](const std::string& text) {
        auto* e = new QLineEdit(ui::FromWindows1252(text), this);
        e->setMinimumWidth(320);
        return e;
    };
    title = box(st.ModelTitle);
    // A model without a units text is offered the default one, which is stored only if the user
    // saves.
    units = box(st.ModelUnits.empty() ? kDesignUnits : st.ModelUnits);
    by = box(st.ModelBy);
    ref = box(st.ModelRef);
    desc = box(st.ModelDesc);
    company = box(s.UserName);
    // QLineEdit cuts a text already longer than the limit, so a stored title of 50 characters
    // shows, and is saved, as its first 45.
    title->setMaxLength(45);
    units->setMaxLength(40);

    purge = new QCheckBox(QStringLiteral("Purge Results"), this);
    saveGroupSet = new QCheckBox(QStringLiteral("SaveCurrent Group SET"), this);
    keepLayout = new QCheckBox(QStringLiteral("Log Model Changes (in MDL)"), this);
    keepLayout->setChecked(st.KeepMdlLayout == 1);
    inchUnits = new QCheckBox(QStringLiteral("Inch Units (USA-Units)"), this);
    // A model just created chooses its units; the save choices come later.
    fresh_ = st.InchUnits == -1;
    const bool fresh = fresh_;
    purge->setVisible(!fresh);
    saveGroupSet->setVisible(!fresh);
    keepLayout->setVisible(!fresh);
    inchUnits->setVisible(fresh);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Title"), title);
    form->addRow(QStringLiteral("Units"), units);
    form->addRow(QStringLiteral("By"), by);
    form->addRow(QStringLiteral("Ref"), ref);
    form->addRow(QStringLiteral("Description"), desc);
    form->addRow(QStringLiteral("Company Name"), company);

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &FrmDesc::SaveClicked);
    connect(cancel, &QPushButton::clicked, this, &FrmDesc::CancelClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* c : {purge, saveGroupSet, keepLayout, inchUnits}) {
        layout->addWidget(c);
    }
    layout->addLayout(buttons);

    // Closing the box by its title bar is a Cancel.
    s_.DialogMode = 0;
    s_.DialogResult = 0;
}

void FrmDesc::SaveClicked()
{
    model::ModelStore& st = s_.store;
    // DialogMode tells the caller what to do: 0 cancelled, 1 save, 2 save and purge the results. A
    // fresh model never gives 2, as its purge box is hidden.
    s_.DialogMode = !fresh_ && purge->isChecked() ? 2 : 1;
    st.ModelTitle = ui::ToWindows1252(title->text());
    st.ModelUnits = ui::ToWindows1252(units->text());
    st.ModelBy = ui::ToWindows1252(by->text());
    st.ModelRef = ui::ToWindows1252(ref->text());
    st.ModelDesc = ui::ToWindows1252(desc->text());
    s_.UserName = ui::ToWindows1252(company->text());
    if (!fresh_) {
        st.KeepMdlLayout = keepLayout->isChecked() ? 1 : 0;
        // Here DialogResult carries the group set choice: 1 when it is to be saved too.
        s_.DialogResult = saveGroupSet->isChecked() ? 1 : 0;
    } else {
        // This ends the fresh state: InchUnits leaves -1, so the next dialog for this model offers
        // the save choices instead.
        st.InchUnits = inchUnits->isChecked() ? 1 : 0;
        s_.DialogResult = 0;
    }
    accept();
}

void FrmDesc::CancelClicked()
{
    s_.DialogMode = 0;
    s_.DialogResult = 0;
    reject();
}

}  // namespace shellforms
