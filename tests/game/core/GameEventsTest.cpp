// The static event hub: raise order, arguments, reset between scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Core/GameEvents.h"
#include "Data/BuildingDefinition.h"
#include "Data/ExpeditionRegion.h"
#include "Data/FishDefinition.h"
#include "Data/FloatingItemDefinition.h"
#include "Data/RelicDefinition.h"

namespace game {
namespace {

// Raises the events of the static hub and records which listeners run, in what order and with
// which arguments. The listener lists are static and outlive a test, so the fixture empties them
// both before and after each one. The second reset matters because listeners capture locals of the
// test by reference: one left behind would later run on variables that no longer exist. The last
// tests cover duplicate listeners, Reset itself, and adding or removing listeners from inside a
// raise.
class GameEventsTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvents::Reset(); }
    void TearDown() override { GameEvents::Reset(); }
};

// Every Raise… reaches its own event, and only that one, with the argument
// it was given. A raise with no listener does nothing.
TEST_F(GameEventsTest, EachRaiseDeliversItsArgumentToItsOwnEventOnly) {
    FloatingItemDefinition item;
    BuildingDefinition building;
    RelicDefinition relic;
    FishDefinition fish;
    ExpeditionRegion region;
    // The event only carries the pointer: any distinct address will do.
    int enemyToken = 0;
    // Listeners may only compare this address. No Enemy lives there, so reading through the
    // pointer would be undefined.
    Enemy* enemy = reinterpret_cast<Enemy*>(&enemyToken);
    // The name doubles as the expected log entry, so it must equal the text that the event's
    // listener notes below.
    struct Case {
        const char* name;
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"ItemCaught", [&] { GameEvents::RaiseItemCaught(&item); }},
        {"TileAdded", [] { GameEvents::RaiseTileAdded(); }},
        {"BuildingPlaced", [&] { GameEvents::RaiseBuildingPlaced(&building); }},
        {"SurvivorRescued", [] { GameEvents::RaiseSurvivorRescued(); }},
        {"EnemyKilled", [&] { GameEvents::RaiseEnemyKilled(enemy); }},
        {"LevelUp", [] { GameEvents::RaiseLevelUp(3); }},
        {"UpgradeBought", [] { GameEvents::RaiseUpgradeBought(); }},
        {"RelicFound", [&] { GameEvents::RaiseRelicFound(&relic); }},
        {"DiveFinished", [] { GameEvents::RaiseDiveFinished(); }},
        {"TechChanged", [] { GameEvents::RaiseTechChanged(); }},
        {"SurvivorsChanged", [] { GameEvents::RaiseSurvivorsChanged(); }},
        {"FishCaught", [&] { GameEvents::RaiseFishCaught(&fish, 1.5f); }},
        {"ExpeditionReturned", [&] { GameEvents::RaiseExpeditionReturned(&region); }},
        {"LayerViewChanged", [] { GameEvents::RaiseLayerViewChanged(2); }},
    };
    for (const Case& c : cases) c.raise();  // nobody listens yet: nothing happens

    std::vector<std::string> log;
    auto note = [&](const std::string& s) { log.push_back(s); };
    // A wrong argument is logged with a question mark, so it differs from the case's name and the
    // failure shows whether the event or only its argument was wrong.
    GameEvents::ItemCaught.Add([&](const FloatingItemDefinition* d) { note(d == &item ? "ItemCaught" : "ItemCaught?"); });
    GameEvents::TileAdded.Add([&] { note("TileAdded"); });
    GameEvents::BuildingPlaced.Add([&](const BuildingDefinition* d) { note(d == &building ? "BuildingPlaced" : "BuildingPlaced?"); });
    GameEvents::SurvivorRescued.Add([&] { note("SurvivorRescued"); });
    GameEvents::EnemyKilled.Add([&](Enemy* e) { note(e == enemy ? "EnemyKilled" : "EnemyKilled?"); });
    GameEvents::LevelUp.Add([&](int l) { note(l == 3 ? "LevelUp" : "LevelUp?"); });
    GameEvents::UpgradeBought.Add([&] { note("UpgradeBought"); });
    GameEvents::RelicFound.Add([&](const RelicDefinition* d) { note(d == &relic ? "RelicFound" : "RelicFound?"); });
    GameEvents::DiveFinished.Add([&] { note("DiveFinished"); });
    GameEvents::TechChanged.Add([&] { note("TechChanged"); });
    GameEvents::SurvivorsChanged.Add([&] { note("SurvivorsChanged"); });
    GameEvents::FishCaught.Add([&](const FishDefinition* f, float w) {
        // Exact comparison is fine here, because 1.5 has an exact binary representation.
        note(f == &fish && w == 1.5f ? "FishCaught" : "FishCaught?");
    });
    GameEvents::ExpeditionReturned.Add([&](const ExpeditionRegion* r) {
        note(r == &region ? "ExpeditionReturned" : "ExpeditionReturned?");
    });
    GameEvents::LayerViewChanged.Add([&](int l) { note(l == 2 ? "LayerViewChanged" : "LayerViewChanged?"); });
    // Add must not call the listener itself, and the raises made before anyone subscribed must not
    // be delivered late.
    EXPECT_TRUE(log.empty());
    for (const Case& c : cases) {
        log.clear();
        c.raise();
        // Comparing the whole log catches a missing call, a repeated one, a wrong argument and a
        // second event set off by the same raise. If LevelUp also fired TechChanged, for instance,
        // the log would hold two entries.
        EXPECT_EQ(log, std::vector<std::string>{c.name}) << c.name;
    }
}

TEST_F(GameEventsTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    std::vector<std::string> log;
    FloatingItemDefinition wood;
    wood.id = "driftwood";
    GameEvents::ItemCaught.Add([&](const FloatingItemDefinition* d) { log.push_back("a:" + d->id); });
    GameEvents::ItemCaught.Add([&](const FloatingItemDefinition* d) { log.push_back("b:" + d->id); });
    GameEvents::RaiseItemCaught(&wood);
    EXPECT_EQ(log, (std::vector<std::string>{"a:driftwood", "b:driftwood"}));

    FishDefinition cod;
    cod.id = "cod";
    float weight = 0;
    const FishDefinition* got = nullptr;
    GameEvents::FishCaught.Add([&](const FishDefinition* f, float w) {
        got = f;
        weight = w;
    });
    GameEvents::RaiseFishCaught(&cod, 2.25f);
    EXPECT_EQ(got, &cod);
    EXPECT_EQ(weight, 2.25f);

    int level = 0;
    GameEvents::LevelUp.Add([&](int l) { level = l; });
    GameEvents::RaiseLevelUp(4);
    EXPECT_EQ(level, 4);
}

TEST_F(GameEventsTest, SubscribingTwiceCallsTwice) {
    int calls = 0;
    auto fn = [&] { ++calls; };
    // Equal listeners are not merged, so code that may subscribe more than once has to remove each
    // subscription by its own id.
    GameEvents::TileAdded.Add(fn);
    GameEvents::TileAdded.Add(fn);
    GameEvents::RaiseTileAdded();
    EXPECT_EQ(calls, 2);
}

TEST_F(GameEventsTest, ResetDropsEveryListenerOfThePreviousScene) {
    int calls = 0;
    GameEvents::TileAdded.Add([&] { ++calls; });
    GameEvents::LevelUp.Add([&](int) { ++calls; });
    GameEvents::TechChanged.Add([&] { ++calls; });
    // The four events differ in their argument lists, so Reset has to reach events with and
    // without arguments.
    GameEvents::LayerViewChanged.Add([&](int) { ++calls; });
    GameEvents::Reset();
    GameEvents::RaiseTileAdded();
    GameEvents::RaiseLevelUp(2);
    GameEvents::RaiseTechChanged();
    GameEvents::RaiseLayerViewChanged(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(GameEvents::TileAdded.Empty());
}

TEST_F(GameEventsTest, ListenersMayChangeTheListWhileARaiseRuns) {
    std::vector<int> order;
    // Declared before the first listener, which captures it by reference, and filled in only when
    // the second Add returns its id. The listener reads it at raise time, when the id is known.
    int second = 0;
    GameEvents::SurvivorsChanged.Add([&] {
        order.push_back(1);
        // The second raise removes the same id again, so Remove must accept one that is already
        // gone. The id must not pass to the listener added on the next line either, or that one
        // would be removed before it ever ran.
        GameEvents::SurvivorsChanged.Remove(second);                           // not called later this raise
        GameEvents::SurvivorsChanged.Add([&] { order.push_back(3); });  // first called next raise
    });
    second = GameEvents::SurvivorsChanged.Add([&] { order.push_back(2); });
    GameEvents::RaiseSurvivorsChanged();
    EXPECT_EQ(order, (std::vector<int>{1}));
    order.clear();
    GameEvents::RaiseSurvivorsChanged();
    // The first raise ran 1, dropped 2 and added one 3. This raise runs 1 and that 3, while the
    // further 3 added during it waits for the next raise; calling it at once would give 1, 3, 3.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace game
