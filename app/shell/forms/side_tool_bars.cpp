// The view and tool buttons of the side bar and the tool bar, placed around
// the controls that BuildBars made (status prompt, scrollers, coordinate
// system, case, batch, selection methods, undo and redo). Every button runs
// its rule of app/shell/tool_buttons on the session; the drawing and the
// window are reached through BarHost.
#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <functional>
#include <map>

#include "app/draw/graphics.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"
#include "ui/image_canvas.h"

namespace shellforms {

namespace {

// A bar button that reports which mouse button went down and came up; a
// click of the left button still arrives as clicked().
class BarButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    std::function<void(int button)> OnPress, OnRelease;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        const int button = ButtonCode(e->button());
        QToolButton::mousePressEvent(e);
        if (button != 0 && button != shell::kLeftButton) {
            e->accept();  // so that the release of this button comes here too
        }
        if (OnPress && button != 0) {
            OnPress(button);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const int button = ButtonCode(e->button());
        QToolButton::mouseReleaseEvent(e);
        if (OnRelease && button != 0) {
            OnRelease(button);
        }
    }

private:
    static int ButtonCode(Qt::MouseButton b)
    {
        switch (b) {
            case Qt::LeftButton:
                return shell::kLeftButton;
            case Qt::RightButton:
                return shell::kRightButton;
            case Qt::MiddleButton:
                return shell::kMiddleButton;
            default:
                return 0;
        }
    }
};

constexpr int kIcon = 20;

QPixmap Blank()
{
    QPixmap pm(kIcon, kIcon);
    pm.fill(Qt::transparent);
    return pm;
}

// A curved arrow turning the view: `angle` turns the symbol (0 turns left).
QIcon RotateSymbol(int angle)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kIcon / 2.0, kIcon / 2.0);
    p.rotate(angle);
    p.setPen(QPen(Qt::black, 1.6));
    p.drawArc(QRectF(-7, -7, 14, 14), 30 * 16, 240 * 16);
    QPainterPath head;
    head.moveTo(-2.5, 6.5);
    head.lineTo(3.5, 3.0);
    head.lineTo(3.0, 9.5);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
    return QIcon(pm);
}

// A page, upright or on its side.
QPixmap PageSymbol(bool landscape)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    const QRect page = landscape ? QRect(2, 5, 16, 11) : QRect(5, 2, 11, 16);
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page);
    for (int y = page.top() + 3; y < page.bottom() - 1; y += 3) {
        p.drawLine(page.left() + 2, y, page.right() - 2, y);
    }
    return pm;
}

}  // namespace

// The drawing and the window as the button rules see them.
class FrmMDI::BarHost : public shell::ToolHost {
public:
    explicit BarHost(FrmMDI& w) : w_(w) {}

    shell::DrawSwitches Switches() override
    {
        draw::Graphics& g = w_.graphics_;
        return {g.WindowClipMode, g.ShrinkElements, g.results.FreeEdgeCheck, g.PrinterOrientation,
                g.BaseFocalDistance};
    }
    void ClipReset(std::int16_t mode) override { w_.graphics_.ClipReset(mode); }
    void ToggleLabels(std::int16_t kind) override { w_.graphics_.ToggleLabels(kind); }
    void ViewCoefficients() override { w_.graphics_.ViewCoefficients(); }
    void DrawSolidFreeEdges() override { w_.graphics_.DrawSolidFreeEdges(); }

    std::optional<shell::ViewPicture> ActiveViewPicture() override
    {
        const QImage image = Picture();
        if (image.isNull()) {
            return std::nullopt;
        }
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        shell::ViewPicture p;
        p.Width = rgb.width();
        p.Height = rgb.height();
        p.Rgb.reserve(std::size_t(p.Width) * std::size_t(p.Height) * 3);
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar* line = rgb.constScanLine(y);
            p.Rgb.insert(p.Rgb.end(), line, line + std::size_t(p.Width) * 3);
        }
        return p;
    }
    void CopyViewToClipboard() override
    {
        const QImage image = Picture();
        if (!image.isNull()) {
            QGuiApplication::clipboard()->setImage(image);
        }
    }
    void ScaleViewToPrinter() override { w_.viewRules_->ScaleToPrinter(); }
    void ShortCutMenu(std::int16_t n) override { w_.pickServices_->Call("ShortCutMenu", {n, 0}); }
    void DisplayCommand(int index) override
    {
        // The menu item's own routine, so that button and item stay one command.
        if (index == 0) {
            if (QAction* item = w_.Action(shell::kNodesByElemAssoc)) {
                item->trigger();
            }
        }
    }

private:
    // The back buffer of the active view window as it stands.
    QImage Picture() const
    {
        ViewWindow* v = w_.ActiveView();
        if (v == nullptr) {
            return {};
        }
        if (const ui::ImageCanvas* buffer = v->BufferImage()) {
            return buffer->Image();
        }
        return v->grab().toImage();
    }

    FrmMDI& w_;
};

void FrmMDI::cmdTool_Click(int index)
{
    Run([this, index] { shell::ToolClick(session_, *toolHost_, index); });
}

void FrmMDI::BuildBarButtons(QToolBar* top, QToolBar* side)
{
    toolHost_ = std::make_unique<BarHost>(*this);

    auto makeButton = [this](const shell::BarButton& b, const std::string& name, QWidget* parent) {
        auto* button = new BarButton(parent);
        button->setObjectName(QString::fromStdString(name));
        button->setText(ui::CaptionText(b.Caption));
        button->setToolTip(QString::fromLatin1(b.ToolTip));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::NoFocus);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        widgets_[name] = button;
        return button;
    };

    // Tool buttons: a left click runs the rule; the two query buttons run
    // theirs on release with the mouse button that was used.
    std::map<int, BarButton*> tools;
    for (const shell::BarButton& b : shell::ToolButtons()) {
        BarButton* button = makeButton(b, shell::ToolName(b.Index), b.SideBar ? side : top);
        const int index = b.Index;
        if (index == 0 || index == 1) {
            button->OnRelease = [this, index](int mouse) {
                Run([this, index, mouse] { shell::ToolMouseUp(session_, *toolHost_, index, mouse); });
            };
        } else {
            connect(button, &QToolButton::clicked, this, [this, index] { cmdTool_Click(index); });
        }
        tools[index] = button;
    }
    BarButton* page = tools[28];
    QIcon pages;
    pages.addPixmap(PageSymbol(false), QIcon::Normal, QIcon::Off);
    pages.addPixmap(PageSymbol(true), QIcon::Normal, QIcon::On);
    page->setIcon(pages);
    page->setToolButtonStyle(Qt::ToolButtonIconOnly);
    page->setCheckable(true);

    // The tool bar: each button goes before the next of the landed controls.
    std::map<int, QAction*> anchors = {{-1, barActions_[shell::kStatusPrompt]},
                                       {-2, barActions_["UpDown3"]},
                                       {-3, barActions_["UpDown1"]},
                                       {-4, barActions_["UpDown2"]},
                                       {-5, barActions_[shell::kCsysLabel]}};
    // After the coordinate system: what followed it.
    const QList<QAction*> landed = top->actions();
    const qsizetype csysAt = landed.indexOf(anchors[-5]);
    QAction* afterCsys = csysAt >= 0 && csysAt + 1 < landed.size() ? landed[csysAt + 1] : nullptr;
    const std::vector<int>& order = shell::ToolBarOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] < 0) {
            continue;
        }
        QAction* before = afterCsys;
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (order[j] < 0) {
                before = anchors[order[j]];
                break;
            }
        }
        const std::string name = shell::ToolName(order[i]);
        barActions_[name] = top->insertWidget(before, tools[order[i]]);
    }
    if (auto* csys = qobject_cast<ui::ClickLabel*>(Control(shell::kCsysLabel))) {
        connect(csys, &ui::ClickLabel::Clicked, this, [this] {
            Run([this] {
                toolHost_->ShortCutMenu(8);
                FocusActiveView();
            });
        });
    }

    // The side bar: the view buttons and the side tools in a frame of two
    // columns, before undo and redo.
    auto* frame = new QWidget(side);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    // Row, column and column span of each view button.
    const std::map<int, std::array<int, 3>> cells = {
        {0, {0, 0, 2}},  {1, {1, 0, 1}},  {2, {1, 1, 1}},  {3, {2, 0, 1}},  {4, {2, 1, 1}},  {6, {3, 0, 1}},
        {9, {3, 1, 1}},  {7, {4, 0, 1}},  {8, {4, 1, 1}},  {10, {5, 0, 1}}, {13, {5, 1, 1}}, {12, {6, 0, 1}},
        {11, {6, 1, 1}}, {14, {7, 0, 2}}, {15, {8, 0, 1}}, {16, {8, 1, 1}}, {17, {9, 0, 1}}};
    const std::map<int, int> rotations = {{6, 0}, {9, 180}, {7, 90}, {8, 270}};
    const std::map<int, Qt::ArrowType> arrows = {
        {10, Qt::LeftArrow}, {13, Qt::RightArrow}, {12, Qt::UpArrow}, {11, Qt::DownArrow}};
    for (const shell::BarButton& b : shell::ViewButtons()) {
        BarButton* button = makeButton(b, shell::ViewButtonName(b.Index), frame);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (auto r = rotations.find(b.Index); r != rotations.end()) {
            button->setIcon(RotateSymbol(r->second));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else if (auto a = arrows.find(b.Index); a != arrows.end()) {
            button->setArrowType(a->second);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        const int index = b.Index;
        button->OnPress = [this, index](int mouse) {
            Run([this, index, mouse] { shell::ViewButtonMouseDown(session_, index, mouse); });
        };
        connect(button, &QToolButton::clicked, this,
                [this, index] { Run([this, index] { shell::ViewButtonClick(session_, index); }); });
        const std::array<int, 3>& cell = cells.at(b.Index);
        grid->addWidget(button, cell[0], cell[1], 1, cell[2]);
    }
    int row = 10;
    int column = 0;
    for (int index : shell::SideBarTools()) {
        BarButton* button = tools[index];
        button->setParent(frame);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(button, row, column);
        row += column;
        column = 1 - column;
    }
    side->insertWidget(barActions_[shell::Indexed("cmdTOOLe", 1)], frame);
    side->insertSeparator(barActions_[shell::Indexed("cmdTOOLe", 1)]);
}

}  // namespace shellforms
