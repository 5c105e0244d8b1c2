// "Node Input": a tool window over the main window in which the user enters
// nodes one at a time, absolutely or relative to the last one.
#pragma once

#include <QCheckBox>
#include <QLabel>

#include <array>
#include <functional>
#include <string>

#include "ui/field_kit.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace inputforms {

class FrmNODEIN : public ui::KitDialog {
    Q_OBJECT
public:
    // graphics may be null (no drawing); pendingLabel gives the label text
    // that another command left for the dialog (empty: none) and clears it.
    FrmNODEIN(shell::Session& s, draw::Graphics* graphics, std::function<std::string()> pendingLabel,
              QWidget* mainWindow);

    // The coordinates of the node whose label is in the label field, in the
    // active system the window names, less the datum in relative mode (a
    // free label: what its slot holds).
    void UpDate();
    // Reformats the six coordinate fields.
    void EFormat();
    // The active system into Label3, its coordinates' names over the boxes;
    // a node shown untouched is shown again in that system.
    void ShowActiveSystem();
    // "Enter": stores the node of the fields.
    void EnterNode();
    // The node list's "Edit": the label and its coordinates as plain numbers.
    void EditLabel(int label);

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LabelLeft(ui::NumberBox* box);
    void SetUpDownRange();
    void FillDatum();
    // Node n's coordinates in the active system (a free slot: what it holds).
    std::array<float, 3> InActive(int n) const;
    // Node n's coordinates into the three fields, as UpDate describes.
    void ShowNode(int n);
    // The label and the fields' values as ShowNode left them.
    void RememberShown(int n);
    // Whether the fields show, untouched, the node ShowNode last showed as
    // it still stands.
    bool ShowsNodeAsStored(int label) const;
    // The three coordinate boxes still hold what was last shown.
    bool BoxesAsShown() const;
    // Shows the node again where it, the active system, the mode or the datum
    // changed under the boxes; a node removed meanwhile leaves its label free,
    // and an attach node removed meanwhile leaves the attach box empty.
    void ReshowIfStale();
    void ReshowNodeIfStale();

    shell::Session& s_;
    draw::Graphics* g_;
    std::function<std::string()> pendingLabel_;
    ui::NumberBox* label_;
    ui::TypedLabelValues typed_{this};
    ui::NumberBox* attachNode_;
    // The node this window last put in the attach box (0: none).
    int attachPut_ = 0;
    ui::UpDown* upDown_;
    std::array<ui::NumberBox*, 6> coord_{};
    QCheckBox* relative_;
    QCheckBox* attach_;
    ui::ClickLabel* system_;
    std::array<QLabel*, 3> axisCaption_{};
    // What ShowNode showed: the label, the fields' values as Enter reads
    // them, the node's coordinates in the active system, the mode and datum
    // they were shown against, the active system and the node as it stood.
    struct Shown {
        int label = -1;
        bool defined = false;
        std::array<float, 3> values{};
        std::array<float, 3> absolute{};
        bool relative = false;
        std::array<float, 3> datum{};
        std::int16_t active = 0, csys = 0;
        std::array<float, 6> stored{};
    } shown_;
};

}  // namespace inputforms
