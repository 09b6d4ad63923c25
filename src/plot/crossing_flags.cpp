#include "plot/crossing_flags.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KQ_AVX2_FLAGS 1
#endif

// The answer is no at almost every sample, so the tests are made without a branch (which way
// each comparison goes is a coin toss for the processor), several samples to an instruction.
// Every way makes the same operations in the same order (no fused multiply-adds), so they
// answer the same to the bit.

namespace kq {
namespace {

void Add(std::vector<FlaggedSample>& out, std::size_t k, int cross, int turn) {
    if (cross | turn) out.push_back({static_cast<std::uint32_t>(k), cross != 0, turn != 0});
}

// Lanes of `same` (the sides are told apart and agree) and `turns` (a turn near 0) as bits.
void AddLanes(std::vector<FlaggedSample>& out, const char* oa, const char* ob, std::size_t k, int lanes, int same,
              int turns) {
    for (int i = 0; i < lanes; ++i) {
        const std::size_t at = k + static_cast<std::size_t>(i);
        const int go = oa[at] & ob[at], went = oa[at - 1] & ob[at - 1];
        Add(out, at, go & ~(same >> i) & 1, went & go & (turns >> i) & 1);
    }
}

#if defined(KQ_AVX2_FLAGS)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Four samples at a time from k; returns where it stopped.
__attribute__((target("avx2"))) std::size_t FlagFours(const double* ra, const double* rb, const char* oa,
                                                     const char* ob, std::size_t k, std::size_t to,
                                                     std::vector<FlaggedSample>& out) {
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d zero = _mm256_setzero_pd(), half = _mm256_set1_pd(0.5), four = _mm256_set1_pd(4);
    const __m256d eighth = _mm256_set1_pd(0.125), least = _mm256_set1_pd(0x1p-40);
    for (; k + 4 <= to; k += 4) {
        const __m256d aBefore = _mm256_loadu_pd(ra + k - 1), aAt = _mm256_loadu_pd(ra + k);
        const __m256d aAfter = _mm256_loadu_pd(ra + k + 1);
        const __m256d bBefore = _mm256_loadu_pd(rb + k - 1), bAt = _mm256_loadu_pd(rb + k);
        const __m256d bAfter = _mm256_loadu_pd(rb + k + 1);
        const __m256d before = _mm256_sub_pd(aBefore, bBefore), at = _mm256_sub_pd(aAt, bAt);
        const __m256d after = _mm256_sub_pd(aAfter, bAfter);
        const __m256d sizeHere = _mm256_add_pd(_mm256_and_pd(aAt, magnitude), _mm256_and_pd(bAt, magnitude));
        const __m256d sizeNext = _mm256_add_pd(_mm256_and_pd(aAfter, magnitude), _mm256_and_pd(bAfter, magnitude));
        const __m256d clearHere = _mm256_cmp_pd(_mm256_and_pd(at, magnitude), _mm256_mul_pd(least, sizeHere), _CMP_GT_OQ);
        const __m256d clearNext =
            _mm256_cmp_pd(_mm256_and_pd(after, magnitude), _mm256_mul_pd(least, sizeNext), _CMP_GT_OQ);
        const __m256d upBefore = _mm256_cmp_pd(before, zero, _CMP_GT_OQ);
        const __m256d upAt = _mm256_cmp_pd(at, zero, _CMP_GT_OQ);
        const __m256d upAfter = _mm256_cmp_pd(after, zero, _CMP_GT_OQ);
        const __m256d sameSide = _mm256_andnot_pd(_mm256_xor_pd(upAt, upAfter), _mm256_and_pd(clearHere, clearNext));
        const __m256d rise = _mm256_sub_pd(at, before), fall = _mm256_sub_pd(after, at);
        const __m256d monotonic = _mm256_or_pd(
            _mm256_and_pd(_mm256_cmp_pd(rise, zero, _CMP_GT_OQ), _mm256_cmp_pd(fall, zero, _CMP_GT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(rise, zero, _CMP_LT_OQ), _mm256_cmp_pd(fall, zero, _CMP_LT_OQ)));
        const __m256d oneSide =
            _mm256_andnot_pd(_mm256_or_pd(_mm256_xor_pd(upBefore, upAt), _mm256_xor_pd(upAfter, upAt)),
                             _mm256_cmp_pd(at, zero, _CMP_NEQ_UQ));
        const __m256d bend = _mm256_mul_pd(_mm256_sub_pd(fall, rise), half);
        const __m256d tilt = _mm256_mul_pd(_mm256_sub_pd(after, before), half);
        const __m256d low = _mm256_sub_pd(at, _mm256_div_pd(_mm256_mul_pd(tilt, tilt), _mm256_mul_pd(four, bend)));
        const __m256d bound = _mm256_mul_pd(eighth, at);
        const __m256d nearZero = _mm256_or_pd(
            _mm256_cmp_pd(bend, zero, _CMP_EQ_OQ),
            _mm256_or_pd(_mm256_and_pd(upAt, _mm256_cmp_pd(low, bound, _CMP_LE_OQ)),
                         _mm256_and_pd(_mm256_cmp_pd(at, zero, _CMP_LT_OQ), _mm256_cmp_pd(low, bound, _CMP_GE_OQ))));
        const int same = _mm256_movemask_pd(sameSide);
        const int turns = _mm256_movemask_pd(_mm256_andnot_pd(monotonic, _mm256_and_pd(oneSide, nearZero)));
        if (same == 15 && turns == 0) continue;  // as almost everywhere
        AddLanes(out, oa, ob, k, 4, same, turns);
    }
    return k;
}
#endif

#if defined(__SSE2__)
// Two samples at a time from k; returns where it stopped.
std::size_t FlagTwos(const double* ra, const double* rb, const char* oa, const char* ob, std::size_t k,
                     std::size_t to, std::vector<FlaggedSample>& out) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d zero = _mm_setzero_pd(), half = _mm_set1_pd(0.5), four = _mm_set1_pd(4);
    const __m128d eighth = _mm_set1_pd(0.125), least = _mm_set1_pd(0x1p-40);
    for (; k + 2 <= to; k += 2) {
        const __m128d aBefore = _mm_loadu_pd(ra + k - 1), aAt = _mm_loadu_pd(ra + k), aAfter = _mm_loadu_pd(ra + k + 1);
        const __m128d bBefore = _mm_loadu_pd(rb + k - 1), bAt = _mm_loadu_pd(rb + k), bAfter = _mm_loadu_pd(rb + k + 1);
        const __m128d before = _mm_sub_pd(aBefore, bBefore), at = _mm_sub_pd(aAt, bAt), after = _mm_sub_pd(aAfter, bAfter);
        const __m128d sizeHere = _mm_add_pd(_mm_and_pd(aAt, magnitude), _mm_and_pd(bAt, magnitude));
        const __m128d sizeNext = _mm_add_pd(_mm_and_pd(aAfter, magnitude), _mm_and_pd(bAfter, magnitude));
        const __m128d clearHere = _mm_cmpgt_pd(_mm_and_pd(at, magnitude), _mm_mul_pd(least, sizeHere));
        const __m128d clearNext = _mm_cmpgt_pd(_mm_and_pd(after, magnitude), _mm_mul_pd(least, sizeNext));
        const __m128d upBefore = _mm_cmpgt_pd(before, zero), upAt = _mm_cmpgt_pd(at, zero);
        const __m128d upAfter = _mm_cmpgt_pd(after, zero);
        const __m128d sameSide = _mm_andnot_pd(_mm_xor_pd(upAt, upAfter), _mm_and_pd(clearHere, clearNext));
        const __m128d rise = _mm_sub_pd(at, before), fall = _mm_sub_pd(after, at);
        const __m128d monotonic = _mm_or_pd(_mm_and_pd(_mm_cmpgt_pd(rise, zero), _mm_cmpgt_pd(fall, zero)),
                                            _mm_and_pd(_mm_cmplt_pd(rise, zero), _mm_cmplt_pd(fall, zero)));
        const __m128d oneSide = _mm_andnot_pd(_mm_or_pd(_mm_xor_pd(upBefore, upAt), _mm_xor_pd(upAfter, upAt)),
                                              _mm_cmpneq_pd(at, zero));
        const __m128d bend = _mm_mul_pd(_mm_sub_pd(fall, rise), half);
        const __m128d tilt = _mm_mul_pd(_mm_sub_pd(after, before), half);
        const __m128d low = _mm_sub_pd(at, _mm_div_pd(_mm_mul_pd(tilt, tilt), _mm_mul_pd(four, bend)));
        const __m128d bound = _mm_mul_pd(eighth, at);
        const __m128d nearZero =
            _mm_or_pd(_mm_cmpeq_pd(bend, zero), _mm_or_pd(_mm_and_pd(upAt, _mm_cmple_pd(low, bound)),
                                                          _mm_and_pd(_mm_cmplt_pd(at, zero), _mm_cmpge_pd(low, bound))));
        const int same = _mm_movemask_pd(sameSide);
        const int turns = _mm_movemask_pd(_mm_andnot_pd(monotonic, _mm_and_pd(oneSide, nearZero)));
        if (same == 3 && turns == 0) continue;  // as almost everywhere
        AddLanes(out, oa, ob, k, 2, same, turns);
    }
    return k;
}
#endif

// One sample, where a turn can be seen only with a sample before.
void FlagOne(const double* ra, const double* rb, const char* oa, const char* ob, std::size_t k,
             std::vector<FlaggedSample>& out) {
    const double at = ra[k] - rb[k], after = ra[k + 1] - rb[k + 1];
    const bool clearHere = std::fabs(at) > 0x1p-40 * (std::fabs(ra[k]) + std::fabs(rb[k]));
    const bool clearNext = std::fabs(after) > 0x1p-40 * (std::fabs(ra[k + 1]) + std::fabs(rb[k + 1]));
    const bool sameSide = clearHere & clearNext & ((at > 0) == (after > 0));
    const int go = oa[k] & ob[k];
    if (k == 0) {
        Add(out, k, go & !sameSide, 0);
        return;
    }
    const double before = ra[k - 1] - rb[k - 1];
    const double rise = at - before, fall = after - at;
    const bool turns = !(((rise > 0) & (fall > 0)) | ((rise < 0) & (fall < 0)));
    const bool oneSide = ((before > 0) == (at > 0)) & ((after > 0) == (at > 0)) & (at != 0);
    const double bend = (fall - rise) / 2, tilt = (after - before) / 2;
    // (Where bend is 0 the quotient is an infinity or NaN, and the first test answers.)
    const double low = at - tilt * tilt / (4 * bend);
    const bool nearZero = (bend == 0) | ((at > 0) & (low <= 0.125 * at)) | ((at < 0) & (low >= 0.125 * at));
    const int went = oa[k - 1] & ob[k - 1];
    Add(out, k, go & !sameSide, went & go & turns & oneSide & nearZero);
}

}  // namespace

void FlagCrossingSamples(const double* ra, const double* rb, const char* oa, const char* ob, std::size_t from,
                         std::size_t to, std::vector<FlaggedSample>& out) {
    std::size_t k = from;
    if (k == 0 && k < to) FlagOne(ra, rb, oa, ob, k++, out);  // the vectors read a sample before
#if defined(KQ_AVX2_FLAGS)
    if (HasAvx2()) k = FlagFours(ra, rb, oa, ob, k, to, out);
#endif
#if defined(__SSE2__)
    k = FlagTwos(ra, rb, oa, ob, k, to, out);
#endif
    for (; k < to; ++k) FlagOne(ra, rb, oa, ob, k, out);
}

}  // namespace kq
