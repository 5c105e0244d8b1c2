/*
 * Shows the listing of a queried element as read-only text in a tool window, with buttons to print
 * it, copy it or replace it by mesh section properties. The caller fills the window through
 * SetText. The two check boxes only write s_.EQOptions and leave the text on screen as it is.
 * ElemQueryOpen in the session is 1 from the constructor to the destructor, which also deletes the
 * query file. The window deletes itself on close, so a kept pointer goes stale.
 */
#include "app/results/forms/element_props.h"

#include <QApplication>
#include <QClipboard>
#include <QResizeEvent>
#include <QSizeGrip>

#include "app/model/store/model_store.h"
#include "app/session/companions.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"

namespace resultsforms {

using ui::TwipsToPixels;

FrmEQ::FrmEQ(shell::Session& s, QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool), s_(s)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Element Properties"));
    Check1[0] = new QCheckBox(QStringLiteral("Show Nodal Coordinates"), this);
    Check1[1] = new QCheckBox(QStringLiteral("Show Loads Only"), this);
    Command1[0] = new QPushButton(QStringLiteral("Print"), this);
    Command1[1] = new QPushButton(QStringLiteral("Copy"), this);
    Command1[2] = new QPushButton(QStringLiteral("Mesh Props"), this);
    Check1[0]->setGeometry(TwipsToPixels(120), TwipsToPixels(100), TwipsToPixels(2600), TwipsToPixels(300));
    Check1[1]->setGeometry(TwipsToPixels(2800), TwipsToPixels(100), TwipsToPixels(2200), TwipsToPixels(300));
    for (int i = 0; i < 3; ++i) {
        Command1[std::size_t(i)]->setGeometry(TwipsToPixels(5400 + i * 1500), TwipsToPixels(60),
                                              TwipsToPixels(1400), TwipsToPixels(360));
    }
    rtbEQ = new QPlainTextEdit(this);
    rtbEQ->setReadOnly(true);
    rtbEQ->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(8);
    rtbEQ->setFont(font);
    rtbEQ->setGeometry(TwipsToPixels(60), TwipsToPixels(600), TwipsToPixels(10100), TwipsToPixels(5000));
    Grip = new QSizeGrip(this);

    // The switches last for the program's run.
    Check1[0]->setChecked(s.EQOptions[0] == 1);
    Check1[1]->setChecked(s.EQOptions[1] == 1);
    // The box can be used only in the load definition task. In another task it is greyed but still
    // shows the stored switch, which keeps its value.
    Check1[1]->setEnabled(s.TaskMode == shell::kTaskLoadDefinition);
    // clicked is sent for the user's clicks and not for setChecked, so filling the boxes from the
    // session does not write back to it.
    connect(Check1[0], &QCheckBox::clicked, this, [this](bool on) { s_.EQOptions[0] = on ? 1 : 0; });
    connect(Check1[1], &QCheckBox::clicked, this, [this](bool on) { s_.EQOptions[1] = on ? 1 : 0; });
    connect(Command1[0], &QPushButton::clicked, this, [this] { Print(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Copy(); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { MeshProps(); });

    s.ElemQueryOpen = 1;
    resize(TwipsToPixels(10350), TwipsToPixels(6300));
    ui::PlaceToolWindow(this, mainWindow);
}

FrmEQ::~FrmEQ()
{
    // The query file lives only while the window shows it.
    if (!s_.store.ModelPath.empty()) {
        // An exception that leaves a destructor ends the program, so a failed deletion has to be
        // caught here.
        try {
            common::DeleteFileExact(s_.store.ModelPath + shell::kQueryListExt);
        } catch (const common::FileError&) {
            // A file that cannot be deleted is left; the next query rewrites it.
        }
    }
    s_.ElemQueryOpen = 0;
}

void FrmEQ::SetText(const std::string& text)
{
    // The listing names the model by its path's bytes.
    rtbEQ->setPlainText(ui::FromShownText(text));
}

void FrmEQ::Print()
{
    // What goes to the printer is the query file, whatever the window shows.
    shell::PrintFileUnderHeader(s_, s_.store.ModelPath + shell::kQueryListExt);
}

void FrmEQ::Copy()
{
    // Copy takes the text in the window, unlike Print: after Mesh Props it gives the section
    // properties, while Print still sends the query file.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(rtbEQ->toPlainText());
}

void FrmEQ::MeshProps()
{
    // The service is a callback that may be unset, so it is tested before the call.
    if (!s_.services.MeshSectionProps) {
        s_.NotAvailable("Mesh Props");
        return;
    }
    SetText(s_.services.MeshSectionProps());
}

void FrmEQ::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (width() > TwipsToPixels(110)) {
        rtbEQ->resize(width() - TwipsToPixels(250), rtbEQ->height());
    }
    // At this height or less the text keeps its last height. Just above it about 900 twips of text
    // remain: 1900 less the 1000 kept for the controls above and the margin below.
    if (height() > TwipsToPixels(1900)) {
        rtbEQ->resize(rtbEQ->width(), height() - TwipsToPixels(1000));
    }
    Grip->move(width() - Grip->sizeHint().width(), height() - Grip->sizeHint().height());
}

}  // namespace resultsforms
