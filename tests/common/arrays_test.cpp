/*
 * Checks that reads through At give the stored element within inclusive bounds and a zero or
 * caller-given fallback beyond them.
 */
#include <gtest/gtest.h>

#include "common/array2.h"

namespace {

TEST(Arrays, AtReadsOutsideTheBoundsAsTheFallback)
{
    common::Array1<float> a(1, 3);
    a[1] = 1.5f;
    a[3] = -2.0f;
    EXPECT_EQ(a.At(1), 1.5f);
    EXPECT_EQ(a.At(3), -2.0f);
    EXPECT_EQ(a.At(0), 0.0f);  // below a lower bound of 1
    EXPECT_EQ(a.At(4), 0.0f);
    EXPECT_EQ(a.At(4, 7.0f), 7.0f);
    EXPECT_EQ(common::Array1<int>().At(0), 0);  // empty

    // Indices run 0 to 6 and 1 to 2; each miss below breaks one bound.
    common::Array2<short> t(0, 6, 1, 2);
    t(6, 2) = 42;
    EXPECT_EQ(t.At(6, 2), 42);
    EXPECT_EQ(t.At(7, 2), 0);
    EXPECT_EQ(t.At(6, 0), 0);
    EXPECT_EQ(t.At(6, 3, short(-1)), -1);
}

}  // namespace
