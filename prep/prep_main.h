// PrepMain, the whole preparation program: from the command line to the
// solver control file ANAL.CNT, through the model, the run list, the load
// cases and combinations and the prepared files of every case.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "prep/case_general.h"
#include "prep/case_preparation.h"
#include "prep/prep_context.h"

namespace prep {

struct PrepEnvironment {
    // Message boxes of an interactive run with a window; null sends messages
    // to standard error (a run without a display).
    common::Prompter* prompter = nullptr;
    Progress* progress = nullptr;
    // The clock that dates the files; empty: the local time.
    std::function<std::tm()> clock;
    // The preparation of one case (see case_preparation.h and case_general.h).
    CaseStep prepareCase = PrepareLoadCase;
    // The user and program folders; when not given, the per-user settings
    // Files1 and Files2 of section Setup.
    std::optional<std::string> userFolder;
    std::optional<std::string> programFolder;
    // Make the user folder the current folder first, as the program does
    // (a relative model path is then taken from it).
    bool changeDirectory = false;
    // The model of the run (folder + "/" + name), as the main program names
    // it on the command line: the name file is then not read, and the run's
    // control file is the model's own (common::RunControlFile).
    std::optional<std::string> modelPath;
    // Run under the run lock of the program that started this one when it
    // handed it over (common::ModelRunLock::Join::Starter): set by the
    // program, never where the preparation runs inside another program.
    bool joinStarterLock = false;
};

// Runs the preparation for the command line text (the text after the program
// name): "M" and the fields for an interactive run, the fields alone for a
// batch run. The run's control file is removed first and written, whole,
// only when every case of the run has been prepared. The files of each case
// prepared carry its mark (common::MarkPreparedCase); a case that left loads
// unapplied, or applies none, is summed up in the log and on standard error
// (PrepSummaryLines). Returns 0 when the run completed, 1 when it failed
// (every failure has been reported: message box or standard error; in a
// batch run the model's .LOG), common::kCaseWithoutLoadStatus when every
// case was prepared but one or more applies none of its loads, and otherwise
// common::kLoadsNotAppliedStatus when every case was prepared but one or more
// left a load it names not applied, or Pre-Combine merged a case that is not
// the factored sum of its cases (its summary names why); the last line on
// standard error then names those cases.
int PrepMain(const std::string& commandLine, PrepEnvironment& env);

// The summary of a prepared case (common::kLoadsNotAppliedText,
// kAppliesNoLoadText and kNotFactoredSumText): the count of the loads not
// applied with the first labels, that the case applies no load, and the first
// items that keep a combined case from being the factored sum of its cases
// (common::NotFactoredSumItems); no line when none holds.
std::vector<std::string> PrepSummaryLines(const std::string& caseText,
                                          const std::vector<std::string>& notApplied, bool appliesLoad,
                                          const std::vector<std::string>& notSum = {});
// Whether the prepared files of the case (.1 of a model with ne elements and
// .1F) hold any load: a force, moment, acceleration, prescribed value, strain,
// temperature off the ambient, pressure or face load that is not zero (an
// element's initial force or a couple's displacement, which the solver does
// not read, is none). True for a case whose
// load file is not there or not of this model's layout (a motion case,
// prepared apart).
bool CaseAppliesLoad(const std::string& modelPath, const std::string& caseText, int ne);

}  // namespace prep
