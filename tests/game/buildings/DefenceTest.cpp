// The buildings without a cycle: turret targets, cooldown and damage;
// wall links; the tower's height, upgrade gate and items; lighthouse
// spawn bonus and beam; the net's search rhythm and catch.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Buildings/LighthouseBuilding.h"
#include "Buildings/NetBuilding.h"
#include "Buildings/TowerBuilding.h"
#include "Buildings/TurretBuilding.h"
#include "Buildings/WallBuilding.h"
#include "Combat/PirateShip.h"
#include "Combat/Projectile.h"
#include "Combat/Shark.h"
#include "Floating/FloatingItem.h"
#include "KindsFixture.h"
#include "engine/core/MathUtil.h"

namespace {

using game::BuildingKind;
using test::KindsFixture;

// Enemies that stay where the test puts them.
class StillShark : public game::Shark {
public:
    // Goes straight to the Enemy update and skips the shark's own, so distances set by hand still
    // hold after a step.
    void Update() override { Enemy::Update(); }
};
class StillPirate : public game::PirateShip {
public:
    void Update() override { Enemy::Update(); }
};

// Points the director at templates of motionless enemies, so its normal spawn calls produce them,
// and defines two turrets whose ranges, damage and intervals are fixed here so that expected
// values can be worked out by hand.
class TurretTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        director->sharkTemplate = &sharkTemplate;
        director->pirateTemplate = &pirateTemplate;
        harpoon = Def("harpoon", BuildingKind::Turret);
        harpoon->range = 9;
        harpoon->damage = 1;
        harpoon->fireInterval = 1.2f;
        cannon = Def("cannon", BuildingKind::Turret);
        cannon->range = 13;
        cannon->damage = 3;
        cannon->fireInterval = 2.6f;
    }
    // An enemy standing `dx` metres east of the turret.
    template <class T>
    T* At(game::TurretBuilding* t, float dx, T* e) {
        // Offset along x only, with height and z shared with the turret, so the distance between
        // them is exactly dx.
        e->transform().SetPosition(t->transform().Position() + glm::vec3(dx, 0.0f, 0.0f));
        return e;
    }
    game::Shark* SharkAt(game::TurretBuilding* t, float dx) { return At(t, dx, director->SpawnShark()); }
    game::PirateShip* PirateAt(game::TurretBuilding* t, float dx) { return At(t, dx, director->SpawnPirate()); }

    engine::Template sharkTemplate{"still_shark", [](engine::Scene& s) {
                                       engine::GameObject* go = s.CreateObject("Shark");
                                       go->AddComponent<StillShark>();
                                       return go;
                                   }};
    engine::Template pirateTemplate{"still_pirate", [](engine::Scene& s) {
                                        engine::GameObject* go = s.CreateObject("Pirate");
                                        go->AddComponent<StillPirate>();
                                        return go;
                                    }};
    // A bare projectile without a model, enough to read its flight, damage and arc.
    engine::Template shotTemplate{"shot", [](engine::Scene& s) {
                                      engine::GameObject* go = s.CreateObject("Shot");
                                      go->AddComponent<game::Projectile>();
                                      return go;
                                  }};
    game::BuildingDefinition* harpoon = nullptr;
    game::BuildingDefinition* cannon = nullptr;
};

// With a range of 9 the turret takes targets up to 9 m away but holds one up to 10 m. The gap
// stops a target at the edge from being dropped and retaken every frame.
TEST_F(TurretTest, KeepsItsTargetUntilOneMetreBeyondRangeThenRetargets) {
    auto* t = Place<game::TurretBuilding>(harpoon, {2, 0});
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->Range(1), 9.0f);
    game::Shark* first = SharkAt(t, 6);
    ASSERT_NE(first, nullptr);
    game->Step();
    EXPECT_EQ(t->Target(), first);

    game::Shark* nearer = SharkAt(t, 3);
    game->Step();
    EXPECT_EQ(t->Target(), first) << "a held target is kept even when another comes nearer";
    At(t, 9.9f, first);
    game->Step();
    EXPECT_EQ(t->Target(), first) << "within range + 1";
    // At 10.2 m the first shark is past the hold limit of 10, and the turret must drop it and take
    // the one at 3 m within the same frame.
    At(t, 10.2f, first);
    game->Step();
    EXPECT_EQ(t->Target(), nearer);

    // Once the nearer shark is dead, the only one left stands at 10.2 m, beyond the 9 m needed to
    // be picked, so the target becomes null.
    nearer->Damage(1000, nearer->transform().Position());
    game->Step();
    EXPECT_EQ(t->Target(), nullptr) << "the dead are dropped; the far one is out of range";
}

TEST_F(TurretTest, HarpoonsNeverPickPirateShipsCannonsDo) {
    auto* h = Place<game::TurretBuilding>(harpoon, {2, 0});
    auto* c = Place<game::TurretBuilding>(cannon, {2, 1});
    ASSERT_NE(h, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(h->targetsPirates);
    EXPECT_TRUE(c->targetsPirates);
    EXPECT_TRUE(c->isCannon);
    // The ship is nearer to the harpoon than the shark, 4 m against 5 m, so choosing by distance
    // alone would pick the ship and fail the test.
    game::PirateShip* ship = PirateAt(h, 4);
    game::Shark* shark = SharkAt(h, 5);
    ASSERT_NE(ship, nullptr);
    game->Step();
    EXPECT_EQ(h->Target(), shark);
    EXPECT_EQ(c->Target(), ship);
}

TEST_F(TurretTest, AnIdleTurretFiresInTheFirstFrameItHasATarget) {
    auto* t = Place<game::TurretBuilding>(harpoon, {2, 0});
    EXPECT_NE(t->projectilePrefab, nullptr) << "the built-in turrets carry their shot";
    // Swapped in only after the check that the turret came with a shot of its own.
    t->projectilePrefab = &shotTemplate;
    game->StepSeconds(3.0f);
    EXPECT_LT(t->Cooldown(), -2.5f);  // it runs down without a target
    EXPECT_EQ(game->Scene().FindObjectOfType<game::Projectile>(), nullptr);

    SharkAt(t, 5);
    game->Step();
    // The cooldown is set to the interval, not increased by it. After about 3 s idle, adding would
    // give roughly -3 + 1.2 = -1.8 and let the turret fire several shots in a row to catch up.
    EXPECT_FLOAT_EQ(t->Cooldown(), 1.2f);
    auto* shot = game->Scene().FindObjectOfType<game::Projectile>();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->InFlight());
    EXPECT_FLOAT_EQ(shot->Damage(), 1.0f);
    EXPECT_FLOAT_EQ(shot->Arc(), game::TurretBuilding::kHarpoonArc);

    // One second later about 0.2 s of the 1.2 s interval is still left.
    game->StepSeconds(1.0f);
    EXPECT_GT(t->Cooldown(), 0.0f);  // the next shot waits for the interval
}

// Bonuses are summed before they scale the base damage, and the level factor multiplies the
// result.
TEST_F(TurretTest, DamageGrowsWithLevelRelicsAndStaffedWatchtowers) {
    auto* t = Place<game::TurretBuilding>(harpoon, {2, 0});
    game::BuildingDefinition* watch = Def("watchtower", BuildingKind::Support);
    watch->needsWorker = true;
    watch->auraStrength = 0.2f;
    game::Building* w = Place(watch, {-2, 0});
    EXPECT_FLOAT_EQ(t->Damage(1), 1.0f) << "a watchtower without its worker adds nothing";
    w->SetWorker(Worker(1));
    EXPECT_FLOAT_EQ(t->Damage(1), 1.2f);
    relics->bonus[game::RelicStat::EnemyDamage] = 0.1f;
    // Level 2 gives 1.6, and the watchtower's 0.2 and the relic's 0.1 add up to 1.3, so damage is
    // 2.08. Multiplying the two bonuses would give 1.2 * 1.1 = 1.32 instead of 1.3.
    EXPECT_FLOAT_EQ(t->Damage(2), 1.6f * 1.3f);
}

TEST_F(TurretTest, TheHeadTurnsTowardTheTargetAtItsTurnSpeed) {
    auto* t = Place<game::TurretBuilding>(harpoon, {2, 0});
    ASSERT_NE(t->turret, nullptr);
    // Facing +z is the unrotated pose, so the angle of the head's rotation is also the angle it
    // has turned since the start.
    t->turret->SetRotation(engine::LookRotation({0, 0, 1}));
    SharkAt(t, 5);  // due east: a quarter turn away
    game->Step();
    const float turned = glm::degrees(glm::angle(t->turret->Rotation()));
    // At 360 degrees per second, one frame of a sixtieth of a second turns the head 6 degrees. The
    // full 90 degrees take a quarter of a second, so the one-second wait below is ample.
    EXPECT_NEAR(turned, 360.0f / 60.0f, 0.5f);
    game->StepSeconds(1.0f);
    const glm::vec3 f = t->turret->Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
}

class WallTest : public KindsFixture {};

// Link indices follow the order up, right, down, left. A link shows only where a wall stands in
// the next cell on the same storey, and the single look shows only when no link does.
TEST_F(WallTest, WallsLinkToWallNeighboursOnTheSameStoreyOnly) {
    game::BuildingDefinition* fence = Def("fence_t", BuildingKind::Wall);
    game::BuildingDefinition* hut = Def("hut_t", BuildingKind::Tent);
    auto* left = Place<game::WallBuilding>(fence, {-1, 2});
    auto* mid = Place<game::WallBuilding>(fence, {0, 2});
    auto* right = Place<game::WallBuilding>(fence, {1, 2});
    auto* alone = Place<game::WallBuilding>(fence, {-2, -2});
    Place(hut, {0, 1});  // below the middle one: not a wall
    // The upper storey gets its plate first, so that the fence on it has a floor to stand on.
    grid->AddFloor({2, 2}, 1, false, false);
    Place(fence, {2, 2}, 1, 1);  // east of `right`, one storey up
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(mid->single, nullptr);
    // The links are read only after this refresh, once every piece is in place, so the order of
    // placing does not matter to the table below.
    grid->RefreshStructure();

    struct Case {
        game::WallBuilding* wall;
        std::array<bool, 4> links;  // up, right, down, left
        bool single;
        const char* why;
    };
    const Case cases[] = {
        {mid, {false, true, false, true}, false, "walls left and right"},
        {left, {false, true, false, false}, false, "one neighbour"},
        {right, {false, false, false, true}, false, "the wall above-right is on another storey"},
        {alone, {false, false, false, false}, true, "alone: only the single look"},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(c.wall->links[i]->ActiveSelf(), c.links[i]) << c.why << " dir " << i;
        EXPECT_EQ(c.wall->single->ActiveSelf(), c.single) << c.why;
    }

    // The left wall's only neighbour was the middle one, so it must return to the single look. No
    // explicit refresh is called here: the removal itself has to do it.
    grid->RemoveBuilding(mid);
    EXPECT_TRUE(left->single->ActiveSelf()) << "removing a wall refreshes its neighbours";
    EXPECT_FALSE(left->links[1]->ActiveSelf());
}

// Gives the tower a base cost of 10 wood and looks up the two items that its upgrades ask for.
class TowerTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        tower = Def("tower_t", BuildingKind::Tower);
        tower->cost = {10, 0, 0, 0};
        tower->upgradeCostMul = 1.6f;
        steel = Item("steel_plate");
        coral = Item("coral_concrete");
    }
    game::BuildingDefinition* tower = nullptr;
    game::ItemDefinition* steel = nullptr;
    game::ItemDefinition* coral = nullptr;
};

TEST_F(TowerTest, ItsLevelIsItsHeightAndCoversTheStoreysAbove) {
    auto* t = Place<game::TowerBuilding>(tower, {-2, -2}, 3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->HeightLayers(), 3);
    EXPECT_EQ(t->HabitabilityContribution(), 5);
    EXPECT_EQ(grid->Tower(), t);
    // Storeys count from 0, so a tower of height 3 fills storeys 0 to 2. Storey 2 is covered and
    // storey 3 is the first that is not.
    EXPECT_TRUE(grid->CoveredFromBelow({-2, -2}, 2));
    EXPECT_FALSE(grid->CoveredFromBelow({-2, -2}, 3));
    EXPECT_FLOAT_EQ(t->Visual()->LocalScale().x, 1.0f) << "the tower grows by storeys, not by scale";
}

TEST_F(TowerTest, APlateAboveItsTopBlocksTheUpgrade) {
    auto* t = Place<game::TowerBuilding>(tower, {-2, -2}, 2);
    // A tower of height 2 fills storeys 0 and 1, so this plate lies exactly where its next storey
    // would go.
    grid->AddFloor({-2, -2}, 2, false, false);
    // Wood, scrap and steel are plentiful, so a refusal here comes from the plate and not from the
    // price. The steel count at the end shows that a refused upgrade takes nothing.
    Bank().Add({1000, 1000, 0, 0});
    Items().Add(steel, 50, false);
    EXPECT_FALSE(t->CanUpgradeStructurally());
    EXPECT_FALSE(t->TryUpgrade());
    EXPECT_EQ(t->Level(), 2);
    EXPECT_EQ(Items().Count(steel), 50);
}

TEST_F(TowerTest, UpgradesAskSteelAndFromLevelThreeCoralConcrete) {
    auto* t = Place<game::TowerBuilding>(tower, {-2, -2}, 1);
    struct Step {
        int steel;
        int coral;
    };
    // One row per current level from 1 to 4. Steel is four times the level, and concrete is twice
    // the level above 2: level 3 asks 12 and 2, level 4 asks 16 and 4.
    const Step steps[] = {{4, 0}, {8, 0}, {12, 2}, {16, 4}};
    for (const Step& s : steps) {
        const std::vector<game::ItemAmount> items = t->UpgradeItems();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].item, steel);
        EXPECT_EQ(items[0].amount, s.steel) << "from level " << t->Level();
        if (s.coral > 0) {
            ASSERT_EQ(items.size(), 2u);
            EXPECT_EQ(items[1].item, coral);
            EXPECT_EQ(items[1].amount, s.coral);
        } else {
            EXPECT_EQ(items.size(), 1u);
        }
        // Exactly the price is handed over, so the zero counts after the upgrade prove that the
        // full amount of both items was taken.
        Bank().Add(t->UpgradeCost());
        Items().Add(steel, s.steel, false);
        Items().Add(coral, s.coral, false);
        // Cleared on every pass so that the text check sees only the message of this upgrade,
        // which names the new level.
        floated.clear();
        const int level = t->Level();
        ASSERT_TRUE(t->TryUpgrade());
        EXPECT_EQ(t->Level(), level + 1);
        EXPECT_EQ(Items().Count(steel), 0);
        EXPECT_EQ(Items().Count(coral), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{"塔楼 " + std::to_string(level + 1) + " 层高"});
        EXPECT_EQ(grid->TowerHeight(), level + 1);
    }
    // The wait gives any upgrade animation time to finish before the scale is read.
    game->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(t->Visual()->LocalScale().x, 1.0f);
    EXPECT_FALSE(t->TryUpgrade()) << "level 5 is the top";
}

TEST_F(TowerTest, WithoutTheConcreteItemOnlySteelIsAsked) {
    // Removed before the tower is placed. Level 4 would otherwise ask for 4 concrete as well, but
    // a missing definition drops that entry from the list and leaves the steel at 4 * 4 = 16.
    Hub().config.items.erase(std::remove_if(Hub().config.items.begin(), Hub().config.items.end(),
                                            [](const auto& i) { return i->id == "coral_concrete"; }),
                             Hub().config.items.end());
    auto* t = Place<game::TowerBuilding>(tower, {-2, -2}, 4);
    const std::vector<game::ItemAmount> items = t->UpgradeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].amount, 16);
}

class LighthouseTest : public KindsFixture {};

TEST_F(LighthouseTest, SpawnBonusGrowsByHalfPerLevelAndTheBeamTurns) {
    game::BuildingDefinition* d = Def("lighthouse_t", BuildingKind::Lighthouse);
    d->spawnBonus = 0.2f;
    auto* a = Place<game::LighthouseBuilding>(d, {2, 2}, 1);
    Place<game::LighthouseBuilding>(d, {-2, 2}, 3);
    ASSERT_NE(a, nullptr);
    // Each lighthouse gives its base bonus plus half of it per level above the first, and the grid
    // sums them: level 1 gives 0.2, level 3 gives 0.2 * 2 = 0.4, together 0.6.
    EXPECT_NEAR(grid->SpawnBonus(), 0.2f + 0.4f, 1e-6f);
    ASSERT_NE(a->beam, nullptr);
    game->Step(30);
    const float angle = glm::degrees(glm::angle(a->beam->LocalRotation()));
    EXPECT_NEAR(angle, 25.0f, 0.5f);  // 50°/s for half a second
}

// Uses a net with a range of 6 and a 4 s cycle, and drops planks at chosen distances from it so
// that a test decides whether a search finds something.
class NetTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        net = Def("net_t", BuildingKind::Net);
        net->range = 6;
        net->cycleSeconds = 4;
        plank = Hub().Config().GetItem("plank");
        ASSERT_NE(plank, nullptr);
    }
    game::FloatingItem* ItemNear(game::NetBuilding* n, float dx) {
        return spawner->Spawn(plank, n->transform().Position() + glm::vec3(dx, 0.0f, 0.0f));
    }
    game::BuildingDefinition* net = nullptr;
    const game::FloatingItemDefinition* plank = nullptr;
};

TEST_F(NetTest, SearchesEveryIntervalAndRetriesAfterAFifthWhenNothingIsNear) {
    auto* n = Place<game::NetBuilding>(net, {2, 0}, 2);
    ASSERT_NE(n, nullptr);
    // At level 2 the 4 s cycle is 1.6 times shorter, 2.5 s, and the range of 6 is 1.2 times
    // longer, 7.2.
    EXPECT_FLOAT_EQ(n->Interval(2), 2.5f);
    EXPECT_FLOAT_EQ(n->Range(2), 7.2f);
    ItemNear(n, 30);  // far out of range
    // Just short of the interval, so the next frame of about 0.017 s passes 2.5 and triggers a
    // search.
    n->SetTimer(2.49f);
    game->Step();
    // An empty search puts the timer at four fifths of the interval, 0.8 * 2.5 = 2.0, so only half
    // a second remains until the next try.
    EXPECT_FLOAT_EQ(n->Timer(), 2.0f);
    game->StepSeconds(0.45f);
    EXPECT_LT(n->Timer(), 2.5f);
    // The two waits add up to 0.52 s. The first ends near 2.45, still short of a search; the
    // second passes 2.5, finds nothing and falls back to about 2.0 again.
    game->StepSeconds(0.07f);
    EXPECT_NEAR(n->Timer(), 2.0f, 0.04f) << "searched again half a second later";
}

TEST_F(NetTest, PullsTheNearestItemInAndGrantsIt) {
    auto* n = Place<game::NetBuilding>(net, {2, 0}, 1);
    game::FloatingItem* item = ItemNear(n, 3);
    ASSERT_NE(item, nullptr);
    n->SetTimer(3.99f);
    game->Step();
    EXPECT_EQ(item->Current(), game::FloatingItem::State::Pulled);
    // A successful search starts a full new interval from 0, unlike the empty one, which at this
    // level would leave 3.2.
    EXPECT_FLOAT_EQ(n->Timer(), 0.0f);
    game->StepSeconds(1.0f);
    // Wood is credited only once the plank has been pulled in, so the test allows a second for the
    // trip.
    EXPECT_GT(Bank().Get(game::ResourceType::Wood), 0.0);
    EXPECT_NE(item->Current(), game::FloatingItem::State::Drifting);
}

// The net is removed while the plank is on its way, so the pull and its reward must not rely on
// the net still existing. After the removal the test no longer touches the net pointer.
TEST_F(NetTest, APullOutlivesItsNet) {
    auto* n = Place<game::NetBuilding>(net, {2, 0}, 1);
    game::FloatingItem* item = ItemNear(n, 3);
    ASSERT_NE(item, nullptr);
    n->SetTimer(3.99f);
    game->Step();
    ASSERT_EQ(item->Current(), game::FloatingItem::State::Pulled);
    grid->RemoveBuilding(n);
    game->StepSeconds(1.5f);
    EXPECT_GT(Bank().Get(game::ResourceType::Wood), 0.0);
}

}  // namespace
