#include "app/session/load_session.h"

#include <ctime>
#include <exception>
#include <functional>

#include "app/model/save/save_stage.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"

namespace loads {

namespace {

// The case file's bytes as a short text (its size and a hash of them):
// a file written again with the same bytes is the case this window holds.
// Empty when there is no file; "unreadable" when it cannot be read.
std::string CaseFileStamp(const model::ModelStore& store, int caseNo)
{
    const auto found = common::FindFileNoCase(common::CaseFile(store.ModelPath, ".L", caseNo));
    if (!found) {
        return {};
    }
    try {
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(*found);
        const std::string text(bytes.begin(), bytes.end());
        return std::to_string(text.size()) + ":" + std::to_string(std::hash<std::string>{}(text));
    } catch (const std::exception&) {
        return "unreadable";
    }
}

}  // namespace

void NoteCaseOnDisc(const model::ModelStore& store, LoadSession& session, int caseNo)
{
    session.OpenCase = {caseNo, CaseFileStamp(store, caseNo), store.SetOnDisc};
}

CaseOnDiscCheck CheckCaseOnDisc(const model::ModelStore& store, const LoadSession& session, int caseNo)
{
    const LoadSession::CaseOnDisc& noted = session.OpenCase;
    if (caseNo < 0) {
        return {};
    }
    const std::string number = std::to_string(caseNo);
    const std::string path = common::CaseFile(store.ModelPath, ".L", caseNo);
    // The model saved anew by another window or program since this window
    // read or saved it: the loads held here stand on labels that save may
    // have renumbered or deleted, whether or not it touched the case file.
    // Only the case this window opened on the model it holds is judged so: a
    // case it never read (a merge's target) carries no labels of its own.
    const bool opened = noted.Case == caseNo && noted.Set == store.SetOnDisc;
    if (opened && !store.SetOnDisc.empty() && model::SetFingerprint(store.ModelPath) != store.SetOnDisc) {
        const std::string file = CaseFileStamp(store, caseNo);
        const bool touched = file != noted.File;
        return {
            CaseOnDiscState::ChangedWithModel,
            "Load case " + number +
                " has not been saved: the model was saved by another window or program since it was read "
                "here" +
                (touched ? ", and the case file " + path + (file.empty() ? " was deleted" : " was changed") +
                               " since as well"
                         : std::string()) +
                ". The loads held here stand on the nodes and elements of the model as this window read it, "
                "which that save may have renumbered or deleted: written back, they could load other nodes "
                "and elements.\r\rTo go on, open the model again, then load case " +
                number + ", and make the changes there."};
    }
    const std::string file = CaseFileStamp(store, caseNo);
    // A model read, made or saved here since stands on labels of its own:
    // the note was of another model.
    if (noted.Case != caseNo || noted.Set != store.SetOnDisc || file == noted.File) {
        return {};
    }
    const bool deleted = file.empty();
    const std::string how = deleted ? " was deleted" : (noted.File.empty() ? " was saved" : " was changed");
    return {
        CaseOnDiscState::ChangedElsewhere,
        "Load case " + number + " (" + path + ")" + how +
            " by another window or program since it was opened here.\r\r" +
            (deleted
                 ? "Save it again under that number ?\r(No leaves it deleted; the loads here stay unsaved)"
                 : "Write the loads held here over it ?\r(No keeps the file as it is; the loads here "
                   "stay unsaved)")};
}

std::tm LocalNow(const LoadSession& session)
{
    if (session.hooks.Now) {
        return session.hooks.Now();
    }
    const std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

}  // namespace loads
