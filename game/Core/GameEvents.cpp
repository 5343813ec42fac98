/*
 * Empties every event's callback list; handle counters keep running, so a handle from before a
 * reset cannot match a later subscriber.
 */
#include "Core/GameEvents.h"

namespace game {

void GameEvents::Reset() {
    ItemCaught.Clear();
    TileAdded.Clear();
    BuildingPlaced.Clear();
    SurvivorRescued.Clear();
    EnemyKilled.Clear();
    LevelUp.Clear();
    UpgradeBought.Clear();
    RelicFound.Clear();
    DiveFinished.Clear();
    TechChanged.Clear();
    SurvivorsChanged.Clear();
    FishCaught.Clear();
    ExpeditionReturned.Clear();
    LayerViewChanged.Clear();
}

}  // namespace game
