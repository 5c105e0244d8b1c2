/*
 * Saves, reads and deletes combination files (".C") and results SET files (".Q") and then brings
 * the index record into line. Both kinds use the same CurComb, CombCount, CombCases and
 * CurCombTitle, so reading one replaces the other in memory. A read parses the whole file before
 * the session changes; a save first asks about a file whose last read was refused, then commits
 * the file, then writes the index. The remaining functions report where a merged case differs from
 * the factored sum, find the entries that use a case, append a batch command and protect the held
 * members while another entry is picked.
 */
#include "app/loads/combinations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/load_superposition.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/refused_files.h"
#include "common/text.h"

namespace loads {

namespace {

// A combination is written from number 1: the preparation runs no case 0.
std::int16_t CheckedCombinationNumber(const LoadContext& ctx, const char* what, int low = 0)
{
    // CurComb is text and is converted and checked here. The low limit defaults to 0, so a
    // combination 0 can still be read or deleted although it cannot be written, and a SET may be
    // numbered 0 in every mode.
    const auto n = ItemNumberFromText(ctx.session.CurComb, ctx.store.MaxNamedSets, low);
    if (!n) {
        throw std::invalid_argument(
            BadItemNumberText(what, ctx.session.CurComb, ctx.store.MaxNamedSets, low));
    }
    return *n;
}

std::string ReadText(const std::string& path)
{
    const auto bytes = common::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::int16_t CaseFromNumber(double v, const std::string& path)
{
    try {
        // The limit here is the 16-bit range, not MaxNamedSets: 40000 is refused with the file
        // named, while a case number above MaxNamedSets is accepted.
        return common::CInt(v);
    } catch (const common::OverflowError&) {
        throw common::FormatError(path + ": case number " + common::ShortForm(v) + " is out of range");
    }
}

// The cases listed in ctx.store.CombCases(1..CombCount), checked against the list.
int CheckedCount(const LoadContext& ctx, bool factors)
{
    const int count = ctx.session.CombCount;
    const model::ModelStore& s = ctx.store;
    // A negative count is an error here because the result is about to be written to a file. A
    // count of 0 passes even when the lists have no elements.
    if (count < 0 ||
        (count > 0 && (!s.CombCases.InRange(count) || (factors && !s.CombFactors.InRange(count))))) {
        throw std::out_of_range("Combination count " + std::to_string(count) + " exceeds its case list");
    }
    return count;
}

}  // namespace

namespace {

// What a combination file holds.
struct CombinationRead {
    // Cases and factors run in parallel for a combination; for a results SET the factors stay
    // empty.
    std::vector<std::int16_t> cases;
    std::vector<float> factors;
    std::string title;
};

// Reads a combination file whole. The numbers are read by the field reader
// the preparation reads the combination with: a word, a typo or a count or
// case with a fraction is refused naming the file, the line and the field,
// and nothing of the file is taken.
CombinationRead ReadCombination(const std::string& file, const std::string& path)
{
    common::ListInput in(ReadText(file));
    const auto countValue = common::NextListNumber(in, file, true);
    if (!countValue) {
        throw common::FormatError(path + ": the combination file is empty");
    }
    common::RefuseRestOfLine(in, file, "the number of cases");
    const std::int16_t count = CaseFromNumber(*countValue, path);
    // Without this check the loop would not run at all and the next line would be taken as the
    // title.
    if (count < 0) {
        throw common::FormatError(path + ": the number of cases is negative");
    }
    CombinationRead r;
    for (int i = 1; i <= count; ++i) {
        const auto c = common::NextListNumber(in, file, true);
        // The factor is asked for only when a case was found, so a file that ends early is
        // reported once, with its stated count.
        const auto f = c ? common::NextListNumber(in, file, false) : std::nullopt;
        if (!c || !f) {
            throw common::FormatError(path + ": the file holds fewer cases than its count of " +
                                      std::to_string(count));
        }
        // Each member has a line of its own. Extra text left standing would otherwise be read as
        // the next case or as the title.
        common::RefuseRestOfLine(in, file, "a case and its factor");
        // The range is tested while the value is still a double, since converting one beyond
        // FLT_MAX, such as 1e39, to float is undefined.
        if (!std::isfinite(*f) || std::fabs(*f) > FLT_MAX) {
            throw common::FormatError(path + ": factor " + common::ShortForm(*f) + " is out of range");
        }
        r.cases.push_back(CaseFromNumber(*c, path));
        r.factors.push_back(float(*f));
    }
    // A missing title line is not an error; the title is then empty.
    r.title = in.WholeLine().value_or(std::string());
    return r;
}

// Reads a results SET file whole: the title, then the case numbers. A case
// number is read by the field reader of every user's text: a word or a
// fraction is refused naming the file, the line and the field.
CombinationRead ReadResultSet(const std::string& file, const std::string& path)
{
    common::ListInput in(ReadText(file));
    CombinationRead r;
    r.title = in.WholeLine().value_or(std::string());
    while (auto f = in.Field()) {
        // An empty field is skipped and not read as case 0.
        if (f->empty()) {
            continue;
        }
        r.cases.push_back(CaseFromNumber(common::ListFieldValue(in, file, *f, true), path));
        // There is no count in a SET file, so the limit is enforced while reading. It keeps the
        // later conversion of the size to a 16-bit CombCount exact.
        if (r.cases.size() > 32767) {
            throw common::FormatError(path + ": more than 32767 cases");
        }
    }
    return r;
}

std::string CasesText(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " case" : " cases");
}

// A read that is refused is noted, so that no later save writes the little
// the session holds over the file; a read that succeeds lifts the note.
template <class R>
CombinationRead NotedRead(model::ModelStore& s, const std::string& file, const std::string& path, R&& read)
{
    try {
        CombinationRead r = read(file, path);
        // Notes are kept under the model's own path and not under the name found on disk, because
        // the save and delete branches look them up and lift them by that path.
        s.RefusedReads.Forget(path);
        return r;
    } catch (const std::exception& e) {
        s.RefusedReads.Note(path, e.what());
        // The exception goes on unchanged after the note, so the caller still learns why the read
        // failed.
        throw;
    }
}

// Whether the save may write `path` with `count` cases: a file whose read
// was refused is written over only when the user agrees (common::AgreedToWriteOver).
template <class R>
bool MayWriteOver(LoadContext& ctx, const std::string& path, int count, const char* title, R&& read)
{
    // The question sets the number of cases in memory against the number in the file. The file is
    // counted by the callback, which reads it again with the reader of its kind and can throw if
    // that read is refused again.
    return common::AgreedToWriteOver(ctx.store.RefusedReads, ctx.prompter, path,
                                     "the " + CasesText(std::size_t(std::max(count, 0))) + " shown", title,
                                     [&] {
                                         const std::string file = common::ResolveNoCase(path).string();
                                         return CasesText(read(file, path).cases.size());
                                     });
}

}  // namespace

bool CombinationFile(LoadContext& ctx, std::int16_t mode)
{
    // Mode 0 writes, 1 reads and 2 deletes. Any other mode does nothing and counts as success.
    if (mode < 0 || mode > 2) {
        return true;
    }
    model::ModelStore& s = ctx.store;
    LoadSession& ses = ctx.session;
    const std::int16_t m = CheckedCombinationNumber(ctx, "Combination", mode == 0 ? 1 : 0);
    const std::string path = common::CaseFile(s.ModelPath, ".C", m);

    if (mode == 0) {
        // The count is checked before the writer is opened, so a count that does not fit its lists
        // throws while the file is still untouched.
        const int count = CheckedCount(ctx, true);
        if (!MayWriteOver(ctx, path, count, "Load Case Combinations", ReadCombination)) {
            return false;
        }
        common::TextWriter out(path);
        out.Line(common::PrintLine().Integer(count).Str());
        for (int i = 1; i <= count; ++i) {
            out.Line(common::PrintLine()
                         .Text(std::to_string(s.CombCases[i]))
                         .Zone()
                         .Text(common::StrSingle(s.CombFactors[i]))
                         .Str());
        }
        // The reader takes exactly one line as the title, so it has to be written as one.
        out.Line(SingleLine(ses.CurCombTitle));
        out.Commit();
        // Only a completed write lifts the note; if Commit throws, the next save asks again.
        s.RefusedReads.Forget(path);
    } else if (mode == 1) {
        const auto found = common::FindFileNoCase(path);
        if (!found) {
            ctx.prompter.Message("Combination DOES not Exist", "Load Case Combinations");
            return false;
        }
        // The file is parsed into a separate value first. If it is refused, the exception passes
        // before any assignment below and the members in memory stay as they were.
        const CombinationRead r = NotedRead(s, found->string(), path, ReadCombination);
        const auto count = std::int16_t(r.cases.size());
        ses.CombCount = count;
        s.CombCases.Resize(0, count);
        s.CombFactors.Resize(0, count);
        for (int i = 1; i <= count; ++i) {
            s.CombCases[i] = r.cases[std::size_t(i - 1)];
            s.CombFactors[i] = r.factors[std::size_t(i - 1)];
        }
        ses.CurCombTitle = r.title;
        // PickWithoutHeldMembers compares this counter before and after a dialog to learn whether
        // a read succeeded, so every successful read has to raise it.
        ++ses.CombReads;
        return true;
    } else {
        // A combination whose file went already still frees its entry.
        common::DeleteFileExact(path);
        // With the file gone there is no unread content left to protect, so a later save need not
        // ask.
        s.RefusedReads.Forget(path);
    }
    // Reached after a write and after a delete, not after a read. CurNamedSet is stored as it
    // stands, so the caller must have filled it for the entry, in use or freed, beforehand.
    // Because the file comes first, a failed write leaves the index record unchanged.
    WriteNamedSet(s.ModelPath, kCombinationIndex, m, ses.CurNamedSet);
    return true;
}

std::vector<std::string> CombinationNotSumItems(const LoadContext& ctx, const std::vector<int>& entries)
{
    // `entries` holds positions in CombCases, not case numbers. The text of each case file is
    // gathered with its factor and compared by the shared superposition check; positions outside
    // the lists are passed over.
    const model::ModelStore& s = ctx.store;
    std::vector<common::CombinedCase> cases;
    for (const int k : entries) {
        if (!s.CombCases.InRange(k) || !s.CombFactors.InRange(k)) {
            continue;
        }
        common::CombinedCase c{std::to_string(s.CombCases[k]), s.CombFactors[k], {}};
        try {
            common::TextReader in(common::CaseFile(s.ModelPath, ".L", s.CombCases[k]));
            while (auto line = in.ReadLine()) {
                c.Lines.push_back(std::move(*line));
            }
        } catch (const std::exception&) {
            // A case whose file cannot be read is left out whole, including lines already read,
            // because it joins `cases` only after the loop. The answer then speaks for the
            // remaining cases only.
            continue;
        }
        cases.push_back(std::move(c));
    }
    // The smallest of the three bounds keeps both arrays within range: with a RestCount of 10 and
    // a RestNode that ends at 8, only records 1..8 are searched.
    const int top = std::min({int(s.RestCount), s.RestNode.Hi(), s.RestCodes.Hi2()});
    const auto restrained = [&s, top](int node, int freedom) {
        for (int r = 1; r <= top; ++r) {
            // A node may appear in several restraint records, so the search goes on until one has
            // a code of at least 1 for this freedom.
            if (s.RestNode[r] == node && s.RestCodes.At(freedom, r) >= 1) {
                return true;
            }
        }
        return false;
    };
    return common::NotFactoredSumItems(cases, restrained, CaseView(s));
}

std::string NotFactoredSumMessage(const std::string& head, const std::vector<std::string>& items)
{
    constexpr std::size_t kItemsShown = 20;
    return head +
           ". The merged case is not the factored sum of its cases: solved as one case, it differs from "
           "their own results added with their factors:\n" +
           common::NotFactoredSumList(items, kItemsShown, "\n");
}

bool ResultSetFile(LoadContext& ctx, std::int16_t mode)
{
    if (mode < 0 || mode > 2) {
        return true;
    }
    model::ModelStore& s = ctx.store;
    LoadSession& ses = ctx.session;
    // Unlike a combination, a SET may be written under number 0, so the default low limit serves
    // all modes.
    const std::int16_t m = CheckedCombinationNumber(ctx, "Result set");
    const std::string path = common::CaseFile(s.ModelPath, ".Q", m);

    if (mode == 0) {
        const int count = CheckedCount(ctx, false);
        if (!MayWriteOver(ctx, path, count, "Processed results SET", ReadResultSet)) {
            return false;
        }
        common::TextWriter out(path);
        // The title line is written even when it is empty. The reader takes the first line as the
        // title without looking at it, so leaving it out would lose the first case.
        out.Line(SingleLine(ses.CurCombTitle));
        for (int i = 1; i <= count; ++i) {
            out.Line(std::to_string(s.CombCases[i]));
        }
        out.Commit();
        s.RefusedReads.Forget(path);
    } else if (mode == 1) {
        const auto found = common::FindFileNoCase(path);
        if (!found) {
            ctx.prompter.Message("SET DOES not Exist", "Processed results SET");
            return false;
        }
        const CombinationRead r = NotedRead(s, found->string(), path, ReadResultSet);
        ses.CurCombTitle = r.title;
        ses.CombCount = std::int16_t(r.cases.size());
        // Only the case list is resized and filled. CombFactors keeps what it held before, so
        // after reading a SET its factors do not belong to these members.
        s.CombCases.Resize(0, int(r.cases.size()));
        for (std::size_t i = 0; i < r.cases.size(); ++i) {
            s.CombCases[int(i) + 1] = r.cases[i];
        }
        ++ses.CombReads;
        return true;
    } else {
        common::DeleteFileExact(path);
        s.RefusedReads.Forget(path);
    }
    WriteNamedSet(s.ModelPath, kResultSetIndex, m, ses.CurNamedSet);
    return true;
}

std::vector<std::string> EntriesUsingCase(const std::string& modelPath, int maxNamedSets, int caseNo)
{
    struct Kind {
        const char* index;
        const char* ext;
        const char* name;
        CombinationRead (*read)(const std::string&, const std::string&);
    };
    // Pairing each index with its extension and reader lets one loop serve both kinds; the two
    // readers share a signature and only their case lists are used here.
    const Kind kinds[] = {{kCombinationIndex, ".C", "Combination", ReadCombination},
                          {kResultSetIndex, ".Q", "Results SET", ReadResultSet}};
    std::vector<std::string> out;
    for (const Kind& k : kinds) {
        std::vector<NamedSetRecord> recs;
        try {
            recs = ReadNamedSetIndex(modelPath, k.index, maxNamedSets + 1);
        } catch (const std::exception& e) {
            // An index that cannot be read adds its error text to the result, and the files of
            // that kind are not searched. A result that is not empty thus means that the case is
            // used or that its use could not be ruled out.
            out.emplace_back(e.what());
            continue;
        }
        // Every file the combination command would open, listed in the index
        // or not (it reads a file it finds either way).
        for (int n = 0; n <= maxNamedSets; ++n) {
            const std::string path = common::CaseFile(modelPath, k.ext, n);
            const std::optional<std::filesystem::path> found = common::FindFileNoCase(path);
            if (!found) {
                continue;
            }
            // The index only supplies the title. Combination 2 described as "Wind" is reported as
            // "Combination 2 (Wind)", an unlisted file as "Combination 2".
            const bool listed = n < int(recs.size()) && recs[std::size_t(n)].InUse();
            const std::string title = listed ? common::Trim(recs[std::size_t(n)].Description) : std::string();
            const std::string name =
                std::string(k.name) + " " + std::to_string(n) + (title.empty() ? "" : " (" + title + ")");
            try {
                // The reader is called directly and not through NotedRead, so this search neither
                // sets nor lifts a refused-read note.
                const std::vector<std::int16_t> cases = k.read(found->string(), path).cases;
                if (std::find(cases.begin(), cases.end(), caseNo) != cases.end()) {
                    out.push_back(name);
                }
            } catch (const std::exception& e) {
                out.push_back(name + ", whose file was not read: " + e.what());
            }
        }
    }
    return out;
}

std::string BatchExtension(const std::string& modelPath)
{
    // BRM stands unless the first field of the first line of the ".XBT" file names another
    // extension; a missing file, an empty one or a blank field keeps it.
    std::string ext = "BRM";
    const auto xbt = common::FindFileNoCase(common::ModelFile(modelPath, ".XBT"));
    if (xbt) {
        common::TextReader in(*xbt);
        if (auto first = in.ReadLine()) {
            const auto fields = common::SplitListFields(*first);
            const std::string field = fields.empty() ? std::string() : common::Trim(fields.front());
            if (!field.empty()) {
                ext = field;
            }
        }
    }
    // The extension becomes part of a file name: a slash would point into another folder, and a
    // null character would end the name early.
    if (ext.find('/') != std::string::npos || ext.find('\0') != std::string::npos) {
        throw common::FormatError(common::ModelFile(modelPath, ".XBT") + ": batch extension \"" + ext +
                                  "\" is not a file extension");
    }
    return ext;
}

bool AppendBatchCommand(LoadContext& ctx, std::string& line, const std::function<bool()>& beforeAppend)
{
    const std::string ext = BatchExtension(ctx.store.ModelPath);
    // A line of "-" is a query: it is replaced by the extension, for example BRM, and nothing is
    // asked or written. The false returned then means only that no command was appended.
    if (line == "-") {
        line = ext;
        return false;
    }
    if (ctx.prompter.Ask(line, "Append Command Line to Batch File", common::Buttons::OkCancel) !=
        common::Answer::Ok) {
        return false;
    }
    // A batch file the user made read-only is refused before the run writes
    // anything of its own.
    const std::string batchFile = ctx.store.ModelPath + "." + ext;
    common::RefuseReadOnlyFile(common::ResolveNoCase(batchFile));
    // The callback runs after the user has agreed and the read-only check has passed, but before
    // the batch file is opened. If it returns false, no command is appended.
    if (beforeAppend && !beforeAppend()) {
        return false;
    }
    common::TextWriter out(batchFile, common::TextWriter::Mode::Append);
    out.Line(line);
    out.Commit();
    return true;
}

bool PickWithoutHeldMembers(LoadSession& session, std::int16_t& dialogMode, std::int16_t request,
                            const std::function<void()>& select)
{
    const std::int16_t heldCount = session.CombCount;
    const std::string heldTitle = session.CurCombTitle;
    const std::string heldComb = session.CurComb;
    const std::uint32_t reads = session.CombReads;
    // Only the count and the title are emptied. The elements of CombCases and CombFactors stay in
    // place, which is why restoring the count is enough to bring the held members back when no
    // file was read.
    session.CombCount = 0;
    session.CurCombTitle.clear();
    dialogMode = request;
    if (select) {
        select();
    }
    // A pick whose file was refused leaves the number held before: its
    // members stand with it, or a save would write that file short.
    const bool kept = session.CombReads == reads && session.CurComb == heldComb;
    if (dialogMode == request && !kept) {
        return true;
    }
    session.CombCount = heldCount;
    session.CurCombTitle = heldTitle;
    // A confirmed pick returns true even when the held members were put back; a request code
    // changed by the dialog, as Cancel does, gives false.
    return dialogMode == request;
}

}  // namespace loads
