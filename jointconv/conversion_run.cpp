/*
 * Carries out one joint conversion, from finding the current model to telling the user the result.
 * The steps share one JointStore and depend on their order: the model path leads to the counts,
 * the counts come before the allocation, and the model and its members must be in place before the
 * definitions are converted. The helpers report trouble by throwing; RunJointConversion turns what
 * they throw into a code and a detail text, and shows its closing messages only after the busy
 * pointer is off.
 */
#include "jointconv/conversion_run.h"

#include <iostream>
#include <new>
#include <optional>
#include <vector>

#include "app/model/save/save_stage.h"
#include "common/design_files.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/settings.h"
#include "common/text.h"
#include "jointconv/joint_conversion.h"
#include "jointconv/joint_listing.h"
#include "jointconv/joint_members.h"

namespace jointconv {

namespace {

namespace fs = std::filesystem;

// The trailing blank matters, as the model path is appended directly. If the run fails before the
// path is known, the title is this text alone.
constexpr const char* kTitle = "Joint Data ";

std::string TextOf(const fs::path& path)
{
    // Testing first gives a missing file its own code, which FailureText words as "Definition Data
    // not Found"; a FileError from the read would end up as kErrFileAccess instead.
    if (!common::FileExistsNoCase(path)) {
        throw JointRunError(kErrNotFound, path.string() + " does not exist");
    }
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The current model: the first line of MODEL.NAM, taken as the other
// programs take it (a quoted path whole, otherwise up to a comma).
std::string ReadModelPath(const std::string& userFolder)
{
    common::TextReader in =
        common::TextReader::FromString(TextOf(fs::path(userFolder) / common::kModelNameFile));
    // A file without even one line is an error, whereas a first line that yields no fields gives
    // an empty path and is not rejected here.
    const std::optional<std::string> first = in.ReadLine();
    if (!first) {
        throw JointRunError(kErrPastEnd, std::string(common::kModelNameFile) + " names no model");
    }
    const std::vector<std::string> fields = common::SplitListFields(*first);
    return fields.empty() ? std::string() : fields.front();
}

// Lines 1 to 6 of .XSZ are passed over; lines 7 and 8 hold the counts.
void ReadCounts(JointStore& s)
{
    const std::string file = common::ModelFile(s.ModelPath, ".XSZ");
    common::DesignFieldReader in(TextOf(file));
    try {
        for (int k = 1; k <= 6; ++k) {
            in.SkipLine();
        }
        // All seven numbers are read though three are kept, because the reader takes them in
        // sequence. With "30000 0 10000 0" and "2 1 0" the counts are 30,000 elements, 10,000
        // nodes and 2 geometries.
        int line7[4], line8[3];
        for (int& v : line7) {
            v = in.Label();
        }
        for (int& v : line8) {
            v = in.Label();
        }
        s.ElementCount = line7[0];
        s.NodeCount = line7[2];
        s.GeomCount = line8[0];
    } catch (const common::DesignReadError& e) {
        // Any fault other than end of data or overflow counts as not a number.
        const int code = e.Fault() == common::DesignReadFault::EndOfData  ? kErrPastEnd
                         : e.Fault() == common::DesignReadFault::Overflow ? kErrOverflow
                                                                          : kErrNotANumber;
        throw JointRunError(code, file + ": " + e.WithLine());
    }
    // Negative counts are stopped here, before AllocateJointStore works from them. Zero passes.
    if (s.ElementCount < 0 || s.NodeCount < 0 || s.GeomCount < 0) {
        throw JointRunError(kErrIndex, file + ": a negative count");
    }
}

std::tm Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // Gives local time, filling the caller's own structure rather than the static one that
    // localtime shares.
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::string FailureText(int code)
{
    if (code == kErrNotFound) {
        return "Definition Data not Found";
    }
    // Str puts the blank before a non-negative number, so a code of 9 starts the text with " E 9 L
    // 0".
    return " E" + common::Str(std::int32_t(code)) + " L" + common::Str(std::int32_t(0)) +
           " Unidentifiable Model/Data Error - Check Model & Re-Run";
}

RunOutcome RunJointConversion(int convertMode, const RunEnvironment& env, JointStore* store)
{
    JointStore local;
    JointStore& s = store != nullptr ? *store : local;
    // Clears what an earlier run left in a caller's store. After a failure the caller sees the
    // store as far as it was filled.
    s = JointStore{};
    auto busy = [&env](bool on) {
        if (env.busy) {
            env.busy(on);
        }
    };
    busy(true);
    // Zero means no failure, so every code set in the handlers below has to be non-zero to be
    // noticed.
    int code = 0;
    std::string detail;
    RunOutcome outcome = RunOutcome::NothingWritten;
    // Set when a writer names the earlier file it put aside; the success message further down
    // depends on it.
    std::optional<std::string> kept;
    bool noEnds = false;
    try {
        s.ConvertMode = std::int16_t(convertMode);
        s.UserFolder = common::IniFile(env.userSettingsFile).Get("Setup", "Files1", "");
        s.ModelPath = ReadModelPath(s.UserFolder);
        // A save killed inside its commit is finished before the set is read.
        if (const std::string done = model::FinishUnfinishedSave(s.ModelPath); !done.empty()) {
            env.prompter->Message(done, kTitle + s.ModelPath);
        }
        // The counts are read only after an unfinished save has been completed, since that may
        // change the files of the set.
        ReadCounts(s);
        AllocateJointStore(s);
        ReadJointModel(s);
        FindJointMembers(s);
        ConvertJointDefn(s, *env.prompter);
        // Without a joint neither writer is called, and outcome keeps its starting value
        // NothingWritten.
        if (s.JointCount >= 1) {
            if (s.ConvertMode == 0) {
                kept = WriteJointListing(s, env.clock ? env.clock() : Now(), env.decimalComma);
                outcome = RunOutcome::Written;
            } else if (ElementDefnText(s).empty()) {
                // An empty file would stand where the user's can data was.
                noEnds = true;
            } else {
                kept = WriteElementDefn(s);
                outcome = RunOutcome::Written;
            }
        }
    } catch (const JointRunError& e) {
        // Handlers are tried in order, so the specific ones must stand before std::exception,
        // which would otherwise take bad_alloc too and lose its code.
        code = e.Code();
        detail = e.what();
    } catch (const common::FileError& e) {
        code = kErrFileAccess;
        detail = e.what();
    } catch (const std::bad_alloc&) {
        code = kErrOutOfMemory;
        detail = "out of memory";
    } catch (const std::exception& e) {
        code = kErrUnexpected;
        detail = e.what();
    }
    // Reached on success and after each handled exception, so the pointer is back to normal before
    // a message box waits for the user.
    busy(false);
    if (code != 0) {
        std::cerr << "Marrowick: " << detail << std::endl;
        // The cause under the report's text, so that the box says what to mend.
        env.prompter->Message(detail.empty() ? FailureText(code) : FailureText(code) + "\n" + detail,
                              kTitle + s.ModelPath);
        return RunOutcome::Failed;
    }
    // A run that replaced no file ends without this message; the caller learns of it from the
    // outcome alone.
    if (kept) {
        env.prompter->Message(
            s.ConvertMode == 0
                ? common::ModelFile(s.ModelPath, ".ECN") + " is written from the joint definitions " +
                      common::ModelFile(s.ModelPath, ".ECI") + "; the listing it replaces is kept as " + *kept
                : common::ModelFile(s.ModelPath, ".ECI") + " is written from the joint listing " +
                      common::ModelFile(s.ModelPath, ".ECN") + "; the file it replaces is kept as " + *kept,
            kTitle + s.ModelPath, common::Icon::Information);
    }
    if (noEnds) {
        const std::string to = common::ModelFile(s.ModelPath, ".ECI");
        std::string text =
            "No can data of " + common::ModelFile(s.ModelPath, ".ECN") +
            " applies to the model (a joint whose chord or braces have changed gives none): " + to +
            " is not written";
        if (common::FileExistsNoCase(to)) {
            text += "; the one there is kept as it was";
        }
        env.prompter->Message(text, kTitle + s.ModelPath, common::Icon::Information);
        // Returns NothingWritten at once; going on would also show the "No joint found" message,
        // which is untrue here because joints were found.
        return outcome;
    }
    if (outcome == RunOutcome::NothingWritten) {
        // An older output file would otherwise pass for this run's.
        const char* from = s.ConvertMode == 0 ? ".ECI" : ".ECN";
        // Mode 0 reads .ECI and writes .ECN; any other mode goes the opposite way, matching the
        // choice of writer above.
        const std::string to = common::ModelFile(s.ModelPath, s.ConvertMode == 0 ? ".ECN" : ".ECI");
        std::string text =
            "No joint found in " + common::ModelFile(s.ModelPath, from) + ": " + to + " is not written";
        if (common::FileExistsNoCase(to)) {
            text += "; the one there is from an earlier run and does not follow from this one";
        }
        env.prompter->Message(text, kTitle + s.ModelPath, common::Icon::Information);
    }
    return outcome;
}

}  // namespace jointconv
