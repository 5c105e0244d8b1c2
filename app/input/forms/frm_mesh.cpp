#include "app/input/forms/frm_mesh.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPolygonF>
#include <QVBoxLayout>

#include <map>

#include "app/edit/edit_context.h"
#include "app/edit/submesh.h"
#include "app/input/forms/frm_align_nodes.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

QPixmap TransitionPicture(int pattern, int size)
{
    // The pattern over the unit square, corners counter-clockwise from the
    // bottom left; y is drawn upwards.
    const std::vector<edit::MeshPoint> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const edit::MeshPlan plan = edit::TransitionPattern(square, pattern, 1, 50, 1, 1);
    std::map<std::int16_t, QPointF> at;
    const double m = 3, side = size - 2 * m;
    for (const edit::MeshNode& n : plan.nodes) {
        at[n.label] = QPointF(m + n.local[0] * side, m + (1 - n.local[1]) * side);
    }
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    for (const edit::MeshElem& e : plan.elems) {
        QPolygonF outline;
        for (int k = 0; k < e.count && k < 4; ++k) {
            outline << at[e.nodes[std::size_t(k)]];
        }
        p.drawPolygon(outline);
    }
    return pixmap;
}

namespace {

ui::NumberBox* IntBox(QWidget* parent, int k, const QString& accessible)
{
    return TransformLabelBox(parent, QStringLiteral("txtNODE(%1)").arg(k), accessible);
}

}  // namespace

FrmMESH::FrmMESH(edit::EditContext& c, int mode, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Tool), c_(c), mode_(mode)
{
    setObjectName(QStringLiteral("frmMESH"));
    setWindowTitle(QStringLiteral("Element Sub-Division - Sub Mesh"));
    const QString intNames[9] = {QStringLiteral("X Direction"),  QStringLiteral("Y Direction"),
                                 QStringLiteral("Element Type"), QStringLiteral("Number of Nodes"),
                                 QStringLiteral("Start Node"),   QStringLiteral("Start Element"),
                                 QStringLiteral("Z Direction"),  QStringLiteral("Transition Pattern"),
                                 QStringLiteral("Orientation")};
    for (int k = 0; k < 9; ++k) {
        ints_[std::size_t(k)] = IntBox(this, k, intNames[k]);
        connect(ints_[std::size_t(k)], &ui::NumberBox::Left, this, [this, k] {
            Put(ints_[std::size_t(k)], input::SubMeshIntLeft(k, Text(ints_[std::size_t(k)])));
            SetDefWhileArmed();
        });
    }
    const QString biasNames[6] = {QStringLiteral("X first bias"), QStringLiteral("X last bias"),
                                  QStringLiteral("Y first bias"), QStringLiteral("Y last bias"),
                                  QStringLiteral("Z first bias"), QStringLiteral("Z last bias")};
    for (int k = 0; k < 6; ++k) {
        reals_[std::size_t(k)] =
            TransformRealBox(this, QStringLiteral("txtNODCORD(%1)").arg(k), biasNames[k], false);
        connect(reals_[std::size_t(k)], &ui::NumberBox::Left, this, [this] { SetDefWhileArmed(); });
    }
    ints_[input::kPattern]->setMaxLength(1);
    ints_[input::kOrientation]->setMaxLength(1);
    // Any key in the type field switches the node count and the Z row.
    connect(ints_[input::kFEType], &ui::NumberBox::Changed, this, [this] {
        const std::string type = Text(ints_[input::kFEType]);
        Put(ints_[input::kFENodes], input::NodesForFamily(type));
        ShowZRow(ints_[input::kFEType]->Number() == input::kHexFamily);
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("No of Elems"), this), 0, 1);
    auto* biasCaption = new QLabel(QStringLiteral("Edge  Bias"), this);
    grid->addWidget(biasCaption, 0, 2, 1, 2);
    auto* xLabel = new QLabel(intNames[0], this);
    auto* yLabel = new QLabel(intNames[1], this);
    auto* zLabel = new QLabel(intNames[6], this);
    grid->addWidget(xLabel, 1, 0);
    grid->addWidget(ints_[input::kDivX], 1, 1);
    grid->addWidget(reals_[0], 1, 2);
    grid->addWidget(reals_[1], 1, 3);
    grid->addWidget(yLabel, 2, 0);
    grid->addWidget(ints_[input::kDivY], 2, 1);
    grid->addWidget(reals_[2], 2, 2);
    grid->addWidget(reals_[3], 2, 3);
    grid->addWidget(zLabel, 3, 0);
    grid->addWidget(ints_[input::kDivZ], 3, 1);
    grid->addWidget(reals_[4], 3, 2);
    grid->addWidget(reals_[5], 3, 3);
    zRow_ = {zLabel, ints_[input::kDivZ], reals_[4], reals_[5]};
    auto* typeLabel = new QLabel(intNames[2], this);
    auto* nodesLabel = new QLabel(intNames[3], this);
    grid->addWidget(typeLabel, 4, 0);
    grid->addWidget(ints_[input::kFEType], 4, 1);
    grid->addWidget(nodesLabel, 5, 0);
    grid->addWidget(ints_[input::kFENodes], 5, 1);
    auto* nextNode = TransformButton(this, QStringLiteral("N"), QStringLiteral("Command2(0)"));
    nextNode->setAccessibleName(QStringLiteral("Next free node"));
    auto* nextElem = TransformButton(this, QStringLiteral("N"), QStringLiteral("Command2(1)"));
    nextElem->setAccessibleName(QStringLiteral("Next free element"));
    grid->addWidget(new QLabel(intNames[4], this), 6, 0);
    grid->addWidget(ints_[input::kStartNode], 6, 1);
    grid->addWidget(nextNode, 6, 2);
    grid->addWidget(new QLabel(intNames[5], this), 7, 0);
    grid->addWidget(ints_[input::kStartElem], 7, 1);
    grid->addWidget(nextElem, 7, 2);
    connect(nextNode, &QPushButton::clicked, this, [this] {
        Put(ints_[input::kStartNode], std::to_string(c_.st.NodeCount + 1));
        ints_[input::kStartNode]->setFocus();
    });
    connect(nextElem, &QPushButton::clicked, this, [this] {
        Put(ints_[input::kStartElem], std::to_string(c_.st.ElementCount + 1));
        ints_[input::kStartElem]->setFocus();
    });

    // The transition frame: the six patterns as the program draws them.
    auto* frame = new QGroupBox(QStringLiteral("Transition Mesh"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* pictures = new QGridLayout(frame);
    for (int k = 0; k < 6; ++k) {
        auto* picture = new ui::ClickLabel(QString(), frame);
        picture->setObjectName(QStringLiteral("Image1(%1)").arg(k));
        picture->setAccessibleName(QStringLiteral("Transition pattern %1").arg(k));
        picture->setPixmap(TransitionPicture(k, 44));
        pictures->addWidget(picture, 0, k);
        pictures->addWidget(new QLabel(QString::number(k), frame), 1, k, Qt::AlignHCenter);
        connect(picture, &ui::ClickLabel::Clicked, this, [this, k] { ChoosePattern(k); });
    }
    pictures->addWidget(ints_[input::kPattern], 0, 6);
    pictures->addWidget(new QLabel(QStringLiteral("Orientation   "), frame), 2, 0, 1, 2);
    pictures->addWidget(ints_[input::kOrientation], 2, 2);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(frame);
    top->addLayout(
        SelectCloseRow(this, QStringLiteral("Command3"), QStringLiteral("&Close"), [this] { Select(); }));

    // Loading in the form of the mode.
    const input::SubMeshFields f = input::LoadSubMesh(c_, mode);
    for (std::size_t k = 0; k < 9; ++k) {
        Put(ints_[k], f.ints[k]);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        Put(reals_[k], f.reals[k]);
    }
    Put(ints_[input::kFENodes], f.ints[input::kFENodes]);
    ShowZRow(mode == input::kSubMeshFE && c_.st.input.ActFEType == input::kHexFamily);
    frame->setVisible(mode == input::kSubMeshTransition);
    if (mode == input::kSubMeshLine) {
        for (QWidget* w : std::initializer_list<QWidget*>{typeLabel, ints_[input::kFEType], yLabel,
                                                          ints_[input::kDivY], reals_[2], reals_[3]}) {
            w->hide();
        }
    }
    if (mode == input::kSubMeshTransition) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 xLabel, yLabel, biasCaption, ints_[input::kDivX], ints_[input::kDivY], reals_[0], reals_[1],
                 reals_[2], reals_[3], typeLabel, ints_[input::kFEType], nodesLabel,
                 ints_[input::kFENodes]}) {
            w->hide();
        }
    }
    c_.NextLabelsChanged = [this](std::int16_t node, std::int16_t elem) {
        Put(ints_[input::kStartNode], std::to_string(node));
        Put(ints_[input::kStartElem], std::to_string(elem));
    };
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

FrmMESH::~FrmMESH()
{
    c_.NextLabelsChanged = nullptr;
}

void FrmMESH::ShowZRow(bool on)
{
    for (QWidget* w : zRow_) {
        w->setVisible(on);
    }
}

input::SubMeshFields FrmMESH::Fields() const
{
    input::SubMeshFields f;
    for (std::size_t k = 0; k < 9; ++k) {
        f.ints[k] = Text(ints_[k]);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        f.reals[k] = Text(reals_[k]);
    }
    return f;
}

void FrmMESH::SetDef()
{
    input::SetSubMeshDef(c_, Fields());
}

void FrmMESH::SetDefWhileArmed()
{
    // The boxes also set the active element family and node count: a box
    // edited before "Select", or after another command took the place of
    // this one, must change neither, nor the values a walk armed by an
    // earlier Select is reading. Select hands them over.
    if (armed_.Holds(c_.s)) {
        SetDef();
    }
}

void FrmMESH::Select()
{
    if (input::SelectSubMesh(c_, Fields(), mode_)) {
        armed_.Took(c_.s);
    }
}

void FrmMESH::ChoosePattern(int k)
{
    Put(ints_[input::kPattern], std::to_string(k));
    SetDefWhileArmed();
}

void FrmMESH::closeEvent(QCloseEvent* e)
{
    ui::KitDialog::closeEvent(e);
    input::CloseSubMesh(c_.s, armed_);
    c_.NextLabelsChanged = nullptr;
}

}  // namespace inputforms
