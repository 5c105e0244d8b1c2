// A line element's release codes are 0 to 3 wherever an element is made or
// read: the definition language and the element window refuse any other
// code as the preparation names it, and a saved model holding one is read
// and kept, the element named so that the user can mend it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/input/element_input.h"
#include "app/model/language/mdl_interpreter.h"
#include "tests/input/element_fixture.h"
#include "tests/model/model_set_support.h"

namespace inputtest {
namespace {

// What one place did with an element of release code `code` about its
// local z: whether the element stands afterwards with that code, and the
// texts it told the user.
struct Outcome {
    bool stands = false;
    std::string said;
};

class ReleaseCodePlaces : public ElementFixture {
public:
    // What the prompter showed from entry `from` of its log, one text a line.
    std::string ShownSince(std::size_t from) const
    {
        std::string t;
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            t += prompter.Log()[i].text + "\n";
        }
        return t;
    }

    // Element 20 from nodes 1 to 2 as a line of the definition language.
    Outcome DefinitionLine(int code)
    {
        model::MdlInterpreter in(store, prompter);
        const bool taken = in.InterpretModelCommand("E,20,1,2,0,0,1,1," + std::to_string(code) + ",0,0,0");
        return {taken && store.ElemRelZ[20] == code, in.Errors().empty() ? "" : in.Errors().back().Reason};
    }

    // Element 21 from nodes 1 to 2 entered in the element window, its RelZ
    // box holding the code.
    Outcome ElementWindow(int code)
    {
        const std::size_t from = prompter.Log().size();
        store.input.ActGeom = 1;
        store.input.ActMat = 1;
        store.input.ActType = 0;
        store.input.ActRelZ = std::int16_t(code);
        pick.NextElemLabel = 21;
        const bool stored = input::EnterBeamElement(ctx, 1, 2, false) == input::EntryResult::Stored;
        return {stored && store.ElemRelZ[21] == code, ShownSince(from)};
    }

    // A saved model set whose element 4 (a plain beam released at both
    // ends, .XEC record 4) holds the code about its local z, read by the
    // main program.
    Outcome SavedModel(int code)
    {
        const std::filesystem::path set = folder / "set";
        std::filesystem::create_directories(set);
        testing_support::MakeModelSet(set);
        const std::filesystem::path xec = set / (std::string(testing_support::kSetName) + ".XEC");
        std::string bytes = testing_support::ReadBytes(xec);
        // Record 4 of 28 bytes: five nodes, the rotation, the geometric and
        // material codes, then RelZ.
        const std::size_t at = 3 * 28 + 5 * 2 + 4 + 2 * 2;
        bytes[at] = char(code & 0xff);
        bytes[at + 1] = char((code >> 8) & 0xff);
        testing_support::WriteBytes(xec, bytes);

        model::ModelStore saved(testing_support::SetCapacities());
        saved.InitModelStore();
        saved.ModelPath = (set / testing_support::kSetName).string();
        saved.ModelName = testing_support::kSetName;
        saved.ModelDir = set.string();
        common::ScriptedPrompter told;
        const model::ReadModelResult r = model::ReadModel(saved, model::kLockQuiet, told);
        std::string said;
        for (const auto& entry : told.Log()) {
            said += entry.text + "\n";
        }
        const bool stands = r.Ok() && saved.ElementCount == 5 && saved.ElemRelZ[4] == code;
        model::LockModel(saved, model::kLockRelease, told);
        return {stands, said};
    }
};

TEST_F(ReleaseCodePlaces, ACodeOutsideZeroToThreeIsNamedWhereverTheElementIsMadeOrRead)
{
    struct Place {
        const char* name;
        std::function<Outcome(ReleaseCodePlaces&, int)> enter;
        std::string element;  // how the place names the element
        bool keepsBadCode;    // a saved model is kept as saved
        std::string mend;     // what it adds to the preparation's words
    };
    const Place places[] = {
        {"definition language", &ReleaseCodePlaces::DefinitionLine, "element 20", false, ""},
        {"element window", &ReleaseCodePlaces::ElementWindow, "element 21", false, ""},
        {"saved model", &ReleaseCodePlaces::SavedModel, "element 4", true,
         ": mend its E record and save the model again"},
    };
    for (const Place& p : places) {
        for (const int code : {4, 7}) {
            const Outcome o = p.enter(*this, code);
            EXPECT_EQ(o.stands, p.keepsBadCode) << p.name << " " << code;
            const std::string words = p.element + " has release code " + std::to_string(code) +
                                      " about its local z, no release code (0 none, 1 end 1, 2 end 2, 3 "
                                      "both ends)" +
                                      p.mend;
            EXPECT_NE(o.said.find(words), std::string::npos) << p.name << " " << code << ": " << o.said;
        }
        // A known code is taken without a word about it.
        const Outcome o = p.enter(*this, 3);
        EXPECT_TRUE(o.stands) << p.name;
        EXPECT_EQ(o.said.find("release code"), std::string::npos) << p.name << ": " << o.said;
    }
}

}  // namespace
}  // namespace inputtest
