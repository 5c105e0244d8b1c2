#include "app/shell/forms/status_bar.h"

#include <QPainter>

#include "ui/cp1252.h"

namespace shellforms {

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent)
{
    // 465 twips: two text lines.
    setFixedHeight(31);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

void StatusBarWidget::SetLines(const std::vector<shell::StatusLine>& lines)
{
    lines_ = lines;
    update();
}

QString StatusBarWidget::Text() const
{
    QString out;
    for (const shell::StatusLine& line : lines_) {
        QString row;
        for (const shell::StatusPiece& piece : line) {
            if (piece.Column > 0) {
                row = row.leftJustified(piece.Column - 1, QLatin1Char(' '));
            }
            row += ui::FromShownText(piece.Text);
        }
        out += row + QLatin1Char('\n');
    }
    return out;
}

void StatusBarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    const int charWidth = std::max(1, fm.averageCharWidth());
    int y = fm.ascent() + 1;
    for (const shell::StatusLine& line : lines_) {
        int x = 0;
        for (const shell::StatusPiece& piece : line) {
            if (piece.Column > 0) {
                const int at = (piece.Column - 1) * charWidth;
                if (x > at) {
                    // The line has passed the column: the text goes to that
                    // column of the next line.
                    y += fm.height();
                }
                x = at;
            }
            const QString text = ui::FromShownText(piece.Text);
            p.drawText(x, y, text);
            x += fm.horizontalAdvance(text);
        }
        y += fm.height();
    }
}

}  // namespace shellforms
