/*
 * Writes and reads the header and the tagged load records of the element load listing. The data
 * carries no lengths or counts per element: a block ends where an Integer is not one of the four
 * tags, or where the data ends. The put and get functions must therefore keep the same fields in
 * the same order. Labels are the caller's business on writing, and on reading the caller must
 * consume the first one itself.
 */
#include "prep/element_listing.h"

#include "prep/prep_errors.h"

namespace prep {

namespace {

// These values must stay negative, since labels are the numbers from 1 up and share the same
// Integer position.
constexpr std::int16_t kTagBody = -1;
constexpr std::int16_t kTagDist = -2;
constexpr std::int16_t kTagPoint = -3;
constexpr std::int16_t kTagPressure = -4;

template <std::size_t N>
void PutValues(common::RecordWriter& w, const std::array<float, N>& v)
{
    for (float x : v) {
        w.F32(x);
    }
}

template <std::size_t N>
std::array<float, N> GetValues(common::RecordReader& r, float factor)
{
    std::array<float, N> v{};
    for (float& x : v) {
        x = r.F32() * factor;
    }
    return v;
}

}  // namespace

// Three texts of 55 bytes and six Singles of 4 bytes make 165 + 24 = 189, which is
// kListingHeaderBytes. The counts are written as Singles too.
void PutListingHeader(common::RecordWriter& w, const ListingHeader& h)
{
    w.Text(h.Description, kListingTextLength)
        .Text(h.Date, kListingTextLength)
        .Text(h.Time, kListingTextLength);
    w.F32(h.ElementCount).F32(h.NodeCount).F32(h.NodeForceCount).F32(h.NodeDispCount);
    w.F32(h.PointLoadCount).F32(h.DistLoadCount);
}

ListingHeader GetListingHeader(common::RecordReader& r)
{
    ListingHeader h;
    h.Description = r.Text(kListingTextLength);
    h.Date = r.Text(kListingTextLength);
    h.Time = r.Text(kListingTextLength);
    h.ElementCount = r.F32();
    h.NodeCount = r.F32();
    h.NodeForceCount = r.F32();
    h.NodeDispCount = r.F32();
    h.PointLoadCount = r.F32();
    h.DistLoadCount = r.F32();
    return h;
}

void PutElementLoadBlock(common::RecordWriter& w, const ElementLoadBlock& b)
{
    if (b.HasBody) {
        w.I16(kTagBody);
        PutValues(w, b.Body);
    }
    for (const ListingDistItem& d : b.Dist) {
        w.I16(kTagDist).I16(d.Entry).F32(d.Start).F32(d.End);
        PutValues(w, d.Intensity);
    }
    for (const ListingPointItem& p : b.Points) {
        w.I16(kTagPoint).I16(p.Entry).F32(p.Position);
        PutValues(w, p.Value);
    }
    if (b.HasPressure) {
        w.I16(kTagPressure);
        PutValues(w, b.Pressure);
    }
}

// Adds to acc without clearing it, so that successive calls can merge several listings into one
// block; a caller wanting one element alone passes a fresh block.
bool ReadElementLoadBlock(common::RecordReader& r, float factor, int maxItems, ElementLoadBlock& acc)
{
    while (!r.AtEnd()) {
        const std::int16_t tag = r.I16();
        switch (tag) {
            case kTagBody: {
                const auto v = GetValues<6>(r, factor);
                for (std::size_t i = 0; i < 6; ++i) {
                    acc.Body[i] += v[i];
                }
                acc.HasBody = true;
                break;
            }
            case kTagDist: {
                // Checked before the item is read, and against what acc already holds: with
                // maxItems = 2 the third item throws IndexError(3, 0, 2).
                if (int(acc.Dist.size()) >= maxItems) {
                    throw IndexError(int(acc.Dist.size()) + 1, 0, maxItems);
                }
                ListingDistItem d;
                d.Entry = r.I16();
                // Start and End are read without the factor, which scales the intensities alone;
                // the same goes for the position of a point load.
                d.Start = r.F32();
                d.End = r.F32();
                d.Intensity = GetValues<6>(r, factor);
                acc.Dist.push_back(d);
                break;
            }
            case kTagPoint: {
                if (int(acc.Points.size()) >= maxItems) {
                    throw IndexError(int(acc.Points.size()) + 1, 0, maxItems);
                }
                ListingPointItem p;
                p.Entry = r.I16();
                p.Position = r.F32();
                p.Value = GetValues<6>(r, factor);
                acc.Points.push_back(p);
                break;
            }
            case kTagPressure: {
                const auto v = GetValues<3>(r, factor);
                for (std::size_t i = 0; i < 3; ++i) {
                    acc.Pressure[i] += v[i];
                }
                acc.HasPressure = true;
                break;
            }
            default:
                // The label is consumed but its value is not passed on; the next call starts at
                // the first record of that element.
                return true;  // the next element's label
        }
    }
    // The last element also ends here, with its loads already in acc, so false does not mean that
    // nothing was read.
    return false;
}

}  // namespace prep
