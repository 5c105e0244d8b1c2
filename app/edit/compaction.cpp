/*
 * Closes the gaps that unused property codes and deleted couples leave in the model's tables, and
 * writes the active groups to the clipboard file. For properties, the codes in use are marked,
 * Compact turns the marks into a two-way table, the elements are renumbered through Map and the
 * rows are then copied down. The load case files are not rewritten at that point: the code map
 * waits in the session's PendingGeomCodes, is composed with any later compaction, and is applied
 * and emptied by CarryGeomCodes. Couple compaction likewise hands a label map to
 * PendingLabelEdits.
 */
#include "app/edit/compaction.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/edit/edit_context.h"
#include "app/loads/load_maintenance.h"
#include "app/model/language/mdl_writer.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "app/session/session.h"
#include "common/files.h"
#include "common/old_labels.h"
#include "common/text.h"

namespace edit {

namespace {

// Does nothing when either index lies outside the table. The compaction loops run one list of
// moves over many tables without comparing their bounds, so the range test has to be here.
template <class T>
void MoveRow(common::Array1<T>& a, int from, int to)
{
    if (a.InRange(from) && a.InRange(to)) {
        a[to] = a[from];
    }
}

// The property code is the second index of a two-dimensional table, so a row is the whole run of
// the first index at one code. The first index needs no test because the loop takes it from the
// table's own bounds.
template <class T>
void MoveRow(common::Array2<T>& a, int from, int to)
{
    if (from < a.Lo2() || from > a.Hi2() || to < a.Lo2() || to > a.Hi2()) {
        return;
    }
    for (int j = a.Lo1(); j <= a.Hi1(); ++j) {
        a(j, to) = a(j, from);
    }
}

// Old code of each new code (index 1..) and new code of each old code, for
// codes 1..count of which `used` marks the ones in use; codes keep their order.
struct Renumbering {
    // Entry 0 of oldOf is a filler so that new codes index it directly, which is why Count is the
    // size less one. In newOf a 0 means that the old code is dropped.
    std::vector<int> oldOf{0}, newOf;
    int Count() const { return int(oldOf.size()) - 1; }
    // The new code of `code`, or `code` itself outside the table or unused.
    int Map(int code) const
    {
        // An unused code comes back unchanged, so the result does not show whether a code was
        // dropped. Code that must see deletions reads newOf directly, as Followed does.
        return code >= 1 && code < int(newOf.size()) && newOf[std::size_t(code)] > 0
                   ? newOf[std::size_t(code)]
                   : code;
    }
};

// With codes 1 and 3 of three in use, oldOf becomes {0, 1, 3} and newOf {0, 1, 0, 2}: code 3 turns
// into 2 and code 2 has no successor. Entry 0 of the marks is skipped, so a table without codes
// gives a count of 0.
Renumbering Compact(const std::vector<bool>& used)
{
    Renumbering r;
    r.newOf.assign(used.size(), 0);
    for (std::size_t m = 1; m < used.size(); ++m) {
        if (used[m]) {
            r.oldOf.push_back(int(m));
            // Count is read after the push, so it is already the new code of m.
            r.newOf[m] = r.Count();
        }
    }
    return r;
}

// Codes that name no row, 0 and negatives included, are ignored, so callers can pass what an
// element holds without testing it first.
void Mark(std::vector<bool>& used, int code)
{
    if (code >= 1 && code < int(used.size())) {
        used[std::size_t(code)] = true;
    }
}

// Whether a load case of the model holds loads by geometric property code.
bool CasesHoldPropertyLoads(const model::ModelStore& st)
{
    namespace fs = std::filesystem;
    if (st.ModelPath.empty()) {
        return false;
    }
    const fs::path model(st.ModelPath);
    // A case file is recognised by the model's file name followed by .L and at least one digit,
    // compared in capitals. For a model BEAM.MDL, beam.mdl.l12 passes, while BEAM.MDL.L and
    // BEAM.MDL.L1X do not.
    const std::string stem = common::UCase(model.filename().string()) + ".L";
    std::error_code ec;
    // With the error code argument, a folder that cannot be opened gives an empty loop, and so the
    // answer false, instead of an exception.
    for (const fs::directory_entry& f : fs::directory_iterator(model.parent_path(), ec)) {
        const std::string name = common::UCase(f.path().filename().string());
        if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0 ||
            !std::all_of(name.begin() + std::ptrdiff_t(stem.size()), name.end(),
                         [](unsigned char ch) { return std::isdigit(ch) != 0; })) {
            continue;
        }
        std::ifstream in(f.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // Six characters are enough for the longest of the three words, PPRESS. One matching
            // line settles the answer, so nothing after it is read.
            const std::string word = common::UCase(common::Trim(line)).substr(0, 6);
            if (word.rfind("PUDL", 0) == 0 || word.rfind("PTEMP", 0) == 0 || word.rfind("PPRESS", 0) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The geometric codes the elements use (their own and their taper's).
std::vector<bool> GeomCodesUsed(const model::ModelStore& st)
{
    const int elements = std::min<int>(st.ElementCount, st.ElemGeom.Hi());
    // One entry more than the count, so that a code is its own index; a negative count is treated
    // as none.
    std::vector<bool> used(std::size_t(std::max<int>(st.GeomCount, 0)) + 1, false);
    for (int e = 1; e <= elements; ++e) {
        if (st.ElemGeom[e] >= 0) {
            Mark(used, st.ElemGeom[e]);
        }
        // The sign of a taper code is not part of the code: -3 keeps row 3 in use just as 3 does.
        Mark(used, std::abs(int(st.ElemTaper[e])));
    }
    return used;
}

// `pending` (the codes the load cases name, mapped to the codes before this
// compaction; empty: the same codes) taken on through it: [old] = new, 0
// deleted.
std::vector<std::int16_t> Followed(const std::vector<std::int16_t>& pending, const Renumbering& geom)
{
    // With nothing pending the map is newOf itself, where a dropped code already stands as 0.
    if (pending.empty()) {
        std::vector<std::int16_t> now(geom.newOf.size(), 0);
        for (std::size_t m = 1; m < geom.newOf.size(); ++m) {
            now[m] = std::int16_t(geom.newOf[m]);
        }
        return now;
    }
    // The two maps are composed, still indexed by the code the load cases name. If an earlier
    // compaction took 5 to 4 and this one takes 4 to 3, entry 5 becomes 3. An entry that is
    // already 0 fails the range test and stays 0, so a deleted code never comes back.
    std::vector<std::int16_t> now = pending;
    for (std::size_t m = 1; m < now.size(); ++m) {
        const int code = now[m];
        now[m] = std::int16_t(code >= 1 && code < int(geom.newOf.size()) ? geom.newOf[std::size_t(code)] : 0);
    }
    return now;
}

// The code map as the load cases take it.
common::Array1<std::int16_t> CaseMap(const std::vector<std::int16_t>& codes)
{
    // Needs at least entry 0 in the list. Followed supplies it because newOf has one entry even
    // for an empty property table, and CarryGeomCodes returns before this on an empty map.
    common::Array1<std::int16_t> map(0, int(codes.size()) - 1);
    for (std::size_t m = 1; m < codes.size(); ++m) {
        map[int(m)] = codes[m];
    }
    return map;
}

}  // namespace

std::string DeletedCodeLoadsNotice(const shell::Session& s)
{
    // Builds the same map DeleteUnusedProperties would store, but only in a temporary, so asking
    // changes neither the model nor the pending codes. The two must go on sharing GeomCodesUsed,
    // Compact and Followed, or the notice would name other loads than those the save removes.
    const std::vector<std::string> named = loads::LoadsTakenAway(
        s.store, 3, CaseMap(Followed(s.PendingGeomCodes, Compact(GeomCodesUsed(s.store)))));
    if (named.empty()) {
        return {};
    }
    std::string text =
        "These loads name geometric property codes that no element uses, which are deleted; they are "
        "removed from the load cases when the model is saved:";
    for (const std::string& n : named) {
        text += "\r" + n;
    }
    return text;
}

// An empty map means that no geometric code has been deleted since the last call, and the load
// files are then left alone. The map is used up by one call, so a second call does nothing.
void CarryGeomCodes(shell::Session& s)
{
    if (s.PendingGeomCodes.empty()) {
        return;
    }
    // The cases a renumbering left on the labels before it follow the codes
    // too (a code is no label), and keep their write times, so that they
    // still read as older than the list of such files.
    const common::FileWriteTimes stale = common::WriteTimesOf(common::FilesWithOldLabels(s.store.ModelPath));
    std::vector<std::string> dropped;
    const std::vector<std::string> failed =
        loads::RenumberLoadFiles(s.store, 3, CaseMap(s.PendingGeomCodes), &dropped);
    common::PutBackWriteTimes(stale);
    // The map is dropped even when some files failed. Those files are not tried again; the message
    // below is what tells the user about them. Kept, the map would be applied a second time to the
    // cases already on the new codes.
    s.PendingGeomCodes.clear();
    std::string text;
    if (!dropped.empty()) {
        text = "These loads named geometric property codes that were deleted as unused, and were removed:\r";
        for (const std::string& d : dropped) {
            text += d + "\r";
        }
    }
    // Dropped loads and failed files are gathered into one message, with a blank line between the
    // two parts when both occur.
    if (!failed.empty()) {
        text += (text.empty() ? "" : "\r");
        text +=
            "These load cases could not be brought up to the new property codes and were left as they "
            "were:\r";
        for (const std::string& f : failed) {
            text += f + "\r";
        }
        text += "\rCheck them before the model is analysed.";
    }
    if (!text.empty()) {
        s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
    }
}

// The order matters: both renumberings are worked out from the untouched element codes, the
// pending map is extended while GeomCount still has its old value, the elements are renumbered,
// the rows are moved, and the counts are stored last.
void DeleteUnusedProperties(EditContext& c)
{
    model::ModelStore& st = c.st;
    if (CasesHoldPropertyLoads(st)) {
        c.s.prompter.Message(
            "This may change the property code based coefficient data in the \r"
            "Load Case Files (PUDL, PTEMP, PPRESS) - Check them and update if necessary",
            shell::kProduct);
    }
    const int elements = std::min<int>(st.ElementCount, st.ElemGeom.Hi());
    std::vector<bool> matUsed(std::size_t(std::max<int>(st.MatCount, 0)) + 1, false);
    bool typeSeven = false;
    for (int e = 1; e <= elements; ++e) {
        Mark(matUsed, st.ElemMat[e]);
        // One element of type 7 anywhere is enough to leave the couple property codes alone. The
        // flag is gathered here and acted on once the geometric and material tables are done.
        typeSeven = typeSeven || st.BeamType[e] == 7;
    }
    const Renumbering geom = Compact(GeomCodesUsed(st)), mat = Compact(matUsed);
    // The load cases name codes until the save brings them up.
    if (geom.Count() != st.GeomCount) {
        c.s.PendingGeomCodes = Followed(c.s.PendingGeomCodes, geom);
    }
    for (int e = 1; e <= elements; ++e) {
        if (st.ElemGeom[e] >= 0) {
            st.ElemGeom[e] = std::int16_t(geom.Map(st.ElemGeom[e]));
        }
        const int taper = st.ElemTaper[e];
        // The absolute value is mapped and the sign put back: if code 3 becomes 2, a taper of -3
        // becomes -2. A taper of 0 stays 0.
        const int mapped = geom.Map(std::abs(taper));
        st.ElemTaper[e] = std::int16_t(taper < 0 ? -mapped : mapped);
        st.ElemMat[e] = std::int16_t(mat.Map(st.ElemMat[e]));
    }
    const bool pipe = st.PipeTablesPresent == 1;
    // A row's old code is never below its new one: ascending copies read
    // every row before it is overwritten.
    for (int b = 1; b <= geom.Count(); ++b) {
        // With codes 1 and 3 kept, the first pass copies row 1 onto itself and the second copies
        // row 3 over row 2. A column added to the geometric tables needs its own move here, or it
        // would stay with the old codes.
        const int a = geom.oldOf[std::size_t(b)];
        MoveRow(st.GeomDesig, a, b), MoveRow(st.GeomKind, a, b), MoveRow(st.GeomOD, a, b);
        MoveRow(st.GeomWall, a, b), MoveRow(st.GeomType, a, b), MoveRow(st.GeomArea, a, b);
        MoveRow(st.GeomIz, a, b), MoveRow(st.GeomIy, a, b), MoveRow(st.GeomJ, a, b);
        MoveRow(st.GeomShearAreaY, a, b), MoveRow(st.GeomShearAreaZ, a, b);
        MoveRow(st.GeomStressModY, a, b), MoveRow(st.GeomStressModZ, a, b);
        MoveRow(st.GeomTorsionMod, a, b), MoveRow(st.GeomTorsionStressMod, a, b);
        MoveRow(st.GeomStressPtY, a, b), MoveRow(st.GeomStressPtZ, a, b);
        MoveRow(st.GeomShape, a, b), MoveRow(st.GeomSectionPair, a, b), MoveRow(st.GeomColour, a, b);
        if (pipe) {
            MoveRow(st.GeomExt1, a, b), MoveRow(st.GeomExt2, a, b), MoveRow(st.GeomExt3, a, b);
            MoveRow(st.GeomExt4, a, b), MoveRow(st.GeomExt5, a, b), MoveRow(st.GeomExt6, a, b);
            MoveRow(st.GeomExt7, a, b);
        }
    }
    for (int b = 1; b <= mat.Count(); ++b) {
        const int a = mat.oldOf[std::size_t(b)];
        MoveRow(st.MatE, a, b), MoveRow(st.MatG, a, b), MoveRow(st.MatNu, a, b);
        MoveRow(st.MatDensity, a, b), MoveRow(st.MatAlpha, a, b), MoveRow(st.MatYield, a, b);
        MoveRow(st.MatUltimate, a, b), MoveRow(st.MatName, a, b);
        if (pipe) {
            MoveRow(st.MatExt1, a, b), MoveRow(st.MatExt2, a, b), MoveRow(st.MatExt3, a, b);
            MoveRow(st.MatExt4, a, b);
            MoveRow(st.MatTempTab, a, b), MoveRow(st.MatTempTab2, a, b);
            MoveRow(st.MatTempTab3, a, b), MoveRow(st.MatTempTab4, a, b);
        }
    }
    // Codes are only taken away, never reordered among those kept: equal
    // counts leave every code where it was.
    if (geom.Count() != st.GeomCount || mat.Count() != st.MatCount) {
        st.ModelModified = 1;
    }
    // Stored only after the comparison above, which needs the old counts. Rows beyond the new
    // count are not cleared.
    st.GeomCount = std::int16_t(geom.Count());
    st.MatCount = std::int16_t(mat.Count());
    if (typeSeven) {
        return;
    }

    // Deleted couples keep their codes in use.
    const int couples = std::min<int>(st.CoupleCount, st.CoupleProp.Hi());
    // Sized and indexed like the other marks, by couple property code from 1, with entry 0 unused.
    std::vector<bool> propUsed(std::size_t(std::max<int>(st.CouplePropCount, 0)) + 1, false);
    for (int k = 1; k <= couples; ++k) {
        Mark(propUsed, st.CoupleProp[k]);
    }
    const Renumbering prop = Compact(propUsed);
    for (int k = 1; k <= couples; ++k) {
        st.CoupleProp[k] = std::int16_t(prop.Map(st.CoupleProp[k]));
    }
    for (int b = 1; b <= prop.Count(); ++b) {
        const int a = prop.oldOf[std::size_t(b)];
        MoveRow(st.StabStiff, a, b), MoveRow(st.StabFlag, a, b), MoveRow(st.StabCode, a, b);
    }
    if (prop.Count() != st.CouplePropCount) {
        st.ModelModified = 1;
    }
    st.CouplePropCount = std::int16_t(prop.Count());
}

// A single upward sweep in which the write position never passes the read position, so a couple is
// judged and copied before its row can be overwritten. ElementCount must not change meanwhile,
// since the couples' offset entries are addressed from it.
void CompactCouples(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const int count = std::min<int>(st.CoupleCount, st.CoupleNode1.Hi());
    const int base = st.ElementCount;
    auto removed = [&](int j) {
        // Both end nodes 0 is the mark of a deleted couple; a single 0 is not enough.
        return (st.CoupleNode1[j] == 0 && st.CoupleNode2[j] == 0) ||
               (s.MergeMode == -1 && st.CoupleGroup[j] != s.viewShared.ActEGroup[0]);
    };
    // Couples share the offset table and file with the elements and follow them there: with 100
    // elements, couple 3 has entry 103.
    auto offsets = [&](int from, int to) {
        MoveRow(st.ElemOffsetCode, base + from, base + to);
        try {
            model::WriteOffsetRecord(st, base + to, model::ReadOffsetRecord(st, base + from));
        } catch (const std::exception&) {
            // Without the offset file the codes alone move.
        }
    };
    // Keeping the survivors in order is what removing each gap from the top
    // down gives, in one sweep.
    int to = 0;
    // Holds the new label of each old one, 0 for a removed couple. If couple 2 of four goes,
    // entries 1 to 4 become 1, 0, 2, 3.
    std::vector<std::int16_t> step(std::size_t(std::max(count, 0)) + 1, 0);
    for (int j = 1; j <= count; ++j) {
        if (removed(j)) {
            continue;
        }
        ++to;
        step[std::size_t(j)] = std::int16_t(to);
        // Before the first gap a couple keeps its label, and there is nothing to copy.
        if (to == j) {
            continue;
        }
        st.CoupleNode1[to] = st.CoupleNode1[j];
        st.CoupleNode2[to] = st.CoupleNode2[j];
        st.CoupleRot[to] = st.CoupleRot[j];
        st.CoupleF1[to] = st.CoupleF1[j];
        st.CoupleF2[to] = st.CoupleF2[j];
        st.CoupleProp[to] = st.CoupleProp[j];
        st.CoupleGroup[to] = st.CoupleGroup[j];
        st.CoupleCosX[to] = st.CoupleCosX[j];
        st.CoupleCosY[to] = st.CoupleCosY[j];
        st.CoupleCosZ[to] = st.CoupleCosZ[j];
        st.CoupleVisible[to] = 1;
        offsets(j, to);
    }
    // The labels freed at the end still hold what was copied down from them. Zeroing both nodes
    // makes them read as deleted, and the empty offset record keeps old offsets from passing to a
    // couple that later takes the label.
    for (int j = to + 1; j <= count; ++j) {
        st.CoupleNode1[j] = st.CoupleNode2[j] = 0;
        st.CoupleRot[j] = 0;
        st.CoupleF1[j] = st.CoupleF2[j] = st.CoupleProp[j] = st.CoupleGroup[j] = 0;
        st.CoupleCosX[j] = st.CoupleCosY[j] = st.CoupleCosZ[j] = 0;
        st.CoupleVisible[j] = 0;
        if (st.ElemOffsetCode.InRange(base + j)) {
            st.ElemOffsetCode[base + j] = 0;
        }
        try {
            model::WriteOffsetRecord(st, base + j, model::ElemOffsetRecord{});
        } catch (const std::exception&) {
        }
    }
    // The load cases' couple records follow at the save, as the deletions
    // do; a sub-model cut out for the clipboard leaves the cases alone.
    if (to < count && s.MergeMode != -1) {
        s.PendingLabelEdits.CouplesCompacted(step);
    }
    if (to < count) {
        st.ModelModified = 1;
    }
    st.CoupleCount = std::int16_t(to);
    // A negative current view stands for view 0. The upper end of that view's couple range is
    // brought to the new count, so it names no label that has gone.
    const std::size_t v = s.CurView < 0 ? 0 : std::size_t(s.CurView);
    if (v < s.views.size()) {
        s.views[v].CoupleTo = st.CoupleCount;
    }
}

// The writer calls back into the lambdas below. In the mark arrays 0 means write the item and 1
// means leave it out.
bool CopyPropertyBuffer(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const std::int16_t elemGroup = s.viewShared.ActEGroup[0];
    const std::int16_t nodeGroup = s.viewShared.ActEGroup[1];
    model::ClipboardChoice choice;
    choice.MarkItems = [&st, elemGroup, nodeGroup] {
        // The systems' defining nodes are written already.
        std::vector<bool> done(std::size_t(std::max<int>(st.NodeMark.Hi(), 0)) + 1, false);
        // The marks already set are noted before the next loop overwrites them; otherwise a
        // defining node could be chosen again and written twice.
        for (int n = 1; n <= st.NodeMark.Hi(); ++n) {
            done[std::size_t(n)] = st.NodeMark[n] != 0;
        }
        const int nodes = std::min<int>(st.NodeCount, st.NodeMark.Hi());
        // This has to come before the elements and couples are gone through, because it sets every
        // mark and would undo what need has cleared.
        for (int n = 1; n <= st.NodeMark.Hi(); ++n) {
            st.NodeMark[n] =
                std::int16_t(n <= nodes && !done[std::size_t(n)] && st.NodeGroup[n] == nodeGroup ? 0 : 1);
        }
        // Every node a written item uses goes with it, so that a paste names
        // no missing node.
        auto need = [&](int n) {
            if (n >= 1 && n <= nodes && !done[std::size_t(n)] && st.NodeDefined[n] != 0) {
                st.NodeMark[n] = 0;
            }
        };
        const int elements = std::min<int>(st.ElementCount, st.ElemMark.Hi());
        for (int e = 1; e <= st.ElemMark.Hi(); ++e) {
            const std::int16_t skip = e <= elements && st.ElemGroup[e] == elemGroup ? 0 : 1;
            st.ElemMark[e] = skip;
            if (st.OffsetMark.InRange(e)) {
                st.OffsetMark[e] = skip;
            }
            if (st.PipeParamMark.InRange(e)) {
                st.PipeParamMark[e] = skip;
            }
            if (skip != 0) {
                continue;
            }
            // From type 30 up the nodes are in the ElemNodes list; below that they are in the
            // three node fields. An element with both ends on one node asks for none, and a third
            // node of 0 is ignored by need.
            if (st.ElemType[e] >= 30) {
                for (int k = 1; k <= st.ElemNodeCount[e] && k <= st.ElemNodes.Hi1(); ++k) {
                    need(st.ElemNodes(k, e));
                }
            } else if (st.ElemNode1[e] != st.ElemNode2[e]) {
                need(st.ElemNode1[e]);
                need(st.ElemNode2[e]);
                need(st.ElemNode3[e]);
            }
        }
        const int couples = std::min<int>(st.CoupleCount, st.CoupleMark.Hi());
        for (int k = 1; k <= st.CoupleMark.Hi(); ++k) {
            const std::int16_t skip = k <= couples && st.CoupleGroup[k] == elemGroup ? 0 : 1;
            st.CoupleMark[k] = skip;
            if (skip == 0) {
                need(st.CoupleNode1[k]);
                need(st.CoupleNode2[k]);
            }
        }
    };
    choice.ChooseProperties = [&s] {
        return s.prompter.Ask("Copy Property Code Data", shell::kProduct, common::Buttons::YesNo) ==
               common::Answer::Yes;
    };
    choice.PipeParams = [&st](std::int32_t e) { return model::ReadPipeParams(st.PipeParamFile, e); };
    // An empty string from the writer is success; any other text is shown to the user as it
    // stands.
    const std::string failure = model::WriteMdlClipboard(st, model::ClipboardFile(s.UserFolder), choice);
    if (!failure.empty()) {
        s.prompter.Message(failure, shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    return true;
}

// Each entry holds its own shared pointer, so the context lives at least as long as the entries
// do.
void InstallCompaction(const std::shared_ptr<EditContext>& ctx)
{
    shell::Neighbours& n = ctx->s.services;
    n.Operations["DeleteUnusedProperties"] = [ctx] { DeleteUnusedProperties(*ctx); };
    n.Operations["CompactCouples"] = [ctx] { CompactCouples(*ctx); };
    n.CopyPropertyBuffer = [ctx] { return CopyPropertyBuffer(*ctx); };
}

}  // namespace edit
