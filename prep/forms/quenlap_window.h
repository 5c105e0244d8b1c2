// frmQUENLAP, the small progress window of an interactive preparation run:
// two bordered captions, the case being prepared and the component being
// merged (hidden until first used). It takes no input.
#pragma once

#include <QDialog>
#include <QLabel>

#include "prep/prep_context.h"

namespace prep {

class QuenlapWindow : public QDialog, public Progress {
public:
    explicit QuenlapWindow(QWidget* parent = nullptr);
    ~QuenlapWindow() override;

    // Sets the caption of label 0 or 1, shows it, and lets the window repaint.
    void ShowLabel(int index, const std::string& caption) override;
    QLabel* Label1(int index) const { return labels_[index == 1 ? 1 : 0]; }

private:
    // Widens (and heightens) a caption to show its whole text, within the
    // window.
    void FitCaption(QLabel* l) const;

    QLabel* labels_[2] = {nullptr, nullptr};
    bool cursorSet_ = false;
};

}  // namespace prep
