#pragma once

#include <QtGlobal>
#include <algorithm>
#include <random>
#include <vector>

namespace dx::tools {

/// The demo generator's source of chance. std::mt19937's output sequence is
/// fixed by the C++ standard, but the std distributions are not (libraries
/// differ), so every distribution here is written out by hand: the same seed
/// gives the same numbers with any compiler and library.
class DemoRandom {
public:
    explicit DemoRandom(quint32 seed) : m_engine(seed) {}

    /// A raw 32-bit value.
    quint32 next() { return quint32(m_engine()); }

    /// A whole number from lo to hi, both included (lo when hi < lo).
    int uniform(int lo, int hi) {
        if (hi <= lo) return lo;
        const quint64 range = quint64(qint64(hi) - qint64(lo) + 1);
        return int(qint64(lo) + qint64((quint64(next()) * range) >> 32));
    }

    /// A real number in [0, 1) with 53 random bits.
    double real() {
        const quint64 high = next() >> 5;  // 27 bits
        const quint64 low = next() >> 6;   // 26 bits
        return double((high << 26) | low) / 9007199254740992.0;
    }

    /// A real number in [lo, hi).
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }

    /// True with probability p.
    bool chance(double p) { return real() < p; }

    /// One element of a non-empty container.
    template <typename C>
    const auto& pick(const C& items) {
        return items[std::size_t(uniform(0, int(std::size(items)) - 1))];
    }

    /// An index chosen with the given non-negative weights (0 when all are 0).
    int weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights) total += w;
        if (total <= 0) return 0;
        double x = real() * total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i]) return int(i);
            x -= weights[i];
        }
        return int(weights.size()) - 1;
    }

    /// A count with the given mean, drawn as the successes of many small
    /// trials (a binomial close to the Poisson law). Only comparisons of
    /// uniform numbers are used, no library maths whose last bit could differ.
    int poisson(double mean) {
        if (mean <= 0) return 0;
        const int trials = std::max(50, int(mean * 10));
        const double p = mean / trials;
        int k = 0;
        for (int i = 0; i < trials; ++i)
            if (real() < p) ++k;
        return k;
    }

    /// 1 + a geometric number of further trials, so the mean is `mean` (>= 1).
    int countWithMean(double mean) {
        if (mean <= 1) return 1;
        const double p = 1.0 / mean;  // chance to stop after each item
        int n = 1;
        while (!chance(p) && n < 1000) ++n;
        return n;
    }

private:
    std::mt19937 m_engine;
};

}  // namespace dx::tools
