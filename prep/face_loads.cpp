#include "prep/face_loads.h"

#include <cstdlib>
#include <initializer_list>

#include "common/text.h"

namespace prep {

namespace {

using Points = std::initializer_list<std::int16_t>;

common::FaceLoadRecord Record(std::int16_t element, std::int16_t direction, Points points,
                              std::initializer_list<float> values)
{
    common::FaceLoadRecord r;
    r.Element = element;
    r.Direction = direction;
    r.Points.assign(points.begin(), points.end());
    r.Values.assign(values.begin(), values.end());
    return r;
}

float Mean(float a, float b)
{
    return (a + b) / 2.0f;
}

}  // namespace

std::optional<common::FaceLoadRecord> FaceLoadOf(std::int16_t element, std::int16_t typeCode, int nodeCount,
                                                 int face, std::int16_t direction, const float (&p)[5])
{
    const int f = std::abs(face);
    const float P1 = p[1], P2 = p[2], P3 = p[3], P4 = p[4];
    std::optional<common::FaceLoadRecord> r;
    auto edge2 = [&](std::initializer_list<Points> edges, int first) {
        const int i = f - first;
        if (i >= 0 && i < int(edges.size())) {
            r = Record(element, direction, edges.begin()[i], {P1, P2});
        }
    };
    auto edge3 = [&](std::initializer_list<Points> edges, int first) {
        const int i = f - first;
        if (i >= 0 && i < int(edges.size())) {
            r = Record(element, direction, edges.begin()[i], {P1, P2, P3});
        }
    };

    if (typeCode < 50) {
        switch (nodeCount) {
            case 3:
                edge2({{1, 2}, {2, 3}, {3, 1}}, 1);
                break;
            case 4:
                edge2({{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 1);
                break;
            case 6:
                edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 1}}, 1);
                break;
            case 8:
                edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}, 1);
                break;
            default:
                break;
        }
    } else if (typeCode < 70) {
        const bool surface = f <= 2;
        switch (nodeCount) {
            case 3:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3}, {P1, P2, P3});
                } else {
                    edge2({{1, 2}, {2, 3}, {3, 1}}, 3);
                }
                break;
            case 4:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3, 4}, {P1, P2, P3, P4});
                } else {
                    edge2({{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 3);
                }
                break;
            case 6:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3, 4, 5, 6},
                               {P1, Mean(P1, P2), P2, Mean(P2, P3), P3, Mean(P3, P1)});
                } else {
                    edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 1}}, 3);
                }
                break;
            case 8:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3, 4, 5, 6, 7, 8},
                               {P1, Mean(P1, P2), P2, Mean(P2, P3), P3, Mean(P3, P4), P4, Mean(P4, P1)});
                } else {
                    edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}, 3);
                }
                break;
            default:
                break;
        }
    } else {
        switch (nodeCount) {
            case 8: {
                static const Points kFaces[] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {4, 1, 5, 8},
                                                {2, 3, 7, 6}, {5, 1, 2, 6}, {4, 8, 7, 3}};
                if (f >= 1 && f <= 6) {
                    r = Record(element, direction, kFaces[f - 1], {P1, P2, P3, P4});
                }
                break;
            }
            case 4: {
                static const Points kFaces[] = {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}};
                if (f >= 1 && f <= 4) {
                    r = Record(element, direction, kFaces[f - 1], {P1, P2, P3});
                }
                break;
            }
            case 10: {
                // Corner positions 1, 3, 5 of each list are corner nodes 1..4 of the
                // element and take that corner's pressure; the mid-side positions
                // take the mean of their two neighbours.
                static const Points kFaces[] = {
                    {1, 5, 2, 6, 3, 7}, {1, 5, 2, 9, 4, 8}, {2, 6, 3, 10, 4, 9}, {3, 7, 1, 8, 4, 10}};
                if (f >= 1 && f <= 4) {
                    const Points& pts = kFaces[f - 1];
                    const std::int16_t* q = pts.begin();
                    const float c1 = p[q[0]], c3 = p[q[2]], c5 = p[q[4]];
                    r = Record(element, direction, pts,
                               {c1, Mean(c1, c3), c3, Mean(c3, c5), c5, Mean(c5, c1)});
                }
                break;
            }
            default:
                break;
        }
    }
    if (r && typeCode >= 50 && f == 1) {
        for (float& v : r->Values) {
            v = -v;
        }
    }
    return r;
}

common::FaceLoadFile BuildFaceLoadFile(const PrepState& s, std::vector<int>* unplaced)
{
    const CaseTables& c = s.loads;
    common::FaceLoadFile file;
    for (int i = 1; i <= c.FacePressCount; ++i) {
        const std::int16_t e = c.FacePressElem[i];
        const float p[5] = {0, c.FacePressValue(i, 1), c.FacePressValue(i, 2), c.FacePressValue(i, 3),
                            c.FacePressValue(i, 4)};
        const auto rec = FaceLoadOf(e, s.model.ElemType[e], s.model.ElemNodeCount[e], c.FacePressFace[i],
                                    c.FacePressDir[i], p);
        if (rec) {
            file.Faces.push_back(*rec);
        } else if (unplaced != nullptr) {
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
