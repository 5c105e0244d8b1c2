// A list that shows one page of a long numbered table at a time: fixed-pitch
// rows, and a scroll bar whose value is the first label of the page. The rows
// are built by a callback whenever the value changes, also while the thumb is
// dragged, so only one page is ever held.
#pragma once

#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include <climits>
#include <functional>
#include <string>

namespace ui {

class PagedList : public QWidget {
    Q_OBJECT
public:
    // The text of the row of one label (Windows-1252 bytes).
    using LineBuilder = std::function<std::string(int label)>;

    explicit PagedList(QWidget* parent = nullptr);

    void SetLineBuilder(LineBuilder builder) { builder_ = std::move(builder); }
    // Labels above `last` get no row, so a page never shows a line past the
    // end of its table; without a limit every row of the page is built.
    void SetRowLimit(int last) { rowLimit_ = last; }
    // Labels first..last may start a page; a page holds pageLength rows. The
    // value is kept within the range; the rows are rebuilt.
    void SetRange(int first, int last, int pageLength);
    void SetValue(int first);
    int Value() const { return bar_->value(); }
    int PageLength() const { return page_; }

    // Rebuilds the rows of the page from the value.
    void Fill();
    // The label of the selected row, or 0 when no row is selected.
    int SelectedLabel() const;
    // The rows of the page, as shown.
    QStringList Rows() const;

    QListWidget* List() const { return list_; }
    QScrollBar* Bar() const { return bar_; }

signals:
    // A double click on a row, with its label.
    void RowDoubleClicked(int label);
    // The rows of the page were built again.
    void Filled();

private:
    QListWidget* list_;
    QScrollBar* bar_;
    LineBuilder builder_;
    int page_ = 1;
    int rowLimit_ = INT_MAX;
};

}  // namespace ui
