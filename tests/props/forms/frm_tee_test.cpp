// The tee, connection and valve dialog, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/props/forms/frm_tee.h"
#include "common/text.h"
#include "forms_fixture.h"

namespace {

using namespace props_test;
using propsforms::FrmTee;

// Finds the box by its Qt object name and replaces its text as a program would, so QLineEdit emits
// textChanged but not textEdited. A fatal assertion in a helper returns from the helper only: with
// a wrong name the failure is recorded and the calling test goes on.
void SetText(QWidget* w, const char* name, const char* text)
{
    auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->setText(QString::fromLatin1(text));
}

// Gives the text of a box exactly as displayed. The name must belong to an existing box, as the
// found pointer is used directly.
std::string Shown(QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QString::fromLatin1(name))->text().toStdString();
}

// Parses the shown text and formats it again to three decimals, so a check does not depend on how
// many digits the box displays. Text that does not start with a number makes std::stod throw.
std::string Rounded(QWidget* w, const char* name)
{
    return common::Format(std::stod(Shown(w, name)), "#0.000");
}

bool EnterEnabled(QWidget* w)
{
    return w->findChild<QPushButton*>("Command2(0)")->isEnabled();
}

// Run pipes 1 (1-2) and 2 (2-3), branch 3 (2-4), element 4 (5-6) off the run;
// all of OD 168.3 and wall 7.11; the model set in a folder of its own.
struct TeeFixture : SessionFixture {
    TeeFixture()
    {
        // The test name in the folder name keeps the tests of one run apart, so no test reads a
        // tee.XEP that another wrote.
        dir = std::filesystem::temp_directory_path() /
              ("kestrav_tee_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left: several checks rely on the record file being
        // absent until Enter writes it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store->ModelPath = (dir / "tee").string();
        store->ElementCount = 4;
        // The rows count from 0 but the elements from 1, so element 3 takes ends[2], nodes 2 and
        // 4.
        const std::int16_t ends[][2] = {{1, 2}, {2, 3}, {2, 4}, {5, 6}};
        for (int e = 1; e <= 4; ++e) {
            store->ElemNode1[e] = ends[e - 1][0];
            store->ElemNode2[e] = ends[e - 1][1];
            store->ElemGeom[e] = 1;
        }
        store->GeomOD[1] = 168.3f;
        store->GeomWall[1] = 7.11f;
        // Elements are numbered from 1, so 0 in the journal can only mean the opening of an undo
        // step. Both callbacks capture the fixture, which must outlive the dialog; each test
        // declares the dialog after it.
        s.services.OpenUndoStep = [this] { journal.push_back(0); };
        s.services.JournalElement = [this](std::int16_t e) { journal.push_back(e); };
    }
    ~TeeFixture() { std::filesystem::remove_all(dir); }
    // Returns the raw bytes of the record file. A file that does not exist gives an empty string,
    // which is how a test sees that nothing was written.
    std::string Xep() const
    {
        std::ifstream in(dir / "tee.XEP", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir;
    std::vector<int> journal;
};

// Builds the expected 24-byte record: type at byte 0, end code at 2, then five floats from byte 4
// in the order k, si, so, r, a. The copies use the byte order of the machine, so the records
// compare as raw bytes.
std::string Packed(std::int16_t type, std::int16_t end, float k, float si, float so, float r, float a)
{
    std::string b(24, '\0');
    std::memcpy(&b[0], &type, 2);
    std::memcpy(&b[2], &end, 2);
    const float f[] = {k, si, so, r, a};
    std::memcpy(&b[4], f, 20);
    return b;
}

TEST(FrmTee, EvaluateAndEnterATee)
{
    TeeFixture f;
    FrmTee d(f.s, nullptr);
    EXPECT_FALSE(EnterEnabled(&d));
    SetText(&d, "Text2(0)", "1");
    SetText(&d, "Text2(2)", "2");
    SetText(&d, "Text2(1)", "3");
    ASSERT_TRUE(d.Evaluate());
    EXPECT_EQ(Shown(&d, "Text1(1)"), "1");
    // With mean radius (168.3 - 7.11) / 2 = 80.595, h is 3.1 * 7.11 / 80.595 = 0.2735, and 0.9 /
    // h^(2/3) gives 2.136.
    EXPECT_EQ(Rounded(&d, "Text1(3)"), "2.136");
    ASSERT_TRUE(EnterEnabled(&d));
    ASSERT_TRUE(d.Enter());
    const std::string xep = f.Xep();
    // Three records of 24 bytes, one for each element of the tee; the file stops there, with none
    // for element 4.
    ASSERT_EQ(xep.size(), 72u);
    // The records are compared byte for byte below, so the expected factors come from the full
    // text of the boxes and not from the rounded form.
    const float sifo = std::stof(Shown(&d, "Text1(3)"));
    const float sifi = float(std::stod(Shown(&d, "Text1(2)")));
    // The pipes meet at node 2, which is the second node of element 1 and the first node of
    // elements 2 and 3.
    const std::int16_t ends[] = {2, 1, 1};
    for (int e = 1; e <= 3; ++e) {
        // The record of element e starts at (e - 1) * 24, so that of element 3 starts at byte 48.
        EXPECT_EQ(xep.substr(std::size_t(e - 1) * 24, 24), Packed(6, ends[e - 1], 1, sifi, sifo, 0, 0)) << e;
        EXPECT_EQ(f.store->ElemHasPipeParams[e], 6);
    }
    // Both run pipes are oriented by the far node of the branch, 4, and the branch by the far node
    // of the first run pipe, 1.
    EXPECT_EQ(f.store->ElemNode3[1], 4);
    EXPECT_EQ(f.store->ElemNode3[2], 4);
    EXPECT_EQ(f.store->ElemNode3[3], 1);
    EXPECT_EQ(f.store->ModelModified, 1);
    // One step journalling each element before it changes.
    EXPECT_EQ(f.journal, (std::vector<int>{0, 1, 2, 3}));
    // Every tee needs an evaluation of its own.
    EXPECT_FALSE(EnterEnabled(&d));
    // Calling Enter directly, past the disabled button, is refused too.
    EXPECT_FALSE(d.Enter());
}

TEST(FrmTee, FailedEvaluationsDisableEnterAndWriteNothing)
{
    TeeFixture f;
    FrmTee d(f.s, nullptr);
    ASSERT_TRUE(d.Evaluate() == false);  // 1, 1, 1: not three elements
    SetText(&d, "Text2(2)", "2");
    SetText(&d, "Text2(1)", "3");
    ASSERT_TRUE(d.Evaluate());
    struct Row {
        const char *box, *text;
    };
    // In turn: a branch away from the junction, a second run pipe away from it, text that is no
    // number, and an element beyond the four of the model.
    const Row rows[] = {{"Text2(1)", "4"}, {"Text2(2)", "4"}, {"Text2(1)", "x"}, {"Text2(0)", "9"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.text);
        // Each row starts from a good evaluation, so Enter is enabled before the box is spoiled
        // and the failed Evaluate must be what disables it.
        SetText(&d, "Text2(0)", "1");
        SetText(&d, "Text2(2)", "2");
        SetText(&d, "Text2(1)", "3");
        ASSERT_TRUE(d.Evaluate());
        SetText(&d, row.box, row.text);
        const std::size_t before = f.prompter.Messages().size();
        EXPECT_FALSE(d.Evaluate());
        EXPECT_EQ(f.prompter.Messages().size(), before + 1);
        EXPECT_FALSE(EnterEnabled(&d));
        EXPECT_FALSE(d.Enter());
    }
    // Coefficient boxes that are not numbers are refused at Enter.
    SetText(&d, "Text2(0)", "1");
    SetText(&d, "Text2(2)", "2");
    SetText(&d, "Text2(1)", "3");
    ASSERT_TRUE(d.Evaluate());
    // The evaluation was good and its result is then overtyped, so Enter has to read the
    // coefficient boxes again instead of relying on the evaluation.
    SetText(&d, "Text1(2)", "abc");
    EXPECT_FALSE(d.Enter());
    // Covers the whole test: none of the refusals above created records or opened an undo step.
    EXPECT_EQ(f.Xep(), "");
    EXPECT_TRUE(f.journal.empty());
}

TEST(FrmTee, KindsConnectionsAndValves)
{
    TeeFixture f;
    FrmTee d(f.s, nullptr);
    SetText(&d, "Text2(2)", "2");
    SetText(&d, "Text2(1)", "3");
    auto* kinds = d.findChild<QComboBox*>("cmbTee");
    EXPECT_EQ(kinds->count(), 6);
    EXPECT_EQ(kinds->itemText(0).toStdString(), "Welding Tee per ANSI B16.9  ");
    kinds->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the user, so
    // the test emits it to let the dialog react.
    emit kinds->activated(1);
    SetText(&d, "Text1(0)", "7.11");
    ASSERT_TRUE(d.Evaluate());
    // The extra 7.11 raises h by a factor of 1.5^2.5, from 0.08822 to 0.2431, and 0.9 / h^(2/3) is
    // then 2.311.
    EXPECT_EQ(Rounded(&d, "Text1(3)"), "2.311");
    // Leaving the reinforcement box does not touch a bend's record.
    f.s.FittingRecord.BendRadius = 228.6f;
    ASSERT_TRUE(d.Enter());
    EXPECT_EQ(f.s.FittingRecord.Type, 7);
    // Enter replaces the 228.6 set above: for this kind the radius field of the record carries the
    // value of Text1(0).
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 7.11f);

    d.SetMode(1);
    EXPECT_EQ(kinds->count(), 7);
    kinds->setCurrentIndex(5);
    emit kinds->activated(5);
    // Choosing a connection fills the coefficient boxes at once, without an evaluation.
    EXPECT_EQ(Shown(&d, "Text1(1)"), "5");
    EXPECT_EQ(Shown(&d, "Text1(2)"), "2.5");
    SetText(&d, "Text2(0)", "4");
    // Text1(0) must hold a number even for a connection; with 0 the same entry goes through, and
    // no Evaluate comes before it.
    SetText(&d, "Text1(0)", "x");
    EXPECT_FALSE(d.Enter());
    SetText(&d, "Text1(0)", "0");
    ASSERT_TRUE(d.Enter());
    // Element 4 has its record at byte 3 * 24 = 72, behind the three tee records entered earlier.
    EXPECT_EQ(f.Xep().substr(72, 24), Packed(17, 3, 5, 2.5f, 2.5f, 0, 0));
    f.store->input.SelectMode = 1;
    ASSERT_TRUE(d.Select());
    EXPECT_EQ(f.s.GenTask, 9);
    EXPECT_EQ(f.s.SelectEntity, 1);

    d.SetMode(2);
    EXPECT_EQ(Shown(&d, "Text1(1)"), "0.1");
    ASSERT_TRUE(d.Select());
    EXPECT_EQ(f.s.FittingRecord, (model::PipeParamRecord{19, 3, 0.1f, 0.1f, 0.1f, 0, 0}));
    EXPECT_EQ(f.s.GenTask, 8);
    EXPECT_EQ(f.s.SelectEntity, 2);
}

TEST(FrmTee, ASelectionStoresTheValuesShownWhateverFillsTheSharedRecordBeforeThePick)
{
    TeeFixture f;
    FrmTee d(f.s, nullptr);
    f.store->input.SelectMode = 1;
    d.SetMode(2);
    SetText(&d, "Text1(1)", "0.5");
    ASSERT_TRUE(d.Select());
    // The bend dialog evaluates while the pick waits.
    f.s.FittingRecord = model::PipeParamRecord{1, 3, 6.594f, 2.267f, 1.889f, 228.6f, 0};
    // Select leaves a callable in the session, and the later pick gets its record from that.
    ASSERT_TRUE(f.s.ArmedFitting);
    std::string why;
    const auto rec = f.s.ArmedFitting(4, why);
    ASSERT_TRUE(rec);
    // Only 0.5 was typed and the other two factors keep the valve's 0.1. Nothing of the bend
    // record assigned in between appears.
    EXPECT_EQ(*rec, (model::PipeParamRecord{19, 3, 0.5f, 0.1f, 0.1f, 0, 0}));
}

}  // namespace
