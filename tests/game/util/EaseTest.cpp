/*
 * Checks the easing curves against fixed values, through both Tween::Evaluate and EvaluateEase. A
 * table covers end points and midpoints, and separate tests look at the exact ends of the elastic
 * curve, the joints of the bounce curve and the overshoot of the curves that leave 0..1. No scene
 * or clock is involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Util/Ease.h"
#include "Util/Tween.h"

namespace {

using game::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// End points and a midpoint of every curve, worked out by hand from the
// curve formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.0f, 0.0f},     {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 1.0f, 1.0f},
    {Ease::OutQuad, 0.0f, 0.0f},    {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 1.0f, 1.0f},
    {Ease::InQuad, 0.0f, 0.0f},     {Ease::InQuad, 0.5f, 0.25f},         {Ease::InQuad, 1.0f, 1.0f},
    {Ease::InOutQuad, 0.0f, 0.0f},  {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutQuad, 1.0f, 1.0f},
    {Ease::OutBack, 0.0f, 0.0f},    {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBack, 1.0f, 1.0f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutBounce, 0.0f, 0.0f},  {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 1.0f, 1.0f},
    {Ease::InBack, 0.0f, 0.0f},     {Ease::InBack, 0.5f, -0.0876975f},   {Ease::InBack, 1.0f, 1.0f},
    {Ease::OutCubic, 0.0f, 0.0f},   {Ease::OutCubic, 0.5f, 0.875f},      {Ease::OutCubic, 1.0f, 1.0f},
    // Values outside the enumeration run as Linear.
    {static_cast<Ease>(42), 0.3f, 0.3f},
};

TEST(Ease, EndPointsAndMidpoints) {
    for (const EaseCase& c : kCases) {
        // Names the failing row, since all of them share one assertion.
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(game::Tween::Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Ease, OutElasticEndsExactly) {
    // Compared with EQ, without tolerance: a tween must land on its target and not a rounding
    // error beside it.
    EXPECT_EQ(game::EvaluateEase(Ease::OutElastic, 0.0f), 0.0f);
    EXPECT_EQ(game::EvaluateEase(Ease::OutElastic, 1.0f), 1.0f);
}

TEST(Ease, OutBounceTouchesOneAtEveryBreakpoint) {
    // Each bounce lands at 1: the pieces meet at the breakpoints.
    for (float t : {0.36363637f, 0.72727275f, 0.9090909f}) {
        // nextafter gives the largest float below t, so the piece ending at the breakpoint and the
        // one starting there are both evaluated.
        SCOPED_TRACE(t);
        EXPECT_NEAR(game::EvaluateEase(Ease::OutBounce, std::nextafter(t, 0.0f)), 1.0f, 1e-5f);
        EXPECT_NEAR(game::EvaluateEase(Ease::OutBounce, t), 1.0f, 1e-5f);
    }
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
    float maxBack = 0.0f, minInBack = 0.0f, maxElastic = 0.0f;
    // Steps of 0.01 are needed to come near the peaks. OutBack at 0.5 is only 1.0877, below the
    // 1.09 asked for here.
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        maxBack = std::max(maxBack, game::EvaluateEase(Ease::OutBack, t));
        minInBack = std::min(minInBack, game::EvaluateEase(Ease::InBack, t));
        maxElastic = std::max(maxElastic, game::EvaluateEase(Ease::OutElastic, t));
    }
    EXPECT_GT(maxBack, 1.09f);
    EXPECT_LT(minInBack, -0.09f);
    EXPECT_GT(maxElastic, 1.3f);
}

}  // namespace
