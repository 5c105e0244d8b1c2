// The results of the cases shown in the views: one results file header per
// view, read when a case is brought into that view, and the opening of a
// case with its messages.
#pragma once

#include <cstdint>
#include <vector>

#include "app/results/results_file.h"

namespace shell {
class Session;
}

namespace results {

class ResultsState {
public:
    // The results of view v (any number of views); an empty one until a case
    // is read into it.
    ResultsFile& OfView(int v);
    ResultsFile& Active(const shell::Session& s);

private:
    std::vector<ResultsFile> views_;
};

// Reads the header of resultCase into the active view's results. A changed
// model size gives the critical message kModelSizeChanged and a missing or
// damaged file a message naming it; false then, and nothing of the view's
// results changes.
bool OpenResultCase(shell::Session& s, ResultsState& r, std::int16_t resultCase);

}  // namespace results
