#include "plot/crossing_flags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kq {
namespace {

// What the quick look is to answer, one sample at a time in the plainest words: the sides of
// the two curves at k and k + 1 where double tells them apart, and the parabola through three
// differences on one side that turns near 0.
std::vector<FlaggedSample> OneByOne(const std::vector<double>& ra, const std::vector<double>& rb,
                                    const std::vector<char>& oa, const std::vector<char>& ob, std::size_t from,
                                    std::size_t to) {
    std::vector<FlaggedSample> out;
    auto clear = [&](std::size_t k) {
        return std::fabs(ra[k] - rb[k]) > 0x1p-40 * (std::fabs(ra[k]) + std::fabs(rb[k]));
    };
    for (std::size_t k = from; k < to; ++k) {
        const bool go = oa[k] && ob[k];
        const double at = ra[k] - rb[k], after = ra[k + 1] - rb[k + 1];
        const bool sameSide = clear(k) && clear(k + 1) && ((at > 0) == (after > 0));
        bool turn = false;
        if (k > 0 && go && oa[k - 1] && ob[k - 1]) {
            const double before = ra[k - 1] - rb[k - 1];
            const double rise = at - before, fall = after - at;
            const bool monotonic = (rise > 0 && fall > 0) || (rise < 0 && fall < 0);
            const bool oneSide = (before > 0) == (at > 0) && (after > 0) == (at > 0) && at != 0;
            if (!monotonic && oneSide) {
                const double bend = (fall - rise) / 2, tilt = (after - before) / 2;
                turn = bend == 0 || (at > 0 ? at - tilt * tilt / (4 * bend) <= 0.125 * at
                                            : at - tilt * tilt / (4 * bend) >= 0.125 * at);
            }
        }
        const bool cross = go && !sameSide;
        if (cross || turn) out.push_back({static_cast<std::uint32_t>(k), cross, turn});
    }
    return out;
}

// Rough values that make every test go both ways: curves that cross and touch, ties exact and
// within rounding, zeros, values past double's range and NaN, and breaks in continuity.
void MakeCurves(std::mt19937& random, std::size_t n, std::vector<double>& ra, std::vector<double>& rb,
                std::vector<char>& oa, std::vector<char>& ob) {
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> pick(0, 19);
    const double inf = std::numeric_limits<double>::infinity();
    ra.resize(n);
    rb.resize(n);
    oa.assign(n, 1);
    ob.assign(n, 1);
    const double wave = 0.05 + 0.5 * (unit(random) + 1), shift = unit(random);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = static_cast<double>(k) * wave;
        ra[k] = std::sin(x) + shift;
        rb[k] = 0.3 * std::cos(1.7 * x) + shift * 0.9;
        switch (pick(random)) {
            case 0: rb[k] = ra[k]; break;
            case 1: rb[k] = ra[k] * (1 + 0x1p-45); break;
            case 2: ra[k] = 0; break;
            case 3: rb[k] = ra[k] + (unit(random) > 0 ? 0x1p-60 : -0x1p-60) * std::fabs(ra[k]); break;
            case 4: ra[k] = unit(random) > 0 ? inf : -inf; break;
            case 5: rb[k] = std::numeric_limits<double>::quiet_NaN(); break;
            case 6: oa[k] = 0; break;
            case 7: ra[k] = rb[k] + 1e-3 * (k % 3 == 0 ? 1 : -1); break;
            case 8: ra[k] = 1e300 * unit(random); break;
            case 9: ob[k] = 0; break;
            default: break;
        }
    }
}

TEST(CrossingFlags, EveryWayAnswersAsOneSampleAtATime) {
    std::mt19937 random(20261211);
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = 2 + static_cast<std::size_t>(round % 37) * 3;
        std::vector<double> ra, rb;
        std::vector<char> oa, ob;
        MakeCurves(random, n, ra, rb, oa, ob);
        // Runs starting and ending at every offset, so that each width of vector and the
        // samples left over after it are all tried.
        for (std::size_t from = 0; from < std::min<std::size_t>(n - 1, 9); ++from)
            for (std::size_t to = from; to <= n - 1; ++to) {
                std::vector<FlaggedSample> got;
                FlagCrossingSamples(ra.data(), rb.data(), oa.data(), ob.data(), from, to, got);
                const std::vector<FlaggedSample> want = OneByOne(ra, rb, oa, ob, from, to);
                ASSERT_EQ(got.size(), want.size()) << "round " << round << " [" << from << ", " << to << ")";
                for (std::size_t i = 0; i < want.size(); ++i) {
                    EXPECT_EQ(got[i].k, want[i].k) << round;
                    EXPECT_EQ(got[i].cross, want[i].cross) << round << " at " << want[i].k;
                    EXPECT_EQ(got[i].turn, want[i].turn) << round << " at " << want[i].k;
                }
                if (HasFailure()) return;
            }
    }
}

// The cases the search relies on, by hand: a change of sides, a tie, and a near miss.
TEST(CrossingFlags, CrossingsTiesAndNearMisses) {
    // Apart and each going its way: nothing. (Where the two run parallel, the difference is
    // a flat line, which is taken for one that may touch 0.)
    std::vector<double> ra(12), rb(12, 1.0);
    for (std::size_t k = 0; k < ra.size(); ++k) ra[k] = 2 + 0.25 * static_cast<double>(k);
    std::vector<char> on(12, 1);
    on.back() = 0;
    std::vector<FlaggedSample> got;
    FlagCrossingSamples(ra.data(), rb.data(), on.data(), on.data(), 0, 11, got);
    EXPECT_TRUE(got.empty());
    // a falls through b between samples 5 and 6: sample 5 has the crossing.
    for (std::size_t k = 0; k < ra.size(); ++k) ra[k] = 1.55 - 0.1 * static_cast<double>(k);
    got.clear();
    FlagCrossingSamples(ra.data(), rb.data(), on.data(), on.data(), 0, 11, got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].k, 5u);
    EXPECT_TRUE(got[0].cross);
    // Met exactly at sample 5: both intervals about it are looked at.
    for (std::size_t k = 0; k < ra.size(); ++k) ra[k] = 1.5 - 0.1 * static_cast<double>(k);
    got.clear();
    FlagCrossingSamples(ra.data(), rb.data(), on.data(), on.data(), 0, 11, got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].k, 4u);
    EXPECT_EQ(got[1].k, 5u);
    // The difference falls steeply toward 0 and turns just after sample 3 without reaching it
    // there: the parabola through samples 2 to 4 goes below 0, so two crossings may hide.
    const double dip[] = {4, 3, 2, 0.01, 0.02, 1, 2, 3, 4, 5, 6, 7};
    for (std::size_t k = 0; k < ra.size(); ++k) ra[k] = rb[k] + dip[k];
    got.clear();
    FlagCrossingSamples(ra.data(), rb.data(), on.data(), on.data(), 0, 11, got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].k, 3u);
    EXPECT_TRUE(got[0].turn);
    EXPECT_FALSE(got[0].cross);
    // Turning where the samples show it (the lowest of three in the middle): nothing hides.
    const double bowl[] = {4, 3, 2, 1, 0.5, 1, 2, 3, 4, 5, 6, 7};
    for (std::size_t k = 0; k < ra.size(); ++k) ra[k] = rb[k] + bowl[k];
    got.clear();
    FlagCrossingSamples(ra.data(), rb.data(), on.data(), on.data(), 0, 11, got);
    EXPECT_TRUE(got.empty());
    // Where either curve breaks off, no crossing is flagged across the break.
    for (std::size_t k = 0; k < ra.size(); ++k) ra[k] = 1.55 - 0.1 * static_cast<double>(k);
    std::vector<char> broken = on;
    broken[5] = 0;
    got.clear();
    FlagCrossingSamples(ra.data(), rb.data(), broken.data(), on.data(), 0, 11, got);
    EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace kq
