#pragma once

namespace dx::util {

/// `x` rounded to `digits` decimal places, halves away from zero. A value
/// that falls short of a half by no more than 0.00000001 (after scaling)
/// counts as a half, so binary noise such as 1.005 -> 100.4999... still
/// rounds up: round(1.005, 2) == 1.01, round(-2.5, 0) == -3.
double round(double x, int digits);

}  // namespace dx::util
