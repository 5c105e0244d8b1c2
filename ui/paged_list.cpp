/*
 * Fills a list widget with one page of rows, starting at the label given by the scroll bar's
 * value. Scrolling, SetValue and SetRange lead to Fill, which asks the builder for each row's
 * text. A new builder or row limit is only stored, so it shows from the next Fill.
 */
#include "ui/paged_list.h"

#include <QFont>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "ui/cp1252.h"

namespace ui {

PagedList::PagedList(QWidget* parent) : QWidget(parent)
{
    list_ = new QListWidget(this);
    QFont font(QStringLiteral("Liberation Mono"), 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    list_->setFont(font);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setTracking(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_, 1);
    layout->addWidget(bar_);
    connect(bar_, &QScrollBar::valueChanged, this, [this] { Fill(); });
    connect(bar_, &QScrollBar::sliderMoved, this, [this] { Fill(); });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit RowDoubleClicked(Value() + list_->row(item)); });
}

void PagedList::SetRange(int first, int last, int pageLength)
{
    page_ = pageLength < 1 ? 1 : pageLength;
    // Keeps setRange from triggering a Fill of its own before the one below.
    const QSignalBlocker block(bar_);
    // An empty range such as 1..0 becomes 1..1.
    bar_->setRange(first, last < first ? first : last);
    bar_->setPageStep(page_);
    bar_->setSingleStep(1);
    Fill();
}

void PagedList::SetValue(int first)
{
    bar_->setValue(first);
    // Needed when the value stays the same, as the bar then emits no valueChanged.
    Fill();
}

void PagedList::Fill()
{
    list_->clear();
    const int first = bar_->value();
    // From 95, with a page of 10 and a limit of 100, six rows are built.
    for (int i = first; i < first + page_ && i <= rowLimit_; ++i) {
        list_->addItem(FromWindows1252(builder_ ? builder_(i) : std::string()));
    }
    emit Filled();
}

int PagedList::SelectedLabel() const
{
    // A row can be current without being selected; that counts as none.
    const int row = list_->currentRow();
    return row < 0 || list_->currentItem() == nullptr || !list_->currentItem()->isSelected() ? 0
                                                                                             : Value() + row;
}

QStringList PagedList::Rows() const
{
    QStringList rows;
    for (int i = 0; i < list_->count(); ++i) {
        rows << list_->item(i)->text();
    }
    return rows;
}

}  // namespace ui
