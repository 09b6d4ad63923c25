// The quick look of the crossing search: which samples of two curves, compared in double, may
// hold a crossing or a turn of their difference near 0, so that only those are looked at closely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kq {

// A sample that may hold a crossing of two curves (`cross`: their sides are not told apart in
// double there or at the next sample, or differ) or a turn of their difference near 0
// (`turn`: three differences on one side whose parabola turns near 0 or beyond).
struct FlaggedSample {
    std::uint32_t k = 0;
    bool cross = false, turn = false;
};

// Appends the samples of [from, to) flagged, in order, from the rough values ra and rb of two
// curves and whether each goes on continuously to the next sample (oa, ob); to < the number of
// samples. The processor's widest vectors are used where it has them; every way answers the
// same to the bit.
void FlagCrossingSamples(const double* ra, const double* rb, const char* oa, const char* ob, std::size_t from,
                         std::size_t to, std::vector<FlaggedSample>& out);

}  // namespace kq
