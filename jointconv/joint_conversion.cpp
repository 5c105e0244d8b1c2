#include "jointconv/joint_conversion.h"

#include <vector>

#include "common/design_files.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"
#include "jointconv/joint_listing.h"

namespace jointconv {

namespace {

constexpr const char* kConversionTitle = "Joint Data ";

// The whole text of a definition file; a missing one ends the run with 53.
std::string DefinitionText(const JointStore& s, const char* ext)
{
    const common::fs::path path = common::ModelFile(s.ModelPath, ext);
    if (!common::FileExistsNoCase(path)) {
        throw JointRunError(kErrNotFound, path.string() + " does not exist");
    }
    try {
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        throw JointRunError(kErrFileAccess, e.what());
    }
}

// Runs a read step, turning the reader's faults into the run's codes.
template <class F>
void Reading(const std::string& file, F&& step)
{
    try {
        step();
    } catch (const common::DesignReadError& e) {
        int code = kErrUnexpected;
        switch (e.Fault()) {
            case common::DesignReadFault::EndOfData:
                code = kErrPastEnd;
                break;
            case common::DesignReadFault::NotANumber:
                code = kErrNotANumber;
                break;
            case common::DesignReadFault::Overflow:
                code = kErrOverflow;
                break;
            case common::DesignReadFault::Malformed:
                break;
        }
        throw JointRunError(code, file + ": " + e.WithLine());
    }
}

void CheckElement(const JointStore& s, int e)
{
    if (e < 0 || e > s.ElementCount) {
        throw JointRunError(kErrIndex, "element " + std::to_string(e) + " is beyond the model's elements");
    }
}

void ReadElementBased(JointStore& s)
{
    const std::string file = common::ModelFile(s.ModelPath, ".ECI");
    common::DesignFieldReader in(DefinitionText(s, ".ECI"));
    int records = 0;
    Reading(file, [&] {
        while (in.SeekKey("CN")) {
            const int e = in.Label();
            const common::CanRecordRest r = common::ReadCanRecordRest(in);
            CheckElement(s, e);
            // A record of zeros names no can: it would convert to nothing.
            if (e < 1) {
                throw JointRunError(kErrIndex,
                                    file + ": a CN record names element " + std::to_string(e) +
                                        "; a CN record gives an element label from 1, its node, the "
                                        "can's wall and its diameter");
            }
            // A can at a node its element does not reach would be dropped
            // without a word.
            if (e > 0 && At(s.ElemNode1, e) != r.node && At(s.ElemNode2, e) != r.node) {
                throw JointRunError(kErrNotANumber, file + ": the CN record of element " + std::to_string(e) +
                                                        " names node " + std::to_string(r.node) +
                                                        ", which is no end of that element");
            }
            StoreCanData(s, e, r.node, r.wall, r.od);
            ++records;
        }
    });
    if (records == 0) {
        // An empty file, or one of another kind: nothing to convert.
        throw JointRunError(kErrPastEnd, file + " holds no CN record");
    }
}

void ChangeWarning(common::Prompter& prompter, const char* label, int element, int node)
{
    prompter.Message(std::string(label) + common::Str(std::int32_t(element)) + " on Node" +
                         common::Str(std::int32_t(node)) + " has changed\nMember sizes will be used",
                     kConversionTitle, common::Icon::Exclamation);
}

void ReadNodeBased(JointStore& s, common::Prompter& prompter)
{
    const std::string file = common::ModelFile(s.ModelPath, ".ECN");
    common::DesignFieldReader in(DefinitionText(s, ".ECN"));
    struct Can {
        int element;
        float wall, od;
    };
    Reading(file, [&] {
        for (int k = 1; k <= 11; ++k) {
            in.SkipLine();
        }
        s.JointCount = in.Label();
        in.SkipLine();
        in.SkipLine();
        for (int j = 1; j <= s.JointCount; ++j) {
            const int n = in.Label();
            const int c = in.Label();
            const float od = in.Real();
            const float t = in.Real();
            CheckElement(s, c);
            At(s.JointDefined, n) = 1;
            // A joint whose members changed keeps no can data: its chord and
            // braces fall back on their section sizes, as the warning says.
            std::vector<Can> cans{{c, t, od}};
            if (s.JointChord[n] != c) {
                ChangeWarning(prompter, "Chord Element", c, n);
                s.JointDefined[n] = 0;
            }
            const std::string cls = in.Field();
            s.JointClass[n] = cls.empty() ? ' ' : cls.front();
            s.JointField[n] = in.Label();
            const int braces = in.Label();
            for (int b = 1; b <= braces; ++b) {
                const int slot = in.Label();
                const int m = in.Label();
                const float bod = in.Real();
                const float bt = in.Real();
                CheckElement(s, m);
                if (At(s.JointMembers, n, slot) != m && s.JointDefined[n] == 1) {
                    ChangeWarning(prompter, "Brace Element", m, n);
                    s.JointDefined[n] = 0;
                }
                cans.push_back({m, bt, bod});
            }
            if (s.JointDefined[n] == 1) {
                for (const Can& can : cans) {
                    StoreCanData(s, can.element, n, can.wall, can.od);
                }
            }
        }
    });
}

// The listed size of a member end at a node: the can value where defined
// (which makes the node a joint), the section value elsewhere.
float Resolve(JointStore& s, int node, float can, float section)
{
    if (can != 0.0f) {
        s.JointDefined[node] = 1;
        return can;
    }
    return section;
}

void ResolveJoint(JointStore& s, int n)
{
    if (s.JointChord2[n] > 0 && s.JointMemberCount[n] == 2) {
        return;  // a straight run of two tubes, no brace
    }
    auto sizes = [&s, n](int e, float& wall, float& od) {
        const int end = EndAtNode(s, e, n);
        const float canWall = end == 0 ? 0.0f : s.JointCanData(e, end);
        const float canOD = end == 0 ? 0.0f : s.JointCanData(e, end + 2);
        const int g = s.ElemGeom[e];
        wall = Resolve(s, n, canWall, At(s.GeomWall, g));
        od = Resolve(s, n, canOD, At(s.GeomOD, g));
    };
    sizes(s.JointChord[n], s.JointChordWall[n], s.JointChordOD[n]);
    for (int k = 1; k <= s.JointMemberCount[n]; ++k) {
        const int m = s.JointMembers(n, k);
        if (m != 0) {
            sizes(m, s.JointBraceWall(n, k), s.JointBraceOD(n, k));
        }
    }
    if (s.JointDefined[n] == 1) {
        ++s.JointCount;
    }
}

// One record: sign position, the value, one blank.
std::string Item(float value)
{
    return common::StrSingle(value) + " ";
}

}  // namespace

void StoreCanData(JointStore& s, int e, int n, float wall, float od)
{
    if (At(s.ElemNode2, e) == n) {
        s.JointCanData(e, 2) = wall;
        s.JointCanData(e, 4) = od;
    }
    if (s.ElemNode1[e] == n) {
        s.JointCanData(e, 1) = wall;
        s.JointCanData(e, 3) = od;
    }
}

void ConvertJointDefn(JointStore& s, common::Prompter& prompter)
{
    for (int e = 1; e <= s.ElementCount; ++e) {
        for (int k = 1; k <= 4; ++k) {
            s.JointCanData(e, k) = 0.0f;
        }
    }
    if (s.ConvertMode == 0) {
        ReadElementBased(s);
        s.JointCount = 0;
        for (int n = 1; n <= s.NodeCount; ++n) {
            ResolveJoint(s, n);
        }
    } else {
        ReadNodeBased(s, prompter);
    }
}

std::string ElementDefnText(const JointStore& s)
{
    std::string out;
    auto record = [&out](int e, int node, float wall, float od) {
        out += "CN," + common::Str(std::int32_t(e)) + " " + common::Str(std::int32_t(node)) + " " +
               Item(wall) + Item(od) + "\r\n";
    };
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.JointCanData(e, 1) != 0.0f || s.JointCanData(e, 3) != 0.0f) {
            record(e, s.ElemNode1[e], s.JointCanData(e, 1), s.JointCanData(e, 3));
        }
        if (s.JointCanData(e, 2) != 0.0f || s.JointCanData(e, 4) != 0.0f) {
            record(e, s.ElemNode2[e], s.JointCanData(e, 2), s.JointCanData(e, 4));
        }
    }
    return out;
}

std::optional<std::string> WriteElementDefn(const JointStore& s)
{
    try {
        // The user's file is kept before it is replaced, as the main program
        // keeps it when it writes the file.
        // A backup already there (the user's text an earlier conversion
        // kept) is never replaced: the file now is kept under the first free
        // name, .BAK.ECI, .BAK2.ECI, ..., unless a backup holds it already or
        // it is this conversion's own output.
        const std::string text = ElementDefnText(s);
        const std::optional<std::string> kept =
            KeepBeforeReplacing(s.ModelPath, ".ECI", [&text](const std::string& old) { return old == text; });
        common::WriteFileAtomic(common::ModelFile(s.ModelPath, ".ECI"), text);

        return kept;
    } catch (const std::exception& e) {
        throw JointRunError(kErrFileAccess, e.what());
    }
}

}  // namespace jointconv
