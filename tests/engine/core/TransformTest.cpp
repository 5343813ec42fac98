// Transform hierarchy and rotation maths.
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

namespace {

using engine::Scene;

// Checks how transforms compose, cache and re-parent, and how the rotation and scalar helpers
// behave at their edges, against values worked out by hand. The transform tests build a small
// hierarchy in the fixture's own scene, change a local or world value and read the result back
// from the other side. The rotation and scalar tests call free functions and need no scene.
// Positions and directions are compared as vectors within a distance, while rotations are compared
// by their quaternion dot product, so both signs of a quaternion pass.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-3f) {
    // The dot of two unit quaternions is the cosine of half the angle between them. The default
    // eps of 1e-3 therefore accepts rotations up to about 5 degrees apart; pass a smaller one
    // where that matters.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d >= 1.0f - eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

class TransformTest : public ::testing::Test {
protected:
    Scene scene;
    // The reference belongs to an object of the fixture's scene, so it must not be used once that
    // object is destroyed.
    engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
        return scene.CreateObject(name, parent)->transform();
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    auto& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(engine::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    auto& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // +Z under a 90° yaw points along +X; the parent's scale doubles it.
    EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
    // The world offset from the parent is (0, 4, 0). Undoing the yaw leaves it on Y, and dividing
    // by the scale of 2 gives the local (0, 2, 0).
    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2, 0}));
    // No world rotation under a parent yawed by 90 means the local rotation has to cancel the
    // parent's, hence -90.
    child.SetRotation(engine::Euler(0, 0, 0));
    EXPECT_TRUE(SameRotation(child.LocalRotation(), engine::Euler(0, -90, 0)));
}

// World matrices and their inverses are kept between reads: each kind of
// change to any link of the chain must show in the next read below it.
TEST_F(TransformTest, KeptWorldPosesFollowEveryChangeAbove) {
    auto& root = Make("root");
    auto& mid = Make("mid", &root);
    auto& leaf = Make("leaf", &mid);
    leaf.SetLocalPosition({1, 0, 0});
    // Each call reads both the matrix and its inverse, so both have been computed before the next
    // change and a stale one would show in the call after it.
    auto world = [&] {
        const glm::vec3 p = glm::vec3(leaf.LocalToWorld() * glm::vec4(0, 0, 0, 1));
        // The kept inverse takes the point back to the leaf's origin.
        EXPECT_TRUE(Near(glm::vec3(leaf.WorldToLocal() * glm::vec4(p, 1)), {0, 0, 0}));
        return p;
    };
    EXPECT_TRUE(Near(world(), {1, 0, 0}));
    root.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Near(world(), {1, 5, 0}));
    // Only what lies below mid is scaled: the leaf's offset of 1 becomes 3, while the root's
    // height of 5 stays.
    mid.SetLocalScale({3, 3, 3});
    EXPECT_TRUE(Near(world(), {3, 5, 0}));
    mid.SetLocalEulerAngles({0, 90, 0});  // +X turns onto -Z
    EXPECT_TRUE(Near(world(), {0, 5, -3}));
    root.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(world(), {0, 0, -3}));
    leaf.SetParent(&root, false);  // local (1, 0, 0) now under the root alone
    EXPECT_TRUE(Near(world(), {1, 0, 0}));
    // The references to root, mid and leaf are not read after this point. The object made next
    // must report its own pose, with nothing carried over from the destroyed one.
    scene.Destroy(&root.gameObject());
    scene.Tick();
    auto& lone = Make("lone");
    lone.SetLocalPosition({7, 0, 0});
    EXPECT_TRUE(Near(glm::vec3(lone.LocalToWorld()[3]), {7, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& parent = Make("parent");
    parent.SetPositionAndRotation({5, 1, -3}, engine::Euler(30, 45, 10));
    parent.SetLocalScale({1, 2, 0.5f});
    auto& child = Make("child");
    child.SetPositionAndRotation({1, 2, 3}, engine::Euler(0, 20, 0));
    // The parent is scaled unevenly and turned against the child, so no local scale could
    // reproduce the child's world shape exactly. Only position and rotation are compared.
    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.Position(), {1, 2, 3}));
    EXPECT_TRUE(SameRotation(child.Rotation(), engine::Euler(0, 20, 0)));
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(parent.ChildCount(), 1u);

    auto& other = Make("other");
    other.SetLocalPosition({1, 2, 3});
    // With false the local values stay as they are, so the object jumps to wherever the parent's
    // matrix puts (1, 2, 3).
    other.SetParent(&parent, false);
    EXPECT_TRUE(Near(other.LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(other.Position(), parent.TransformPoint({1, 2, 3})));

    // A null parent detaches the child. The parent's count drops from two to one because the other
    // object is still there.
    child.SetParent(nullptr, true);
    EXPECT_TRUE(Near(child.Position(), {1, 2, 3}));
    EXPECT_EQ(parent.ChildCount(), 1u);
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    auto& a = Make("a");
    auto& b = Make("b", &a);
    // A refused call must change neither link: b stays under a, and a stays at the top.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(TransformTest, TransformPointAndInverseAreInverses) {
    auto& parent = Make("parent");
    parent.SetPositionAndRotation({3, -2, 7}, engine::Euler(15, 120, -30));
    parent.SetLocalScale({2, 3, 4});
    auto& t = Make("t", &parent);
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalRotation(engine::Euler(0, 45, 0));
    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-3, 5, 2.5f}};
    for (const auto& p : points) {
        EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f));
        // The directions go through the inverse first, the reverse of the points above. They are
        // not unit vectors, so their length has to survive as well.
        EXPECT_TRUE(Near(t.TransformDirection(t.InverseTransformDirection(p)), p, 1e-3f));
    }
    EXPECT_TRUE(Near(t.TransformPoint({0, 0, 0}), t.Position()));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& t = Make("t");
    t.SetPosition({1, 2, 3});
    // The target is level with the object, at an offset of (3, 0, 4), so forward is (0.6, 0, 0.8)
    // and up stays vertical.
    t.LookAt({4, 2, 7});
    EXPECT_TRUE(Near(t.Forward(), glm::normalize(glm::vec3(3, 0, 4))));
    EXPECT_GT(t.Up().y, 0.99f);
}

TEST_F(TransformTest, SiblingOrderAndQueries) {
    auto& root = Make("root");
    auto& a = Make("a", &root);
    auto& b = Make("b", &root);
    auto& c = Make("c", &root);
    EXPECT_EQ(b.SiblingIndex(), 1);
    c.SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), &c);
    a.SetAsLastSibling();
    EXPECT_EQ(root.Child(2), &a);
    // The order goes from a, b, c to c, a, b, then c, b, a. An index past the end is clamped to
    // the last place, giving c, a, b.
    b.SetSiblingIndex(99);
    EXPECT_EQ(root.Child(2), &b);
    EXPECT_TRUE(b.IsChildOf(&root));
    EXPECT_FALSE(root.IsChildOf(&b));
    EXPECT_EQ(b.Root(), &root);
}

// ---- MathUtil rotations ----

TEST(RotationMath, LookRotationForwardAndUp) {
    struct Case {
        glm::vec3 forward;
    };
    // The last two directions are parallel to world up, where a cross product with up gives no
    // right axis. The up check below leaves them out.
    const Case cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{-1, 0, -1}}, {{0.3f, -0.5f, 0.8f}}, {{0, 1, 0}}, {{0, -1, 0}}};
    for (const auto& c : cases) {
        glm::quat q = engine::LookRotation(c.forward);
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), glm::normalize(c.forward))) << c.forward.x << "," << c.forward.y;
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        if (std::fabs(c.forward.y) < 0.99f) {
            EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);
        }
    }
    // +X appears on the right when facing +Z.
    EXPECT_TRUE(Near(engine::LookRotation({0, 0, 1}) * glm::vec3(1, 0, 0), {1, 0, 0}));
    // A zero direction gives the identity; glm's quaternion constructor takes w first.
    EXPECT_TRUE(SameRotation(engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(RotationMath, FromToRotationTakesOneDirectionOntoTheOther) {
    // Opposite directions have no single rotation axis, and equal ones have a zero cross product,
    // so both need handling of their own. The pair starting with (1, 2, 3) shows that inputs need
    // not be unit length.
    const glm::vec3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 1, 0}, {0, 1, 0}},
    };
    for (const auto& p : pairs) {
        glm::quat q = engine::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near(q * glm::normalize(p[0]), glm::normalize(p[1]))) << p[1].x << "," << p[1].y << "," << p[1].z;
    }
}

TEST(RotationMath, SlerpEndsAndClamp) {
    glm::quat a = engine::Euler(10, 20, 30), b = engine::Euler(-40, 100, 5);
    EXPECT_TRUE(SameRotation(engine::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(engine::Slerp(a, b, 1), b));
    // The fraction is clamped to 0..1, so -1 gives the start and 2 gives the end, with no
    // extrapolation.
    EXPECT_TRUE(SameRotation(engine::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(engine::Slerp(a, b, 2), b));
    EXPECT_NEAR(engine::Angle(a, engine::Slerp(a, b, 0.5f)), engine::Angle(a, b) / 2, 0.01f);
}

TEST(RotationMath, RotateTowardsStepsAtMostTheGivenAngle) {
    glm::quat from = engine::Euler(0, 0, 0), to = engine::Euler(0, 90, 0);
    glm::quat step = engine::RotateTowards(from, to, 30);
    EXPECT_NEAR(engine::Angle(from, step), 30.0f, 0.01f);
    EXPECT_NEAR(engine::Angle(step, to), 60.0f, 0.01f);
    // A step larger than the remaining 90 degrees stops at the target, and a remaining angle of
    // zero must not upset the division into steps.
    EXPECT_TRUE(SameRotation(engine::RotateTowards(from, to, 200), to));
    EXPECT_TRUE(SameRotation(engine::RotateTowards(to, to, 5), to));
}

TEST(RotationMath, EulerRoundTripsAndAppliesZThenXThenY) {
    const glm::vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {80, 200, 15}, {350, 359, 1}, {45, 0, 0}, {0, 270, 0}};
    for (const auto& e : angles) {
        glm::vec3 back = engine::EulerAngles(engine::Euler(e));
        EXPECT_TRUE(SameRotation(engine::Euler(back), engine::Euler(e))) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles themselves must return, not just the same rotation. That works because each
        // pitch here is within 90 degrees of level (350 is -10); beyond that, another triple
        // describes the same rotation.
        EXPECT_TRUE(Near(back, e, 0.02f)) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw 90 turns +Z towards +X; pitch 90 turns +Z down to -Y.
    EXPECT_TRUE(Near(engine::Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(engine::Euler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0}));
    // The rightmost factor acts first: 10 about Z, then 20 about X, then 30 about Y.
    glm::quat zxy = engine::AngleAxis(30, {0, 1, 0}) * engine::AngleAxis(20, {1, 0, 0}) * engine::AngleAxis(10, {0, 0, 1});
    EXPECT_TRUE(SameRotation(engine::Euler(20, 30, 10), zxy));
}

TEST(RotationMath, AngleAxisMatchesEulerAndIgnoresAZeroAxis) {
    EXPECT_TRUE(SameRotation(engine::AngleAxis(90, {0, 1, 0}), engine::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(engine::AngleAxis(90, {0, 5, 0}), engine::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(engine::AngleAxis(45, {0, 0, 0}), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(Near(engine::AngleAxis(90, {1, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1}));
}

TEST(ScalarMath, AnglesAndSteps) {
    EXPECT_FLOAT_EQ(engine::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(engine::MoveTowards(0.0f, 10.0f, 3.0f), 3);
    // Only 1 is left and the step is 3, so the value lands on 10 rather than passing it.
    EXPECT_FLOAT_EQ(engine::MoveTowards(9.0f, 10.0f, 3.0f), 10);
    // The value climbs to 2 and then comes back, so 3 reads as 1.
    EXPECT_FLOAT_EQ(engine::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(engine::Repeat(-1, 4), 3);
    EXPECT_FLOAT_EQ(engine::InverseLerp(2, 4, 3), 0.5f);
    // An empty range gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(engine::InverseLerp(2, 2, 3), 0);
    float v = 0;
    float x = 0;
    // v carries the speed from one call to the next and must outlive the loop body. 200 steps of
    // 1/60 s are about 3.3 s, some eleven smoothing times.
    for (int i = 0; i < 200; ++i) x = engine::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    EXPECT_NEAR(x, 10, 0.01f);
    EXPECT_LE(x, 10.0f);
}

TEST(ScalarMath, RayPlaneAndColours) {
    engine::Ray down{{0, 10, 0}, glm::normalize(glm::vec3(1, -1, 0))};
    glm::vec3 hit;
    float dist = 0;
    // The ray drops 10 while moving 10 along X, so it travels the square root of 200, about 14.14.
    ASSERT_TRUE(engine::RayPlaneY(down, 0, hit, &dist));
    EXPECT_TRUE(Near(hit, {10, 0, 0}));
    EXPECT_NEAR(dist, std::sqrt(200.0f), 1e-3f);
    // An upward ray has the plane behind it and a level one never meets it; both report no hit.
    EXPECT_FALSE(engine::RayPlaneY({{0, 10, 0}, {0, 1, 0}}, 0, hit));
    EXPECT_FALSE(engine::RayPlaneY({{0, 10, 0}, {1, 0, 0}}, 0, hit));
    glm::vec4 c;
    ASSERT_TRUE(engine::ParseHtmlColor("#E04A3A", c));
    EXPECT_NEAR(c.x, 224 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.w, 1);
    // The leading # is optional, and a fourth pair of digits sets alpha: 80 in hex is 128. With
    // six digits alpha is 1.
    ASSERT_TRUE(engine::ParseHtmlColor("7a5a3a80", c));
    EXPECT_NEAR(c.w, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(engine::ParseHtmlColor("#12345", c));
    EXPECT_FALSE(engine::ParseHtmlColor("#GG0000", c));
    EXPECT_FALSE(engine::ParseHtmlColor("", c));
}

}  // namespace
