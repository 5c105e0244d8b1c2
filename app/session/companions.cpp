/*
 * Builds the command lines of the companion programs, starts them, and turns a missing program or
 * failed start into a message or a false result. Companion starts go through StartCompanionLine,
 * which checks the program file before handing the line to StartDetached; nothing is kept of such
 * a program afterwards. An awaited start instead leaves its record in s.awaited, which PollAwaited
 * reads and releases, so StartAwaited has to come first. RunApplication does for a typed line what
 * a shell would: it splits the words and searches the PATH itself.
 */
#include "app/session/companions.h"

#include <cstdlib>

#include "app/session/session.h"
#include "common/errors.h"
#include "common/process.h"

namespace shell {

namespace fs = std::filesystem;

std::string CommandLine::Text() const
{
    std::string t = Program.string();
    for (const std::string& a : Args) {
        // No quoting is added, so an argument holding blanks looks like several here; start
        // programs from Program and Args, not from this text.
        t += " " + a;
    }
    return t;
}

const char* CompanionName(Companion c)
{
    switch (c) {
        case Companion::Roskel:
            return "Roskel";
        case Companion::Tuvenn:
            return "Tuvenn";
        case Companion::Ostram1:
            return "Ostram1";
        case Companion::Wyrdel1:
            return "Wyrdel1";
        case Companion::Sendrik:
            return "Sendrik";
        case Companion::Marwick:
            return "Marwick";
        case Companion::Ockenby:
            return "Ockenby";
        case Companion::Dralvin:
            return "Dralvin";
        case Companion::Jorvek:
            return "Jorvek";
        case Companion::Yesslar:
            return "Yesslar";
        case Companion::Pendral:
            return "Pendral";
        case Companion::Vintrel:
            return "Vintrel";
        case Companion::Venneth:
            return "Venneth";
        case Companion::Keswal:
            return "Keswal";
        case Companion::Graddon:
            return "Graddon";
        case Companion::Harnell:
            return "Harnell";
    }
    // Reached only by a value that is none of the enumerators; a new companion needs its own case
    // above, or its program name is empty.
    return "";
}

CommandLine CompanionCommandLine(const Session& s, Companion c)
{
    CommandLine line{s.ProgramFile(CompanionName(c)), {}};
    if (c == Companion::Roskel) {
        line.Args = {"1"};
    } else if (c == Companion::Keswal) {
        // With model path "/m/a" and load case "3" the single argument is "/m/a.L3/Section
        // 1/1/1/". StartReportPrinter replaces it with the caller's own.
        line.Args = {ReportPrinterArgument(s.store.ModelPath, s.store.LoadCaseText)};
    }
    return line;
}

std::string ProgramNotFoundMessage(const fs::path& program)
{
    return "Application NOT Found\n\n" + program.string();
}

std::string MissingProgramMessage(const Session& s, Companion c)
{
    switch (c) {
        case Companion::Tuvenn:
            // The module's own words, then the program file looked for.
            return "Module not available\n\n" + s.ProgramFile(CompanionName(c)).string();
        // These three are told without the path that the default message adds.
        case Companion::Pendral:
        case Companion::Vintrel:
        case Companion::Venneth:
            return "Application NOT Found";
        default:
            return ProgramNotFoundMessage(s.ProgramFile(CompanionName(c)));
    }
}

bool StartDetached(const CommandLine& line)
{
    try {
        // The program is not awaited: the record is let go at once and a
        // background waiter collects the program when it ends.
        common::ChildProcess::Start(line.Program, line.Args);
        // True says only that the start succeeded; how the program ends is not reported to the
        // caller.
        return true;
    } catch (const common::ProcessError&) {
        // Only ProcessError becomes false; any other exception passes on to the caller.
        return false;
    }
}

namespace {

bool StartCompanionLine(Session& s, Companion c, const CommandLine& line)
{
    // Testing for the file first lets a missing companion get its own wording. A file that is
    // there but fails to start gets the general message with its path, whichever companion it is.
    if (!common::ProgramPresent(line.Program)) {
        s.prompter.Message(MissingProgramMessage(s, c), kProduct);
        return false;
    }
    if (!StartDetached(line)) {
        s.prompter.Message(ProgramNotFoundMessage(line.Program), kProduct);
        return false;
    }
    return true;
}

}  // namespace

bool StartCompanion(Session& s, Companion c)
{
    return StartCompanionLine(s, c, CompanionCommandLine(s, c));
}

bool StartGraphProgram(Session& s, std::string_view argument)
{
    CommandLine line = CompanionCommandLine(s, Companion::Vintrel);
    // Replaces the whole argument list, so the companion line supplies just the program path.
    line.Args = {std::string(argument)};
    return StartCompanionLine(s, Companion::Vintrel, line);
}

std::string UnpackArchiveArgument(std::string_view archivePath)
{
    // The doubled slash follows the path here but precedes it in PackArchiveArgument: "a.arc"
    // gives "2/a.arc//" against "1//a.arc/".
    return "2/" + std::string(archivePath) + "//";
}

std::string PackArchiveArgument(std::string_view archivePath)
{
    return "1//" + std::string(archivePath) + "/";
}

std::string ModelCopyArgument(std::string_view oldPath, std::string_view newPath)
{
    return std::string(oldPath) + "/" + std::string(newPath) + "/";
}

std::string ReportPrinterArgument(std::string_view modelPath, std::string_view loadCase)
{
    return std::string(modelPath) + ".L" + std::string(loadCase) + "/Section 1/1/1/";
}

std::string OneFilePrintArgument(std::string_view file, std::string_view answer)
{
    return std::string(file) + "/" + std::string(answer) + "/";
}

std::string SelectedEntryPrintArgument(std::string_view file, std::string_view answer, int filePrint)
{
    // The switch is written as its number, whereas PrintListArgument only tells zero from
    // non-zero. File "r.L3", answer "App 2/1/1" and switch 1 give "r.L3/App 2/1/1/0/I/1/".
    return std::string(file) + "/" + std::string(answer) + "/0/I/" + std::to_string(filePrint) + "/";
}

std::string ContentsListPrintArgument(std::string_view listBase, std::string_view header)
{
    return std::string(listBase) + ".DC3/" + std::string(header) + " Contents/1/1/";
}

std::string PrintListArgument(int filePrint)
{
    return filePrint != 0 ? "PLIST2" : "PLIST";
}

std::string DefaultPrintHeader(const std::string& last)
{
    return last.empty() ? "Appendix 1/1/1" : last;
}

bool StartReportPrinter(Session& s, std::string_view argument)
{
    CommandLine line = CompanionCommandLine(s, Companion::Keswal);
    line.Args = {std::string(argument)};
    return StartCompanionLine(s, Companion::Keswal, line);
}

bool PrintFileUnderHeader(Session& s, const std::string& file)
{
    const std::optional<std::string> answer =
        s.prompter.InputText(kSectionHeaderPrompt, kPrintOutputTitle, DefaultPrintHeader(s.LastPrintHeader));
    // No answer and an empty one both end here, leaving the remembered header as it was.
    if (!answer || answer->empty()) {
        return false;
    }
    // Stored before the start, so the header is proposed again even when the printer could not be
    // started; RunApplication remembers its line only after success.
    s.LastPrintHeader = *answer;
    return StartReportPrinter(s, OneFilePrintArgument(file, *answer));
}

bool StartAwaited(Session& s, const CommandLine& line)
{
    // Letting the old record go first means a failed start leaves nothing awaited, and the next
    // poll gives -1 instead of the earlier program's state.
    s.awaited.reset();
    try {
        s.awaited = common::ChildProcess::Start(line.Program, line.Args);
        return true;
    } catch (const common::ProcessError&) {
        return false;
    }
}

std::optional<int> PollAwaited(Session& s)
{
    if (!s.awaited || !s.awaited->Started()) {
        s.awaited.reset();
        return -1;
    }
    std::optional<int> code = s.awaited->Poll();
    if (code) {
        // The exit code is handed out once: a further poll finds no record and returns -1, so the
        // caller must keep the value.
        s.awaited.reset();
    }
    return code;
}

std::vector<std::string> SplitCommandWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string cur;
    // The flag any marks a word as begun even while cur is empty, so a pair of quotes with nothing
    // between gives an empty word. Quotes may also sit inside a word: ed "a b"c gives "ed" and "a
    // bc". An unclosed quote runs to the end of the line.
    bool quoted = false, any = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if ((ch == ' ' || ch == '\t') && !quoted) {
            if (any) {
                words.push_back(cur);
                cur.clear();
                any = false;
            }
        } else {
            cur += ch;
            any = true;
        }
    }
    if (any) {
        words.push_back(cur);
    }
    return words;
}

namespace {

// The program of a typed command line: as written when it names a folder,
// else the first match on the PATH, else the current folder's file.
fs::path FindProgram(const std::string& word)
{
    if (word.find('/') != std::string::npos) {
        return word;
    }
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view dir = rest.substr(0, colon);
            // Empty PATH entries are passed over.
            if (!dir.empty()) {
                const fs::path candidate = fs::path(std::string(dir)) / word;
                if (common::ProgramPresent(candidate)) {
                    return candidate;
                }
            }
            // The last entry has no colon after it. Without this break, colon + 1 would wrap round
            // to 0, nothing would be removed and the loop would not end.
            if (colon == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(colon + 1);
        }
    }
    // Returned without a check; RunApplication tests whether the file is present.
    return fs::current_path() / word;
}

}  // namespace

void RunApplication(Session& s)
{
    const std::optional<std::string> answer =
        s.prompter.InputText("Enter Command Line", "RUN", s.RunCommandLine);
    if (!answer || answer->empty()) {
        return;
    }
    const std::vector<std::string> words = SplitCommandWords(*answer);
    bool started = false;
    // A line of blanks passes the test for an empty answer but yields no words, so it ends in the
    // not-found message.
    if (!words.empty()) {
        CommandLine line{FindProgram(words[0]), {words.begin() + 1, words.end()}};
        started = common::ProgramPresent(line.Program) && StartDetached(line);
    }
    if (!started) {
        s.prompter.Message("Application NOT Found", kProduct);
        return;
    }
    // Kept as typed, quotes included, so that it splits the same way when proposed again.
    s.RunCommandLine = *answer;
}

}  // namespace shell
