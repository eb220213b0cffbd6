/*
 * Rounds to a number of decimal places by scaling with 10^digits, rounding the scaled value, then
 * dividing back.
 */
#include "util/Rounding.h"

#include <cmath>

namespace dx::util {

double round(double x, int digits) {
    const double scale = std::pow(10.0, digits);
    double b = x * scale;
    const double fraction = b - std::trunc(b);
    if (b > 0) {
        // For round(1.005, 2), b is 100.4999..., fraction about 0.49999999999, which passes the
        // tolerance, so b becomes 101.4999... and floors to 101.
        if (fraction >= 0.49999999) b += 1;
        b = std::floor(b);
    } else {
        if (fraction <= -0.49999999) b -= 1;
        b = std::ceil(b);
    }
    return b / scale;
}

}  // namespace dx::util
