/*
 * Builds a fixed-size dialog in code and starts a conversion from it. The constructor lays out the
 * controls, then gives env_ a prompter and a busy cursor where the caller set none, so both are in
 * place before a click can need them. OK passes the chosen direction to RunJointConversion, turns
 * the outcome into exitStatus_ and closes the dialog; Cancel closes it with the status still 0.
 */
#include "jointconv/forms/frm_marrowick.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

#include "ui/field_kit.h"
#include "ui/qt_prompter.h"

namespace jointforms {

namespace {

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::TwipsToPixels(left), ui::TwipsToPixels(top), ui::TwipsToPixels(width),
                   ui::TwipsToPixels(height));
}

}  // namespace

FrmMarrowick::FrmMarrowick(jointconv::RunEnvironment env, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), env_(std::move(env))
{
    setWindowTitle(QStringLiteral("Tubular Joint -  Defn File Conversion"));
    Option1[0] = new QRadioButton(QStringLiteral("Convert from Element Defn to Node Defn"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Convert from Node Defn to Element Defn"), this);
    Command1[1] = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("Help"), this);
    Command1[0] = new QPushButton(QStringLiteral("Cancel"), this);
    Place(Option1[0], 495, 225, 3930, 375);
    Place(Option1[1], 495, 765, 4020, 375);
    Place(Command1[1], 405, 1395, 1275, 375);
    Place(Command2, 2160, 1410, 915, 375);
    Place(Command1[0], 3555, 1395, 1275, 375);
    // A caption wider in this font than its twips keeps its whole text.
    int right = ui::TwipsToPixels(5070);
    for (QRadioButton* o : Option1) {
        o->resize(std::max(o->width(), o->sizeHint().width()), o->height());
        // 495 twips is also the margin left of the options. Without a wide caption the edge stays
        // at 5070, 240 twips past Cancel (3555 + 1275 = 4830).
        right = std::max(right, o->geometry().right() + ui::TwipsToPixels(495));
    }
    setFixedSize(right, ui::TwipsToPixels(2220));
    Option1[0]->setChecked(true);
    for (QPushButton* b : {Command1[0], Command1[1], Command2}) {
        // QDialog would otherwise let Enter press a push button, which could start a run.
        b->setAutoDefault(false);
    }

    // Tab order: Cancel, OK, the two directions, Help; Cancel has the focus.
    setTabOrder(Command1[0], Command1[1]);
    // Each call puts its second widget after its first, so the calls follow the chain from its
    // head.
    setTabOrder(Command1[1], Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Command2);
    Command1[0]->setFocus();

    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1Click(1); });
    connect(Command2, &QPushButton::clicked, this, &FrmMarrowick::Command2Click);

    if (env_.prompter == nullptr) {
        ownPrompter_ = std::make_unique<ui::QtPrompter>(this);
        // env_ only points to the prompter; ownPrompter_ keeps it alive as long as the dialog.
        env_.prompter = ownPrompter_.get();
    }
    if (!env_.busy) {
        env_.busy = [](bool on) {
            if (on) {
                // Qt stacks override cursors, so each call with true needs a later one with false.
                QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            } else {
                QApplication::restoreOverrideCursor();
            }
        };
    }
}

FrmMarrowick::~FrmMarrowick() = default;

void FrmMarrowick::Command1Click(int index)
{
    if (index == 1) {
        // Set before the run, so RunMade() is true after a failed run too.
        runMade_ = true;
        const int mode = Option1[0]->isChecked() ? 0 : 1;
        const jointconv::RunOutcome out = jointconv::RunJointConversion(mode, env_);
        exitStatus_ = out == jointconv::RunOutcome::Failed ? 1 : 0;
        accept();
        return;
    }
    reject();
}

void FrmMarrowick::Command2Click()
{
    env_.prompter->Message("Help is not available in this version", "Kestrav");
}

}  // namespace jointforms
