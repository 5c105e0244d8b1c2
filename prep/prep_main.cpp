#include "prep/prep_main.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/load_superposition.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/prepared_loads.h"
#include "common/run_lock.h"
#include "common/settings.h"
#include "common/text.h"
#include "prep/case_directory.h"
#include "prep/case_reader.h"
#include "prep/combinations.h"
#include "prep/component_merge.h"
#include "prep/face_loads.h"
#include "prep/model_reader.h"
#include "prep/prep_errors.h"
#include "prep/run_control.h"

namespace prep {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoadSizeMessage = "Fatal Error - Possible load size limit exceeded";

bool MainBegins(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

std::string MainFit(const std::string& text, std::size_t n)
{
    std::string t = text.substr(0, n);
    t.resize(n, ' ');
    return t;
}

std::string CaseNumberText(int n)
{
    return std::to_string(n);
}

class Runner {
public:
    Runner(PrepEnvironment& env, PrepState& s, PrepContext& ctx) : env_(env), s_(s), ctx_(ctx) {}

    int Run(const std::string& commandLine)
    {
        try {
            Start(commandLine);
            SetUpRunList();
            stage_ = kStageRunList;
            ReadModelFiles(s_);
            stage_ = kStageEntries;
            std::vector<int> failed;
            if (!commandLine.empty()) {
                // The cases of a plain combination are prepared one by one: a
                // case that fails is reported and left out, and the others
                // are still prepared.
                const bool caseByCase = s_.EntryCount > 1 && s_.PreCombMode == 0 && s_.RunOption5 == 0;
                for (int i = 1; i <= s_.EntryCount; ++i) {
                    if (!caseByCase) {
                        PrepareEntry(i);
                        continue;
                    }
                    try {
                        PrepareEntry(i);
                    } catch (const std::exception& e) {
                        if (dynamic_cast<const PrepAbort*>(&e) == nullptr) {
                            Report(e);
                        }
                        failed.push_back(s_.EntryCase[std::size_t(i)]);
                        NotPrepared(failed.back(), e.what());
                    }
                }
                if (!failed.empty() && failed.size() == std::size_t(s_.EntryCount)) {
                    return 1;
                }
                if (!failed.empty()) {
                    WritePreparedRunList(failed);
                }
            }
            // The run list of a single case and the solver's control file come
            // last: a run that failed on the way leaves no control file and no
            // run list naming the case it failed on.
            stage_ = kStageEnd;
            if (singleCase_) {
                WriteRunList(s_, CaseNumberText(s_.EntryCase[1]));
            }
            WriteRunControl(s_, s_.RunListPath);
            // The solver that the chain's controller starts next is this
            // run's.
            common::ClaimForChain(s_.ModelPath, runLock_->Joined());
            if (!failed.empty()) {
                return 1;
            }
            // The run's last line says why it is not complete; a case
            // without load outweighs a load not applied and a combined case
            // that is not the factored sum of its cases.
            if (!notApplied_.empty()) {
                std::cerr << "Quenlap: the preparation is not complete: loads of "
                          << common::CaseListText(notApplied_) << " were not applied" << std::endl;
            }
            if (!notSum_.empty()) {
                std::cerr << "Quenlap: the preparation is not complete: " << common::CaseListText(notSum_)
                          << (notSum_.size() == 1 ? " is" : " are")
                          << " not the factored sum of its cases (named in its summary)" << std::endl;
            }
            if (!withoutLoad_.empty()) {
                std::string cases;
                for (std::size_t k = 0; k < withoutLoad_.size(); ++k) {
                    cases += (k == 0 ? "" : k + 1 == withoutLoad_.size() ? " and " : ", ") + withoutLoad_[k];
                }
                std::cerr << "Quenlap: the preparation is not complete: load case"
                          << (withoutLoad_.size() == 1 ? " " : "s ") << cases
                          << (withoutLoad_.size() == 1 ? " applies" : " apply") << " none of its loads"
                          << std::endl;
                return common::kCaseWithoutLoadStatus;
            }
            return notApplied_.empty() && notSum_.empty() ? 0 : common::kLoadsNotAppliedStatus;
        } catch (const PrepAbort& e) {
            std::cerr << "Quenlap: " << e.what() << std::endl;
            return 1;
        } catch (const std::exception& e) {
            Report(e);
            return 1;
        }
    }

private:
    // ---- steps 1 to 6 -------------------------------------------------------------

    void Start(const std::string& commandLine)
    {
        stage_ = kStageStart;
        if (env_.userFolder && env_.programFolder) {
            s_.UserFolder = *env_.userFolder;
            s_.ProgramFolder = *env_.programFolder;
        } else {
            const common::IniFile user(common::UserSettingsFile());
            s_.UserFolder = env_.userFolder ? *env_.userFolder : user.Get("Setup", "Files1", "");
            s_.ProgramFolder = env_.programFolder ? *env_.programFolder : user.Get("Setup", "Files2", "");
        }
        // The fields keep the user's letters, so that a refusal quotes them
        // as written; only the mode letter and the case prefixes are read
        // without regard to case.
        const std::string& cmd = commandLine;
        std::string nameFile;
        if (!cmd.empty() && (cmd.front() == 'M' || cmd.front() == 'm')) {
            s_.BatchMode = 0;
            args_ = cmd.substr(1);
            nameFile = common::kModelNameFile;
        } else {
            s_.BatchMode = 1;
            args_ = cmd;
            nameFile = common::kBatchNameFile;
        }
        // The case named, for the error report of a failure before the run
        // list is set up.
        const std::string caseField = SplitCommandFields(args_)[0];
        s_.CaseSpec = CaseFieldText(caseField).value_or(common::Trim(caseField));
        if (!s_.CaseSpec.empty() && std::isdigit(static_cast<unsigned char>(s_.CaseSpec.front()))) {
            s_.CaseText = s_.CaseSpec;
        }
        if (s_.UserFolder.empty()) {
            throw PrepError(kErrNotFound, "the per-user setting Files1 names no user folder");
        }
        NameFileFields names;
        if (env_.modelPath && common::Trim(*env_.modelPath).empty()) {
            throw PrepError(kErrNotFound,
                            "the command line's " + std::string(common::kModelOption) + " names no model");
        }
        if (env_.modelPath) {
            names.ModelPath = *env_.modelPath;
            names.ModelName = fs::path(*env_.modelPath).filename().string();
            s_.RunControlFile = common::RunControlFile(names.ModelPath);
        }
        try {
            if (env_.changeDirectory) {
                std::error_code ec;
                fs::current_path(s_.UserFolder, ec);
                if (ec) {
                    throw PrepError(kErrPathNotFound,
                                    "Cannot enter the user folder " + s_.UserFolder + ": " + ec.message());
                }
            }
            if (!env_.modelPath) {
                names = ReadModelNameFile(fs::path(s_.UserFolder) / nameFile);
            }
        } catch (const std::exception&) {
            // No model to run: the solver is not to run the last one again.
            try {
                RemoveRunControl(s_);
            } catch (const std::exception& e) {
                std::cerr << "Quenlap: " << e.what() << std::endl;
            }
            throw;
        }
        s_.ModelPath = names.ModelPath;
        s_.ModelName = names.ModelName;
        s_.ScratchBase = s_.ModelPath;
        // Another preparation or solution of this model shares its files: it
        // is left alone, and nothing of it is touched, ANAL.CNT included.
        // A batch preparation waits for its turn while another run holds
        // the model or the files of another chain stand prepared for that
        // chain's solver, and never prepares over them; an interactive one
        // is refused.
        try {
            runLock_.emplace(
                s_.ModelPath,
                env_.joinStarterLock ? common::ModelRunLock::Join::Starter : common::ModelRunLock::Join::No,
                s_.BatchMode == 1 ? common::ModelRunLock::Turn::Wait : common::ModelRunLock::Turn::Refuse,
                [](const std::string& why) {
                    std::cerr << "Quenlap: " << why << ": this preparation waits for it." << std::endl;
                });
        } catch (const common::RunInProgress& busy) {
            // Nothing is prepared: the solver of this chain is not to solve
            // the files another run prepared.
            try {
                common::NoteRefusedPreparation(s_.ModelPath, busy.what());
            } catch (const std::exception& e) {
                std::cerr << "Quenlap: " << e.what() << std::endl;
            }
            throw;
        }
        RemoveRunControl(s_);
        // A save killed inside its commit is finished before the set is read.
        if (model::CommitLeftOver(s_.ModelPath)) {
            const model::ModelWriteLock writing(s_.ModelPath);
            const model::Recovery r = model::RecoverCommit(s_.ModelPath);
            std::string done = model::RecoveryText(r, s_.ModelPath);
            // The results put back are those this preparation replaces:
            // the message says so, so that it is true when the run ends.
            if (r == model::Recovery::ResultsUndone || r == model::Recovery::ResultsCompleted) {
                done += "\rThis preparation then removes the results of the cases it prepares.";
            }
            if (!done.empty()) {
                ctx_.Message(done, "Analysis Preparation: " + s_.ModelName);
            }
        }
        // A command line that names no case, or options out of their range,
        // would prepare nothing the solver can run: refused before anything
        // is written.
        if (const std::string fault = CommandLineFault(args_); !fault.empty()) {
            ctx_.Message("Command line \"" + commandLine + "\" refused: " + fault,
                         "Analysis Preparation: " + s_.ModelName);
            throw PrepAbort("command line refused");
        }

        stage_ = kStageConfig;
        std::string capacityProblem;
        s_.MaxLoadEntries = ReadLoadEntryCapacity(fs::path(s_.UserFolder) / "config.ini", &capacityProblem);
        if (!capacityProblem.empty()) {
            ctx_.Message("config.ini " + capacityProblem + ": the load entry capacity " +
                             std::to_string(s_.MaxLoadEntries) + " is used",
                         "Analysis Preparation: " + s_.ModelName);
        }

        stage_ = kStageHeader;
        ReadModelHeader(s_);
        AllocateTables(s_);
        s_.Pi = kPrepPi;
    }

    // ---- steps 7 to 12 --------------------------------------------------------------

    void SetUpRunList()
    {
        stage_ = kStageCommand;
        if (!args_.empty()) {
            const std::vector<std::string> fields = SplitCommandFields(args_);
            // The case as its number: "01" and " 1" name the files of case 1.
            s_.CaseSpec = CaseFieldText(fields[0]).value_or(fields[0]);
            std::int16_t* options[] = {&s_.RunOption2, &s_.RunOption3, &s_.RunOption4, &s_.RunOption5};
            for (std::size_t k = 1; k < fields.size(); ++k) {
                *options[k - 1] = CommandLineNumber(fields[k]);
            }
        }
        if (MainBegins(s_.CaseSpec, "CP")) {
            s_.CaseSpec.erase(0, 1);
            s_.NestedComb = 1;
        }
        if (MainBegins(s_.CaseSpec, "C")) {
            CombinationMode();
        } else if (MainBegins(s_.CaseSpec, "P")) {
            PreCombinationMode();
        } else {
            SingleCaseMode();
        }
    }

    void CombinationMode()
    {
        const std::int16_t n = CommandLineNumber(s_.CaseSpec);
        s_.ComponentCount = 1;
        s_.CaseSpec = s_.ModelPath + "." + s_.CaseSpec;
        const CombinationList list = ReadCombinationFile(s_.CaseSpec);
        s_.EntryCount = std::int16_t(list.Lines.size());
        s_.EntryCase.assign(std::size_t(s_.EntryCount) + 1, 0);
        for (std::size_t k = 0; k < list.Lines.size(); ++k) {
            s_.EntryCase[k + 1] = list.Lines[k].Case;
        }
        s_.ComponentCase.assign(2, 0);
        s_.ComponentFactor.assign(2, 0.0f);
        s_.ComponentFactor[1] = 1.0f;
        s_.RunTitle = list.Title;
        s_.RunListPath = s_.CaseSpec;
        if (s_.RunOption5 != 0) {
            // The combination becomes a generated case of its own number.
            for (const CombinationLine& l : list.Lines) {
                if (l.Case == n) {
                    NumberClash();
                }
            }
            if (!GeneratedCaseNumberFree(s_, n)) {
                UserCaseClash(n);
            }
            s_.RunTitle = "Ti Hist C" + CaseNumberText(n) + " " + list.Title;
            s_.CaseText = CaseNumberText(n);
            s_.CaseFilePath = s_.ModelPath + ".L" + s_.CaseText;
            WriteGeneratedCaseHeader(s_, ctx_, {});
            WriteGeneratedCaseEntry(s_, ctx_, n);
            s_.EntryCase[0] = n;
        }
    }

    void PreCombinationMode()
    {
        s_.PreCombMode = 1;
        s_.EntryCount = 1;
        const std::string text = s_.CaseSpec.substr(1);
        const std::int16_t n = CommandLineNumber(text);
        s_.EntryCase = {0, n};
        s_.RunTitle = text;
        s_.CaseSpec = s_.ModelPath + ".C" + text;
        s_.RunListPath = s_.CaseSpec;
        CombinationList list;
        if (s_.NestedComb == 1) {
            stage_ = kStageNested;
            const std::string expanded = ExpandNestedCombination(s_, s_.CaseSpec);
            stage_ = kStageRunList;
            list = ParseCombination(expanded, s_.ModelPath + ".~12");
        } else {
            stage_ = kStageRunList;
            list = ReadCombinationFile(s_.CaseSpec);
        }
        s_.ComponentCount = std::int16_t(list.Lines.size());
        s_.ComponentCase.assign(std::size_t(s_.ComponentCount) + 1, 0);
        s_.ComponentFactor.assign(std::size_t(s_.ComponentCount) + 1, 0.0f);
        for (std::size_t k = 0; k < list.Lines.size(); ++k) {
            s_.ComponentCase[k + 1] = list.Lines[k].Case;
            s_.ComponentFactor[k + 1] = list.Lines[k].Factor;
            if (list.Lines[k].Case == n) {
                NumberClash();
            }
        }
        if (!GeneratedCaseNumberFree(s_, n)) {
            UserCaseClash(n);
        }
        s_.RunTitle = "PRE-C" + text + "  " + list.Title;
    }

    void SingleCaseMode()
    {
        stage_ = kStageRunList;
        singleCase_ = true;  // its run list is written once the case is prepared
        s_.EntryCount = 1;
        s_.ComponentCount = 1;
        s_.EntryCase = {0, CommandLineNumber(s_.CaseSpec)};
        s_.ComponentCase.assign(2, 0);
        s_.ComponentFactor = {0.0f, 1.0f};
        s_.RunListPath = s_.ModelPath + ".CR";
    }

    [[noreturn]] void NumberClash()
    {
        ctx_.Message(kCaseNumberClash, "Analysis Preparation: " + s_.ModelName);
        throw PrepAbort("the combination's number is taken by one of its cases");
    }

    [[noreturn]] void UserCaseClash(int n)
    {
        ctx_.Message(UserCaseClashText(n), "Analysis Preparation: " + s_.ModelName);
        throw PrepAbort("the combination's number is that of a user's load case");
    }

    // ---- steps 15 to 19 ---------------------------------------------------------------

    void PrepareEntry(int i)
    {
        stage_ = kStageEntryStart;
        const int entry = s_.EntryCase[std::size_t(i)];
        s_.CaseText = CaseNumberText(entry);
        s_.CaseFilePath = s_.ModelPath + ".L" + s_.CaseText;
        if (s_.PreCombMode == 0) {
            s_.ComponentCase[1] = std::int16_t(entry);
        }
        s_.CurrentComponent = 1;
        // Loads a case that failed before its summary named are that case's,
        // never this one's.
        ctx_.TakeNotApplied();
        ctx_.ShowProgress(0, " Preparing Load Case " + s_.CaseText);
        try {
            SetCasePrepared(s_.ModelPath, entry, false);
        } catch (const std::exception& e) {
            if (ErrorNumberOf(e) != kErrNotFound) {
                throw;
            }
        }
        ClearCaseTables(s_);
        // The scratch files start empty with the counts, so that nothing a
        // failed or earlier run left in them can join this entry's loads.
        common::DeleteFileExact(s_.ScratchBase + ".~SCF");
        common::DeleteFileExact(s_.ScratchBase + ".~SCD");

        // The components are judged as their files stand, before the merge
        // marks those it has taken.
        const std::vector<std::string> notSum =
            s_.PreCombMode == 1 ? PreCombinationNotSumItems(s_) : std::vector<std::string>{};

        stage_ = kStageCase;
        for (int k = 1; k <= s_.ComponentCount; ++k) {
            s_.CurrentComponent = k;
            const std::string component = CaseNumberText(s_.ComponentCase[std::size_t(k)]);
            if (s_.PreCombMode == 1) {
                s_.CaseFilePath = s_.ModelPath + ".L" + component;
            }
            RequireFile(s_.CaseFilePath);
            s_.LoadFactor = s_.ComponentFactor[std::size_t(k)];
            if (s_.ComponentCount > 1) {
                ctx_.ShowProgress(1, " Merging Load Case " + component);
            }
            ReadCase(component);
            if (s_.PreCombMode == 1) {
                if (!MainBegins(s_.StdCaseRef, "MOTIO") && !MainBegins(s_.StdCaseRef, "WLOAD")) {
                    s_.ComponentFactor[std::size_t(k)] = kMergedComponent;
                }
                s_.StdCaseRef.clear();
            }
        }

        if (s_.PreCombMode == 1) {
            s_.LoadDesc = s_.RunTitle;
        }
        PrepareCase();
        WriteFaceLoadFile(s_, ctx_);

        if (s_.PreCombMode == 1) {
            MergeSeparateComponents(entry);
            s_.CaseText = CaseNumberText(entry);
            s_.CaseFilePath = s_.ModelPath + ".L" + s_.CaseText;
            WriteGeneratedCaseHeader(s_, ctx_, CaseTotals());
            WriteGeneratedCaseEntry(s_, ctx_, entry);
            WriteRunList(s_, s_.CaseText);
            s_.RunListPath = s_.ModelPath + ".CR";
        } else {
            CaseDirectoryRecord r = ReadCaseRecord(s_.ModelPath, entry);
            r.Flags[2] = 1;
            // A case file without a description keeps the one the directory has.
            if (s_.LoadDescRead) {
                r.Description = MainFit(s_.LoadDesc, 50);
            }
            r.DateTime = MainFit(ctx_.DateTimeText(), 20);
            WriteCaseRecord(s_.ModelPath, entry, r);
        }

        if (s_.RunOption5 != 0 && i == 1) {
            common::CopyFileReplace(s_.ModelPath + ".2" + CaseNumberText(s_.EntryCase[1]),
                                    s_.ModelPath + ".2" + CaseNumberText(s_.EntryCase[0]));
        }
        // The solver refuses prepared files that are not this model's and
        // this case's as this run left them.
        common::MarkPreparedCase(s_.ModelPath, s_.CaseText);
        const bool appliesLoad = CaseAppliesLoad(s_.ModelPath, s_.CaseText, s_.EC());
        if (!appliesLoad) {
            withoutLoad_.push_back(s_.CaseText);
        }
        const std::vector<std::string> notApplied = ctx_.TakeNotApplied();
        if (!notApplied.empty()) {
            notApplied_.push_back(s_.CaseText);
        }
        if (!notSum.empty()) {
            notSum_.push_back(s_.CaseText);
        }
        for (const std::string& line : PrepSummaryLines(s_.CaseText, notApplied, appliesLoad, notSum)) {
            ctx_.LogLine(line);
        }
    }

    // The wave-load and motion components of a pre-combination: each is
    // prepared as a case of its own and its prepared files are added into
    // those of the combination.
    void MergeSeparateComponents(int entry)
    {
        for (int k = 1; k <= s_.ComponentCount; ++k) {
            if (s_.ComponentFactor[std::size_t(k)] == kMergedComponent) {
                continue;
            }
            s_.CurrentComponent = k;
            const std::string component = CaseNumberText(s_.ComponentCase[std::size_t(k)]);
            s_.CaseFilePath = s_.ModelPath + ".L" + component;
            s_.CaseText = component;
            s_.CombText = CaseNumberText(entry);
            s_.LoadFactor = s_.ComponentFactor[std::size_t(k)];
            CaseTables& c = s_.loads;
            for (int e = 1; e <= s_.EC(); ++e) {
                c.ElemTemp[e] = c.ElemTempOpp[e] = c.ElemStrain[e] = c.ElemStrainUnloaded[e] = 0;
                c.ElemTempGiven[e] = c.ElemStrainGiven[e] = 0;
                c.ElemPressIn[e] = c.ElemPressOut[e] = c.ElemPressForce[e] = 0;
            }
            // The component's prepared file is added, times its factor, to
            // the combination's, which already holds the lists and the
            // ambient temperature of the other components: the component
            // starts without them, or they would count again.
            c.ElemForceCount = 0;
            c.CDispCount = 0;
            c.CFactCount = 0;
            s_.AmbientTemp = 0;
            // The component's text was read, and what it drops named, with
            // the other components: read again, it is not named twice.
            ReadCase(component, false);
            PrepareCase();
            MergeComponentLoads(s_, ctx_);
            MergeComponentElementLoads(s_);
        }
    }

    // The totals of the combined case as its totals file holds them after
    // the merges; the running sums were used up by the preparation.
    std::array<float, 3> CaseTotals()
    {
        const std::string path = s_.ModelPath + ".#" + s_.CaseText;
        if (common::FileExistsNoCase(path)) {
            return common::ReadCaseTotals(path).Total;
        }
        const CaseTables& c = s_.loads;
        return {c.SumFx + c.AccelX * c.LumpedMassSum, c.SumFy + c.AccelY * c.LumpedMassSum,
                c.SumFz + c.AccelZ * c.LumpedMassSum};
    }

    // Reads the case file of a component; `report`: names the records it
    // drops, each among the loads the entry leaves not applied.
    void ReadCase(const std::string& component, bool report = true)
    {
        if (const std::string old = common::OldLabelCaseWarning(s_.ModelPath, s_.CaseFilePath);
            report && !old.empty()) {
            ctx_.LogLine(old);
            if (s_.BatchMode != 1) {
                ctx_.Message(old, "Quenlap");
            }
        }
        ReadLoadCase(s_);
        if (report) {
            for (const std::string& line : DroppedRecordReport(s_.Dropped, component)) {
                ctx_.LogLine(line);
            }
            for (const DroppedRecord& d : s_.Dropped) {
                ctx_.LoadNotApplied(DroppedLoadName(d));
            }
        }
        RequireReadCase(s_);
    }

    void PrepareCase()
    {
        try {
            CheckLoadListCapacity(s_);
            env_.prepareCase(s_, ctx_);
        } catch (const IndexError& e) {
            std::cerr << "Quenlap: " << e.what() << std::endl;
            ctx_.Message(kLoadSizeMessage, "Quenlap");
            throw PrepAbort(std::string("load case ") + s_.CaseText + ": " + kLoadSizeMessage);
        }
    }

    // ---- cases left out ---------------------------------------------------------------------

    // The case is named in the model's .LOG and on the console, and its
    // prepared flag stays clear.
    void NotPrepared(int caseNumber, const std::string& why)
    {
        const std::string line =
            "QUENLAP  Load Case " + CaseNumberText(caseNumber) + " NOT prepared - " + why;
        std::cerr << line << std::endl;
        try {
            ctx_.LogLine(line);
        } catch (const std::exception& e) {
            std::cerr << "Quenlap: " << e.what() << std::endl;
        }
    }

    // The run list of the solver then holds the prepared cases alone.
    void WritePreparedRunList(const std::vector<int>& failed)
    {
        std::vector<std::string> cases;
        for (int i = 1; i <= s_.EntryCount; ++i) {
            const int c = s_.EntryCase[std::size_t(i)];
            if (std::find(failed.begin(), failed.end(), c) == failed.end()) {
                cases.push_back(CaseNumberText(c));
            }
        }
        common::WriteFileAtomic(s_.ModelPath + ".CR", RunListText(cases));
        s_.RunListPath = s_.ModelPath + ".CR";
    }

    // ---- the error report ----------------------------------------------------------------

    void Report(const std::exception& e)
    {
        const int number = ErrorNumberOf(e);
        std::cerr << "Quenlap: " << e.what() << std::endl;
        const int k = s_.CurrentComponent;
        const int component =
            k >= 0 && std::size_t(k) < s_.ComponentCase.size() ? s_.ComponentCase[std::size_t(k)] : 0;
        ErrorReport r = BuildErrorReport(s_, number, stage_, component);
        // The cause under the report's text, so that the box says what to mend.
        if (*e.what() != '\0') {
            r.BoxText += std::string("\n") + e.what();
        }
        if (s_.BatchMode == 1) {
            for (const std::string& line : r.LogLines) {
                ctx_.LogLine(line);
            }
            if ((number == kErrInUse || number == kErrNoAccess) && *e.what() != '\0') {
                ctx_.LogLine(std::string("QUENLAP ") + e.what());
            }
        } else if (env_.prompter != nullptr) {
            env_.prompter->Message(r.BoxText, r.BoxTitle);
        } else {
            std::cerr << r.BoxTitle << ": " << r.BoxText << std::endl;
        }
    }

    PrepEnvironment& env_;
    PrepState& s_;
    PrepContext& ctx_;
    std::string args_;
    bool singleCase_ = false;
    std::optional<common::ModelRunLock> runLock_;  // held from the model's naming to the end
    std::vector<std::string> withoutLoad_;         // the cases prepared that apply no load
    std::vector<std::string> notApplied_;          // the cases prepared that left loads not applied
    std::vector<std::string> notSum_;  // the combined cases that are not the factored sum of their cases
    int stage_ = kStageStart;
};

}  // namespace

int PrepMain(const std::string& commandLine, PrepEnvironment& env)
{
    PrepState s;
    PrepContext ctx(s, env.prompter, env.progress, env.clock);
    Runner runner(env, s, ctx);
    return runner.Run(commandLine);
}

std::vector<std::string> PrepSummaryLines(const std::string& caseText,
                                          const std::vector<std::string>& notApplied, bool appliesLoad,
                                          const std::vector<std::string>& notSum)
{
    constexpr std::size_t kLabelsShown = 5;
    const std::string head = "QUENLAP  Load Case " + caseText;
    std::vector<std::string> lines;
    if (!notApplied.empty()) {
        std::vector<std::string> labels;
        for (const std::string& l : notApplied) {
            if (std::find(labels.begin(), labels.end(), l) == labels.end()) {
                labels.push_back(l);
            }
        }
        std::string t =
            head + "  " + std::to_string(notApplied.size()) + std::string(common::kLoadsNotAppliedText);
        for (std::size_t i = 0; i < labels.size() && i < kLabelsShown; ++i) {
            t += (i == 0 ? "" : ", ") + labels[i];
        }
        if (labels.size() > kLabelsShown) {
            t += ", ...";
        }
        lines.push_back(t);
    }
    if (!appliesLoad) {
        lines.push_back(head + std::string(common::kAppliesNoLoadText) + ": its results are all zero");
    }
    if (!notSum.empty()) {
        lines.push_back(head + std::string(common::kNotFactoredSumText) +
                        common::NotFactoredSumList(notSum, kLabelsShown, "; "));
    }
    return lines;
}

bool CaseAppliesLoad(const std::string& modelPath, const std::string& caseText, int ne)
{
    const auto loadFile = common::FindFileNoCase(modelPath + ".1" + caseText);
    if (!loadFile) {
        return true;
    }
    const auto nonZero = [](const auto& values) {
        return std::any_of(std::begin(values), std::end(values), [](float v) { return v != 0.0f; });
    };
    common::PreparedLoadFile f;
    try {
        f = common::ReadPreparedLoadFile(*loadFile, ne, common::PreparedSections::All);
    } catch (const common::FormatError&) {
        return true;
    }
    // The solver reads sections 1 to 5 alone: an element's initial force
    // (section 6) and a couple's displacement (section 7) move nothing, and
    // the preparation names their lines as not applied
    // (common::NotSolvedText).
    if (nonZero(f.Acceleration) || !f.PrescribedDisplacements.empty()) {
        return true;
    }
    for (const common::EndLoadRecord& r : f.EndLoads) {
        if (nonZero(r.Load1) || nonZero(r.Load2)) {
            return true;
        }
    }
    for (const common::NodalForceItem& n : f.NodalForces) {
        if (nonZero(n.Load)) {
            return true;
        }
    }
    for (const common::ElementCaseTerms& t : f.CaseTerms) {
        if (t.InitialStrain != 0 || t.ThermalStrain != 0 || t.PressureDifference != 0 ||
            t.ExternalPressure != 0 || t.PressureEndForce != 0) {
            return true;
        }
    }
    if (const auto faceFile = common::FindFileNoCase(modelPath + ".1F" + caseText)) {
        const common::FaceLoadFile faces = common::ReadFaceLoadFileBytes(*faceFile);
        for (const common::FaceLoadRecord& r : faces.Faces) {
            if (nonZero(r.Values)) {
                return true;
            }
        }
        // A node at the ambient temperature has no strain.
        for (const common::NodalTemperatureItem& t : faces.Temperatures) {
            if (t.Temperature != faces.AmbientTemperature) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace prep
