// Rounding halves away from zero, with the near-half tolerance.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include "util/Rounding.h"

TEST(Round, HalvesGoAwayFromZero) {
    const struct {
        double x;
        // digits counts places after the decimal point; a negative count rounds to tens, hundreds
        // and so on, so 1250 at -2 becomes 1300 and -1250 becomes -1300.
        int digits;
        double expected;
    } cases[] = {
        {2.5, 0, 3},          {-2.5, 0, -3},        {2.4999999999, 0, 3},  // within 1e-8 of a half
        {2.4999, 0, 2},       {-2.4999, 0, -2},     {-2.4999999999, 0, -3},
        {1.005, 2, 1.01},     {-1.005, 2, -1.01},   {2.675, 2, 2.68},
        {0.125, 2, 0.13},     {1.004, 2, 1.0},      {0, 2, 0},
        {3.0, 0, 3},          {-3.0, 0, -3},        {0.5, 0, 1},
        {-0.5, 0, -1},        {0.49, 0, 0},         {12345.6789, 3, 12345.679},
        {1250, -2, 1300},     {-1250, -2, -1300},   {59.994, 0, 60},
    };
    // As doubles, 1.005 and 2.675 lie just below the half, so the expected 1.01 and 2.68 depend on
    // the near-half tolerance. EXPECT_DOUBLE_EQ allows a few units in the last place, and the
    // streamed x and digits name a failing case.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(dx::util::round(c.x, c.digits), c.expected) << c.x << " to " << c.digits;
}
