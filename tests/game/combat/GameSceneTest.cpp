// The fights in the full game scene: the director is found by the hub,
// the sea's enemy links are filled and both enemies live and die there.

#include <gtest/gtest.h>

#include "Combat/EnemyDirector.h"
#include "Combat/PirateShip.h"
#include "Combat/Shark.h"
#include "Core/GameManager.h"
#include "Floating/SeaLinks.h"
#include "HeadlessGame.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

TEST(CombatInGame, DirectorIsLinkedAndEnemiesLiveAndDie) {
    HeadlessGame g;
    g.Start();
    g.Step();
    g.Hub().BeginGame();
    game::EnemyDirector* director = g.Hub().Enemies();
    ASSERT_NE(director, nullptr);
    const game::SeaLinks& sea = game::SeaLinks::I();
    EXPECT_TRUE(sea.enemyUnderRay && sea.findEnemy && sea.launchHarpoon);
    game::Shark* shark = director->SpawnShark();
    game::PirateShip* ship = director->SpawnPirate();
    ASSERT_TRUE(shark && ship);
    EXPECT_NE(ship->treasureChest, nullptr);
    g.StepSeconds(5.0f);
    sea.launchHarpoon(shark, {0, 1, 0}, 100.0f, 0.5f);
    ship->Damage(100.0f, ship->transform().Position());
    g.StepSeconds(4.0f);
    EXPECT_TRUE(director->Active().empty());
    EXPECT_GE(g.Hub().Save().sharksKilled, 1);
    EXPECT_EQ(g.Hub().Save().piratesKilled, 1);
}

}  // namespace
}  // namespace test
