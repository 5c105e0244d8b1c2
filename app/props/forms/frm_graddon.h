// "Geometric Property Libraries" and "Property Library ": the choice of a
// section library of a kind and of one section in it, for the geometric
// property dialog's "Library - Props".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/props/section_library.h"
#include "ui/field_kit.h"

class QLabel;
class QListWidget;

namespace shell {
class Session;
}

namespace propsforms {

// What the browser hands back: the library file, the read mode, the kind
// letter and the designation chosen (never 0).
struct SectionChoice {
    std::filesystem::path file;
    props::LibraryMode mode;
    char kind;
    std::int32_t designation;
};

class FrmGRADDON : public ui::KitDialog {
    Q_OBJECT
public:
    FrmGRADDON(shell::Session& s, QWidget* mainWindow);
    // The library list of the selected kind.
    void ADDLIST();
    void SelectKind(int k);
    const std::optional<SectionChoice>& Choice() const { return choice_; }

private:
    void Take(bool show);

    shell::Session& s_;
    QWidget* mainWindow_;
    QListWidget* list_;
    QLabel* where_;  // where libraries are looked for, while the kind has none
    int kind_ = 0;
    std::optional<SectionChoice> choice_;
};

class FrmPROPLIST : public ui::KitDialog {
    Q_OBJECT
public:
    FrmPROPLIST(shell::Session& s, QWidget* mainWindow, const std::filesystem::path& file);
    // The designation of the selected line (nullopt when none could be taken).
    void GetDesig();
    std::optional<std::int32_t> Designation() const { return designation_; }

private:
    shell::Session& s_;
    QListWidget* list_;
    std::optional<std::int32_t> designation_;
};

// The browser, modal: the section chosen, or nullopt.
std::optional<SectionChoice> ChooseLibrarySection(shell::Session& s, QWidget* mainWindow);

}  // namespace propsforms
