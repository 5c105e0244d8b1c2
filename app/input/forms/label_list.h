// The list dialogs of the model tables ("Node List", "Element Lists"): one
// page of rows at a time under headings over their columns, the highest label in
// use, and "UpDate", "Edit" (also a double click on a row) and "&Close";
// "Edit" and "UpDate" only in the Model Definition task.
#pragma once

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

#include "app/input/node_list.h"
#include "ui/field_kit.h"
#include "ui/paged_list.h"

namespace shell {
class Session;
}

namespace inputforms {

// A column of the rows: its heading and the characters [from, to) of a row
// it stands over.
struct ListColumn {
    const char* heading;
    int from, to;
};

// What a list shows.
struct LabelTable {
    const char* name;                 // the form's name
    const char* title;                // its caption
    std::vector<ListColumn> columns;  // the column headings over the rows
    int width;                        // characters a row needs
    int pageRows;                     // rows of a full page
    ui::PagedList::LineBuilder row;
    std::function<input::NodeListPaging()> pages;
    // The highest-label text on opening (false) and after "UpDate" (true).
    std::function<std::string(bool afterUpdate)> maxLabel;
    std::function<int()> lastLabel;  // the highest label "Edit" hands on
};

class LabelListDialog : public ui::KitDialog {
    Q_OBJECT
public:
    // edit hands the selected label to the table's entry dialog.
    LabelListDialog(shell::Session& s, LabelTable table, std::function<void(int label)> edit,
                    QWidget* mainWindow);

    // "UpDate": the pages as the model now stands.
    void UpDate();
    // "Edit" (and a double click): the selected row's label to the entry dialog.
    void Edit();

    ui::PagedList* List() const { return list_; }
    QLabel* MaxLabel() const { return maxLabel_; }

private:
    void SetPages();

    shell::Session& s_;
    LabelTable table_;
    std::function<void(int)> edit_;
    ui::PagedList* list_;
    QLabel* maxLabel_;
};

}  // namespace inputforms
