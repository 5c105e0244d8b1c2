// resequence <modelpath> wave <axis 1-3> <switch -1|0|1>
// resequence <modelpath> band <start node> <switch -1|0> [wave]
//
// Reads a saved model set and runs the wavefront sort or the bandwidth
// renumbering on it as the optimiser dialogs do: the switch -1 (or 1 for the
// sort) writes <model>.XRE or <model>.XRN, 0 only evaluates. Prints
// "Max Wave Front = n", or "Max Original Bandwidth = n" and "Max Renumbered
// Bandwidth = n" (with "wave", also the front of the derived element order).
// The routines' messages go to standard error. A refused argument or a model
// that cannot be read ends the program with 2 or 1.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/edit/resequence.h"
#include "app/model/files/model_read.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"
#include "tools/offscreen_model.h"

namespace {

int Usage()
{
    std::cerr << "usage: resequence <modelpath> wave <axis 1-3> <switch -1|0|1>\n"
                 "       resequence <modelpath> band <start node> <switch -1|0> [wave]\n";
    return 2;
}

void Tell(const std::vector<std::string>& messages)
{
    for (std::string m : messages) {
        for (char& c : m) {
            c = c == '\r' ? '\n' : c;
        }
        std::cerr << m << "\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6) {
        return Usage();
    }
    const std::string modelPath = argv[1];
    const std::string kind = argv[2];
    const bool wave = kind == "band" && argc == 6 && std::string(argv[5]) == "wave";
    if ((kind != "wave" && kind != "band") || (argc == 6 && !wave)) {
        return Usage();
    }
    // The axis or start node and the switch, read as every number a user
    // types: a word, a typo or a fraction is refused naming the argument.
    int axisOrNode = 0, switchValue = 0;
    if (!dumptools::ArgumentInt("resequence", argv, 3, -32768, 32767, axisOrNode) ||
        !dumptools::ArgumentInt("resequence", argv, 4, -32768, 32767, switchValue)) {
        return Usage();
    }
    const std::int16_t value = std::int16_t(axisOrNode);
    const std::int16_t fileSwitch = std::int16_t(switchValue);
    if (kind == "wave" && (value < 1 || value > 3)) {
        std::cerr << "resequence: the axis must be 1 (X), 2 (Y) or 3 (Z)\n";
        return 2;
    }
    if ((kind == "wave" && (fileSwitch < -1 || fileSwitch > 1)) ||
        (kind == "band" && fileSwitch != -1 && fileSwitch != 0)) {
        std::cerr << "resequence: the file switch must be -1, 0" << (kind == "wave" ? " or 1" : "") << "\n";
        return 2;
    }
    // A lock left by a session that has ended is taken over by the read.
    const model::LockState lock = model::ModelLockState(modelPath);
    if (lock == model::LockState::Held) {
        std::cerr << "resequence: " << modelPath
                  << " is open in a running Kestrav (it holds its .~US lock file): close it there.\n";
        return 1;
    }
    if (lock == model::LockState::LeftBehind) {
        std::cerr << "resequence: " << model::kModelLeftLockedMessage << "\n";
    }
    try {
        model::ModelStore store;
        store.InitModelStore();
        const common::ModelNames names = common::SplitModelPath(modelPath);
        store.ModelPath = modelPath;
        store.ModelName = names.ModelName;
        store.ModelDir = names.ModelDir;
        // The read re-creates the offset scratch file; one that was not there
        // before is removed again, so the run leaves only the file it writes.
        const std::filesystem::path scratch = common::ModelFile(modelPath, ".~OF");
        const bool scratchBefore = common::FileExistsNoCase(scratch);
        common::ScriptedPrompter prompter;
        const model::ReadModelResult read = model::ReadModel(store, model::kLockQuiet, prompter);
        Tell(prompter.Messages());
        if (read.Ok()) {
            model::LockModel(store, model::kLockRelease, prompter);
        }
        store.OffsetFile.Close();
        if (!scratchBefore) {
            std::error_code ec;
            std::filesystem::remove(scratch, ec);
        }
        if (!read.Ok()) {
            std::cerr << "resequence: " << modelPath << " could not be read\n";
            return 1;
        }

        bool written = true;
        if (kind == "wave") {
            const edit::WavefrontResult r = edit::WavefrontSort(store, value, fileSwitch);
            Tell(r.messages);
            written = fileSwitch == 0 || r.fileWritten;
            if (r.maxFront) {
                std::cout << "Max Wave Front =" << common::Str(*r.maxFront) << "\n";
            }
        } else {
            if (value < 1 || value > store.NodeCount) {
                std::cerr << "resequence: the start node must lie in 1.." << store.NodeCount << "\n";
                return 2;
            }
            const edit::BandwidthResult r = edit::BandwidthRenumber(store, value, fileSwitch, wave);
            Tell(r.messages);
            if (r.refused) {
                // As the dialog: no figures and no file for a numbering that
                // reaches nothing.
                return 2;
            }
            written = r.fileSwitch == 0 || r.fileWritten || (!wave && r.renumberedBandwidth == 0);
            std::cout << "Max Original Bandwidth =" << common::Str(r.originalBandwidth) << "\n"
                      << "Max Renumbered Bandwidth =" << common::Str(r.renumberedBandwidth) << "\n";
            if (wave) {
                std::cout << "Max Wave Front =" << common::Str(r.result) << "\n";
            }
        }
        std::cout.flush();
        return written && std::cout ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "resequence: " << e.what() << "\n";
        return 1;
    }
}
