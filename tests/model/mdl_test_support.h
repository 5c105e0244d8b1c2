// A small model store with an interpreter over it, and a fingerprint of the
// store's model data for tests that a refused line changes nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace testing_support {

// Small capacities keep the tables quick to compare: 62 node labels after
// the raise, restraint table 0..31.
inline model::Capacities SmallCapacities()
{
    model::Capacities c;
    c.MaxElems = 40;
    c.MaxNodes = 50;
    c.MaxProps = 10;
    c.MaxCouples = 10;
    return c;
}

class MdlTest : public ::testing::Test {
protected:
    MdlTest() : store(SmallCapacities()), in(store, prompter) { store.InitModelStore(); }

    // Interprets one line; a refused line shows its message in the failure.
    bool Run(std::string_view line) { return in.InterpretModelCommand(line); }

    // Interprets lines that must all be taken.
    void RunAll(std::initializer_list<std::string_view> lines)
    {
        for (std::string_view l : lines) {
            const bool ok = Run(l);
            EXPECT_TRUE(ok) << l << ": " << (in.Errors().empty() ? "" : in.Errors().back().Reason);
        }
    }

    std::string LastReason() const { return in.Errors().empty() ? "" : in.Errors().back().Reason; }

    common::ScriptedPrompter prompter;
    model::ModelStore store;
    model::MdlInterpreter in;
};

namespace detail {

template <class T>
void Put(std::string& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class A>
void Put1(std::string& out, const A& a)
{
    for (int i = a.Lo(); i <= a.Hi(); ++i) {
        Put(out, a[i]);
    }
}

template <class A>
void Put2(std::string& out, const A& a)
{
    for (int j = a.Lo2(); j <= a.Hi2(); ++j) {
        for (int i = a.Lo1(); i <= a.Hi1(); ++i) {
            Put(out, a(i, j));
        }
    }
}

}  // namespace detail

// The model data a definition line can change: counters, header, nodes,
// restraints, elements, couples, coordinate systems and property tables.
inline std::string Fingerprint(const model::ModelStore& s)
{
    using namespace detail;
    std::string out;
    for (auto c : {s.ElementCount, s.CoupleCount, s.NodeCount, s.RestCount, s.GeomCount, s.MatCount,
                   s.CouplePropCount, s.IntConstCount, s.RealConstCount}) {
        Put(out, c);
    }
    for (const std::string* t : {&s.ModelName, &s.ModelTitle, &s.ModelUnits, &s.ModelBy, &s.ModelRef,
                                 &s.ModelDesc, &s.SaveDate, &s.SaveTime}) {
        out += *t + '\n';
    }
    Put(out, s.InchUnits);
    Put1(out, s.NodeX), Put1(out, s.NodeY), Put1(out, s.NodeZ), Put1(out, s.NodeDefined);
    Put1(out, s.NodeCsys), Put2(out, s.NodeLocal), Put1(out, s.NodeGroup), Put1(out, s.NodeVisible);
    Put1(out, s.RestNode), Put2(out, s.RestCodes);
    Put1(out, s.ElemNode1), Put1(out, s.ElemNode2), Put1(out, s.ElemNode3), Put1(out, s.ElemType);
    Put1(out, s.BeamType), Put2(out, s.ElemNodes), Put1(out, s.ElemGeom), Put1(out, s.ElemMat);
    Put1(out, s.ElemGroup), Put1(out, s.CoupleNode1), Put1(out, s.CoupleNode2), Put1(out, s.CoupleProp);
    Put2(out, s.CoordSysTable);
    for (int g = s.GeomKind.Lo(); g <= s.GeomKind.Hi(); ++g) {
        out += s.GeomKind[g] + '\n';
    }
    Put1(out, s.GeomDesig), Put1(out, s.GeomType), Put1(out, s.GeomShape), Put2(out, s.GeomSectionPair);
    Put1(out, s.GeomOD), Put1(out, s.GeomWall), Put1(out, s.GeomArea), Put1(out, s.GeomIy);
    Put1(out, s.GeomIz), Put1(out, s.GeomJ), Put1(out, s.GeomShearAreaY), Put1(out, s.GeomShearAreaZ);
    Put1(out, s.GeomStressModY), Put1(out, s.GeomStressModZ), Put1(out, s.GeomTorsionMod);
    Put1(out, s.GeomTorsionStressMod), Put2(out, s.GeomStressPtY), Put2(out, s.GeomStressPtZ);
    Put1(out, s.MatE), Put1(out, s.MatG), Put1(out, s.MatNu), Put1(out, s.MatDensity);
    Put1(out, s.MatAlpha), Put1(out, s.MatYield), Put1(out, s.MatUltimate);
    for (int m = s.MatName.Lo(); m <= s.MatName.Hi(); ++m) {
        out += s.MatName[m] + '\n';
    }
    Put1(out, s.StabFlag), Put1(out, s.StabCode), Put2(out, s.StabStiff);
    Put2(out, s.IntConstTab), Put2(out, s.RealConstTab), Put2(out, s.RealConstTab2);
    Put(out, s.PipeTablesPresent);
    Put1(out, s.GeomExt1), Put1(out, s.MatExt1), Put2(out, s.MatTempTab);
    return out;
}

}  // namespace testing_support
