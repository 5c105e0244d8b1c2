// Pipework coefficients in the real main window, offscreen. On the bundled
// example: Data > "Geom Property Table", then "Pipework Coefficients" >
// "Bends" evaluated on the straight pipe 10 and selected for it, the model
// saved and the record read back from the saved model. On the portal frame
// made a pipe: "Insert  Bend" with the active coefficients ticked, the two
// elements of the corner picked on the view, and "Undo" taking the bend back.
// With KESTRAV_SCREENSHOT_DIR set every dialog and list opened is saved there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "app/model/store/pipe_params.h"
#include "app/props/forms/frm_bend.h"
#include "app/props/forms/frm_insert_bend.h"
#include "app/props/forms/frm_proplist.h"
#include "app/props/pipe_fittings.h"
#include "app/session/operations.h"
#include "app/shell/view_menus.h"
#include "common/text.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace shelltest {
namespace {

using shell::Indexed;

// The closed forms of a welded elbow without flanges, in double: the mean
// radius r, h = t R / r^2, k = 1.65 / h, SIFi = 0.9 / h^(2/3), SIFo = 0.75 / h^(2/3).
struct Elbow {
    double k, sifIn, sifOut;
};
Elbow ElbowFactors(double od, double wall, double radius)
{
    const double r = (od - wall) / 2, h = wall * radius / (r * r), p = std::pow(h, 2.0 / 3);
    return {1.65 / h, 0.9 / p, 0.75 / p};
}

// Record `e` of a .XEP file as its 24 bytes.
std::string RecordBytes(const std::string& path, int e)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(model::kPipeParamRecordLength, '\0');
    in.seekg(std::streamoff(e - 1) * std::streamoff(model::kPipeParamRecordLength));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return in ? bytes : std::string();
}

// The record packed as the file holds it: two 16-bit and five 32-bit
// little-endian values.
std::string Packed(const model::PipeParamRecord& r)
{
    std::string out;
    const auto put = [&out](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
    put(&r.Type, 2), put(&r.End, 2);
    for (const float v : {r.KFlex, r.SifIn, r.SifOut, r.BendRadius, r.MitreAngle}) {
        put(&v, 4);
    }
    return out;
}

class PipeworkWindow : public WindowFixture {
protected:
    shell::Session& s() { return mdi->session(); }
    // The dialog or list alone, and over the main window.
    void Grab(QWidget* w, const std::string& name)
    {
        const char* folder = std::getenv("KESTRAV_SCREENSHOT_DIR");
        if (folder == nullptr || w == nullptr) {
            return;
        }
        QApplication::processEvents();
        w->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                       QString::fromStdString(name + ".png"));
        PictureWithDialog(w, (name + "_main.png").c_str());
    }
    template <class T>
    T* Child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QPushButton* ButtonNamed(QWidget* w, const char* caption)
    {
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->text().remove(QLatin1Char('&')) == QLatin1String(caption)) {
                return b;
            }
        }
        ADD_FAILURE() << caption;
        return nullptr;
    }
};

TEST_F(PipeworkWindow, BendOnExampleElementTenIsSavedWithItsRecord)
{
    const std::string example = BuildExample();
    ASSERT_TRUE(mdi->StartUp(example + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    ASSERT_EQ(s().TaskMode, shell::kTaskModelDefinition);
    mdi->show();
    QApplication::processEvents();
    ASSERT_GE(mdiStore.ElementCount, 10);
    ASSERT_EQ(mdiStore.ElemHasPipeParams[10], 0);

    Trigger(Indexed(shell::kPropertyList, 0));
    propsforms::FrmPropList* list = mdi->propLists().Window(props::PropList::Geometric);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    Grab(list, "geom_property_table");

    Trigger(Indexed("mnuPIPES", 0));
    propsforms::FrmBEND* bend = propsforms::ShowBend(s(), mdi.get());
    ASSERT_NE(bend, nullptr);
    ASSERT_TRUE(bend->isVisible());
    QLineEdit* elem = Child<QLineEdit>(bend, "Text2");
    QLineEdit* radius = Child<QLineEdit>(bend, "Text1(0)");
    ASSERT_TRUE(elem && radius);
    elem->setText(QStringLiteral("10"));
    // The long radius default: 1.5 x D of element 10's section.
    const int g = mdiStore.ElemGeom[10];
    const float od = mdiStore.GeomOD[g], wall = mdiStore.GeomWall[g];
    ASSERT_GT(od, 0);
    ASSERT_GT(wall, 0);
    EXPECT_NEAR(common::Val(radius->text().toStdString()), 1.5 * od, 1E-3 * od);
    ButtonNamed(bend, "Evaluate")->click();
    QApplication::processEvents();
    Grab(bend, "bend_coefficients_element10");

    const double r = common::Val(radius->text().toStdString());
    const Elbow want = ElbowFactors(od, wall, r);
    const model::PipeParamRecord got = s().FittingRecord;
    EXPECT_EQ(got.Type, 1);
    EXPECT_NEAR(got.KFlex, want.k, 1E-4 * want.k);
    EXPECT_NEAR(got.SifIn, std::max(1.0, want.sifIn), 1E-4 * want.sifIn);
    EXPECT_NEAR(got.SifOut, std::max(1.0, want.sifOut), 1E-4 * want.sifOut);
    EXPECT_EQ(Child<QLabel>(bend, "Label2(0)")->text().toStdString(), props::CoefficientText(got.KFlex));
    EXPECT_EQ(Child<QLabel>(bend, "Label2(1)")->text().toStdString(), props::CoefficientText(got.SifIn));
    EXPECT_EQ(Child<QLabel>(bend, "Label2(2)")->text().toStdString(), props::CoefficientText(got.SifOut));

    // "Select" by label range: element 10 alone.
    s().services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(s(), 10, 10, 1, 0); };
    mdiStore.input.SelectMode = shell::kSelectLabel;
    prompter.QueueAnswer(common::Answer::Ok);
    ButtonNamed(bend, "Select")->click();
    QApplication::processEvents();
    EXPECT_EQ(mdiStore.ElemHasPipeParams[10], got.Type);
    EXPECT_EQ(mdiStore.ElemHasPipeParams[9], 0);

    Trigger(shell::kSave);
    QApplication::processEvents();
    const std::string dump = DumpSavedModel();
    const std::string line = "PipeParams 10: type 1 end " + std::to_string(got.End) + " kflex " +
                             common::PlainFormSingle(got.KFlex) + " sif-in " +
                             common::PlainFormSingle(got.SifIn) + " sif-out " +
                             common::PlainFormSingle(got.SifOut);
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    // The example's own bend 11 keeps its record.
    EXPECT_NE(dump.find("PipeParams 11: type 1 end 3 kflex 2.5 sif-in 1.8 sif-out 1.5 radius 2"),
              std::string::npos)
        << dump;
    EXPECT_EQ(RecordBytes(example + model::kPipeParamExt, 10), Packed(got));
}

TEST_F(PipeworkWindow, BendSelectStoresTheCoefficientsShownEachOnItsOwnElement)
{
    const std::string example = BuildExample();
    ASSERT_TRUE(mdi->StartUp(example + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    mdi->show();
    QApplication::processEvents();
    // Element 11 is the example's bend of radius 2 with coefficients of its own.
    ASSERT_EQ(mdiStore.ElemHasPipeParams[11], 1);
    ASSERT_EQ(mdiStore.ElemBendRadius[11], 2.0f);
    const auto record11 = [&] {
        const common::RecordFile xep =
            model::OpenPipeParamFile(mdiStore.ModelPath + model::kPipeParamExt, common::OpenMode::Read);
        return model::ReadPipeParams(xep, 11);
    };
    const model::PipeParamRecord own = record11();
    ASSERT_EQ(own.KFlex, 2.5f);
    s().services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(s(), 11, 11, 1, 0); };
    mdiStore.input.SelectMode = shell::kSelectLabel;

    Trigger(Indexed("mnuPIPES", 0));
    propsforms::FrmBEND* bend = propsforms::ShowBend(s(), mdi.get());
    ASSERT_NE(bend, nullptr);
    // Select with nothing evaluated stores nothing.
    Child<QLineEdit>(bend, "Text2")->setText(QStringLiteral("10"));
    ButtonNamed(bend, "Select")->click();
    QApplication::processEvents();
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().back(),
              "Press Evaluate first: Select stores the coefficients that Evaluate shows");
    EXPECT_EQ(mdiStore.ElemHasPipeParams[11], 1);
    EXPECT_EQ(record11(), own);

    // Element 10 evaluated, then a mitre of angle 0: refused, and Select with it.
    ButtonNamed(bend, "Evaluate")->click();
    EXPECT_EQ(Child<QLabel>(bend, "Label2(0)")->text(), QStringLiteral("5.971"));
    Child<QRadioButton>(bend, "Option1(3)")->click();
    ButtonNamed(bend, "Evaluate")->click();
    const char* angle = "Mitre Angle must be above 0 and below 90 degrees";
    EXPECT_EQ(prompter.Messages().back(), angle);
    EXPECT_EQ(Child<QLabel>(bend, "Label2(0)")->text(), QStringLiteral("FlexCoeff"));
    const std::size_t told = prompter.Messages().size();
    ButtonNamed(bend, "Select")->click();
    QApplication::processEvents();
    ASSERT_EQ(prompter.Messages().size(), told + 1);
    EXPECT_EQ(prompter.Messages().back(), angle);
    EXPECT_EQ(mdiStore.ElemHasPipeParams[11], 1);
    EXPECT_EQ(record11(), own);

    // The elbow of element 10 selected for element 11: 11 gets the elbow on
    // its own pipe and its own radius of 2, not element 10's record.
    Child<QRadioButton>(bend, "Option1(0)")->click();
    ButtonNamed(bend, "Evaluate")->click();
    const model::PipeParamRecord shown10 = s().FittingRecord;
    EXPECT_FLOAT_EQ(shown10.BendRadius, 0.25245f);  // 1.5 x D as the box shows it
    prompter.QueueAnswer(common::Answer::Ok);
    ButtonNamed(bend, "Select")->click();
    QApplication::processEvents();
    std::optional<props::BendInput> in = props::ElementBendInput(mdiStore, 11);
    ASSERT_TRUE(in);
    in->Radius = 2;
    const std::optional<model::PipeParamRecord> want = props::EvaluateBend(*in);
    ASSERT_TRUE(want);
    EXPECT_EQ(record11(), *want);
    EXPECT_FLOAT_EQ(record11().BendRadius, 2.0f);
    EXPECT_NE(record11().KFlex, shown10.KFlex);
    EXPECT_EQ(mdiStore.ElemHasPipeParams[10], 0);
}

TEST_F(PipeworkWindow, InsertBendByPickingTheCornerIsOneUndoStep)
{
    StartOnPortalInView();
    if (HasFatalFailure()) {
        return;
    }
    mdi->show();
    QApplication::processEvents();
    // Section 1 made a 168.3 x 7.11 pipe (metres).
    mdiStore.GeomOD[1] = 0.1683f;
    mdiStore.GeomWall[1] = 0.00711f;
    const int nodes = mdiStore.NodeCount, elements = mdiStore.ElementCount;
    ASSERT_EQ(nodes, 4);
    ASSERT_EQ(elements, 3);

    // Bend coefficients first, so that the tick can be set.
    Trigger(Indexed("mnuPIPES", 0));
    propsforms::FrmBEND* bend = propsforms::ShowBend(s(), mdi.get());
    ASSERT_NE(bend, nullptr);
    Child<QLineEdit>(bend, "Text2")->setText(QStringLiteral("1"));
    Child<QLineEdit>(bend, "Text1(0)")->setText(QStringLiteral("0.2286"));
    ASSERT_TRUE(bend->Evaluate());
    const model::PipeParamRecord coeffs = s().FittingRecord;
    EXPECT_NEAR(coeffs.KFlex, 6.594, 5E-4);
    ButtonNamed(bend, "Close")->click();
    QApplication::processEvents();

    bool tickEnabled = false, segmentsEnabled = true, shown = false;
    const auto insert =
        when_shown::WhenModal<propsforms::FrmInsertBend>([&](propsforms::FrmInsertBend& dialog) {
            auto* d = &dialog;
            shown = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Insert  Bend"));
            auto* tick = Child<QCheckBox>(d, "Check1(0)");
            tickEnabled = tick->isEnabled();
            segmentsEnabled = Child<QLineEdit>(d, "Text2(0)")->isEnabled();
            EXPECT_TRUE(Child<QRadioButton>(d, "Option1(1)")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(d, "Text2(1)")->text(), QStringLiteral("5"));
            EXPECT_EQ(Child<QLabel>(d, "Label2(0)")->text().toStdString(),
                      props::CoefficientText(coeffs.KFlex));
            Child<QLineEdit>(d, "Text1")->setText(QStringLiteral("0.5"));
            tick->setChecked(true);
            Grab(d, "insert_bend");
            ButtonNamed(d, "Pick Elements")->click();
        });
    Trigger(Indexed("mnuElems2", 1));
    QApplication::processEvents();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(tickEnabled);
    EXPECT_FALSE(segmentsEnabled);  // one element of type 2
    EXPECT_EQ(s().GenTask, 76);
    EXPECT_EQ(s().StatusPrompt, "Insert Bend - Pick first Element");

    // Column 1-2 at its middle, then beam 2-3 at its middle.
    ClickModelPoint(activeView, 0, 1.5f, 0);
    EXPECT_EQ(s().FirstPickedElem, 1);
    EXPECT_EQ(s().GenTask, 77);
    ClickModelPoint(activeView, 2, 3, 0);
    Grab(activeView, "insert_bend_view");

    // The tangent nodes 0.5 from the corner (a right angle: R / tan 45°),
    // the column and the beam shortened to them, one type 2 bend between.
    ASSERT_GE(mdiStore.NodeCount, 6);
    EXPECT_NEAR(mdiStore.NodeX[5], 0, 1E-5);
    EXPECT_NEAR(mdiStore.NodeY[5], 2.5, 1E-5);
    EXPECT_NEAR(mdiStore.NodeX[6], 0.5, 1E-5);
    EXPECT_NEAR(mdiStore.NodeY[6], 3, 1E-5);
    EXPECT_EQ(mdiStore.ElemNode2[1], 5);
    EXPECT_EQ(mdiStore.ElemNode1[2], 6);
    ASSERT_EQ(mdiStore.ElementCount, 4);
    EXPECT_EQ(mdiStore.ElemNode1[4], 5);
    EXPECT_EQ(mdiStore.ElemNode2[4], 6);
    EXPECT_EQ(mdiStore.ElemNode3[4], 2);  // the corner fixes the bend's plane
    EXPECT_EQ(mdiStore.BeamType[4], 2);
    EXPECT_FLOAT_EQ(mdiStore.ElemBendRadius[4], 0.5f);
    EXPECT_EQ(mdiStore.ElemHasPipeParams[4], coeffs.Type);
    const common::RecordFile xep =
        model::OpenPipeParamFile(mdiStore.ModelPath + model::kPipeParamExt, common::OpenMode::Read);
    const model::PipeParamRecord written = model::ReadPipeParams(xep, 4);
    EXPECT_EQ(written.Type, coeffs.Type);
    EXPECT_EQ(written.KFlex, coeffs.KFlex);
    EXPECT_EQ(written.SifIn, coeffs.SifIn);
    EXPECT_EQ(written.SifOut, coeffs.SifOut);

    PressToolButton(Indexed("cmdTOOLe", 1));  // "Undo"
    EXPECT_EQ(mdiStore.ElementCount, elements);
    EXPECT_EQ(mdiStore.NodeCount, nodes);
    EXPECT_EQ(mdiStore.ElemNode2[1], 2);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemHasPipeParams[4], 0);
}

}  // namespace
}  // namespace shelltest
