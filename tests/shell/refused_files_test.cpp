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

#include <algorithm>
#include <functional>
#include <map>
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

// A control or settings file holding a value outside the ones its line
// stands for (a switch of 2) is read only in part: its write asks, No leaves
// the file byte for byte, Yes writes the window's value in that line alone.
// What the window does not change is written as it stands, without a
// question: a line past the layout, LF line ends. One table over the files
// and the kinds of file; each file written is written again unchanged.
TEST_F(RefusedFiles, AControlFileWithALineNotReadIsWrittenOverOnlyAfterAYes)
{
    ui::EnsureApplication();
    loads::LoadContext loadContext{store, session->loads, prompter};
    std::unique_ptr<runforms::FrmFERRIXF> formatter;
    std::unique_ptr<runforms::FrmCLAVENT> ratioSort;
    std::unique_ptr<runforms::FrmINPUT> listing;
    std::unique_ptr<runforms::FrmCODECHK> codeCheck;
    std::unique_ptr<runforms::FrmNONLIN1> options;
    std::uint8_t orientation = 2;
    std::unique_ptr<resultsforms::FrmPRINTSET> printer;
    // A dialog opened under its mode (DialogMode is read as it opens).
    const auto open = [&]<class Dialog>(std::unique_ptr<Dialog>& d, std::int16_t mode) {
        session->DialogMode = mode;
        d = std::make_unique<Dialog>(*session, loadContext, nullptr);
    };
    const auto openCodeCheck = [&](std::int16_t mode) {
        open(codeCheck, mode);
        codeCheck->txtRESULTS->setText("3");
    };
    const auto openOptions = [&](std::int32_t type) {
        session->AnalysisType = type;
        options = std::make_unique<runforms::FrmNONLIN1>(*session, nullptr);
    };
    struct File {
        const char* name;
        fs::path path;
        std::string exact;  // the layout's lines, each value in its set
        std::function<void()> open;
        std::function<void()> write;
        int lines;  // of the layout
    };
    const std::string options12 =
        " 1 \r\n 0 \r\n0.01\r\n30\r\n7\r\n 2 \r\n 1 \r\n2.0E-6\r\n0\r\n0\r\n0\r\n0\r\n";
    const std::vector<File> files = {
        {"OUT.CNT", user / "OUT.CNT",
         "-12\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n",
         [&] {
             open(formatter, 8);
             formatter->txtRESULTS->setText("12");
         },
         [&] { formatter->Run(1); }, 13},
        {"Clavent.CNT", user / "Clavent.CNT", "VM\r\nS3\r\n 1 \r\n .4\r\n\r\n\r\n\r\n",
         [&] { open(ratioSort, 4); }, [&] { ratioSort->Run(0); }, 7},
        {"PRAVEL.CNT", user / "PRAVEL.CNT",
         "None\r\n-1\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n0\r\n0\r\n 0 "
         "\r\n\r\n\r\n",
         [&] { open(listing, 0); }, [&] { listing->Run(0); }, 17},
        {"codes.CNT", user / "codes.CNT", "3\r\n 1 \r\n3\r\n 1\r\n .4\r\n0\r\n0\r\n 0 \r\nNone\r\n0\r\n",
         [&] { openCodeCheck(1); }, [&] { codeCheck->Run(false); }, 10},
        {"Dorrent.CNT", user / "Dorrent.CNT",
         "3\r\nSpare\r\n 2 \r\n .4\r\n 1\r\nAPI\r\nO\r\n0\r\n0\r\n 0 \r\nNone\r\n",
         [&] { openCodeCheck(10); }, [&] { codeCheck->Run(false); }, 11},
        {"printer.set", user / "printer.set", "Mono\r\n12\r\n1\r\n3\r\n 1 \r\n 8 \r\n 0 \r\n 0 \r\n",
         [&] {
             printer = std::make_unique<resultsforms::FrmPRINTSET>(*session, 0, orientation, nullptr);
             printer->setAttribute(Qt::WA_DeleteOnClose, false);
         },
         [&] { printer->Command2[0]->click(); }, 8},
        {".UPT", modelPath + ".UPT", options12, [&] { openOptions(5); }, [&] { options->cmdACCEPT->click(); },
         12},
        {".UPI", modelPath + ".UPI", options12, [&] { openOptions(3); }, [&] { options->cmdACCEPT->click(); },
         12},
    };
    // Each file's line made to hold a value outside its set (1-based line,
    // its text); a file with no such line of its own has none.
    const std::map<std::string, std::pair<int, std::string>> outOfSet = {
        {"OUT.CNT", {4, " 2 "}},   {"PRAVEL.CNT", {3, " 2 "}},  {"codes.CNT", {2, " 7 "}},
        {"Dorrent.CNT", {7, "X"}}, {"printer.set", {7, " 2 "}}, {".UPT", {10, "7"}},
        {".UPI", {10, "7"}},
    };
    const auto withLine = [](const std::string& text, int line, const std::string& value) {
        std::vector<std::string> lines;
        for (std::size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2) {
            lines.push_back(text.substr(at, next - at));
        }
        lines.resize(std::max<std::size_t>(lines.size(), std::size_t(line)));
        lines[std::size_t(line - 1)] = value;
        std::string out;
        for (const std::string& l : lines) {
            out += l + "\r\n";
        }
        return out;
    };
    const auto lf = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    for (const File& f : files) {
        struct Case {
            const char* kind;
            std::string bytes;
            std::string named;    // the line the question names; empty: no question
            std::string written;  // after Yes
        };
        const std::string past = withLine(f.exact, f.lines + 1, "my note: keep");
        std::vector<Case> cases = {
            {"a line past the last", past, ""},
            {"the exact file", f.exact, ""},
            {"LF ends and a line past the last", lf(past), ""},
        };
        if (const auto it = outOfSet.find(f.name); it != outOfSet.end()) {
            const auto [line, value] = it->second;
            const std::string named = "line " + std::to_string(line) + ": ";
            cases.push_back({"a value outside its set", withLine(f.exact, line, value), named, f.exact});
            cases.push_back({"LF ends, a line past the last and a value outside its set",
                             lf(withLine(past, line, value)), named, lf(past)});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.kind);
            WriteText(f.path, c.bytes);
            f.open();
            const std::size_t atWrite = prompter.Log().size();
            if (c.named.empty()) {
                f.write();
                EXPECT_EQ(QuestionsSince(atWrite).size(), 0u);
                EXPECT_EQ(ReadText(f.path), c.bytes);
                continue;
            }
            prompter.QueueAnswer(Answer::No);
            f.write();
            EXPECT_EQ(ReadText(f.path), c.bytes);
            const std::vector<std::string> asked = QuestionsSince(atWrite);
            EXPECT_EQ(asked.size(), 1u);
            for (const std::string& q : asked) {
                EXPECT_NE(q.find(" was read only in part"), std::string::npos) << q;
                EXPECT_NE(q.find(c.named), std::string::npos) << q;
            }

            prompter.Forget();  // a No not taken is no answer to the next row
            prompter.QueueAnswer(Answer::Yes);
            f.write();
            prompter.Forget();
            EXPECT_EQ(ReadText(f.path), c.written);

            const std::size_t atAgain = prompter.Log().size();
            f.write();
            EXPECT_EQ(QuestionsSince(atAgain).size(), 0u);
            EXPECT_EQ(ReadText(f.path), c.written);
        }
    }
}

}  // namespace
