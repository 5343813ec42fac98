// The roster's rules: capacity, rescues and the full-raft fallback, job
// assignment by trade and distance, pinned jobs, habitability, promotion
// and expedition crews.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ColonyScene.h"
#include "Buildings/Building.h"
#include "Core/AchievementManager.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "Data/SpecialtyInfo.h"
#include "Floating/Loot.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace {

using game::BuildingKind;
using game::Specialty;
using game::SurvivorManager;
using test::ColonyOptions;
using test::ColonyScene;
using HabitPart = SurvivorManager::HabitPart;

// A save whose roster holds the given people (ids must be unique).
ColonyOptions WithPeople(std::vector<game::SurvivorSave> people, int raftLevel = 1) {
    ColonyOptions o;
    // The base population is left at its default of 2, so the raft holds two unless a test sets
    // `configure` or builds housing.
    o.prepare = [people, raftLevel](game::SaveData& s) {
        s.people = people;
        s.nextSurvivorId = 100;
        s.raftLevel = raftLevel;
    };
    return o;
}

// --- Capacity ------------------------------------------------------------------

TEST(Roster, CapacityIsBasePopulationPlusHousing) {
    // The tent adds popBonus plus one place for each level above the first: bonus 2 at level 3
    // gives 2 + 2 + 2 = 6, bonus 5 at level 2 gives 2 + 5 + 1 = 8. A negative bonus takes no
    // places away.
    struct Case {
        int popBonus;
        int level;
        int expected;  // with basePopulation 2
    };
    for (const Case& c : std::vector<Case>{{0, 1, 2}, {-3, 1, 2}, {2, 1, 4}, {2, 3, 6}, {5, 2, 8}}) {
        ColonyScene g;
        g.Begin();
        game::BuildingDefinition* tent = g.Def("test_tent", BuildingKind::Tent);
        tent->popBonus = c.popBonus;
        g.Place(tent, {1, 0}, c.level);
        EXPECT_EQ(g.Roster().Capacity(), c.expected) << "popBonus " << c.popBonus << " level " << c.level;
    }
}

// --- Rescue ---------------------------------------------------------------------

TEST(Roster, RescueIsRefusedWhenPeopleAwayFillTheRaft) {
    // Capacity is held against the whole roster, not the people aboard: one present and one away
    // fill both places.
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1),
                              ColonyScene::Person(2, Specialty::Cook, 2, true)}));
    g.Begin();
    SurvivorManager& r = g.Roster();
    ASSERT_EQ(r.Capacity(), 2);
    EXPECT_EQ(r.PresentCount(), 1);  // the one away has no figure
    int changed = 0;
    game::GameEvents::SurvivorsChanged.Add([&] { ++changed; });
    EXPECT_FALSE(r.TryRescue({0, 0, 10}, {1, 1, 1, 1}).has_value());
    EXPECT_FALSE(r.TryRescue({0, 0, 10}));
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.PresentCount(), 1);
    // A refused rescue uses up no id and, as the next check shows, raises no event.
    EXPECT_EQ(g.Hub().Save().nextSurvivorId, 100);
    EXPECT_EQ(changed, 0);
}

TEST(Roster, RescueMakesAnEntryAndAFigureThatJumpsAboard) {
    // Rescue works the same at both raft levels; only the toast at the end depends on the colony
    // being unlocked, which happens at level 3.
    for (bool unlocked : {false, true}) {
        ColonyScene g(WithPeople({}, unlocked ? 3 : 1));
        g.Begin();
        SurvivorManager& r = g.Roster();
        int changed = 0;
        game::GameEvents::SurvivorsChanged.Add([&] { ++changed; });
        // Only the third weight is non-zero, so the draw can only give index 2, which is rank 3.
        auto e = r.TryRescue({0, 0, 12}, {0, 0, 1, 0}, Specialty::Scholar);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->id, 100);
        EXPECT_EQ(g.Hub().Save().nextSurvivorId, 101);
        EXPECT_EQ(e->rank, 3);
        EXPECT_EQ(e->specialty, Specialty::Scholar);
        EXPECT_GE(e->variant, 0);
        EXPECT_LT(e->variant, 3);
        EXPECT_EQ(e->joinedUnix, g.WallClock());
        EXPECT_FALSE(e->name.empty());
        ASSERT_EQ(r.Count(), 1);
        EXPECT_EQ(r.People()[0].id, 100);
        EXPECT_EQ(changed, 1);

        game::Survivor* f = r.Find(100);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->gameObject().Name(), "Survivor_100_" + e->name);
        EXPECT_EQ(f->transform().Parent(), g.Grid().Root());
        EXPECT_EQ(f->State(), game::Survivor::S::Arriving);
        EXPECT_FALSE(f->IsAvailable());
        // The arrival cell is a free ground cell: not the hero's, not built.
        EXPECT_NE(f->Coord(), game::RaftGrid::HeroCoord);
        // By 0.8 s the leap must be over, with the figure on the deck at height 0 and at most 0.45
        // from its cell's centre along x and z.
        g.StepSeconds(0.8f);
        EXPECT_EQ(f->State(), game::Survivor::S::Idle);
        const glm::vec3 p = f->transform().LocalPosition();
        const glm::vec3 cell = game::RaftGrid::CoordToLocal(f->Coord());
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        EXPECT_LE(std::abs(p.x - cell.x), 0.45f + 1e-4f);
        EXPECT_LE(std::abs(p.z - cell.z), 0.45f + 1e-4f);

        // The message carries the rank as stars, three filled and one empty for rank 3, and then
        // the name of the trade.
        const std::string toast = std::string("救起了 <b>") + e->name + "</b>  ★★★☆ 学者";
        EXPECT_EQ(g.ToastsWith(toast), unlocked ? 1 : 0);
    }
}

TEST(Roster, RankWeightsPickTheFirstIndexReachingTheDraw) {
    // With no weight to draw from the result is index 0, the lowest rank, and not an error.
    EXPECT_EQ(SurvivorManager::WeightedIndex({}), 0);
    EXPECT_EQ(SurvivorManager::WeightedIndex({0, 0, 0}), 0);
    EXPECT_EQ(SurvivorManager::WeightedIndex({0, 0, 5, 0}), 2);
    // The default table yields every rank, rank 1 by far the most often.
    const std::vector<float> w = {68, 25, 6, 1};
    // The weights add up to 100, so 4000 draws give about 2720, 1000, 240 and 40. The checks stay
    // far from these figures, since the draw is random: 2400 lies more than ten standard
    // deviations below 2720.
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) ++seen[static_cast<size_t>(SurvivorManager::WeightedIndex(w))];
    EXPECT_GT(seen[0], 2400);
    EXPECT_GT(seen[1], seen[2]);
    EXPECT_GT(seen[2], seen[3]);
    EXPECT_GT(seen[3], 0);
}

TEST(Roster, CastawayFromTheSeaJoinsOrPaysGoldWhenTheRaftIsFull) {
    // One person and a capacity of 2, so the first castaway fits and the second does not.
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1)}));
    g.Begin();
    const auto* castaway = g.Hub().Config().GetItem("survivor");
    ASSERT_NE(castaway, nullptr);
    ASSERT_TRUE(castaway->isSurvivor);
    game::ResourceBank& bank = g.Hub().Bank();
    const double gold = bank.Get(game::ResourceType::Gold);

    game::Loot::Grant(castaway, {0, 0, 8}, 1.0);  // one place free
    EXPECT_EQ(g.Roster().Count(), 2);
    EXPECT_DOUBLE_EQ(bank.Get(game::ResourceType::Gold), gold);

    game::Loot::Grant(castaway, {0, 0, 8}, 1.0);  // full: thanks in gold
    EXPECT_EQ(g.Roster().Count(), 2);
    // The thanks are 8 gold times the item value multiplier, rounded up: a multiplier of 1.1 gives
    // 8.8 and pays 9.
    EXPECT_DOUBLE_EQ(bank.Get(game::ResourceType::Gold), gold + std::ceil(g.Hub().ItemValueMultiplier() * 8.0));
}

// --- Jobs ---------------------------------------------------------------------------

// Puts a figure at a raft-local point, standing idle.
void Stand(game::Survivor* f, const glm::vec3& p) {
    // PlaceAt comes first so that the exact point set afterwards is the one that lasts.
    f->PlaceAt({0, 0});
    f->transform().SetLocalPosition(p);
}

TEST(Roster, OpenPostsGoToTheBestScoringIdlePerson) {
    // A person scores 100 × a factor for trade and rank, less 0.05 × the squared distance to the
    // post. With the same trade and rank only distance decides: 6 away costs 1.8 and 3 away costs
    // 0.45. In the height case person 1 stands 4 above the post and loses 0.8 against 0.45;
    // measured on the ground alone, person 1 would win.
    struct Case {
        const char* what;
        Specialty a;
        int rankA;
        glm::vec3 posA;
        Specialty b;
        int rankB;
        glm::vec3 posB;
        int winner;  // id
    };
    // The post is a Crafter's at cell (1, 0), ground point (2, 0, 0).
    const std::vector<Case> cases = {
        // 100 × 2 − 0.05 × 100 = 195 beats 100 × 0.75 = 75.
        {"master crafter far away", Specialty::Farmer, 1, {2, 0, 0.0f}, Specialty::Crafter, 4, {2, 0, 10}, 2},
        {"same trade, nearer wins", Specialty::Crafter, 1, {2, 0, 6}, Specialty::Crafter, 1, {2, 0, 3}, 2},
        {"height counts", Specialty::Crafter, 1, {2, 4, 0}, Specialty::Crafter, 1, {2, 0, 3}, 2},
        {"equal scores: first keeps it", Specialty::Cook, 2, {2, 0, 2}, Specialty::Cook, 2, {2, 0, -2}, 1},
    };
    for (const Case& c : cases) {
        ColonyScene g(WithPeople({ColonyScene::Person(1, c.a, c.rankA), ColonyScene::Person(2, c.b, c.rankB)}));
        g.Begin(false);
        game::BuildingDefinition* saw = g.Def("test_saw");
        saw->needsWorker = true;
        saw->workerSpecialty = Specialty::Crafter;
        SurvivorManager& r = g.Roster();
        // No frame runs between here and AssignJobs, so the figures still stand on these exact
        // points when the scores are taken.
        Stand(r.Find(1), c.posA);
        Stand(r.Find(2), c.posB);
        game::Building* b = g.Place(saw, {1, 0});
        r.AssignJobs();
        ASSERT_NE(b->Worker(), nullptr) << c.what;
        EXPECT_EQ(b->Worker()->Id(), c.winner) << c.what;
        EXPECT_EQ(r.Find(c.winner)->Job(), b) << c.what;
        // The job is held from the moment it is given, while the person is still on the way to it.
        EXPECT_EQ(r.Find(c.winner)->State(), game::Survivor::S::Walking) << c.what;
        EXPECT_EQ(r.IdleCount(), 1) << c.what;
    }
}

TEST(Roster, JobPassStopsAtThePostNobodyCanTake) {
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1)}));
    g.Begin(false);
    game::BuildingDefinition* post = g.Def("test_post");
    post->needsWorker = true;
    game::BuildingDefinition* plain = g.Def("test_plain");
    // One person for two posts: the post placed first gets them. The building in between does not
    // ask for a worker and must not use the person up.
    game::Building* first = g.Place(post, {1, 0});
    g.Place(plain, {0, 1});
    game::Building* second = g.Place(post, {-1, 0});
    g.Roster().AssignJobs();
    EXPECT_NE(first->Worker(), nullptr);
    EXPECT_EQ(second->Worker(), nullptr);
    EXPECT_EQ(g.Roster().IdleCount(), 0);
}

TEST(Roster, PinnedJobsComeFirstAndFallBackWhenTheBuildingGoes) {
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1), ColonyScene::Person(2, Specialty::Cook, 1)}));
    g.Begin();
    game::BuildingDefinition* post = g.Def("test_post");
    post->needsWorker = true;
    SurvivorManager& r = g.Roster();
    game::Building* a = g.Place(post, {1, 0});
    game::Building* b = g.Place(post, {-1, 0});
    int changed = 0;
    game::GameEvents::SurvivorsChanged.Add([&] { ++changed; });

    // A pin takes effect at once, without a job pass, and is stored as the cell and layer of the
    // building, here (−1, 0) on layer 0.
    r.SetManualJob(1, b);
    EXPECT_EQ(changed, 1);
    const game::SurvivorSave* e1 = r.Entry(1);
    EXPECT_TRUE(e1->manual);
    EXPECT_EQ(glm::ivec3(e1->jobX, e1->jobY, e1->jobLayer), glm::ivec3(-1, 0, 0));
    EXPECT_EQ(b->Worker(), r.Find(1));

    // Pinning person 2 to the same post takes it from person 1, pin and all.
    r.SetManualJob(2, b);
    EXPECT_EQ(b->Worker(), r.Find(2));
    EXPECT_FALSE(r.Entry(1)->manual);
    // Losing the post leaves person 1 without work until the next job pass.
    EXPECT_EQ(r.Find(1)->Job(), nullptr);
    r.AssignJobs();
    EXPECT_EQ(a->Worker(), r.Find(1));  // back to automatic assignment

    // Demolishing the pinned post frees its worker and drops the pin.
    g.Grid().RemoveBuilding(b);
    EXPECT_EQ(r.Find(2)->Job(), nullptr);
    EXPECT_FALSE(r.Entry(2)->manual);
    g.Step();

    // SetAuto keeps the job until it is lost.
    r.SetManualJob(1, a);
    r.SetAuto(1);
    EXPECT_FALSE(r.Entry(1)->manual);
    EXPECT_EQ(a->Worker(), r.Find(1));
}

TEST(Roster, APinnedPersonWaitsWhileSomeoneElseWorksThere) {
    // The pin names cell (1, 0) before anything stands there, and it must still be set when the
    // post goes up after the first frame. A job pass run in between would drop it, as the last
    // check shows.
    game::SurvivorSave pinned = ColonyScene::Person(1, Specialty::Farmer, 1);
    pinned.manual = true;
    pinned.jobX = 1;
    pinned.jobY = 0;
    ColonyScene g(WithPeople({pinned, ColonyScene::Person(2, Specialty::Cook, 1)}));
    g.Begin(false);
    game::BuildingDefinition* post = g.Def("test_post");
    post->needsWorker = true;
    SurvivorManager& r = g.Roster();
    game::Building* b = g.Place(post, {1, 0});
    // Gives person 2 the job through the figure, past the roster's own assignment, so the post is
    // taken before the pinned person's turn comes.
    r.Find(2)->AssignJob(b);
    r.AssignJobs();
    EXPECT_TRUE(r.Entry(1)->manual);
    EXPECT_EQ(r.Find(1)->Job(), nullptr);
    // A pin on a place without a worker post is dropped.
    r.Entry(1)->jobX = 0;
    r.Entry(1)->jobY = 1;
    r.AssignJobs();
    EXPECT_FALSE(r.Entry(1)->manual);
}

// --- Habitability -------------------------------------------------------------------------

std::vector<HabitPart> Breakdown(ColonyScene& g) {
    // Recalculated first, so that buildings placed since the last count are in the list.
    g.Roster().RecalcHabitability();
    return g.Roster().HabitabilityBreakdown();
}

// The result points into `parts`, so callers must keep that vector in a variable while they use
// it. Null means the part is not listed.
const HabitPart* PartNamed(const std::vector<HabitPart>& parts, const std::string& label) {
    for (const HabitPart& p : parts)
        if (p.label == label) return &p;
    return nullptr;
}

TEST(Roster, HousingPartFollowsTheFreePlaces) {
    // Two or more free places earn 2 points each, up to 10: capacity 4 for two people gives 4,
    // capacity 7 gives 10 and capacity 12 still 10. One free place is not listed at all. A full
    // raft loses 8, and being one over capacity costs no more than that.
    struct Case {
        int basePopulation;
        int people;
        bool listed;
        int points;
    };
    for (const Case& c : std::vector<Case>{{3, 2, false, 0}, {4, 2, true, 4}, {7, 2, true, 10}, {12, 2, true, 10},
                                           {2, 2, true, -8}, {1, 2, true, -8}}) {
        std::vector<game::SurvivorSave> people;
        for (int i = 0; i < c.people; ++i) people.push_back(ColonyScene::Person(i + 1, Specialty::Farmer, 1));
        ColonyOptions o = WithPeople(people);
        o.configure = [c](game::GameConfig& cfg) { cfg.basePopulation = c.basePopulation; };
        ColonyScene g(o);
        g.Begin(false);
        const std::vector<HabitPart> parts = Breakdown(g);
        const HabitPart* roomy = PartNamed(parts, "住房宽裕");
        const HabitPart* crowded = PartNamed(parts, "住房拥挤");
        const HabitPart* housing = roomy ? roomy : crowded;
        EXPECT_EQ(housing != nullptr, c.listed) << "capacity " << c.basePopulation;
        if (housing) {
            EXPECT_EQ(housing->points, c.points) << "capacity " << c.basePopulation;
        }
    }
}

TEST(Roster, CrampedRaftsLoseUpToTwentyPoints) {
    // Two tiles per person are enough; each one short costs a point, down to −20. Eight people
    // need 16 tiles, so 10 tiles give −6. Thirty people without a tile are 60 short and stop at
    // −20.
    struct Case {
        int tiles;
        int people;
        int points;  // 0: not listed
    };
    for (const Case& c : std::vector<Case>{{10, 8, -6}, {0, 30, -20}, {16, 8, 0}, {9, 4, 0}}) {
        std::vector<game::SurvivorSave> people;
        // Everyone is away, which shows that space is counted for the whole roster. It also means
        // no figure needs a place to stand when there are no tiles.
        for (int i = 0; i < c.people; ++i) people.push_back(ColonyScene::Person(i + 1, Specialty::Farmer, 1, true));
        ColonyOptions o = WithPeople(people);
        // Keeps the earlier hook under `base` before replacing it, so that the new one can fill in
        // the people first and then lay the tiles.
        o.prepare = [base = o.prepare, c](game::SaveData& s) {
            base(s);
            s.tiles.clear();
            // Lays the tiles in rows of five: 10 tiles fill rows 0 and 1.
            for (int i = 0; i < c.tiles; ++i) s.tiles.push_back({i % 5, i / 5});
        };
        ColonyScene g(o);
        g.Begin(false);
        // Without this check a grid that did not take over the saved tiles would look like a wrong
        // score.
        ASSERT_EQ(g.Grid().TileCount(), c.tiles);
        const std::vector<HabitPart> parts = Breakdown(g);
        const HabitPart* cramped = PartNamed(parts, "空间狭小");
        EXPECT_EQ(cramped ? cramped->points : 0, c.points) << c.tiles << " tiles, " << c.people << " people";
    }
}

TEST(Roster, BuildingsFallIntoDecorDisplayAndNoise) {
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1)}));
    g.Begin(false);
    // Points above zero go under display for a Display building and under decor for the others;
    // points below zero go under noise. The crate has none and must not show up.
    game::BuildingDefinition* stand = g.Def("test_stand", BuildingKind::Display);
    stand->habitability = 3;
    game::BuildingDefinition* mill = g.Def("test_mill");
    mill->habitability = -2;
    game::BuildingDefinition* crate = g.Def("test_crate");
    g.Place(stand, {1, 0});
    g.Place(mill, {-1, 0});
    g.Place(crate, {0, 1});
    // Capacity 2, one person: one free place adds no housing entry at all.
    EXPECT_EQ(Breakdown(g), (std::vector<HabitPart>{{"基础", 50}, {"渔获展示", 3}, {"工业噪音", -2}}));
    EXPECT_EQ(g.Roster().Habitability(), 51);

    game::BuildingDefinition* flowers = g.Def("test_flowers");
    flowers->habitability = 2;
    g.Place(flowers, {1, 1}, 3);  // 2 + (3 − 1) / 2
    // The whole list is compared, so the order counts too: decor goes in between the base and the
    // display entry although it was built last.
    EXPECT_EQ(Breakdown(g), (std::vector<HabitPart>{{"基础", 50}, {"建筑与装饰", 3}, {"渔获展示", 3}, {"工业噪音", -2}}));
}

TEST(Roster, HabitabilityNeverDropsBelowZeroAndDrivesTheFactors) {
    ColonyOptions o = WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1)}, 3);
    o.configure = [](game::GameConfig& cfg) { cfg.baseHabitability = 5; };
    ColonyScene g(o);
    g.Begin(false);
    game::BuildingDefinition* mill = g.Def("test_mill");
    mill->habitability = -30;
    g.Place(mill, {1, 0});
    // 5 − 30 would be −25. Only the total is held at 0; the entry keeps its full value, so the
    // parts need not add up to the score.
    const std::vector<HabitPart> parts = Breakdown(g);
    EXPECT_EQ(PartNamed(parts, "工业噪音")->points, -30);  // listed unclipped
    EXPECT_EQ(g.Roster().Habitability(), 0);
    EXPECT_FLOAT_EQ(g.Roster().HabitabilityFactor(), 0.6f);
    EXPECT_FLOAT_EQ(g.Roster().ArrivalFactor(), 0.3f);
}

TEST(Roster, FactorsAreNeutralBeforeTheColonyUnlocks) {
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1)}, 2));
    g.Begin(false);
    EXPECT_FALSE(g.Roster().ColonyUnlocked());
    EXPECT_FLOAT_EQ(g.Roster().HabitabilityFactor(), 1.0f);
    EXPECT_FLOAT_EQ(g.Roster().ArrivalFactor(), 1.0f);
    // The level is read from the save at each call, so unlocking shows at once, with no
    // recalculation. The score was there before; only its effect was held back.
    g.Hub().Save().raftLevel = 3;
    EXPECT_TRUE(g.Roster().ColonyUnlocked());
    EXPECT_EQ(g.Roster().Habitability(), 50);  // scored by SpawnInitial
    EXPECT_FLOAT_EQ(g.Roster().HabitabilityFactor(), 0.9f);
    // A score of 50 gives an arrival factor of 1, the same as the neutral value, so it is the 0.9
    // above that proves the factors are in use.
    EXPECT_FLOAT_EQ(g.Roster().ArrivalFactor(), 1.0f);
}

// --- Promotion ------------------------------------------------------------------------------

TEST(Roster, PromotionPricesRiseWithRank) {
    // Gold is 400 × 3.2 to the power (rank − 1), rounded up: rank 2 costs 1280. Training points
    // are 30 × rank²: 30, 120, 270. From rank 4 on both are 0, as there is no higher rank to buy.
    struct Case {
        int rank;
        double gold;
        double tech;
    };
    ColonyScene g;
    g.Begin(false);
    // The gold prices in the table hold for a multiplier of 1.
    ASSERT_FLOAT_EQ(g.Hub().LevelData().itemValueMul, 1.0f);
    // 3.2² × 400 is 4096.0000000000005 in double precision, hence 4097.
    for (const Case& c : std::vector<Case>{{1, 400, 30}, {2, 1280, 120}, {3, 4097, 270}, {4, 0, 0}, {5, 0, 0}}) {
        const game::SurvivorSave s = ColonyScene::Person(1, Specialty::Farmer, c.rank);
        EXPECT_DOUBLE_EQ(g.Roster().PromoteCost(s), c.gold) << "rank " << c.rank;
        EXPECT_DOUBLE_EQ(g.Roster().PromoteTech(s), c.tech) << "rank " << c.rank;
    }
}

TEST(Roster, PromotionNeedsTrainingPointsAndGold) {
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 2), ColonyScene::Person(2, Specialty::Cook, 4)}));
    g.Begin();
    SurvivorManager& r = g.Roster();
    game::SaveData& s = g.Hub().Save();
    game::ResourceBank& bank = g.Hub().Bank();
    s.tech = 500;
    // Enough gold and points from the start, so each of the first two refusals has one cause only:
    // first the missing research, then 100 points against 120.
    bank.Add(game::ResourceType::Gold, 2000);
    int tech = 0, changed = 0;
    std::vector<std::string> order;
    game::GameEvents::TechChanged.Add([&] { ++tech; order.push_back("tech"); });
    game::GameEvents::SurvivorsChanged.Add([&] { ++changed; order.push_back("people"); });

    EXPECT_FALSE(r.TryPromote(1));  // Training not researched
    s.techs.push_back("training");
    s.tech = 100;
    EXPECT_FALSE(r.TryPromote(1));  // 120 points needed
    s.tech = 500;
    const double gold = bank.Get(game::ResourceType::Gold);
    // Adds the difference to bring the store to 1279, one below the price.
    bank.Add(game::ResourceType::Gold, -(gold - 1279));
    EXPECT_FALSE(r.TryPromote(1));  // 1280 gold needed
    // PromoteCost and PromoteTech are 0 at rank 4, so lack of means cannot be what stops this one;
    // the rank itself has to.
    EXPECT_FALSE(r.TryPromote(2));  // already a master
    EXPECT_FALSE(r.TryPromote(77));
    EXPECT_EQ(r.Entry(1)->rank, 2);
    EXPECT_EQ(tech + changed, 0);

    // Exactly 1280 now: a store equal to the price is enough, and it ends at 0. The points fall
    // from 500 to 380.
    bank.Add(game::ResourceType::Gold, 1);
    EXPECT_TRUE(r.TryPromote(1));
    EXPECT_EQ(r.Entry(1)->rank, 3);
    EXPECT_DOUBLE_EQ(s.tech, 380);
    EXPECT_NEAR(bank.Get(game::ResourceType::Gold), 0.0, 1e-9);
    // Listeners hear of the spent points before they hear of the new rank.
    EXPECT_EQ(order, (std::vector<std::string>{"tech", "people"}));
}

// --- Crews and dismissal ------------------------------------------------------------------------

TEST(Roster, CrewsLeaveByBoatAndComeBackAtTheEdge) {
    // Four people on a raft for two: a prepared roster is not cut down to the capacity.
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1), ColonyScene::Person(2, Specialty::Cook, 3),
                              ColonyScene::Person(3, Specialty::Guard, 2), ColonyScene::Person(4, Specialty::Fisher, 1)}));
    g.Begin(false);
    SurvivorManager& r = g.Roster();
    game::BuildingDefinition* post = g.Def("test_post");
    post->needsWorker = true;
    r.Find(4)->AssignJob(g.Place(post, {1, 0}));

    // Idle people first, lower ranks first; the busy one last.
    EXPECT_EQ(r.PickCrew(2), (std::vector<int>{1, 3}));
    EXPECT_EQ(r.PickCrew(9), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_TRUE(r.PickCrew(0).empty());

    int changed = 0;
    game::GameEvents::SurvivorsChanged.Add([&] { ++changed; });
    r.Entry(4)->manual = true;
    // The unknown id 99 is passed over, and the whole group raises one event, not one per person.
    // Leaving also costs person 4 both the job and the pin.
    r.SendAway({4, 1, 99}, {0, 0, -12});
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(r.Entry(4)->away);
    EXPECT_FALSE(r.Entry(4)->manual);
    EXPECT_EQ(r.PresentCount(), 2);
    EXPECT_EQ(r.Count(), 4);
    EXPECT_EQ(r.Find(4), nullptr);
    EXPECT_EQ(g.Grid().Buildings()[0]->Worker(), nullptr);
    // Counted while the two figures are still on their way out: the roster has let go of them
    // already, but the objects last until the leap is over.
    const size_t objects = g.Scene().ObjectCount();
    g.StepSeconds(1.4f);
    EXPECT_LT(g.Scene().ObjectCount(), objects);  // both figures gone
    EXPECT_FLOAT_EQ(r.FoodPerMinute(), 2 * 5.0f);  // people away do not eat

    // Person 1 is not named and stays away, so 2, 3 and 4 are aboard. The repeated id must not
    // make a second figure.
    r.ReturnCrew({4, 2, 4}, {0, 0, 20});  // 2 was not away; 4 only once
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(r.PresentCount(), 3);
    ASSERT_NE(r.Find(4), nullptr);
    EXPECT_FALSE(r.Entry(4)->away);
    EXPECT_EQ(r.Find(4)->Coord(), glm::ivec2(0, 1));  // the edge tile nearest to the boat
}

TEST(Roster, KickRemovesThePersonAndTheFigureLeapsAway) {
    ColonyScene g(WithPeople({ColonyScene::Person(1, Specialty::Farmer, 1), ColonyScene::Person(2, Specialty::Cook, 1)}));
    g.Begin();
    SurvivorManager& r = g.Roster();
    game::BuildingDefinition* post = g.Def("test_post");
    post->needsWorker = true;
    game::Building* b = g.Place(post, {1, 0});
    // Kept from before the dismissal, because Find no longer returns the figure afterwards,
    // although it goes on living for its leap.
    game::Survivor* f = r.Find(1);
    f->AssignJob(b);
    r.Kick(1);
    r.Kick(42);  // unknown: nothing
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Find(1), nullptr);
    EXPECT_EQ(b->Worker(), nullptr);
    EXPECT_EQ(f->State(), game::Survivor::S::Arriving);
    EXPECT_EQ(f->Data(), nullptr);
    ASSERT_NE(g.Hub().Achievements(), nullptr);
    // Two calls but one dismissal: the unknown id must not be counted.
    EXPECT_DOUBLE_EQ(g.Hub().Achievements()->Value(game::AchStat::Kicked), 1.0);
    // The figure is destroyed during the frames that follow, so only the weak reference may be
    // asked about it from here on.
    engine::Weak<game::Survivor> gone(f);
    g.StepSeconds(2.4f);
    EXPECT_EQ(gone.Get(), nullptr);
}

TEST(Roster, ExpeditionFindsAreRescuedUpToTheCapacity) {
    ColonyScene g(WithPeople({}));
    g.Begin();
    std::vector<int> added;
    // Five were found and two places are free: the result counts those taken in, and `added` gets
    // their ids in order. The list may be left out, as in the second call, where the full raft
    // takes nobody.
    EXPECT_EQ(g.Roster().AddFromExpedition(5, {0, 1, 0, 0}, {0, 0, 15}, &added), 2);
    EXPECT_EQ(added, (std::vector<int>{100, 101}));
    for (const game::SurvivorSave& e : g.Roster().People()) EXPECT_EQ(e.rank, 2);
    EXPECT_EQ(g.Roster().AddFromExpedition(1, {1}, {0, 0, 15}), 0);
}

}  // namespace
