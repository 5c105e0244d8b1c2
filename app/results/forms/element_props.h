// The element properties window "Element Properties": the full listing of the
// element last queried in a view (the query file beside the model), its two
// query switches, printing of the query file through the report printer, a
// copy of the whole text and the section properties of a cross-section
// modelled with FE elements.
#pragma once

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <string>

class QSizeGrip;

namespace shell {
class Session;
}

namespace resultsforms {

class FrmEQ : public QWidget {
    Q_OBJECT
public:
    FrmEQ(shell::Session& s, QWidget* mainWindow);
    ~FrmEQ() override;

    std::array<QCheckBox*, 2> Check1{};      // Show Nodal Coordinates, Show Loads Only
    std::array<QPushButton*, 3> Command1{};  // Print, Copy, Mesh Props
    QPlainTextEdit* rtbEQ = nullptr;
    QSizeGrip* Grip = nullptr;

    // The element query's listing (Windows-1252 text) shown in the window.
    void SetText(const std::string& text);
    void Print();
    void Copy();
    void MeshProps();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    shell::Session& s_;
};

}  // namespace resultsforms
