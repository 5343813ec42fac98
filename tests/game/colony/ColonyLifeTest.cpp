// Life on the raft over time: meals on scaled time, hunger and its
// warning, starvation departures and the clinic, and the roster's way
// through the save file (start-up figures, old head counts, id repair).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColonyScene.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/Time.h"

namespace {

using game::ResourceType;
using game::Specialty;
using game::SurvivorManager;
using test::ColonyOptions;
using test::ColonyScene;

// Builds options whose save holds just these people. The lambda copies the list, so the caller's
// vector need not live on. The id counter starts at 100, well above the small ids used for
// prepared people, so someone rescued later cannot be mistaken for one of them.
ColonyOptions WithPeople(std::vector<game::SurvivorSave> people, int raftLevel = 1) {
    ColonyOptions o;
    o.prepare = [people, raftLevel](game::SaveData& s) {
        s.people = people;
        s.nextSurvivorId = 100;
        s.raftLevel = raftLevel;
    };
    // Room for 20 keeps the rosters built here, at most seven people, far below capacity.
    o.configure = [](game::GameConfig& cfg) { cfg.basePopulation = 20; };
    return o;
}

// People with ids from 1 up, those away at the end, ranks cycling 1, 2, 3, 4. Crowd(4, 3) gives
// ids 1 to 4 aboard with ranks 1 to 4, and ids 5 to 7 away with ranks 1 to 3.
std::vector<game::SurvivorSave> Crowd(int present, int away = 0) {
    std::vector<game::SurvivorSave> people;
    for (int i = 0; i < present + away; ++i)
        people.push_back(ColonyScene::Person(i + 1, Specialty::Farmer, 1 + i % 4, i >= present));
    return people;
}

// Reaches the amount by adding the difference, which is negative when the store holds more: going
// from 100 to 0 adds −100.
void SetFood(ColonyScene& g, double amount) {
    game::ResourceBank& bank = g.Hub().Bank();
    bank.Add(ResourceType::Food, amount - bank.Get(ResourceType::Food));
}

double Food(ColonyScene& g) { return g.Hub().Bank().Get(ResourceType::Food); }

// --- Meals -------------------------------------------------------------------------

TEST(ColonyFood, EachMealEatsTheRoundedUpkeepOfTheLastTwelveSeconds) {
    // The rate is present people × 5 × (1 − bonus), the bonus counting for 0.8 at most. A meal is
    // twelve seconds of it, a fifth, rounded with halves going to the even number and raised to at
    // least 1. Four people with a bonus of 0.95 need 20 × 0.2 = 4 per minute, so 0.8 a meal, and
    // eat 1.
    struct Case {
        int present;
        int away;
        float upkeepBonus;
        float perMinute;
        double perMeal;
    };
    const std::vector<Case> cases = {
        {4, 0, 0.0f, 20.0f, 4},   // 4 × 5 per minute
        {1, 0, 0.0f, 5.0f, 1},    // never below 1
        {5, 0, 0.5f, 12.5f, 2},   // 2.5 rounds to even
        {7, 0, 0.5f, 17.5f, 4},   // 3.5 rounds to even
        {4, 0, 0.95f, 4.0f, 1},   // savings stop at 80%
        {4, 3, 0.0f, 20.0f, 4},   // people away do not eat
    };
    for (const Case& c : cases) {
        ColonyScene g(WithPeople(Crowd(c.present, c.away)));
        // Without BeginGame no meal comes by the clock, so the FoodTick called by hand is the only
        // one that touches the store.
        g.Begin(false);
        g.Relics().bonus[game::RelicStat::FoodUpkeep] = c.upkeepBonus;
        SetFood(g, 1000);
        EXPECT_FLOAT_EQ(g.Roster().FoodPerMinute(), c.perMinute) << c.present << " people, bonus " << c.upkeepBonus;
        g.Roster().FoodTick();
        EXPECT_DOUBLE_EQ(Food(g), 1000 - c.perMeal) << c.present << " people, bonus " << c.upkeepBonus;
        EXPECT_FALSE(g.Roster().Hungry());
    }
}

// Two people eat 10 per minute, so 2 a meal. The meal clock starts with BeginGame, not with the
// scene, and runs on scaled time.
TEST(ColonyFood, MealsComeEveryTwelveSecondsOfScaledPlayTime) {
    ColonyScene g(WithPeople(Crowd(2)));
    g.Begin(false);
    SetFood(g, 100);
    g.StepSeconds(13);
    EXPECT_DOUBLE_EQ(Food(g), 100);  // nothing before gameplay begins

    g.Hub().BeginGame();
    // 11.9 s falls just short of the first meal; the next 0.2 s brings the clock to 12.1 s and
    // takes it.
    g.StepSeconds(11.9f);
    EXPECT_DOUBLE_EQ(Food(g), 100);
    g.StepSeconds(0.2f);
    EXPECT_DOUBLE_EQ(Food(g), 98);

    engine::Time::SetTimeScale(0);
    g.StepSeconds(30);
    EXPECT_DOUBLE_EQ(Food(g), 98);
    engine::Time::SetTimeScale(2);
    // At double speed 6.1 s count as 12.2, which brings the clock to 24.3 s, past the second meal
    // at 24.
    g.StepSeconds(6.1f);
    // The time scale is static state and not part of this scene, so it goes back to 1 before the
    // test ends.
    engine::Time::SetTimeScale(1);
    EXPECT_DOUBLE_EQ(Food(g), 96);
}

TEST(ColonyFood, AnEmptyRaftEatsNothingAndIsNeverHungry) {
    // Both people are away, so the roster is not empty but nobody eats. Raft level 3 unlocks the
    // colony, where a missed meal would add 12 s and a paid one take 12 s off; the hunger time
    // staying at 30 shows that neither happened.
    ColonyScene g(WithPeople(Crowd(0, 2), 3));
    g.Begin(false);
    SetFood(g, 0);
    g.Hub().Save().starveSeconds = 30;
    g.Roster().FoodTick();
    EXPECT_FALSE(g.Roster().Hungry());
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 30);
    EXPECT_TRUE(g.UI().toasts.empty());
}

TEST(ColonyFood, TheHungerWarningComesOncePerHungrySpell) {
    ColonyScene g(WithPeople(Crowd(1)));
    g.Begin(false);
    SurvivorManager& r = g.Roster();
    const std::string warning = "粮食不足！";
    // Half a unit against a meal of 1: the meal cannot be paid in full, which is enough to count
    // as hungry.
    SetFood(g, 0.5);
    r.FoodTick();
    EXPECT_TRUE(r.Hungry());
    EXPECT_DOUBLE_EQ(Food(g), 0);  // taken anyway, stopping at 0
    EXPECT_EQ(g.ToastsWith(warning), 1);
    ASSERT_FALSE(g.UI().toasts.empty());
    EXPECT_FLOAT_EQ(g.UI().toasts.back().duration, 3.5f);
    r.FoodTick();
    r.FoodTick();
    EXPECT_EQ(g.ToastsWith(warning), 1);
    // Hunger shows in habitability and in the buildings' links.
    r.RecalcHabitability();
    // Relies on hunger being the last entry of the breakdown.
    EXPECT_EQ(r.HabitabilityBreakdown().back(), (SurvivorManager::HabitPart{"挨饿", -25}));
    EXPECT_TRUE(game::RaftLinks::I().survivorsHungry());
    // Before the colony unlocks, hunger does not count towards leaving.
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 0);

    // One unit pays exactly one meal and ends the spell. The following meal finds the store empty,
    // so a new spell starts and warns again.
    SetFood(g, 1);
    r.FoodTick();
    EXPECT_FALSE(r.Hungry());
    r.FoodTick();
    EXPECT_EQ(g.ToastsWith(warning), 2);
}

TEST(ColonyFood, StarvingPeopleLeaveLowestRankFirst) {
    // Person 1 is spared at first by rank, person 4 by being away. That leaves 2 and 3, both rank
    // 1, to go in roster order.
    std::vector<game::SurvivorSave> people = {ColonyScene::Person(1, Specialty::Cook, 2),
                                              ColonyScene::Person(2, Specialty::Farmer, 1),
                                              ColonyScene::Person(3, Specialty::Guard, 1),
                                              ColonyScene::Person(4, Specialty::Fisher, 1, true)};
    ColonyScene g(WithPeople(people, 3));
    g.Begin(false);
    SurvivorManager& r = g.Roster();
    SetFood(g, 0);
    // 14 missed meals × 12 s = 168 s, one meal short of the 180 s at which someone leaves.
    for (int i = 0; i < 14; ++i) r.FoodTick();
    EXPECT_EQ(r.Count(), 4);
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 168);
    r.FoodTick();  // 180 s: halved, and one leaves
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 90);
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.Entry(2), nullptr);  // the first of the lowest rank (not the one away)
    EXPECT_EQ(g.ToastsWith("测试2 饿得受不了，抱着木板离开了……"), 1);
    // Halving instead of clearing makes the next departure come sooner: 90 + 7 × 12 = 174 s is
    // still under the limit, so the eighth meal decides.
    for (int i = 0; i < 7; ++i) r.FoodTick();
    EXPECT_EQ(r.Count(), 3);
    r.FoodTick();  // 90 + 8 × 12 = 186
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Entry(3), nullptr);
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 93);

    // A paid meal takes 12 s off, never below 0.
    SetFood(g, 100);
    // Hunger time falls from 93 to 81 s: a paid meal works it off step by step and does not clear
    // it.
    r.FoodTick();
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 81);
}

TEST(ColonyFood, AClinicKeepsEveryoneButTheHungerTimeStillHalves) {
    ColonyScene g(WithPeople(Crowd(2), 3));
    g.Begin(false);
    const game::BuildingDefinition* clinic = g.Hub().Config().GetBuilding("clinic");
    ASSERT_NE(clinic, nullptr);
    g.Place(clinic, {1, 0});
    SetFood(g, 0);
    // 15 × 12 = 180 s reaches the limit. The time is halved to 90 as it would be without a clinic,
    // but both people stay.
    for (int i = 0; i < 15; ++i) g.Roster().FoodTick();
    EXPECT_EQ(g.Roster().Count(), 2);
    EXPECT_FLOAT_EQ(g.Hub().Save().starveSeconds, 90);
}

// --- Save round trip ------------------------------------------------------------------

TEST(ColonySave, TheRosterGoesThroughTheSaveFile) {
    ColonyScene g(WithPeople({}, 3));
    g.Begin();
    SurvivorManager& r = g.Roster();
    // A weight list with a single non-zero entry fixes the rank: {1} gives rank 1 and {0, 0, 0, 1}
    // rank 4. The two get ids 100 and 101.
    ASSERT_TRUE(r.TryRescue({0, 0, 10}, {1}, Specialty::Guard));
    ASSERT_TRUE(r.TryRescue({0, 0, 10}, {0, 0, 0, 1}, Specialty::Cook));
    r.SendAway({101}, {0, 0, -10});
    g.Hub().Save().starveSeconds = 36;
    // A copy, so the comparison does not depend on the live roster after the save.
    const std::vector<game::SurvivorSave> before = r.People();
    g.Hub().SaveNow();

    std::optional<game::SaveData> file = g.ReadSaveFile();
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->people.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(file->people[i].id, before[i].id);
        EXPECT_EQ(file->people[i].name, before[i].name);
        EXPECT_EQ(file->people[i].variant, before[i].variant);
        EXPECT_EQ(file->people[i].specialty, before[i].specialty);
        EXPECT_EQ(file->people[i].rank, before[i].rank);
        EXPECT_EQ(file->people[i].away, before[i].away);
        EXPECT_EQ(file->people[i].joinedUnix, before[i].joinedUnix);
    }
    EXPECT_EQ(file->nextSurvivorId, 102);
    // The head count takes in the person away as well, unlike the food rate below.
    EXPECT_EQ(file->survivors, 2);
    EXPECT_FLOAT_EQ(file->starveSeconds, 36);
    // One person present eats 5 per minute: off the saved food rate.
    EXPECT_NEAR(file->productionPerSec.food, -5.0 / 60.0, 1e-9);

    g.Reload();
    // The figures are made in the first frame, so Find has nothing to return until one has run.
    g.Step();
    // Looked up anew in the reloaded scene; the earlier reference is not used again.
    SurvivorManager& again = g.Roster();
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.PresentCount(), 1);
    EXPECT_NE(again.Find(100), nullptr);
    EXPECT_EQ(again.Find(101), nullptr);
    EXPECT_EQ(again.Find(100)->State(), game::Survivor::S::Idle);
    EXPECT_TRUE(g.Grid().HasTile(again.Find(100)->Coord()));
}

TEST(ColonySave, StartUpTurnsAnOldHeadCountIntoPeople) {
    // The old count matters only when the list of people is empty, and is held between 0 and the
    // capacity of 2: 1000000 becomes 2 and −4 becomes 0. With one person already listed, a count
    // of 3 adds nobody.
    struct Case {
        int legacy;
        int existing;
        int expected;
    };
    // Capacity 2 (default base population, no housing).
    for (const Case& c : std::vector<Case>{{2, 0, 2}, {1, 0, 1}, {1000000, 0, 2}, {3, 1, 1}, {0, 0, 0}, {-4, 0, 0}}) {
        ColonyOptions o;
        o.prepare = [c](game::SaveData& s) {
            s.survivors = c.legacy;
            s.people.clear();
            for (int i = 0; i < c.existing; ++i) s.people.push_back(ColonyScene::Person(i + 1, Specialty::Cook, 1));
            s.nextSurvivorId = c.existing + 1;
        };
        ColonyScene g(o);
        g.Begin(false);
        SurvivorManager& r = g.Roster();
        EXPECT_EQ(r.Count(), c.expected) << "legacy " << c.legacy;
        EXPECT_EQ(r.PresentCount(), c.expected) << "legacy " << c.legacy;
        for (int i = 0; i < r.Count(); ++i) {
            EXPECT_EQ(r.People()[static_cast<size_t>(i)].id, i + 1);
            EXPECT_NE(r.Find(i + 1), nullptr);
        }
        // The counter ends one past the last id given, so the next rescue cannot repeat one.
        EXPECT_EQ(g.Hub().Save().nextSurvivorId, c.expected + 1);
    }
}

TEST(ColonySave, CollidingIdsAreRepairedAtStartUp) {
    ColonyOptions o;
    o.prepare = [](game::SaveData& s) {
        // The first holder of 5 keeps it. The counter, 3, must first rise above the ids in use to
        // 6; then the second 5 becomes 6, the 0 becomes 7, and the counter stands at 8.
        s.people = {ColonyScene::Person(5, Specialty::Cook, 1), ColonyScene::Person(5, Specialty::Guard, 1),
                    ColonyScene::Person(0, Specialty::Farmer, 1)};
        s.nextSurvivorId = 3;  // behind the ids in use
    };
    // Five places leave room for the rescue at the end, whose result is used without a check.
    o.configure = [](game::GameConfig& cfg) { cfg.basePopulation = 5; };
    ColonyScene g(o);
    g.Begin(false);
    SurvivorManager& r = g.Roster();
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r.People()[0].id, 5);
    EXPECT_EQ(r.People()[1].id, 6);
    EXPECT_EQ(r.People()[2].id, 7);
    EXPECT_EQ(r.People()[1].specialty, Specialty::Guard);
    EXPECT_EQ(g.Hub().Save().nextSurvivorId, 8);
    for (int id : {5, 6, 7}) {
        ASSERT_NE(r.Find(id), nullptr);
        // Figure and roster entry must still belong together after the ids have changed.
        EXPECT_EQ(r.Find(id)->Data(), r.Entry(id));
    }
    EXPECT_EQ(r.TryRescue({0, 0, 9}, {1})->id, 8);
}

}  // namespace
