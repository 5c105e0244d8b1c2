/*
 * Reads a generated model file set into a store, compares the store with the values expected of
 * that set, and checks that the writers and the text dump reproduce it. StoreValues maps textual
 * keys to getters over the live store, and the fixture's CheckStore looks up the expected keys
 * through it. ReadSet has to run before CheckStore, because it fills the read result, the header
 * and the expected map that CheckStore uses. The later tests change a few store values after
 * ReadSet and then examine the bytes that the writers produce.
 */
#include "app/model/files/model_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <variant>

#include "app/model/files/model_read.h"
#include "app/model/save/model_dump.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "common/text.h"
#include "tests/model/model_set_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ModelSetTest;
using Value = std::variant<double, std::string>;

// Finds the store value that an expected key names: "NodeX[3]",
// "NodeLocal[1,3]", "ModelTitle", "Offset.End1DX[1]", "Display[4]".
class StoreValues {
public:
    // Builds the table from key name to getter. The getters keep references or pointers into s,
    // read and header, so these three must outlive this object. Values are fetched when a key is
    // looked up, so a change to the store after construction is seen. Numbers of different widths
    // are converted to double, which lets one variant alternative serve for counts, flags and
    // floats.
    StoreValues(model::ModelStore& s, const model::ReadModelResult& read, const model::XszHeader& header)
    {
        auto& in = s.input;
        Scalar("KeepMdlLayout", [&s] { return double(s.KeepMdlLayout); });
        Scalar("InchUnits", [&s] { return double(s.InchUnits); });
        Scalar("PipeTablesPresent", [&s] { return double(s.PipeTablesPresent); });
        // The pairs in the list are gone once the loop ends. That does no harm, since the getter
        // copies the pointer p, which points at a member of the store.
        for (auto [name, p] : std::initializer_list<std::pair<const char*, std::int16_t*>>{
                 {"ElementCount", &s.ElementCount},
                 {"CoupleCount", &s.CoupleCount},
                 {"NodeCount", &s.NodeCount},
                 {"RestCount", &s.RestCount},
                 {"GeomCount", &s.GeomCount},
                 {"MatCount", &s.MatCount},
                 {"CouplePropCount", &s.CouplePropCount},
                 {"IntConstCount", &s.IntConstCount},
                 {"RealConstCount", &s.RealConstCount},
                 {"ActType", &in.ActType},
                 {"ActFEType", &in.ActFEType},
                 {"ActFENodeVal", &in.ActFENodeVal},
                 {"ActFENodes", &in.ActFENodes}}) {
            Scalar(name, [p] { return double(*p); });
        }
        // Whole texts take no index, so the getter ignores both numbers and returns a copy of the
        // string as it stands at lookup.
        for (auto [name, p] :
             std::initializer_list<std::pair<const char*, std::string*>>{{"ModelName", &s.ModelName},
                                                                         {"ModelTitle", &s.ModelTitle},
                                                                         {"ModelUnits", &s.ModelUnits},
                                                                         {"ModelDesc", &s.ModelDesc},
                                                                         {"ModelBy", &s.ModelBy},
                                                                         {"ModelRef", &s.ModelRef}}) {
            texts_[name] = [p](int, int) { return std::optional<Value>(*p); };
        }
        // The save date and time are read and not kept; the header gives them.
        texts_["SaveDate"] = [&header](int, int) { return std::optional<Value>(header.SaveDate); };
        texts_["SaveTime"] = [&header](int, int) { return std::optional<Value>(header.SaveTime); };

        for (auto [name, a] : std::initializer_list<std::pair<const char*, common::Array1<std::int16_t>*>>{
                 {"NodeDefined", &s.NodeDefined},
                 {"NodeCsys", &s.NodeCsys},
                 {"RestNode", &s.RestNode},
                 {"ElemNode1", &s.ElemNode1},
                 {"ElemNode2", &s.ElemNode2},
                 {"ElemNode3", &s.ElemNode3},
                 {"ElemGeom", &s.ElemGeom},
                 {"ElemMat", &s.ElemMat},
                 {"ElemRelZ", &s.ElemRelZ},
                 {"ElemRelY", &s.ElemRelY},
                 {"ElemTaper", &s.ElemTaper},
                 {"ElemHasPipeParams", &s.ElemHasPipeParams},
                 {"ElemOffsetCode", &s.ElemOffsetCode},
                 {"ElemType", &s.ElemType},
                 {"ElemNodeCount", &s.ElemNodeCount},
                 {"BeamType", &s.BeamType},
                 {"ElemCon", &s.ElemCon},
                 {"CoupleNode1", &s.CoupleNode1},
                 {"CoupleNode2", &s.CoupleNode2},
                 {"CoupleF1", &s.CoupleF1},
                 {"CoupleF2", &s.CoupleF2},
                 {"CoupleProp", &s.CoupleProp},
                 {"StabFlag", &s.StabFlag},
                 {"StabCode", &s.StabCode},
                 {"GeomType", &s.GeomType}}) {
            // Array takes the array itself by reference, so the getter stays bound to the store's
            // array after the loop variable a is gone.
            Array(name, *a);
        }
        for (auto [name, a] : std::initializer_list<std::pair<const char*, common::Array1<float>*>>{
                 {"NodeX", &s.NodeX},
                 {"NodeY", &s.NodeY},
                 {"NodeZ", &s.NodeZ},
                 {"ElemRot", &s.ElemRot},
                 {"ElemBendRadius", &s.ElemBendRadius},
                 {"ElemF14", &s.ElemF14},
                 {"CoupleRot", &s.CoupleRot},
                 {"GeomArea", &s.GeomArea},
                 {"GeomIy", &s.GeomIy},
                 {"GeomIz", &s.GeomIz},
                 {"GeomJ", &s.GeomJ},
                 {"GeomOD", &s.GeomOD},
                 {"GeomWall", &s.GeomWall},
                 {"GeomShearAreaY", &s.GeomShearAreaY},
                 {"GeomShearAreaZ", &s.GeomShearAreaZ},
                 {"GeomStressModY", &s.GeomStressModY},
                 {"GeomStressModZ", &s.GeomStressModZ},
                 {"GeomTorsionMod", &s.GeomTorsionMod},
                 {"GeomTorsionStressMod", &s.GeomTorsionStressMod},
                 {"MatE", &s.MatE},
                 {"MatG", &s.MatG},
                 {"MatNu", &s.MatNu},
                 {"MatDensity", &s.MatDensity},
                 {"MatAlpha", &s.MatAlpha},
                 {"MatYield", &s.MatYield},
                 {"MatUltimate", &s.MatUltimate},
                 {"GeomExt1", &s.GeomExt1},
                 {"GeomExt2", &s.GeomExt2},
                 {"GeomExt3", &s.GeomExt3},
                 {"GeomExt4", &s.GeomExt4},
                 {"GeomExt5", &s.GeomExt5},
                 {"GeomExt6", &s.GeomExt6},
                 {"GeomExt7", &s.GeomExt7},
                 {"MatExt1", &s.MatExt1},
                 {"MatExt2", &s.MatExt2},
                 {"MatExt3", &s.MatExt3},
                 {"MatExt4", &s.MatExt4}}) {
            Array(name, *a);
        }
        for (auto [name, a] : std::initializer_list<std::pair<const char*, common::Array1<std::uint8_t>*>>{
                 {"NodeVisible", &s.NodeVisible},
                 {"ElemVisible", &s.ElemVisible},
                 {"CoupleVisible", &s.CoupleVisible},
                 {"GeomShape", &s.GeomShape}}) {
            Array(name, *a);
        }
        // The template deduces the element type. An array can be bound this way as long as its
        // elements convert to double, which is why the string arrays below need getters of their
        // own.
        Array("GeomDesig", s.GeomDesig);
        for (auto [name, a] : std::initializer_list<std::pair<const char*, common::Array1<std::string>*>>{
                 {"GeomKind", &s.GeomKind}, {"MatName", &s.MatName}}) {
            // Array would cast the element to double, so string arrays get this getter instead. An
            // index out of range gives nullopt, which CheckStore reports as a failure rather than
            // reading past the array.
            texts_[name] = [a](int i, int) {
                return a->InRange(i) ? std::optional<Value>((*a)[i]) : std::nullopt;
            };
        }
        for (auto [name, t] : std::initializer_list<std::pair<const char*, common::Array2<float>*>>{
                 {"NodeLocal", &s.NodeLocal},
                 {"CoordSysTable", &s.CoordSysTable},
                 {"GeomStressPtY", &s.GeomStressPtY},
                 {"GeomStressPtZ", &s.GeomStressPtZ},
                 {"GeomSectionPair", &s.GeomSectionPair},
                 {"StabStiff", &s.StabStiff},
                 {"RealConstTab", &s.RealConstTab},
                 {"RealConstTab2", &s.RealConstTab2},
                 {"MatTempTab", &s.MatTempTab},
                 {"MatTempTab2", &s.MatTempTab2},
                 {"MatTempTab3", &s.MatTempTab3},
                 {"MatTempTab4", &s.MatTempTab4}}) {
            // Tables take two indices in the order of the key: "NodeLocal[1,3]" reads t(1, 3).
            Table(name, *t);
        }
        Table("RestCodes", s.RestCodes);
        Table("ElemNodes", s.ElemNodes);
        Table("IntConstTab", s.IntConstTab);

        // The index counts from 0 to 9 and follows the order of the array v below, so "Display[4]"
        // gives OrientTriadDisplay. The display switches are optional in the read result; without
        // them the key has no value. A switch added to v needs the upper bound raised too.
        texts_["Display"] = [&read](int i, int) -> std::optional<Value> {
            if (!read.Display || i < 0 || i > 9) {
                return std::nullopt;
            }
            const model::DisplaySwitches& d = *read.Display;
            const std::int16_t v[] = {d.ElementDisplay,       d.NodeDisplay,        d.CoupleDisplay,
                                      d.RestraintDisplay,     d.OrientTriadDisplay, d.CsysTriadDisplay,
                                      d.LocalRotationDisplay, d.OffsetDisplay,      d.ReleaseDisplay,
                                      d.PipeCoeffDisplay};
            return Value(double(v[i]));
        };
        // Offsets as .~OF holds them after the read, pipe parameters as .XEP.
        const std::map<std::string, std::function<double(const model::ElemOffsetRecord&)>> offsetFields = {
            {"Code", [](auto& r) { return r.Code; }},
            {"End1RefElem", [](auto& r) { return r.End1RefElem; }},
            {"End1DX", [](auto& r) { return r.End1DX; }},
            {"End1DY", [](auto& r) { return r.End1DY; }},
            {"End1DZ", [](auto& r) { return r.End1DZ; }},
            {"End2RefElem", [](auto& r) { return r.End2RefElem; }},
            {"End2DX", [](auto& r) { return r.End2DX; }},
            {"End2DY", [](auto& r) { return r.End2DY; }},
            {"End2DZ", [](auto& r) { return r.End2DZ; }},
        };
        for (const auto& [field, get] : offsetFields) {
            // The map of field functions ends with the constructor, so get is captured by copy.
            // Get cuts the key at the bracket, which leaves the prefix in the name:
            // "Offset.End1DX[1]" finds "Offset.End1DX" and passes e = 1. The element number goes
            // to ReadOffsetRecord without a range check here, so expected keys must name elements
            // that have a record.
            texts_["Offset." + field] = [&s, get](int e, int) -> std::optional<Value> {
                return Value(get(model::ReadOffsetRecord(s, e)));
            };
        }
        // The path is worked out once, at construction, and copied into the getters. A later
        // change of the store's model path would not reach them, unlike the offset getters, which
        // go through the store at lookup.
        const fs::path xep = model::ModelFilePath(s, model::kPipeParamExt);
        const std::map<std::string, std::function<double(const model::PipeParamRecord&)>> pipeFields = {
            {"Type", [](auto& r) { return r.Type; }},
            {"End", [](auto& r) { return r.End; }},
            {"KFlex", [](auto& r) { return r.KFlex; }},
            {"SifIn", [](auto& r) { return r.SifIn; }},
            {"SifOut", [](auto& r) { return r.SifOut; }},
            {"BendRadius", [](auto& r) { return r.BendRadius; }},
            {"MitreAngle", [](auto& r) { return r.MitreAngle; }},
        };
        for (const auto& [field, get] : pipeFields) {
            texts_["PipeParam." + field] = [xep, get](int e, int) -> std::optional<Value> {
                // The file is opened anew for each lookup, so the value is the one on disk at that
                // moment, and no handle is held between lookups that could get in the way of a
                // test writing to the file.
                const common::RecordFile f = model::OpenPipeParamFile(xep, common::OpenMode::Read);
                return Value(get(model::ReadPipeParams(f, e)));
            };
        }
    }

    // The value for a key; nullopt when the key names nothing known.
    std::optional<Value> Get(const std::string& key) const
    {
        // A key without a bracket is the whole name, with both indices left at 0. This suits
        // scalars and texts, whose getters ignore them.
        std::string name = key;
        int i = 0, j = 0;
        const std::size_t open = key.find('[');
        if (open != std::string::npos) {
            name = key.substr(0, open);
            // Takes what stands between the brackets and relies on the closing one being the last
            // character. For "NodeLocal[1,3]" open is 9 and the size is 14, so 14 - 9 - 2 = 3
            // characters are taken from position 10: "1,3".
            const std::string idx = key.substr(open + 1, key.size() - open - 2);
            const std::size_t comma = idx.find(',');
            // Without a comma the position is npos and substr takes the whole index. atoi gives 0
            // for text that is not a number, so a misspelt index ends up as element 0.
            i = std::atoi(idx.substr(0, comma).c_str());
            if (comma != std::string::npos) {
                j = std::atoi(idx.substr(comma + 1).c_str());
            }
        }
        const auto it = texts_.find(name);
        // An unknown name and an index out of range both come back as nullopt; the caller cannot
        // tell them apart.
        if (it == texts_.end()) {
            return std::nullopt;
        }
        return it->second(i, j);
    }

private:
    using Getter = std::function<std::optional<Value>(int, int)>;

    // Wraps a function without arguments as a getter, so that scalars share the table with indexed
    // values. The function is copied in and runs at lookup.
    void Scalar(const std::string& name, std::function<double()> get)
    {
        texts_[name] = [get](int, int) { return std::optional<Value>(get()); };
    }
    template <class T>
    void Array(const std::string& name, common::Array1<T>& a)
    {
        // The parameter a is itself a reference, so capturing it by reference binds to the store's
        // array and not to something that ends with this call.
        texts_[name] = [&a](int i, int) {
            return a.InRange(i) ? std::optional<Value>(double(a[i])) : std::nullopt;
        };
    }
    template <class T>
    void Table(const std::string& name, common::Array2<T>& t)
    {
        texts_[name] = [&t](int i, int j) {
            return t.InRange(i, j) ? std::optional<Value>(double(t(i, j))) : std::nullopt;
        };
    }

    // Holds the getters for numbers as well as texts, under the key name without its index.
    // Registering a name twice replaces the earlier getter without notice, so names have to be
    // unique.
    std::map<std::string, Getter> texts_;
};

// Fixture for the tests on a generated set. ReadSet leaves its results in the members, because a
// function that uses gtest's ASSERT macros must return void.
class ModelFiles : public ModelSetTest {
protected:
    // Generates the set and reads it with its pipework tables.
    void ReadSet(const std::vector<std::string>& extra = {})
    {
        // The extra arguments go on to the generator of the set; "--old-xel" for example asks for
        // the older property layout.
        testing_support::MakeModelSet(folder.Path(), extra);
        read = Read();
        ASSERT_TRUE(read.Ok()) << read.Message;
        ASSERT_EQ(store.PipeTablesPresent, 1);
        // The tables are allocated before ReadPipeTables is called to fill them; the two calls
        // belong together in this order.
        store.AllocPipeTables(0);
        std::string problem;
        ASSERT_TRUE(model::ReadPipeTables(store, &problem)) << problem;
        // Reading the header also fills a store. A second store takes those values, so that the
        // store under test keeps exactly what Read gave it and a fault in Read cannot be covered
        // up by this extra pass.
        model::ModelStore scratch(testing_support::SetCapacities());
        scratch.InitModelStore();
        header = model::ReadXszFile(File(".XSZ"), scratch);
        expected = testing_support::ReadExpected(File(".expected"));
        // With no expected entries the loop in CheckStore would run zero times and the test would
        // pass without comparing anything.
        ASSERT_FALSE(expected.empty());
    }

    // Every expected value against the store.
    void CheckStore()
    {
        StoreValues values(store, read, header);
        for (const auto& [key, text] : expected) {
            const std::optional<Value> v = values.Get(key);
            // A key without a getter or with an index out of range counts as a failure, so an
            // expected value cannot be skipped silently. The loop goes on, and one run lists the
            // mismatches together.
            if (!v) {
                ADD_FAILURE() << "no store value for " << key;
                continue;
            }
            if (const double* d = std::get_if<double>(&*v)) {
                // The comparison is exact. A float is widened to double before it gets here, so
                // the expected text must give the widened value: 0.1f becomes about 0.10000000149,
                // and a text of "0.1" would not be equal to it.
                EXPECT_EQ(*d, std::strtod(text.c_str(), nullptr)) << key;
            } else {
                EXPECT_EQ(std::get<std::string>(*v), text) << key;
            }
        }
    }

    model::ReadModelResult read;
    model::XszHeader header;
    std::map<std::string, std::string> expected;
};

TEST_F(ModelFiles, GeneratedSetReadsIntoTheStoreAsWritten)
{
    ReadSet();
    CheckStore();
    EXPECT_TRUE(prompter.Messages().empty());
    // Reading the set also locks the model: the lock file lies beside it and the offset scratch
    // file stays open for the later offset lookups.
    EXPECT_TRUE(fs::exists(File(".~US")));
    EXPECT_TRUE(store.OffsetFile.IsOpen());
    // Texts with commas, and one that starts with a quote, come back whole.
    EXPECT_EQ(store.ModelTitle, "Pipe rack, level 2");
    EXPECT_EQ(store.ModelRef, "\"R-17\" rev, 2");
}

TEST_F(ModelFiles, OlderPropertyLayoutWithoutTheMarkerReadsStiffnessesAndNoFlags)
{
    ReadSet({"--old-xel"});
    CheckStore();
    // The older layout carries no flag, so the store must show 0, while the stiffnesses must still
    // land in their places. The first index of StabStiff is the component and the second the
    // property: components 1 and 6 of property 1 are 1000000 and 500000, as in the dump test.
    EXPECT_EQ(store.StabFlag[1], 0);
    EXPECT_EQ(store.StabStiff(1, 1), 1.0e6f);
    EXPECT_EQ(store.StabStiff(6, 1), 5.0e5f);
}

TEST_F(ModelFiles, WritingTheStoreBackGivesByteIdenticalFiles)
{
    ReadSet();
    testing_support::TempFolder out;
    // The copies go to a folder of their own under the same set name, so the source files stay
    // untouched for the comparison.
    const fs::path base = out / testing_support::kSetName;
    auto path = [&base](const char* ext) { return fs::path(base.string() + ext); };

    // The save puts the time of the save in the store before the header.
    store.SaveDate = header.SaveDate;
    store.SaveTime = header.SaveTime;
    // The value is dereferenced for the .XDE file below, which is undefined for an empty optional,
    // so the test has to stop here if it is missing.
    ASSERT_TRUE(read.Display.has_value());
    // Values that the files do not keep: the angle of a couple in a
    // coordinate system, pipework values of a section without a diameter.
    store.CoupleRot[2] = 45.0f;
    // Both values are made nonzero on purpose. The writers must leave them out: if 45 or 9 reached
    // a file, the byte comparison at the end would fail.
    store.GeomExt1[1] = 9.0f;

    model::WriteXszFile(path(".XSZ"), store);
    model::WriteXopFile(path(".XOP"), store);
    model::WriteXdeFile(path(".XDE"), *read.Display);
    model::WriteXyzFile(path(".XYZ"), store);
    model::WriteXzyFile(path(".XZY"), store);
    model::WriteXecFile(path(".XEC"), store, model::CollectOffsetEntries(store));
    model::WriteXcoFile(path(".XCO"), store);
    model::WriteXenFile(path(".XEN"), store);
    model::WriteXelFile(path(".XEL"), store);
    model::WriteXptFile(path(".XPT"), store);
    model::WriteXpmFile(path(".XPM"), store);
    {
        // The pipe parameters come from the .XEP of the source set and not from the store, so
        // WriteXepsFile gets that file open for reading as well.
        const common::RecordFile xep = model::OpenPipeParamFile(File(".XEP"), common::OpenMode::Read);
        model::WriteXepsFile(path(".XEPS"), store, xep);
    }

    for (const char* ext :
         {".XSZ", ".XOP", ".XDE", ".XYZ", ".XZY", ".XEC", ".XCO", ".XEN", ".XEL", ".XPT", ".XPM", ".XEPS"}) {
        const std::string want = testing_support::ReadBytes(File(ext));
        // Two empty strings would compare equal, so an empty source file has to fail here before
        // the comparison can pass for the wrong reason.
        ASSERT_FALSE(want.empty()) << ext;
        EXPECT_EQ(testing_support::ReadBytes(path(ext)), want) << ext << " differs";
    }
}

TEST_F(ModelFiles, WritersGiveTheStoreTheValuesTheyWrite)
{
    ReadSet();
    // Both values are ones that the writers replace: shape 0 becomes '?' and ActType 3 becomes 0.
    // The checks look at the store and at the file, since the replacement must appear in both; a
    // writer that corrected its output alone would leave the store at odds with the saved model.
    store.GeomShape[1] = 0;
    store.input.ActType = 3;
    model::WriteXptFile(folder / "w.XPT", store);
    model::WriteXopFile(folder / "w.XOP", store);
    EXPECT_EQ(store.GeomShape[1], '?');
    EXPECT_EQ(testing_support::ReadBytes(folder / "w.XPT")[0], '?');
    EXPECT_EQ(store.input.ActType, 0);
    // The number stands in a field with a blank on either side and the line ends in CR LF: five
    // bytes in all.
    EXPECT_EQ(testing_support::ReadBytes(folder / "w.XOP").substr(0, 5), " 0 \r\n");
}

TEST_F(ModelFiles, SavedPipeParamsHoldTheRecordsOfLineElementsWithFittings)
{
    ReadSet();
    // Element 3 (a shell) is marked but is no line element; element 4 gets a fitting.
    store.ElemHasPipeParams[3] = 5;
    store.ElemHasPipeParams[4] = 18;
    {
        // The block ends the life of the writable file object before the same file is opened again
        // for reading.
        common::RecordFile xep = model::OpenPipeParamFile(File(".XEP"), common::OpenMode::ReadWrite);
        model::WritePipeParams(xep, 3, {5, 1, 2, 2, 2, 0, 0});
        model::WritePipeParams(xep, 4, {18, 2, 1.5f, 1, 1, 0, 0});
    }
    const common::RecordFile xep = model::OpenPipeParamFile(File(".XEP"), common::OpenMode::Read);
    model::WriteXepsFile(folder / "w.XEPS", store, xep);
    const std::string bytes = testing_support::ReadBytes(folder / "w.XEPS");
    // Records are 24 bytes and are placed by element number, so the file runs up to element 4, the
    // last with a fitting: 4 * 24 = 96 bytes.
    ASSERT_EQ(bytes.size(), 4u * 24);
    // Records 1 and 2 equal the whole .XEPS of the generated set, which therefore ends after
    // element 2.
    EXPECT_EQ(bytes.substr(0, 48), testing_support::ReadBytes(File(".XEPS")));
    // Element 3 keeps its place as a record of zeros. Leaving it out would move element 4 to the
    // wrong position.
    EXPECT_EQ(bytes.substr(48, 24), std::string(24, '\0'));
    // Record 4 starts at (4 - 1) * 24 = 72. The cast is needed because the string holds char while
    // the unpacker takes bytes.
    const auto r4 = model::UnpackPipeParamRecord(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 72, 24));
    EXPECT_EQ(r4, (model::PipeParamRecord{18, 2, 1.5f, 1, 1, 0, 0}));
}

TEST_F(ModelFiles, OlderPropertyFileIsWrittenBackInTheCurrentLayout)
{
    ReadSet({"--old-xel"});
    const std::string old = testing_support::ReadBytes(File(".XEL"));
    testing_support::TempFolder out;
    model::WriteXelFile(out / "x.XEL", store);
    const std::string now = testing_support::ReadBytes(out / "x.XEL");
    // The marker and one flag more: 4 + 2 bytes.
    ASSERT_EQ(now.size(), old.size() + 6);
    // The first 2 * 89 + 36 = 214 bytes are the same in both layouts; the marker follows directly
    // after them.
    EXPECT_EQ(now.substr(0, 2 * 89 + 36), old.substr(0, 2 * 89 + 36));
    // The length is passed explicitly because the marker begins with a zero byte, at which a plain
    // C string would end.
    EXPECT_EQ(now.substr(2 * 89 + 36, 4), std::string("\x00\xEE\x95\x46", 4));
}

TEST_F(ModelFiles, HeaderTextsSurviveAWriteAndARead)
{
    // The texts try the characters that matter to a comma-separated line: commas, quotes at the
    // start, inside and at the end, leading blanks, a lone separator and the empty text.
    const std::vector<std::string> texts = {
        "plain text",         "a, b",        ",", "\"quoted\"",  "say \"hi\", then go",
        "  blank-led, comma", "semi; colon", "",  "V8 title \"", "\"",
    };
    const fs::path xsz = folder / "t.XSZ";
    for (const std::string& text : texts) {
        store.ModelName = text;
        store.ModelTitle = text;
        store.ModelBy = text;
        model::WriteXszFile(xsz, store);
        // A new store for each text, so that a field the reader fails to set cannot pass with the
        // value of the round before.
        model::ModelStore back(testing_support::SetCapacities());
        back.InitModelStore();
        model::ReadXszFile(xsz, back);
        // Blanks around an unquoted text are not kept, as ever.
        const std::string want = text.find(',') == std::string::npos ? common::Trim(text) : text;
        EXPECT_EQ(back.ModelName, want) << "[" << text << "]";
        EXPECT_EQ(back.ModelTitle, want) << "[" << text << "]";
        EXPECT_EQ(back.ModelBy, want) << "[" << text << "]";
    }
}

TEST_F(ModelFiles, DumpListsEveryKindOfItemOnItsOwnLine)
{
    ReadSet();
    std::ostringstream out;
    model::DumpModel(store, out);
    const std::string text = out.str();
    // The fragments are searched for anywhere in the dump. Those that end in a newline also fix
    // the end of their line, so an extra field there would fail; the ones without it, such as the
    // material line, check just the start and leave the remaining values open.
    for (const char* line : {
             "Title \"Pipe rack, level 2\"\n",
             "Counts elements 5 couples 2 nodes 8 restraints 2 geometric 2 materials 1 couple-props 1 "
             "int-const 1 real-const 1\n",
             "Node 3: defined 3 xyz 3 2 4 csys 1 local 5 53.13 2\n",
             "Node 6: defined 6 xyz 11 0.5 0 csys 6 local 1 0.5 0\n",
             "Restraint 2: node 7 codes 0 1 0 0 0 0\n",
             "CoordSys 6: 1 10 0 0 0 90 0 0 0 1\n",
             "Element 1: line nodes 1 2 5 rot 0 geom 1 mat 1 relz 0 rely 1 taper 0 type 1 con 0 "
             "radius 0 real 0 pipe 12 offset 3\n",
             "Element 3: list type 50 nodes 4 : 2 7 8 3 geom 1 mat 1 rot 0 value 2 real 0.05 con 0\n",
             "Couple 1: nodes 7 7 ground rot 30 ref 0 prop 1 csys 0\n",
             "Offset 1: code 3 end1-ref 0 0 0.25 0 end2-ref 1 0.1 0 -0.2\n",
             "Material 1: \"STEEL   \" e 2.05E+11",
             "CoupleProp 1: flag 2 code 0 stiffness 1000000 2000000 3000000 0 0 500000\n",
             "IntConst 1: 3 1 0 2 0 0 7\n",
             "PipeParams 2: type 2 end 3 kflex 4.25 sif-in 2.5 sif-out 2 radius 1.5 mitre 0\n",
             "PipeGeom 1: 0 0 0 0 0 0 0\n",
             "PipeGeom 2: 1.5 2.5 3.5 4.5 5.5 6.5 7.5\n",
             "PipeMatTemp 1 row 2: 100",
         }) {
        // A failure prints the whole dump, since a changed format is easier to see in the full
        // text than in the missing fragment.
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\n" << text;
    }
    // Unused labels and removed items are left out.
    EXPECT_EQ(text.find("Node 4:"), std::string::npos);
    // The counts line still says 8 nodes and 5 elements, although node 4 and element 5 have no
    // line: the counts cover the numbers in use up to the highest, gaps included.
    EXPECT_EQ(text.find("Element 5:"), std::string::npos);
}

}  // namespace
