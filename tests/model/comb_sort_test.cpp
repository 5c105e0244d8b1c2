#include "app/model/store/comb_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

using common::Array1;
using model::CombSortIndex;

// Reference comb sort over plain vectors, written from the description of the
// order (gap = integer part of gap / 1.3, at least 1; strict comparison; stop
// after a quiet pass with gap 1). It records the gaps of its passes.
struct Reference {
    std::vector<int> order;  // entry numbers in sorted order
    std::vector<int> gaps;
};

Reference ReferenceSort(const std::vector<int>& keyOfEntry, std::vector<int> order)
{
    Reference r;
    const int n = int(order.size());
    int gap = n;
    bool quiet = false;
    while (!(gap == 1 && quiet)) {
        gap = std::max(1, int(double(gap) / 1.3));  // positive: truncation is the floor
        r.gaps.push_back(gap);
        quiet = true;
        for (int a = 0; a + gap < n; ++a) {
            if (keyOfEntry[order[a]] > keyOfEntry[order[a + gap]]) {
                std::swap(order[a], order[a + gap]);
                quiet = false;
            }
        }
    }
    r.order = order;
    return r;
}

std::vector<int> LeadingGaps(int n, std::size_t count)
{
    // Keys in descending order keep every pass busy, so the gap walk runs to 1.
    std::vector<int> keys(n + 1), order;
    for (int e = 1; e <= n; ++e) {
        keys[e] = n - e;
        order.push_back(e);
    }
    std::vector<int> gaps = ReferenceSort(keys, order).gaps;
    gaps.resize(std::min(count, gaps.size()));
    return gaps;
}

TEST(CombSortReference, FollowsTheGapSequence)
{
    EXPECT_EQ(LeadingGaps(10, 5), (std::vector<int>{7, 5, 3, 2, 1}));
    EXPECT_EQ(LeadingGaps(100, 13), (std::vector<int>{76, 58, 44, 33, 25, 19, 14, 10, 7, 5, 3, 2, 1}));
    EXPECT_EQ(LeadingGaps(13, 1), (std::vector<int>{10}));  // 13 / 1.3 is exactly 10 in double
}

// The index array as the callers fill it: position p holds entry p.
Array1<std::int16_t> Identity(int n, int extra = 0)
{
    Array1<std::int16_t> index(0, n + extra);
    for (int p = 0; p <= n + extra; ++p) {
        index[p] = std::int16_t(p);
    }
    return index;
}

std::vector<int> Positions(const Array1<std::int16_t>& index, int from, int to)
{
    std::vector<int> out;
    for (int p = from; p <= to; ++p) {
        out.push_back(index[p]);
    }
    return out;
}

TEST(CombSortIndex, MatchesTheReferenceOnTiedKeys)
{
    // Many equal keys: the order of ties depends on every gap and every
    // comparison, so agreement means the same passes were made.
    std::mt19937 rng(12345);
    for (int n : {2, 3, 9, 10, 13, 14, 31, 100, 257}) {
        for (int spread : {2, 5, 1000}) {
            std::uniform_int_distribution<int> key(-spread, spread);
            Array1<std::int16_t> keys(1, n);
            std::vector<int> plainKeys(n + 1);
            for (int e = 1; e <= n; ++e) {
                keys[e] = std::int16_t(key(rng));
                plainKeys[e] = keys[e];
            }
            std::vector<int> start;
            for (int e = 1; e <= n; ++e) {
                start.push_back(e);
            }
            Array1<std::int16_t> index = Identity(n);
            CombSortIndex(keys, index, 1, std::int16_t(n));
            EXPECT_EQ(Positions(index, 1, n), ReferenceSort(plainKeys, start).order) << "n " << n;
            for (int p = 2; p <= n; ++p) {
                EXPECT_LE(keys[index[p - 1]], keys[index[p]]);
            }
        }
    }
}

TEST(CombSortIndex, EqualKeysCanEndReversed)
{
    Array1<std::int16_t> keys(1, 3);
    keys[1] = 2;
    keys[2] = 2;
    keys[3] = 1;
    Array1<std::int16_t> index = Identity(3);
    CombSortIndex(keys, index, 1, 3);
    // The pass with gap 2 exchanges positions 1 and 3; the two entries with
    // key 2 then stand in the opposite order.
    EXPECT_EQ(Positions(index, 1, 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(keys[1], 2);
    EXPECT_EQ(keys[3], 1);
}

TEST(CombSortIndex, PositionsStartAtOneWhateverTheFirstLabel)
{
    // first = 5, last = 8: four positions, 1..4, are sorted; keys have their
    // own lower bound.
    Array1<std::int16_t> keys(-2, 10);
    const int values[] = {9, 7, 8, 1};
    for (int e = 1; e <= 4; ++e) {
        keys[e] = std::int16_t(values[e - 1]);
    }
    Array1<std::int16_t> index = Identity(4, 3);
    CombSortIndex(keys, index, 5, 8);
    EXPECT_EQ(Positions(index, 0, 7), (std::vector<int>{0, 4, 2, 3, 1, 5, 6, 7}));
}

TEST(CombSortIndex, NothingToSort)
{
    Array1<std::int16_t> keys(0, 6);
    for (int e = 0; e <= 6; ++e) {
        keys[e] = std::int16_t(10 - e);
    }
    struct Range {
        std::int16_t first, last;
    };
    // One entry, an empty range, and ranges well below empty: the last ones
    // must end too, with nothing changed.
    for (Range r : {Range{3, 3}, Range{4, 3}, Range{1, -5}, Range{-32768, -32768}, Range{32767, -32768}}) {
        Array1<std::int16_t> index = Identity(6);
        index[1] = 5;
        CombSortIndex(keys, index, r.first, r.last);
        EXPECT_EQ(Positions(index, 0, 6), (std::vector<int>{0, 5, 2, 3, 4, 5, 6}))
            << r.first << ".." << r.last;
    }
}

TEST(CombSortIndex, AscendingKeysStayInPlace)
{
    Array1<std::int16_t> keys(1, 50);
    for (int e = 1; e <= 50; ++e) {
        keys[e] = std::int16_t(e / 3);
    }
    Array1<std::int16_t> index = Identity(50);
    CombSortIndex(keys, index, 1, 50);
    EXPECT_EQ(Positions(index, 0, 50), Positions(Identity(50), 0, 50));
}

TEST(CombSortIndex, RefusesOutOfRangeEntriesBeforeChangingAnything)
{
    Array1<std::int16_t> keys(1, 4);
    keys[1] = 4;
    keys[2] = 3;
    keys[3] = 2;
    keys[4] = 1;
    Array1<std::int16_t> index = Identity(4);
    index[4] = 9;  // no key 9
    EXPECT_THROW(CombSortIndex(keys, index, 1, 4), std::out_of_range);
    EXPECT_EQ(Positions(index, 1, 4), (std::vector<int>{1, 2, 3, 9}));

    Array1<std::int16_t> shortIndex = Identity(3);
    EXPECT_THROW(CombSortIndex(keys, shortIndex, 1, 4), std::out_of_range);
    EXPECT_EQ(Positions(shortIndex, 1, 3), (std::vector<int>{1, 2, 3}));
}

}  // namespace
