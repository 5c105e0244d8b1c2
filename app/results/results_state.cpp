/*
 * Keeps one results file object for each view and opens a result case into the active one: a save
 * left unfinished is completed first, then the header is read, and a failure of either step is
 * shown as a message and returned as false.
 */
#include "app/results/results_state.h"

#include "app/model/save/save_stage.h"
#include "app/session/session.h"
#include "common/prompter.h"

namespace results {

ResultsFile& ResultsState::OfView(int v)
{
    if (v < 0) {
        v = 0;
    }
    if (std::size_t(v) >= views_.size()) {
        // Growing the vector may move its elements, so a reference from an earlier OfView call
        // must not be used after a request for a higher view.
        views_.resize(std::size_t(v) + 1);
    }
    return views_[std::size_t(v)];
}

ResultsFile& ResultsState::Active(const shell::Session& s)
{
    return OfView(s.CurView);
}

bool OpenResultCase(shell::Session& s, ResultsState& r, std::int16_t resultCase)
{
    try {
        // A filing of results killed inside its commit is finished first.
        if (const std::string done = model::FinishUnfinishedSave(s.store.ModelPath); !done.empty()) {
            s.prompter.Message(done, shell::kProduct);
        }
    } catch (const std::exception& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    try {
        if (r.Active(s).ReadHeader(ResultsFile::PathOf(s.store.ModelPath, resultCase), CountsOf(s.store)) ==
            ResultsFile::Header::SizeChanged) {
            s.prompter.Message(kModelSizeChanged, shell::kProduct, common::Icon::Critical);
            return false;
        }
    } catch (const ResultsError& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace results
