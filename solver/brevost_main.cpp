// Brevost, the out-of-core linear solver: started by the main program after
// the preparation program with the model as its one argument ("--model=" and
// the model path), whose own control file it then reads; without one it reads
// ANAL.CNT of the user folder, as a batch run does.
#include <unistd.h>
#include <iostream>
#include <string>

#include "common/model_names.h"
#include "solver/driver/solver_main.h"

int main(int argc, char** argv)
{
    solver::Console console(std::cout, std::cerr, std::cin, ::isatty(STDIN_FILENO) == 1);
    solver::SolverEnvironment env;
    env.joinStarterLock = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(common::kModelOption, 0) == 0) {
            env.modelPath = arg.substr(common::kModelOption.size());
        }
    }
    return solver::SOLVMAIN(env, console);
}
