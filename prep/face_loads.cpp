/*
 * Builds the face-load file of the current case in memory from its face pressures and nodal
 * temperatures, then reports the entries that found no face and writes the file.
 */
#include "prep/face_loads.h"

#include <cstdlib>
#include <initializer_list>

#include "common/text.h"

namespace prep {

common::FaceLoadFile BuildFaceLoadFile(const PrepState& s, std::vector<int>* unplaced)
{
    const CaseTables& c = s.loads;
    common::FaceLoadFile file;
    for (int i = 1; i <= c.FacePressCount; ++i) {
        const std::int16_t e = c.FacePressElem[i];
        // Slot 0 is filler, so that pressure values 1 to 4 sit at their own index.
        const float p[5] = {0, c.FacePressValue(i, 1), c.FacePressValue(i, 2), c.FacePressValue(i, 3),
                            c.FacePressValue(i, 4)};
        const auto rec = FaceLoadOf(e, s.model.ElemType[e], s.model.ElemNodeCount[e], c.FacePressFace[i],
                                    c.FacePressDir[i], p);
        if (rec) {
            file.Faces.push_back(*rec);
        } else if (unplaced != nullptr) {
            // Keeps the index of the table entry, not the element number, so the caller can look
            // up both element and face. With a null list the entry is left out silently.
            unplaced->push_back(i);
        }
    }
    file.AmbientTemperature = s.AmbientTemp;
    for (int i = 1; i <= c.NodeTempCount; ++i) {
        file.Temperatures.push_back({c.NodeTempNode[i], c.NodeTempValue[i]});
    }
    return file;
}

void WriteFaceLoadFile(PrepState& s, PrepContext& ctx)
{
    std::vector<int> unplaced;
    const common::FaceLoadFile file = BuildFaceLoadFile(s, &unplaced);
    for (int i : unplaced) {
        ctx.LogLine("QUENLAP  Load Case " + s.CaseText + "  Face Load on Element " +
                    std::to_string(s.loads.FacePressElem[i]) + " Face " +
                    std::to_string(s.loads.FacePressFace[i]) + " Not Applied: the element has no such face");
        ctx.LoadNotApplied("Element " + std::to_string(s.loads.FacePressElem[i]));
    }
    common::WriteFaceLoadFileBytes(s.ModelPath + ".1F" + s.CaseText, file);
}

}  // namespace prep
