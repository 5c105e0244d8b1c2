// The status bar along the bottom of the main window: two lines of text on a
// white ground, laid out in columns of the average character width.
#pragma once

#include <QWidget>

#include <vector>

#include "app/session/status_line.h"

namespace shellforms {

class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarWidget(QWidget* parent = nullptr);
    void SetLines(const std::vector<shell::StatusLine>& lines);
    // The lines as plain text (pieces laid out with blanks), for tests.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<shell::StatusLine> lines_;
};

}  // namespace shellforms
