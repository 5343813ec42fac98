/*
 * Checks the pool that hands out instances of a template and takes them back for reuse. Get takes
 * a free instance from the template's own stack or builds one, and Release deactivates it and puts
 * it back. The crate template counts its builds, which is how the tests tell a reused object from
 * a new one. The pool is static and outlives a test, while the scene owning the objects belongs to
 * the fixture, so the pool is cleared before and after each test.
 */
#include <gtest/gtest.h>

#include "Util/PrefabPool.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

using game::PrefabPool;

class Crate : public engine::Component {
public:
    int hits = 0;
};

class Unused : public engine::Component {};

class PrefabPoolTest : public ::testing::Test {
protected:
    void SetUp() override { PrefabPool::Clear(); }
    // Runs before the fixture's members are destroyed, so the pool lets go of the instances while
    // their scene still exists.
    void TearDown() override { PrefabPool::Clear(); }

    engine::GameObject* Get(const engine::Template& t, glm::vec3 pos = {}, engine::Transform* parent = nullptr) {
        return PrefabPool::Get(&t, pos, glm::quat(1, 0, 0, 0), parent);
    }

    engine::Scene scene;
    int builds = 0;
    // Build function of the template: it runs once for each instance really created, and reuse
    // must leave the counter alone.
    engine::Template crate{"Crate", [this](engine::Scene& s) {
                               ++builds;
                               engine::GameObject* go = s.CreateObject("Crate");
                               go->AddComponent<Crate>();
                               return go;
                           }};
    engine::Template barrel{"Barrel", [](engine::Scene& s) { return s.CreateObject("Barrel"); }};
};

TEST_F(PrefabPoolTest, AReleasedInstanceComesBackActiveReparentedAndMoved) {
    engine::GameObject* a = Get(crate, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(PrefabPool::IsPooled(a));
    EXPECT_EQ(a->transform().Position(), glm::vec3(1, 2, 3));
    a->transform().SetLocalScale(glm::vec3(0.5f));

    PrefabPool::Release(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(PrefabPool::FreeCount(crate), 1u);

    engine::GameObject* parent = scene.CreateObject("Parent");
    parent->transform().SetPosition({100, 0, 0});
    glm::quat rot = engine::Euler({0, 90, 0});
    // The position is a world position even with a parent. The parent stands at x = 100, so a
    // local reading would put the object at x = 105 instead of 5.
    engine::GameObject* again = PrefabPool::Get(&crate, {5, 0, 5}, rot, &parent->transform());
    EXPECT_EQ(again, a);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->transform().Parent(), &parent->transform());
    glm::vec3 p = again->transform().Position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(again->transform().Rotation(), rot), 1.0f, 1e-5f);
    EXPECT_EQ(again->transform().LocalScale(), glm::vec3(0.5f));  // state kept as released
    EXPECT_EQ(PrefabPool::FreeCount(crate), 0u);
}

TEST_F(PrefabPoolTest, LastReleasedComesBackFirst) {
    engine::GameObject* a = Get(crate);
    engine::GameObject* b = Get(crate);
    ASSERT_NE(a, b);
    PrefabPool::Release(a);
    PrefabPool::Release(b);
    // The free instances form a stack: b went in last and comes out first. The third Get finds it
    // empty and has to build.
    EXPECT_EQ(Get(crate), b);
    EXPECT_EQ(Get(crate), a);
    engine::GameObject* c = Get(crate);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(builds, 3);
}

TEST_F(PrefabPoolTest, TemplatesHaveSeparateStacks) {
    engine::GameObject* a = Get(crate);
    PrefabPool::Release(a);
    engine::GameObject* b = Get(barrel);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->Name(), "Barrel");
    EXPECT_EQ(PrefabPool::FreeCount(crate), 1u);
}

TEST_F(PrefabPoolTest, DestroyedFreeInstancesAreSkipped) {
    engine::GameObject* a = Get(crate);
    engine::GameObject* b = Get(crate);
    PrefabPool::Release(a);
    PrefabPool::Release(b);
    // Destroy only requests the removal, so b is still there on top of the stack. Get must pass
    // over it already in this state and return a.
    scene.Destroy(b);
    EXPECT_EQ(Get(crate), a);
    scene.Tick();  // b is really gone now
    engine::GameObject* c = Get(crate);
    EXPECT_NE(c, nullptr);
    // Built were a, b and c. After the tick the stale entry is gone for good and must not be
    // handed out.
    EXPECT_EQ(builds, 3);
}

TEST_F(PrefabPoolTest, ReleasingAForeignObjectDestroysIt) {
    engine::GameObject* stray = scene.CreateObject("Stray");
    PrefabPool::Release(stray);
    EXPECT_TRUE(stray->IsDestroyRequested());
    EXPECT_EQ(PrefabPool::FreeCount(crate), 0u);
    PrefabPool::Release(nullptr);  // nothing
    PrefabPool::Release(stray);    // already dying: nothing
}

TEST_F(PrefabPoolTest, AReusedSlotIsNotMistakenForAPooledInstance) {
    engine::GameObject* a = Get(crate);
    // The id is copied now because the object no longer exists after the tick.
    engine::ObjectId old = a->Id();
    scene.Destroy(a);
    scene.Tick();
    engine::GameObject* stranger = scene.CreateObject("Stranger");
    // A new object may take over the slot index of a destroyed one. The check means something only
    // when that happened, so the test skips otherwise. Telling the two apart takes more than the
    // index.
    if (stranger->Id().index != old.index) GTEST_SKIP() << "slot not reused; nothing to check";
    EXPECT_FALSE(PrefabPool::IsPooled(stranger));
    PrefabPool::Release(stranger);
    EXPECT_TRUE(stranger->IsDestroyRequested());
}

TEST_F(PrefabPoolTest, ClearForgetsFreeInstancesAndLinks) {
    engine::GameObject* kept = Get(crate);
    engine::GameObject* freed = Get(crate);
    PrefabPool::Release(freed);
    PrefabPool::Clear();
    EXPECT_EQ(PrefabPool::FreeCount(crate), 0u);
    EXPECT_FALSE(freed->IsDestroyRequested());  // Clear destroys nothing
    EXPECT_FALSE(freed->ActiveSelf());          // ... and activates nothing

    engine::GameObject* fresh = Get(crate);
    EXPECT_NE(fresh, freed);
    // Three builds: kept, freed and fresh. The cleared pool no longer knows the released instance.
    EXPECT_EQ(builds, 3);
    // Taken before the Clear: a release now destroys it.
    PrefabPool::Release(kept);
    EXPECT_TRUE(kept->IsDestroyRequested());
}

TEST_F(PrefabPoolTest, ADoubleReleaseNeverHandsOneInstanceToTwoUsers) {
    // The warning is expected here, so it is kept off the console and read through the capture
    // instead.
    engine::Log::SetEcho(false);
    engine::LogCapture capture;
    engine::GameObject* a = Get(crate);
    PrefabPool::Release(a);
    PrefabPool::Release(a);
    engine::Log::SetEcho(true);
    // The second release must not add another entry, or the next two calls to Get would both
    // return a.
    EXPECT_EQ(PrefabPool::FreeCount(crate), 1u);
    EXPECT_FALSE(a->IsDestroyRequested());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "released twice"));
    engine::GameObject* first = Get(crate);
    engine::GameObject* second = Get(crate);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(PrefabPoolTest, TypedGetReturnsTheComponent) {
    Crate* c = PrefabPool::Get<Crate>(&crate, {}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, c->gameObject().GetComponent<Crate>());
    // The crate template has no such component, so the typed Get gives null, just as it does for a
    // null template.
    EXPECT_EQ(PrefabPool::Get<Unused>(&crate, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(PrefabPool::Get<Crate>(nullptr, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(PrefabPool::Get(nullptr, {}, glm::quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
