// modeldump <modelpath>: reads a saved model set and lists it as text on
// standard output, one item per line. The model path is the folder and the
// model name without extension. Messages of the read go to standard error;
// the program ends with 1 when the model cannot be read.
//
// modeldump <file>.mdl: interprets a definition text into a fresh store and
// lists that instead. The scratch files the interpreter needs are made in a
// temporary folder, so no model's own files are touched; every line that
// cannot be interpreted is named on standard error and the program ends
// with 1.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/model/files/model_read.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_dump.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"

namespace {

int DumpDefinitionText(const std::filesystem::path& mdl)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) {
        folder = fs::current_path();
    }
    folder /= "modeldump-" + std::to_string(::getpid());
    fs::create_directories(folder);
    int status = 0;
    {
        model::ModelStore store;  // default capacities
        common::ScriptedPrompter prompter;
        std::vector<model::MdlError> errors;
        const int failed = model::InterpretModelFile(store, mdl, folder, prompter, &errors);
        for (const model::MdlError& e : errors) {
            std::cerr << e.Message() << "\n";
        }
        if (failed > 0) {
            std::cerr << "modeldump: " << failed << " line(s) of " << mdl.string()
                      << " could not be interpreted\n";
            status = 1;
        }
        model::DumpModel(store, std::cout);
        std::cout.flush();
        store.OffsetFile.Close();
        store.PipeParamFile.Close();
        if (!std::cout) {
            status = 1;
        }
    }
    fs::remove_all(folder, ec);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: modeldump <modelpath>   (folder and model name, no extension)\n"
                     "       modeldump <file>.mdl    (interprets a definition text)\n";
        return 2;
    }
    const std::string modelPath = argv[1];
    const std::filesystem::path argPath(modelPath);
    if (common::SameNameNoCase(argPath.extension().string(), ".mdl")) {
        try {
            return DumpDefinitionText(argPath);
        } catch (const std::exception& e) {
            std::cerr << "modeldump: " << e.what() << "\n";
            return 1;
        }
    }
    try {
        model::ModelStore store;  // default capacities
        store.InitModelStore();
        const common::ModelNames names = common::SplitModelPath(modelPath);
        store.ModelPath = modelPath;
        store.ModelName = names.ModelName;
        store.ModelDir = names.ModelDir;

        // Reading re-creates the offset scratch file of the model, which an
        // open session keeps its offsets in; a locked model is left alone.
        // A lock left by a session that has ended is taken over by the read.
        const model::LockState lock = model::ModelLockState(modelPath);
        if (lock == model::LockState::Held) {
            std::cerr << "modeldump: " << modelPath
                      << " is open in a running Kestrav (it holds its .~US lock file): close it there.\n";
            return 1;
        }
        if (lock == model::LockState::LeftBehind) {
            std::cerr << "modeldump: " << model::kModelLeftLockedMessage << "\n";
        }

        // The read re-creates the scratch file; one that was not there before
        // is removed again at the end, so that the listing leaves no trace.
        const std::filesystem::path scratch = common::ModelFile(modelPath, ".~OF");
        const bool scratchBefore = common::FileExistsNoCase(scratch);

        common::ScriptedPrompter prompter;
        const model::ReadModelResult result = model::ReadModel(store, model::kLockQuiet, prompter);
        for (std::string message : prompter.Messages()) {
            // Message lines are separated by carriage returns.
            for (char& c : message) {
                c = c == '\r' ? '\n' : c;
            }
            std::cerr << message << "\n";
        }
        if (!result.Ok()) {
            std::cerr << "modeldump: " << modelPath << " could not be read\n";
            if (!scratchBefore) {
                std::filesystem::remove(scratch);
            }
            return 1;
        }
        // The lock taken by the read is released however the listing ends.
        struct Release {
            model::ModelStore& store;
            common::Prompter& prompter;
            const std::filesystem::path& scratch;
            bool keepScratch;
            ~Release()
            {
                model::LockModel(store, model::kLockRelease, prompter);
                store.OffsetFile.Close();
                if (!keepScratch) {
                    std::error_code ec;
                    std::filesystem::remove(scratch, ec);
                }
            }
        } release{store, prompter, scratch, scratchBefore};

        int status = 0;
        if (store.PipeTablesPresent == 1) {
            store.AllocPipeTables(0);
            std::string problem;
            if (!model::ReadPipeTables(store, &problem)) {
                std::cerr << "modeldump: " << problem << "\n";
                status = 1;
            }
        }
        model::DumpModel(store, std::cout);
        std::cout.flush();
        return std::cout ? status : 1;
    } catch (const std::exception& e) {
        std::cerr << "modeldump: " << e.what() << "\n";
        return 1;
    }
}
