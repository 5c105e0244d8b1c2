// A file whose read was refused, or that was read only in part, is never
// written over by a later save of what the session holds of it, and a file
// the user mends after the refusal is read again before anything is written
// to it: one table over every kind of such file (results SET, combination,
// group set, member and joint design data, non-linear options, an output
// control file, the printer settings), each read through the user's own
// path, then saved, mended, saved. The question says what is held: nothing
// of a file refused whole, all but the lines named of one read in part.
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <string>

#include "app/loads/case_selection.h"
#include "app/loads/combinations.h"
#include "app/results/design_session.h"
#include "app/results/forms/print_settings_window.h"
#include "app/run/forms/option_dialogs.h"
#include "app/run/forms/output_dialogs.h"
#include "app/session/load_session.h"
#include "app/shell/load_commands.h"
#include "shell_fixture.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;
using common::Answer;
using shelltest::ShellFixture;

class RefusedFiles : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        results::InstallDesignServices(*session);
        Start();
        modelPath = BuildPortal();
        OpenForDefinition(modelPath);
        ASSERT_EQ(store.ElementCount, 3);
    }

    // A request of the selection dialog (mode) answered with a number and a
    // description.
    void Select(std::int16_t mode, const std::string& number, const std::string& description = {})
    {
        loads::SelectionEnv env = shell::SelectionEnvOf(*session);
        env.DialogMode = mode;
        loads::SelectionOk(env, number, description);
    }

    // The questions asked from `from` on.
    std::vector<std::string> QuestionsSince(std::size_t from) const
    {
        std::vector<std::string> asked;
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            if (prompter.Log()[i].kind == "ask") {
                asked.push_back(prompter.Log()[i].text);
            }
        }
        return asked;
    }

    std::string modelPath;
};

TEST_F(RefusedFiles, ASaveNeverWritesOverARefusedFileAndAMendedOneIsReadAgain)
{
    ui::EnsureApplication();
    struct Row {
        const char* kind;
        const char* ext;
        std::string bad, mended;
        std::function<void()> read;  // the user's read, refused
        std::function<void()> save;  // the user's save of what the session holds
        // True: the save asks, naming the file; false: the save of the file
        // unchanged is refused and of the file mended keeps what it holds.
        bool asks;
        std::string savedHas;  // what the save writes of the session's own
        bool inPart = false;   // read but for the lines named
        fs::path file = {};    // the file, when it is not the model's with ext
    };
    std::unique_ptr<runforms::FrmNONLIN1> options;
    loads::LoadContext loadContext{store, session->loads, prompter};
    std::unique_ptr<runforms::FrmFERRIXF> formatter;
    std::uint8_t orientation = 2;
    std::unique_ptr<resultsforms::FrmPRINTSET> printer;
    const std::vector<Row> rows = {
        {"results SET", ".Q2", "Two cases\r\n1.5\r\n", "Two cases\r\n1\r\n3\r\n",
         [&] {
             store.view.CurResults = 1;
             session->loads.CurComb = "1";
             Select(9, "2");
             // The window is not left on the SET it could not read.
             EXPECT_EQ(session->loads.CurComb, "1") << "the SET refused became the one in hand";
         },
         [&] {
             session->loads.CombCount = 0;
             Select(10, "2", "Mine");
         },
         true, "Mine\r\n"},
        {"combination", ".C2", "1\r\n 1  x\r\nBoth\r\n", "1\r\n 1  1.5\r\nBoth\r\n",
         [&] {
             session->loads.CurComb = "1";
             Select(5, "2");
             EXPECT_EQ(session->loads.CurComb, "1") << "the combination refused became the one in hand";
         },
         [&] {
             session->loads.CombCount = 1;
             store.CombCases.Resize(0, 1);
             store.CombFactors.Resize(0, 1);
             store.CombCases[1] = 3;
             store.CombFactors[1] = 2;
             Select(6, "2", "Mine");
         },
         true, "Mine\r\n"},
        {"group set", ".G2", "Legs\r\n 1  1  4 \r\n 1  99  4 \r\n", "Legs\r\n 1  1  4 \r\n 1  3  4 \r\n",
         [&] {
             session->CurGroupSet = 2;
             ASSERT_TRUE(session->services.GroupSetFile(0));
             EXPECT_EQ(store.ElemGroup[1], 4);
         },
         [&] {
             store.ElemGroup[2] = 5;
             session->services.GroupSetFile(1);
         },
         true, " 1  2  5 \r\n", true},
        // Lines of a kind outside 1 to 5, or of item 0, are skipped lines too.
        {"group set, kinds and items of no meaning", ".G3", "Legs\r\n 1  1  4 \r\n 6  1  3 \r\n 1  0  4 \r\n",
         "Legs\r\n 1  1  4 \r\n 1  3  4 \r\n",
         [&] {
             session->CurGroupSet = 3;
             ASSERT_TRUE(session->services.GroupSetFile(0));
             EXPECT_TRUE(Asked("2 lines naming no item of this model, of a kind outside 1 to 5"));
         },
         [&] {
             store.ElemGroup[2] = 5;
             session->services.GroupSetFile(1);
         },
         true, " 1  2  5 \r\n", true},
        {"member design data", ".ELN", "header\r\nME, 2   1 1 1 1 1\r\nME, 3   2 x 2 2 2\r\n",
         "header\r\nME, 2   1 1 1 1 1\r\nME, 3   2 1 2 2 2\r\n",
         [&] {
             store.AllocDesignArrays();
             session->services.ReadMemberDesignFile();
             EXPECT_EQ(store.MemberDesignFlag[2], 0);
         },
         [&] {
             store.MemEffLx[1] = 7;
             session->MemberDesignDirty = 1;
             session->services.WriteMemberDesignFile();
         },
         false, "ME, 1 "},
        {"joint design data", ".ECI", "header\r\nCN, 2 , 2 , 0.03, 0.6\r\nCN, 3 , 3 , abc, 0.7\r\n",
         "header\r\nCN, 2 , 2 , 0.03, 0.6\r\nCN, 3 , 3 , 0.04, 0.7\r\n",
         [&] {
             store.AllocDesignArrays();
             session->services.ReadJointDesignFile();
             EXPECT_EQ(store.JointCanFlag[2], 0);
         },
         [&] {
             store.JointCanFlag[1] = 1;
             store.JointCanData(1, 1) = 0.05f;
             store.JointCanData(3, 1) = 0.9f;
             session->JointDesignDirty = 1;
             session->services.WriteJointDesignFile();
         },
         false, "CN, 1 ,"},
        {"non-linear options", ".UPT",
         " 1 \r\n x \r\n0.01\r\n30\r\n5\r\n 3 \r\n 0 \r\n1E-6\r\n0\r\n0\r\n0\r\n0\r\n",
         " 1 \r\n 1 \r\n0.01\r\n30\r\n5\r\n 3 \r\n 0 \r\n1E-6\r\n0\r\n0\r\n0\r\n0\r\n",
         [&] {
             session->AnalysisType = 5;
             options = std::make_unique<runforms::FrmNONLIN1>(*session, nullptr);
             EXPECT_EQ(options->txtITER[0]->text(), "30");
         },
         [&] { options->cmdACCEPT->click(); }, true, " 1 \r\n 0 \r\n0.01\r\n30\r\n", true},
        {"output control file", "", "-12\r\nNone\r\n 1 \r\n 1 \r\n3x\r\n",
         "-12\r\nNone\r\n 1 \r\n 1 \r\n 2 \r\n",
         [&] {
             session->DialogMode = 8;
             formatter = std::make_unique<runforms::FrmFERRIXF>(*session, loadContext, nullptr);
             formatter->txtRESULTS->setText("1");
         },
         [&] { formatter->Run(1); }, true, "None\r\n 1 \r\n 1 \r\n 3 \r\n", true, user / "OUT.CNT"},
        {"printer settings", "", "Mono\r\n12\r\n1\r\n3\r\n0.6\r\n 8 \r\n 0 \r\n 0 \r\n",
         "Mono\r\n12\r\n1\r\n3\r\n 1 \r\n 8 \r\n 0 \r\n 0 \r\n",
         [&] {
             printer = std::make_unique<resultsforms::FrmPRINTSET>(*session, 0, orientation, nullptr);
             printer->setAttribute(Qt::WA_DeleteOnClose, false);
         },
         [&] { printer->Command2[0]->click(); }, true, "3\r\n 2 \r\n", true, user / "printer.set"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const fs::path file = row.file.empty() ? fs::path(modelPath + row.ext) : row.file;
        WriteText(file, row.bad);
        row.read();
        ASSERT_GT(prompter.Messages().size(), 0u);

        // Saved as the session holds it: the file is kept byte for byte.
        if (row.asks) {
            prompter.QueueAnswer(Answer::No);
        }
        const std::size_t atSave = prompter.Log().size();
        row.save();
        EXPECT_EQ(ReadText(file), row.bad);
        const std::vector<std::string> asked = QuestionsSince(atSave);
        if (row.asks) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NE(
                asked[0].find(file.string() +
                              (row.inPart ? " was read only in part: the lines named below are not held "
                                            "here, and will be lost if it is written over"
                                          : " could not be read, so nothing of it is held here")),
                std::string::npos)
                << asked[0];
        } else {
            EXPECT_EQ(asked.size(), 0u);
            EXPECT_TRUE(Asked("Mend the line and save again"));
        }

        // Mended by the user, then saved: read again first.
        WriteText(file, row.mended);
        if (row.asks) {
            prompter.QueueAnswer(Answer::No);
        }
        const std::size_t atMended = prompter.Log().size();
        row.save();
        if (row.asks) {
            EXPECT_EQ(ReadText(file), row.mended);
            const std::vector<std::string> again = QuestionsSince(atMended);
            ASSERT_EQ(again.size(), 1u);
            EXPECT_NE(
                again[0].find(file.string() + " was changed since its read was refused, and is read again"),
                std::string::npos)
                << again[0];
            // Yes replaces it with what the session holds.
            prompter.QueueAnswer(Answer::Yes);
            row.save();
        } else {
            // The file's own records stand beside the session's.
            EXPECT_EQ(QuestionsSince(atMended).size(), 0u);
            const std::string saved = ReadText(file);
            EXPECT_NE(saved.find(std::string(row.ext) == ".ELN" ? "ME, 2 " : "CN, 2 "), std::string::npos)
                << saved;
            EXPECT_NE(saved.find(std::string(row.ext) == ".ELN" ? "ME, 3 " : "CN, 3 "), std::string::npos)
                << saved;
        }
        EXPECT_NE(ReadText(file).find(row.savedHas), std::string::npos) << ReadText(file);
        // Read or written whole, the file is free again: the next save asks nothing.
        const std::size_t atFree = prompter.Log().size();
        row.save();
        EXPECT_EQ(QuestionsSince(atFree).size(), 0u);
    }
}

}  // namespace
