// The K-weighting of ITU-R BS.1770 (its high shelf and its 38 Hz high-pass, as one filter of the
// 4th order with libebur128's coefficients) on two channels at once, the mid and the side: one SSE2
// operation for both, and the recursion's short path first, so that a sample costs one multiply
// and one subtraction on the critical path. Sums the squares of the weighted samples. libebur128
// stays the reference in the tests. Platform-free; one per thread.
#pragma once

#include <cstddef>

class KWeightingPair {
  public:
    explicit KWeightingPair(double sampleRate);
    void reset();
    // Filters n samples of each channel and adds the squares of the output to the two sums.
    void run(const double* mid, const double* side, size_t n, double& midSquares, double& sideSquares);

  private:
    double b_[5], a_[5];
    alignas(16) double v_[4][2]; // the filter's state, mid and side side by side: v[k] is v(n - 1 - k)
};
