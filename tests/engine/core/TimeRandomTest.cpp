// Clocks, random ranges, noise and input edges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

using engine::Time;

// Time keeps static state shared by all tests, so it is reset on both sides of each one. The
// clocks are put back too, since an injected one may refer to a local variable of the test that
// set it.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        Time::Reset();
        Time::SetRealClock(nullptr);
        Time::SetWallClock(nullptr);
    }
};

TEST_F(TimeTest, TimeScaleZeroFreezesScaledTimeOnly) {
    Time::BeginFrame(0.1f);
    Time::SetTimeScale(0);
    // One frame at normal speed and ten frozen ones: scaled time stays at 0.1, while unscaled time
    // reaches 11 * 0.1 = 1.1 and the frame count 11.
    for (int i = 0; i < 10; ++i) Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.1, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 1.1, 1e-5);
    EXPECT_EQ(Time::FrameCount(), 11);
    Time::SetTimeScale(0.5f);
    Time::BeginFrame(0.2f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    // A negative scale is stored as 0, so scaled time can stop but not run backwards.
    Time::SetTimeScale(-3);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
}

TEST_F(TimeTest, AStallIsCappedOnTheScaledClockButNotTheUnscaledOne) {
    Time::SetMaximumDeltaTime(0.25f);
    Time::BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 5.0f);
    // A negative frame length counts as zero, so the unscaled clock does not go back either.
    Time::BeginFrame(-1.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.0f);
    // Leaves the cap at about a third of a second for later tests, not at the 0.25 used here.
    Time::SetMaximumDeltaTime(0.3333333f);
}

TEST_F(TimeTest, InjectedClocksAreUsedAndCanBeRestored) {
    double real = 12.5;
    // Captures by reference, so changing real moves the clock without installing it again.
    Time::SetRealClock([&] { return real; });
    Time::SetWallClock([] { return int64_t{1700000000}; });
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 12.5);
    real = 20;
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 20);
    EXPECT_EQ(Time::WallClock(), 1700000000);
    // Frames do not move the injected real clock.
    Time::BeginFrame(1.0f);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 20);
    Time::SetRealClock(nullptr);
    Time::SetWallClock(nullptr);
    EXPECT_GT(Time::WallClock(), 1600000000);
    double a = Time::RealtimeSinceStartup();
    // Equality is allowed, because two reads in a row can fall on the same clock reading.
    EXPECT_GE(Time::RealtimeSinceStartup(), a);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    engine::Rng rng(42);
    bool low = false, high = false;
    // 2^24 + 1 outcomes: each end comes up about once per 16.8 million draws.
    for (int i = 0; i < 200'000'000 && !(low && high); ++i) {
        // The limit of 200 million draws is about 12 times the expected wait for one end, and the
        // loop stops as soon as both have been seen. The ends are compared exactly, since coming
        // close does not count.
        float v = rng.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low |= v == -2.0f;
        high |= v == 3.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(RandomTest, IntRangeNeverDrawsTheTop) {
    engine::Rng rng(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = rng.Next(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // With an empty or reversed range the lower bound comes back, although the upper one is
    // otherwise excluded.
    EXPECT_EQ(rng.Next(5, 5), 5);
    EXPECT_EQ(rng.Next(5, 2), 5);
    // The full int span does not overflow.
    int big = rng.Next(INT32_MIN, INT32_MAX);
    // The span is 2^32 - 1, more than an int can hold, and the upper bound stays excluded even so.
    EXPECT_LT(big, INT32_MAX);
}

TEST(RandomTest, SeededGeneratorsRepeat) {
    engine::Rng a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        // One difference in 100 draws is enough. Single draws of two seeds may agree by chance, so
        // they are not required to differ each time.
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);
    for (int i = 0; i < 1000; ++i) {
        double d = a.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    engine::Random::Seed(5);
    float first = engine::Random::Value();
    engine::Random::Seed(5);
    EXPECT_EQ(engine::Random::Value(), first);
}

TEST(RandomTest, UnitShapes) {
    // The shared generator is seeded, so the bound on the mean below gives the same result in
    // every run.
    engine::Random::Seed(1234);
    glm::vec3 sum(0);
    for (int i = 0; i < 5000; ++i) {
        glm::vec3 p = engine::Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Along one axis a uniform ball has a standard deviation of about 0.45, so the mean of
        // 5000 points strays by roughly 0.006. The bound of 0.05 leaves ample room, yet catches
        // points that lean to one side.
        sum += p;
        glm::vec3 s = engine::Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(engine::Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
    // Centred: the mean of a uniform ball is the origin.
    EXPECT_LT(glm::length(sum / 5000.0f), 0.05f);
    // The integer range leaves out its top, so 3 is the only possible result.
    EXPECT_EQ(engine::Random::Range(3, 4), 3);
}

TEST(NoiseTest, LatticeRangeSmoothnessAndDeterminism) {
    // The noise takes its middle value at whole coordinates, negative ones included, which is why
    // the sampling below uses fractional steps.
    for (int x = -5; x <= 5; ++x)
        for (int y = -5; y <= 5; ++y) EXPECT_FLOAT_EQ(engine::PerlinNoise(float(x), float(y)), 0.5f);
    // Each starts at the opposite end of the range, so that the samples pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            float x = i * 0.037f - 3.3f, y = j * 0.041f + 10.3f;
            float v = engine::PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // Smooth: a tiny step moves the value a little.
            ASSERT_LT(std::fabs(engine::PerlinNoise(x + 0.001f, y) - v), 0.01f);
        }
    // It actually varies over a good part of its range.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_EQ(engine::PerlinNoise(1.3f, 2.7f), engine::PerlinNoise(1.3f, 2.7f));
    // Swapping the coordinates must change the value; otherwise the noise would be mirrored along
    // the diagonal.
    EXPECT_NE(engine::PerlinNoise(1.3f, 2.7f), engine::PerlinNoise(2.7f, 1.3f));
    // Far coordinates and bad input stay in range.
    float far = engine::PerlinNoise(1e9f, -3e12f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
    // NaN compares false with everything and fits no cell, so it gets the middle value as a fixed
    // answer.
    EXPECT_EQ(engine::PerlinNoise(NAN, 1.0f), 0.5f);
}

TEST(InputTest, EdgesLastOneFrame) {
    using engine::Input;
    using engine::Key;
    using engine::MouseButton;
    // Input is static, so whatever an earlier test held down has to be cleared first.
    Input::Reset();
    Input::FeedMouseButton(MouseButton::Left, true);
    Input::FeedKey(Key::Space, true);
    Input::FeedWheel(2);
    // Events fed before this call belong to the frame it opens. The next BeginFrame, with nothing
    // fed in between, ends the edges and the wheel but keeps what is held.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FLOAT_EQ(Input::MouseWheel(), 2);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FLOAT_EQ(Input::MouseWheel(), 0);
    // A click inside one frame still shows as down, held and up.
    Input::FeedMouseButton(MouseButton::Right, true);
    // Both events fall before one BeginFrame. Looking only at the final state would lose the
    // click, so the button also counts as held for this frame.
    Input::FeedMouseButton(MouseButton::Right, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Right));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
    // No release was fed for Left or Space, so Reset is what lets go of them here.
    Input::Reset();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

}  // namespace
