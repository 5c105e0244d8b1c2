// Starting the companion programs of the program folder: their command lines,
// the start without waiting, the awaited start with its poll that never
// blocks, and what the user is told when a program is not there.
//
// A command line here is the program file and its arguments, passed to the
// program as they stand (no shell); the texts with "/" between their parts
// travel as one argument.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class Session;

struct CommandLine {
    std::filesystem::path Program;
    std::vector<std::string> Args;
    // The program and its arguments joined by blanks, for messages and tests.
    std::string Text() const;
};

// The companion programs that menu commands start without waiting.
enum class Companion {
    Roskel,   // batch process control, argument "1"
    Tuvenn,   // pipework utility
    Ostram1,  // eigen frequencies and buckling
    Wyrdel1,  // dynamic response
    Sendrik,  // non-linear parameters
    Marwick,  // frame generator
    Ockenby,  // wave loads
    Dralvin,  // wind loads
    Jorvek,   // motions
    Yesslar,  // seismic loads
    Pendral,  // model file editor
    Vintrel,  // graph program, no argument
    Venneth,  // directory archive utility
    Keswal,   // report printer: the load case file and the print options
    Graddon,  // section library utility
    Harnell,  // material library utility
};

// The program file name of a companion.
const char* CompanionName(Companion c);
// Its command line for the current session.
CommandLine CompanionCommandLine(const Session& s, Companion c);
// What the user is told when the program is not in the program folder.
std::string MissingProgramMessage(const Session& s, Companion c);

// Starts a companion without waiting. When its program file is missing the
// user is told and nothing else happens; false then, and when it could not
// be started.
bool StartCompanion(Session& s, Companion c);

// Starts the graph program with one argument, as the result listing
// ("<model path>.~LProf/L/") and the real-constant dialog ("<model
// path>.~URCPlot") hand it a file of the current model, named whole; told
// and false as StartCompanion when it is missing.
bool StartGraphProgram(Session& s, std::string_view argument);

// The arguments of the archive, model copy and report printer programs.
std::string UnpackArchiveArgument(std::string_view archivePath);                    // "2/" path "//"
std::string PackArchiveArgument(std::string_view archivePath);                      // "1//" path "/"
std::string ModelCopyArgument(std::string_view oldPath, std::string_view newPath);  // old "/" new "/"

// The report printer's argument strings, one for each way it is started.
// The current load case: model path ".L" case "/Section 1/1/1/".
std::string ReportPrinterArgument(std::string_view modelPath, std::string_view loadCase);
// One file under a section header: file "/" answer "/".
std::string OneFilePrintArgument(std::string_view file, std::string_view answer);
// One entry of a collated report: file "/" answer "/0/I/" switch "/".
std::string SelectedEntryPrintArgument(std::string_view file, std::string_view answer, int filePrint);
// The contents list of a collated report: list base ".DC3/" header " Contents/1/1/".
std::string ContentsListPrintArgument(std::string_view listBase, std::string_view header);
// The whole collated report from the print-list file: "PLIST", or "PLIST2"
// when each entry also goes to a file.
std::string PrintListArgument(int filePrint);

// The prompt of a section header, its title and the answer proposed: the
// header last given, or "Appendix 1/1/1" while there is none.
inline constexpr const char* kSectionHeaderPrompt =
    "Enter Section Header\n\nSection Description/Sub Sect No/Page";
inline constexpr const char* kPrintOutputTitle = "Print Output";
std::string DefaultPrintHeader(const std::string& last);

// Starts the report printer with one argument string without waiting; told
// and false as StartCompanion when it is missing.
bool StartReportPrinter(Session& s, std::string_view argument);
// Prints one file under a section header: asks for the header (the last one
// proposed) and, unless the answer is empty, remembers it and starts the
// report printer. True when the printer was started.
bool PrintFileUnderHeader(Session& s, const std::string& file);

inline constexpr const char* kArchiver = "Tallamar";
inline constexpr const char* kModelCopier = "Havlin";
inline constexpr const char* kRegistration = "Sollane";

// The message of a program that is not in the program folder and has no
// message of its own: "Application NOT Found" and the file looked for.
std::string ProgramNotFoundMessage(const std::filesystem::path& program);

// Starts a command line without waiting; false when it could not be started.
bool StartDetached(const CommandLine& line);

// The awaited start: the session's one process record takes the program (a
// program already awaited is let go). False when it could not be started.
bool StartAwaited(Session& s, const CommandLine& line);
// One poll of the awaited program, never blocking: nullopt while it runs; its
// exit code once it has ended (the record is then released); -1 when nothing
// is awaited.
std::optional<int> PollAwaited(Session& s);

// Splits a typed command line into words at blanks; a double-quoted part is
// one word without its quotes.
std::vector<std::string> SplitCommandWords(std::string_view line);

// "Run  Appl.......": asks for a command line (the remembered one proposed),
// starts it, and remembers it only when the start succeeded; a program that
// cannot be started gives "Application NOT Found". A program named without
// a folder is looked for on the PATH, then in the current folder.
void RunApplication(Session& s);

}  // namespace shell
