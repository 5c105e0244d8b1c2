#include "app/loads/load_case_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/loads/load_entries.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

using model::ModelStore;

// A value as a case is written: in 7 digits where they read back to the
// same Single, else in as many (up to 9) as it takes, so that a case read
// again holds what was written (an ED piece 1.5 to 1.5000001 keeps its
// length).
std::string R(float v)
{
    return common::WrittenSingle(v);
}

std::string I(int v)
{
    return std::to_string(v);
}

// A comment line: its first three characters, in capitals, are "COM".
bool IsCommentLine(const std::string& line)
{
    return common::UCase(line.substr(0, 3)) == "COM";
}

// Load totals are written with the sign place: " .5", "-.25", " 0".
std::string Signed(float v)
{
    return common::StrSingle(v);
}

int Top(int count, int hi)
{
    return std::min(count, hi);
}

// A case is written from number 1 (the preparation runs no case 0); an
// existing case 0 can still be deleted.
std::int16_t CheckedCase(const ModelStore& store, const std::string& text, int low = 0)
{
    const auto n = ItemNumberFromText(text, store.MaxNamedSets, low);
    if (!n) {
        throw std::invalid_argument(BadItemNumberText("Load case", text, store.MaxNamedSets, low));
    }
    return *n;
}

// ---- one line per entry ---------------------------------------------------

std::string LineNF(const ModelStore& s, int i)
{
    std::string l = "NF," + I(s.NodeForceNode[i]);
    for (int j = 1; j <= 7; ++j) {
        l += "," + R(s.NodeForceValue(j, i));
    }
    return l;
}

std::string LineEP(const ModelStore& s, int i)
{
    std::string l =
        "EP," + I(s.PointLoadElems[i]) + "," + I(s.PointLoadCode[i]) + "," + R(s.PointLoadDist[i]);
    for (int j = 1; j <= 6; ++j) {
        l += "," + R(s.PointLoadComp(j, i));
    }
    return l;
}

std::string LineUDL(const ModelStore& s, int i)
{
    return "UDL," + I(s.DistLoadElem[i]) + "," + R(s.DistLoadValue(1, i)) + "," + R(s.DistLoadValue(3, i)) +
           "," + R(s.DistLoadValue(5, i)) + "," + I(s.DistLoadCode[i]);
}

std::string LineED(const ModelStore& s, int i)
{
    std::string l = "ED," + I(s.DistLoadElem[i]) + "," + I(s.DistLoadCode[i]) + "," +
                    R(s.DistLoadStartEnd(1, i)) + "," + R(s.DistLoadStartEnd(2, i));
    for (int j = 1; j <= 6; ++j) {
        l += "," + R(s.DistLoadValue(j, i));
    }
    return l;
}

std::string LineFP(const ModelStore& s, int i)
{
    std::string l = "FP," + I(s.FacePressElem[i]) + "," + I(s.FacePressFace[i]) + "," + I(s.FacePressDir[i]);
    for (int j = 1; j <= 4; ++j) {
        l += "," + R(s.FacePressValue(j, i));
    }
    return l;
}

// A line of the case gives the element its values (0 degrees is a value).
bool HasThermal(const ModelStore& s, int e)
{
    return HoldsElemLoading(s, e);
}

// An element given pressures alone leaves its temperatures not given: it
// stands at the ambient, where a written 0 would be a temperature of 0.
std::string LineTEPR(const ModelStore& s, int e)
{
    const bool temp = ElemTempGiven(s, e) || s.ElemTemp[e] != 0 || s.ElemTempOpp[e] != 0;
    return "TEPR," + I(e) + ", " + (temp ? R(s.ElemTemp[e]) : std::string()) + ", " + R(s.ElemPressIn[e]) +
           ", " + (temp ? R(s.ElemTempOpp[e]) : std::string()) + ", " + R(s.ElemPressOut[e]);
}

// The elements whose per-element load values exist: 1..ElementCount within
// the lists as they were dimensioned.
int ElemTop(const ModelStore& s)
{
    int top = s.ElementCount;
    for (const auto* a : {&s.ElemTemp, &s.ElemPressIn, &s.ElemTempOpp, &s.ElemPressOut}) {
        top = std::min(top, a->Hi());
    }
    return top;
}

// ---- the writer -------------------------------------------------------------

class CaseWriter {
public:
    CaseWriter(ModelStore& s, common::TextWriter& out) : s_(s), out_(out)
    {
        nd_.assign(std::size_t(std::max(NdTop(), 0)) + 1, 0);
        nf_.assign(std::size_t(std::max(NfTop(), 0)) + 1, 0);
        ep_.assign(std::size_t(std::max(EpTop(), 0)) + 1, 0);
        dl_.assign(std::size_t(std::max(DlTop(), 0)) + 1, 0);
        fp_.assign(std::size_t(std::max(FpTop(), 0)) + 1, 0);
        elemMark_.assign(std::size_t(std::max(ElemTop(s), 0)) + 1, 0);
    }

    // The amendment pass for one line of the previous file.
    void RewriteLoadLine(const std::string& line)
    {
        if (IsCommentLine(line)) {
            out_.Line(line);
            return;
        }
        const std::string u = common::BlankEmptyFields(common::UCase(line));
        std::string keyword;
        std::int16_t number = 0;
        if (!SplitKeyAndNumber(u, keyword, number)) {
            return;
        }
        if (keyword == "NF") {
            AmendLineNF(number);
        } else if (keyword == "EP") {
            AmendLineEP(number);
        } else if (keyword == "ED") {
            AmendLineED(number);
        } else if (keyword == "UDL") {
            AmendLineUDL(number);
        } else if (keyword == "FP") {
            AmendLineFP(number);
        } else if (keyword == "ND") {
            AmendLineND(number);
        } else if (keyword == "TEPR") {
            AmendLineTEPR(number);
        }
        // Every other record is either in the header already or written
        // after the replay from memory.
    }

    // Entries that the replay did not write, list by list in entry order.
    void WriteRemainingEntries()
    {
        for (int i = 1; i <= NdTop(); ++i) {
            if (!nd_[i]) {
                out_.Line(PrescribedDisplacementLine(s_, i));
            }
        }
        for (int i = 1; i <= NfTop(); ++i) {
            if (!nf_[i]) {
                out_.Line(LineNF(s_, i));
            }
        }
        for (int i = 1; i <= EpTop(); ++i) {
            if (!ep_[i]) {
                out_.Line(LineEP(s_, i));
            }
        }
        for (int i = 1; i <= DlTop(); ++i) {
            if (!dl_[i]) {
                out_.Line(IsUniformDistLoad(s_, i) ? LineUDL(s_, i) : LineED(s_, i));
            }
        }
        for (int i = 1; i <= FpTop(); ++i) {
            if (!fp_[i]) {
                out_.Line(LineFP(s_, i));
            }
        }
    }

    // TEPR lines of the elements the replay did not write. True when any
    // element has thermal data, those of the replay included.
    bool WriteRemainingTEPR()
    {
        bool thermal = false;
        for (int e = 1; e <= ElemTop(s_); ++e) {
            if (elemMark_[e]) {
                thermal = true;
            } else if (HasThermal(s_, e)) {
                out_.Line(LineTEPR(s_, e));
                thermal = true;
            }
        }
        return thermal;
    }

private:
    int NdTop() const
    {
        return Top(s_.NodeDispCount, std::min(s_.NodeDispNode.Hi(), s_.NodeDispValue.Hi2()));
    }
    int NfTop() const
    {
        return Top(s_.NodeForceCount, std::min(s_.NodeForceNode.Hi(), s_.NodeForceValue.Hi2()));
    }
    int EpTop() const
    {
        return Top(s_.PointLoadCount, std::min({s_.PointLoadElems.Hi(), s_.PointLoadCode.Hi(),
                                                s_.PointLoadDist.Hi(), s_.PointLoadComp.Hi2()}));
    }
    int DlTop() const
    {
        return Top(s_.DistLoadCount, std::min({s_.DistLoadElem.Hi(), s_.DistLoadCode.Hi(),
                                               s_.DistLoadValue.Hi2(), s_.DistLoadStartEnd.Hi2()}));
    }
    int FpTop() const
    {
        return Top(s_.FacePressCount, std::min({s_.FacePressElem.Hi(), s_.FacePressFace.Hi(),
                                                s_.FacePressDir.Hi(), s_.FacePressValue.Hi2()}));
    }

    // The first entry not yet written whose label is `number`.
    static std::optional<int> FirstUnwritten(const common::Array1<std::int16_t>& labels,
                                             const std::vector<char>& written, int top, int number,
                                             const std::function<bool(int)>& accept = {})
    {
        for (int i = 1; i <= top; ++i) {
            if (!written[i] && labels[i] == number && (!accept || accept(i))) {
                return i;
            }
        }
        return std::nullopt;
    }

    void AmendLineND(int n)
    {
        if (auto i = FirstUnwritten(s_.NodeDispNode, nd_, NdTop(), n)) {
            out_.Line(PrescribedDisplacementLine(s_, *i));
            nd_[*i] = 1;
        }
    }
    void AmendLineNF(int n)
    {
        if (auto i = FirstUnwritten(s_.NodeForceNode, nf_, NfTop(), n)) {
            out_.Line(LineNF(s_, *i));
            nf_[*i] = 1;
        }
    }
    void AmendLineEP(int n)
    {
        if (auto i = FirstUnwritten(s_.PointLoadElems, ep_, EpTop(), n)) {
            out_.Line(LineEP(s_, *i));
            ep_[*i] = 1;
        }
    }
    // An old ED line takes the entry in the ED form whatever its shape.
    void AmendLineED(int n)
    {
        if (auto i = FirstUnwritten(s_.DistLoadElem, dl_, DlTop(), n)) {
            out_.Line(LineED(s_, *i));
            dl_[*i] = 1;
        }
    }
    // An old UDL line takes only an entry that is still uniform.
    void AmendLineUDL(int n)
    {
        auto uniform = [this](int i) { return IsUniformDistLoad(s_, i); };
        if (auto i = FirstUnwritten(s_.DistLoadElem, dl_, DlTop(), n, uniform)) {
            out_.Line(LineUDL(s_, *i));
            dl_[*i] = 1;
        }
    }
    void AmendLineFP(int n)
    {
        if (auto i = FirstUnwritten(s_.FacePressElem, fp_, FpTop(), n)) {
            out_.Line(LineFP(s_, *i));
            fp_[*i] = 1;
        }
    }
    void AmendLineTEPR(int e)
    {
        // The lines of an element add into its one set of values
        // (common::LoadCombiningTable): its first line takes them all, and a
        // later line of the element is not written again, which would count
        // them twice.
        if (e < 1 || e > ElemTop(s_) || elemMark_[e]) {
            return;
        }
        if (HasThermal(s_, e)) {
            out_.Line(LineTEPR(s_, e));
        }
        elemMark_[e] = 1;
    }

    ModelStore& s_;
    common::TextWriter& out_;
    // Written marks of this write only; the load lists themselves are not touched.
    std::vector<char> nd_, nf_, ep_, dl_, fp_, elemMark_;
};

// Records 16 to 27: property loads, nodal temperatures, ambient temperature,
// strains and forces, couple records, totals and the end line.
void WriteTail(const ModelStore& s, const LoadSession& session, common::TextWriter& out, bool thermal)
{
    const int geomTop = std::min(
        {int(s.GeomCount), s.PropUDL.Hi2(), s.PropTemp.Hi(), s.PropPressIn.Hi(), s.PropPressOut.Hi()});
    const int udlColumns = std::min(common::kPropUDLColumns, s.PropUDL.Hi1() + 1);
    for (int g = 1; g <= geomTop; ++g) {
        // The loads as given, then the projected ones, each with the
        // direction of its own kind.
        for (int k = 0; k < udlColumns; ++k) {
            const float w = s.PropUDL(k, g);
            if (w != 0 || PropLoadGiven(s, g, k)) {  // a load of 0 given is written
                out.Line("PUDL," + I(g) + ", " + I(common::PropUDLDirection(k)) + ", " + R(w));
            }
        }
        if (PropTempGiven(s, g)) {  // 0 degrees given is written
            out.Line("PTEMP," + I(g) + ", " + R(s.PropTemp[g]));
            thermal = true;
        }
        if (const std::string line = CodePressureLine(s, g); !line.empty()) {
            out.Line(line);
        }
    }

    const int ntTop = Top(s.NodeTempCount, std::min(s.NodeTempNode.Hi(), s.NodeTempValue.Hi()));
    for (int i = 1; i <= ntTop; ++i) {
        out.Line("NT," + I(s.NodeTempNode[i]) + ", " + R(s.NodeTempValue[i]));
    }
    // An ambient a line gave is written, 0 included. A case that gave none is
    // read at an ambient of 0 by every reader, and every case a run prepares
    // starts from 0, not from the ambient of the case before: an AMBT line of
    // 0 adds nothing but a line the user never gave. An ambient other than 0
    // (the ambient box) is written where the case holds temperatures.
    if (s.AmbientGiven != 0 || ((s.NodeTempCount > 0 || thermal) && s.AmbientTemp != 0)) {
        out.Line("AMBT," + R(s.AmbientTemp));
    }

    const int estrTop = std::min(int(s.ElementCount), s.ElemStrain.Hi());
    for (int e = 1; e <= estrTop; ++e) {
        if (const std::string line = InitialStrainLine(s, e); !line.empty()) {
            out.Line(line);
        }
    }
    const int sefoTop = std::min(int(s.ElementCount), s.ElemForce.Hi());
    for (int e = 1; e <= sefoTop; ++e) {
        if (const std::string line = InitialForceLine(s, e); !line.empty()) {
            out.Line(line);
        }
    }

    const int cdTop = Top(s.HPlotItemCount, std::min(s.CDispNode.Hi(), s.CDispValue.Hi2()));
    for (int i = 1; i <= cdTop; ++i) {
        out.Line("CDISP," + I(s.CDispNode[i]) + ", " + R(s.CDispValue(0, i)) + ", " + R(s.CDispValue(1, i)));
    }
    const int cfTop = Top(s.CFactCount, s.CFactValue.Hi2());
    for (int i = 1; i <= cfTop; ++i) {
        out.Line("CFACT," + R(s.CFactValue(0, i)) + ", " + R(s.CFactValue(1, i)));
    }

    if (session.DialogResult == 1) {
        const LoadTotals& t = session.Totals;
        out.Line("LSUM," + Signed(t.ScratchSingle) + "," + Signed(t.LoadSumFy) + "," + Signed(t.LoadSumFz));
        out.Line("COF,0," + Signed(t.LoadCentreFxY) + "," + Signed(t.LoadCentreFxZ) + "," +
                 Signed(t.LoadCentreFyX) + ",0," + Signed(t.LoadCentreFyZ) + "," + Signed(t.LoadCentreFzX) +
                 "," + Signed(t.LoadCentreFzY) + ",0");
    }
    out.Line("END OF FILE");
}

// The first item of a line as a list reader takes it: leading blanks
// skipped, up to the first comma or the end of the line.
std::string FirstItem(const std::string& line)
{
    const auto fields = common::SplitListFields(line);
    return fields.empty() ? std::string() : fields.front();
}

}  // namespace

std::string PrescribedDisplacementLine(const ModelStore& s, int i)
{
    // A free freedom is a field not given, one held at 0 is written 0.
    std::array<float, 6> v{};
    for (int j = 1; j <= 6; ++j) {
        v[std::size_t(j - 1)] = s.NodeDispValue(j, i);
    }
    return "ND," + I(s.NodeDispNode[i]) + common::PrescribedFieldsText(v, R);
}

std::string CodePressureLine(const ModelStore& s, int g)
{
    if (!s.PropPressIn.InRange(g) || !s.PropPressOut.InRange(g) ||
        (s.PropPressIn[g] == 0 && s.PropPressOut[g] == 0 && !PropLoadGiven(s, g, kPropPressGiven))) {
        return {};
    }
    return "PPRESS," + I(g) + ", " + R(s.PropPressIn[g]) + ", " + R(s.PropPressOut[g]);
}

std::string InitialStrainLine(const ModelStore& s, int e)
{
    if (!s.ElemStrain.InRange(e) ||
        (s.ElemStrain[e] == 0 && !(s.ElemStrainGiven.InRange(e) && s.ElemStrainGiven[e] != 0))) {
        return {};
    }
    return "ESTR," + I(e) + ", " + R(s.ElemStrain[e]);
}

std::string InitialForceLine(const ModelStore& s, int e)
{
    if (!s.ElemForce.InRange(e) ||
        (s.ElemForce[e] == 0 && !(s.ElemForceGiven.InRange(e) && s.ElemForceGiven[e] != 0))) {
        return {};
    }
    return "SEFO," + I(e) + ", " + R(s.ElemForce[e]);
}

std::string SingleLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

bool IsUniformDistLoad(const model::ModelStore& s, int i)
{
    const int code = s.DistLoadCode[i];
    return (code == 1 || code == 3) && s.DistLoadStartEnd(1, i) == 0 && s.DistLoadStartEnd(2, i) == 0 &&
           s.DistLoadValue(1, i) == s.DistLoadValue(2, i) && s.DistLoadValue(3, i) == s.DistLoadValue(4, i) &&
           s.DistLoadValue(5, i) == s.DistLoadValue(6, i);
}

bool SplitKeyAndNumber(std::string_view line, std::string& keyword, std::int16_t& number)
{
    const std::size_t c1 = line.find(',');
    if (c1 == std::string_view::npos) {
        return false;
    }
    keyword.assign(line.substr(0, c1));
    const std::size_t c2 = line.find(',', c1 + 1);
    if (c2 == std::string_view::npos) {
        return false;
    }
    // The label as the case's reader reads it: a word, a typo or a fraction
    // names no item, and the line is not amended as another item's.
    const std::optional<double> v = common::ReadNumberField(line.substr(c1 + 1, c2 - c1 - 1));
    if (!v || *v != std::floor(*v) || *v < -32768 || *v > 32767) {
        return false;
    }
    number = std::int16_t(*v);
    return true;
}

namespace {

// The locks and the commit of a change to a model's load cases. No run of
// the model may read a case or file its results while it is replaced:
// refused naming the model, as the model's save is. A commit a killed
// program left (a run's filing of results) is finished first: this commit's
// journal would otherwise take the place of its own, and a result half filed
// would stay beside the case saved.
struct CaseCommit {
    CaseCommit(const std::string& modelPath, const LoadSession& session)
        : running(modelPath), writing(modelPath)
    {
        model::RecoverCommit(modelPath);
        stage.SetJournal(common::ModelFile(modelPath, model::kCommitJournalExt));
        stage.AfterMove = session.hooks.AfterCommitMove;
    }
    const model::SaveRunHold running;
    const model::ModelWriteLock writing;
    model::SaveStage stage;
};

}  // namespace

CaseChangedElsewhere::CaseChangedElsewhere(const std::string& text, bool mayWriteOver)
    : std::runtime_error(text), MayWriteOver(mayWriteOver)
{
}

void WriteLoadCase(model::ModelStore& store, LoadSession& session, bool overChanged)
{
    const std::int16_t caseNo = CheckedCase(store, store.LoadCaseText, 1);
    const std::string caseText = std::to_string(caseNo);
    const std::string path = common::CaseFile(store.ModelPath, ".L", caseNo);
    session.LoadFilePath = path;

    // The previous file decides the mode, whichever save writes it (a new
    // case, or a file that starts "REFORMAT", is written whole; any other is
    // amended in place), and is kept as the backup before the new one
    // replaces it.
    // The case file, its backup, its index record and the removal of the
    // results of its previous loads are one commit: a save killed on the way
    // never leaves results beside the case that no longer made them.
    CaseCommit commit(store.ModelPath, session);
    model::SaveStage& stage = commit.stage;
    // Under the lock: what another window did to the case since this one
    // read or wrote it is not written over unasked, nor ever with the loads
    // of a model that was saved anew meanwhile.
    const CaseOnDiscCheck check = CheckCaseOnDisc(store, session, caseNo);
    if (check.state == CaseOnDiscState::ChangedWithModel ||
        (check.state == CaseOnDiscState::ChangedElsewhere && !overChanged)) {
        throw CaseChangedElsewhere(check.text, check.state == CaseOnDiscState::ChangedElsewhere);
    }
    bool amend = false;
    std::vector<std::string> oldLines;
    if (common::FileExistsNoCase(path)) {
        common::TextReader in(path);
        while (auto l = in.ReadLine()) {
            oldLines.push_back(std::move(*l));
        }
        common::CopyFileReplace(common::ResolveNoCase(path),
                                stage.Stage(common::CaseFile(store.ModelPath, ".BAK.L", caseNo)));
        const std::string first = oldLines.empty() ? std::string() : FirstItem(oldLines.front());
        amend = first != "REFORMAT";
    }

    const std::tm now = LocalNow(session);
    common::TextWriter out(stage.Stage(path));
    if (!amend) {
        out.Line("REFORMAT");
    }
    out.Line("MODEL," + SingleLine(store.ModelName));
    out.Line("TITLE," + SingleLine(store.ModelTitle));
    out.Line("LCASE," + caseText);
    out.Line("LDESC," + SingleLine(store.LoadDesc));
    out.Line("LDATE," + ShortDateText(now));
    out.Line("LTIME," + LongTimeText(now));
    if (!store.StdCaseRef.empty()) {
        out.Line("SCASE," + SingleLine(store.StdCaseRef));
    }
    out.Line("ACCEL," + R(store.AccelX) + "," + R(store.AccelY) + "," + R(store.AccelZ));

    CaseWriter writer(store, out);
    if (!amend) {
        // A file written whole keeps the comment lines of the one it replaces
        // (the amendment lines aside), in their order, after its header, and
        // a comment given with this save after them.
        for (const std::string& l : oldLines) {
            if (IsCommentLine(l) && l.rfind(kAmendmentComment, 0) != 0) {
                out.Line(l);
            }
        }
        if (session.MergeWriteMode == 1) {
            out.Line("COM, " + SingleLine(session.LoadComment));
        }
    } else {
        for (const std::string& l : oldLines) {
            writer.RewriteLoadLine(l);
        }
        if (session.MergeWriteMode == 1) {
            out.Line("COM, " + SingleLine(session.LoadComment));
        } else {
            out.Line(std::string(kAmendmentComment) + ShortDateText(now) + "  " + LongTimeText(now));
        }
    }
    writer.WriteRemainingEntries();
    const bool thermal = writer.WriteRemainingTEPR();
    // The lines not applied, named when the case was read, go back as they
    // were read (or as a merge carried them); one that gives a temperature
    // keeps the ambient it stands over.
    bool keptThermal = false;
    for (const std::string& l : store.KeptLoadLines) {
        out.Line(l);
        keptThermal = keptThermal || common::LineGivesTemperature(l);
    }
    WriteTail(store, session, out, thermal || keptThermal);
    out.Commit();

    // Only a complete file is indexed, and only then are the results of the
    // case's previous loads out of date.
    NamedSetRecord rec = session.CurNamedSet;
    rec.Flags.fill(0);
    rec.Flags[1] = 1;
    rec.Description = common::LTrim(store.LoadDesc);
    const std::string index = common::ModelFile(store.ModelPath, kLoadCaseIndex);
    const std::filesystem::path stagedIndex = stage.Stage(index);
    if (const auto found = common::FindFileNoCase(index)) {
        common::CopyFileReplace(*found, stagedIndex);
    }
    WriteNamedSetRecord(stagedIndex, caseNo, rec);
    // A wave-load case takes its loads from the files the wave program made
    // for it (.W, .WN and its listing .2), a motion case also its prepared
    // files (.1, .#): made outside the system, they stay with the case.
    const bool wave = store.StdCaseRef.rfind("WLOAD", 0) == 0;
    const bool motion = store.StdCaseRef.rfind("MOTIO", 0) == 0;
    for (const char* ext : kCaseResultExts) {
        const std::string e = ext;
        const bool outside = ((wave || motion) && (e == ".2" || e == ".W" || e == ".WN")) ||
                             (motion && (e == ".1" || e == ".#"));
        if (!outside) {
            stage.Delete(common::CaseFile(store.ModelPath, ext, caseNo));
        }
    }
    stage.Commit();
    NoteCaseOnDisc(store, session, caseNo);
    session.CurNamedSet = rec;
    if (session.hooks.UpdateStatusBar) {
        session.hooks.UpdateStatusBar();
    }
    store.ModelModified = 0;
}

void DeleteCaseResults(const std::string& modelPath, int caseNumber)
{
    for (const char* ext : kCaseResultExts) {
        try {
            common::DeleteFileExact(common::CaseFile(modelPath, ext, caseNumber));
        } catch (const common::FileError&) {
            // A result file that cannot go is left; the next one is tried.
        }
    }
}

std::vector<std::filesystem::path> DeleteLoadCase(model::ModelStore& store, LoadSession& session)
{
    const std::int16_t caseNo = CheckedCase(store, store.LoadCaseText);
    // Refused while a run holds the model; the index record, the case and
    // every result and prepared file of the case go in one commit.
    CaseCommit commit(store.ModelPath, session);
    model::SaveStage& stage = commit.stage;
    const std::string index = common::ModelFile(store.ModelPath, kLoadCaseIndex);
    const std::filesystem::path stagedIndex = stage.Stage(index);
    if (const auto found = common::FindFileNoCase(index)) {
        common::CopyFileReplace(*found, stagedIndex);
    }
    WriteNamedSetRecord(stagedIndex, caseNo, session.CurNamedSet);
    std::vector<std::filesystem::path> gone = {common::CaseFile(store.ModelPath, ".L", caseNo)};
    for (const char* ext : kCaseResultExts) {
        gone.emplace_back(common::CaseFile(store.ModelPath, ext, caseNo));
    }
    for (const std::filesystem::path& f : model::AnalysisFiles(store.ModelPath, std::to_string(caseNo))) {
        gone.push_back(f);
    }
    std::vector<std::filesystem::path> removed;
    for (const std::filesystem::path& f : gone) {
        if (!stage.Holds(f)) {
            stage.Delete(f);
            std::error_code ec;
            if (std::filesystem::is_regular_file(f, ec)) {
                removed.push_back(f);
            }
        }
    }
    stage.Commit();
    if (session.OpenCase.Case == caseNo) {
        NoteCaseOnDisc(store, session, caseNo);
    }
    return removed;
}

}  // namespace loads
