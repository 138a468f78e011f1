// The LV2 plug-in's float blocks against the module's double blocks: the same pictures.
#include "effect/dsp/SignalPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "tests/native/effect/dsp/SignalPathTestSupport.h"

namespace {

uint32_t floatBits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Floats as an LV2 host passes them, with what it may pass beyond noise.
std::vector<float> floatSignal(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const float special[] = {-0.0f,
                             0.0f,
                             1.0f,
                             -1.0f,
                             3.5f,
                             std::numeric_limits<float>::min(), // the smallest normal float
                             -std::numeric_limits<float>::min() * 3,
                             1e-30f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = i % 5 == 0 ? special[(i / 5) % (sizeof special / sizeof special[0])] : noise(random);
    return v;
}

// Both paths fed the same signal in blocks of `block`, at smoothing 0.6 and normalized, and taken
// after every block: each shown picture's six buffers are the same bits.
void expectSamePictures(const std::vector<float>& left, const std::vector<float>& right, int n, int block) {
    AllocatedPath module(n), plugin(n);
    plugin.s.inverseFullScale = 1.0;
    const int frames = static_cast<int>(left.size());
    int pictures = 0;
    for (int at = 0; at < frames; at += block) {
        const int length = frames - at < block ? frames - at : block;
        HostChannels in(length), out(length);
        for (int i = 0; i < length; ++i) {
            in.samples[0][i] = static_cast<double>(left[at + i]) * 32768.0;
            in.samples[1][i] = static_cast<double>(right[at + i]) * 32768.0;
        }
        processHostBlock(module.s, in.pins(), out.pins(), length);
        std::vector<float> outLeft(length), outRight(length);
        const float* const inputs[2] = {left.data() + at, right.data() + at};
        float* const outputs[2] = {outLeft.data(), outRight.data()};
        processFloatBlock(plugin.s, inputs, outputs, length);
        for (int i = 0; i < length; ++i) {
            ASSERT_EQ(floatBits(outLeft[i]), floatBits(left[at + i])) << at + i;
            ASSERT_EQ(floatBits(outRight[i]), floatBits(right[at + i])) << at + i;
        }
        const bool fresh = showLatestPicture(module.s, polarStage);
        ASSERT_EQ(showLatestPicture(plugin.s, polarStage), fresh);
        if (!fresh) continue;
        ++pictures;
        double* SignalPath::*buffers[] = {&SignalPath::leftBuffer,  &SignalPath::rightBuffer,
                                          &SignalPath::sideBuffer,  &SignalPath::midBuffer,
                                          &SignalPath::angleBuffer, &SignalPath::radiusBuffer};
        for (auto b : buffers)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(bitsOf((module.s.*b)[i]), bitsOf((plugin.s.*b)[i]))
                    << "picture " << pictures << ", " << i;
    }
    EXPECT_GE(pictures, 3);
}

TEST(FloatBlocks, PicturesAreTheModulesAtSixteenBitFullScale) {
    const struct { int n, block; } cases[] = {{128, 32}, {1024, 1000}, {1000, 4096}, {333, 64}, {1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << ", blocks of " << c.block);
        const int frames = 5 * c.n + 3 * c.block;
        expectSamePictures(floatSignal(frames, 1), floatSignal(frames, 2), c.n, c.block);
    }
}

// A float below the normal range is 0 in the picture (the flush to zero applies when it is widened),
// where the module, fed it times 32768 as a normal double, keeps it: the one difference, some 758 dB
// below full scale. It still passes through as it came.
TEST(FloatBlocks, FloatsBelowTheNormalRangeAreCollectedAsZero) {
    AllocatedPath plugin(4);
    plugin.s.inverseFullScale = 1.0;
    setSmoothing(plugin.s, 0.0);
    setNormalize(plugin.s, 0);
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float left[4] = {tiny, -tiny, std::numeric_limits<float>::min() / 2,
                           std::numeric_limits<float>::min()};
    const float right[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float outLeft[4], outRight[4];
    const float* const inputs[2] = {left, right};
    float* const outputs[2] = {outLeft, outRight};
    processFloatBlock(plugin.s, inputs, outputs, 4);
    EXPECT_EQ(0, std::memcmp(outLeft, left, sizeof left));
    ASSERT_TRUE(showLatestPicture(plugin.s, lissajousStage));
    EXPECT_EQ(plugin.s.leftBuffer[0], 0.0);
    EXPECT_EQ(plugin.s.leftBuffer[1], 0.0);
    EXPECT_EQ(plugin.s.leftBuffer[2], 0.0);
    EXPECT_EQ(plugin.s.leftBuffer[3], static_cast<double>(std::numeric_limits<float>::min()));
}

} // namespace
