// The results palette "Res" (frmToolR): eight buttons in two columns on its
// tool bar, the first five with pictures drawn here, the last three with
// the captions "UR", ">>" and "<<". Each runs its command of the result
// menus on the session; the active view takes the focus afterwards.
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include "app/results/plot_commands.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/result_menus.h"

namespace shellforms {

namespace {

constexpr const char* kTips[8] = {"Label Diagrams",
                                  "Major/MinorAxis",
                                  "Settings - Beam Plots",
                                  "Settings - FE Contours",
                                  "Basic Geometry",
                                  "Unity Ratio Plots",
                                  "Increment",
                                  "Decrement"};
constexpr const char* kCaptions[8] = {"", "", "", "", "", "UR", ">>", "<<"};

// The pictures of buttons 0 to 4, 24 pixels square: a diagram with its
// value, the two section axes, a diagram with its scale bar, contour bands,
// and the bare frame of a model.
QPixmap Picture(int index)
{
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen dark(QColor(20, 20, 20), 1.5);
    p.setPen(dark);
    switch (index) {
        case 0: {
            p.drawLine(2, 18, 22, 18);
            p.setBrush(QColor(90, 160, 230));
            const QPoint diagram[] = {{2, 18}, {2, 10}, {22, 14}, {22, 18}};
            p.drawPolygon(diagram, 4);
            QFont f = p.font();
            f.setPixelSize(8);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, 0, 24, 9), Qt::AlignCenter, QStringLiteral("1.2"));
            break;
        }
        case 1:
            p.setPen(QPen(QColor(200, 30, 30), 2));
            p.drawLine(12, 3, 12, 21);
            p.setPen(QPen(QColor(30, 120, 30), 2));
            p.drawLine(3, 12, 21, 12);
            p.setPen(dark);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPoint(12, 12), 4, 4);
            break;
        case 2: {
            p.drawLine(2, 16, 22, 16);
            p.setBrush(QColor(240, 170, 60));
            const QPoint diagram[] = {{2, 16}, {7, 6}, {17, 6}, {22, 16}};
            p.drawPolygon(diagram, 4);
            p.drawLine(4, 21, 20, 21);
            p.drawLine(4, 19, 4, 23);
            p.drawLine(20, 19, 20, 23);
            break;
        }
        case 3: {
            const QColor bands[] = {{0, 0, 255}, {0, 200, 255}, {0, 220, 0}, {255, 230, 0}, {255, 0, 0}};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 5; ++i) {
                p.setBrush(bands[i]);
                p.drawRect(2 + 4 * i, 3, 4, 18);
            }
            p.setPen(dark);
            p.setBrush(Qt::NoBrush);
            p.drawRect(2, 3, 20, 18);
            break;
        }
        default:
            p.setBrush(Qt::NoBrush);
            p.drawRect(3, 9, 12, 12);
            p.drawRect(9, 3, 12, 12);
            p.drawLine(3, 9, 9, 3);
            p.drawLine(15, 9, 21, 3);
            p.drawLine(3, 21, 9, 15);
            p.drawLine(15, 21, 21, 15);
            break;
    }
    return pix;
}

}  // namespace

void FrmMDI::BuildResultsPalette(QToolBar* bar)
{
    auto* panel = new QWidget(bar);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    for (int i = 0; i <= 7; ++i) {
        auto* b = new QToolButton(panel);
        const std::string name = results::PaletteButtonName(i);
        b->setObjectName(QString::fromStdString(name));
        b->setToolTip(QString::fromLatin1(kTips[i]));
        if (i <= 4) {
            b->setIcon(QIcon(Picture(i)));
            b->setIconSize(QSize(24, 24));
            b->setAccessibleName(QString::fromLatin1(kTips[i]));
        } else {
            b->setText(QString::fromLatin1(kCaptions[i]));
            b->setAccessibleName(QString::fromLatin1(kCaptions[i]));
        }
        b->setFixedSize(32, 32);
        grid->addWidget(b, i / 2, i % 2);
        connect(b, &QToolButton::clicked, this, [this, i] { ResultPaletteClick(i); });
    }
    bar->addWidget(panel);
}

void FrmMDI::ResultPaletteClick(int index)
{
    Run([this, index] { shell::ResultPaletteClick(session_, index); });
    FocusActiveView();
}

}  // namespace shellforms
