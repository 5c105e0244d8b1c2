// Brevost, the out-of-core linear solver: started by the main program after
// the preparation program, with no command line.
#include <unistd.h>
#include <iostream>

#include "solver/driver/solver_main.h"

int main()
{
    solver::Console console(std::cout, std::cerr, std::cin, ::isatty(STDIN_FILENO) == 1);
    return solver::SOLVMAIN(solver::SolverEnvironment{}, console);
}
