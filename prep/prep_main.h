// PrepMain, the whole preparation program: from the command line to the
// solver control file ANAL.CNT, through the model, the run list, the load
// cases and combinations and the prepared files of every case.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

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
};

// Runs the preparation for the command line text (the text after the program
// name): "M" and the fields for an interactive run, the fields alone for a
// batch run. ANAL.CNT is removed first and written, whole, only when every
// case of the run has been prepared. Returns 0 when the run completed and 1
// when it failed; every failure has been reported (message box or standard
// error; in a batch run the model's .LOG).
int PrepMain(const std::string& commandLine, PrepEnvironment& env);

}  // namespace prep
