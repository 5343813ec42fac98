#pragma once
// GameEvents: the static hub of game-wide events.
//
// Gameplay code announces what happened through a Raise… call; the
// cross-cutting listeners (achievements, tutorial, story, HUD, survivor
// panel) subscribe with Add and never unsubscribe, because the hub calls
// Reset at every scene start. Raises call every subscriber synchronously
// in subscription order; with no subscriber they do nothing.
//
//   int id = GameEvents::ItemCaught.Add([](const FloatingItemDefinition* d) { ... });
//   GameEvents::RaiseItemCaught(def);

#include "Core/Event.h"

namespace game {

class BuildingDefinition;
class Enemy;
class ExpeditionRegion;
class FishDefinition;
class FloatingItemDefinition;
class RelicDefinition;

class GameEvents {
public:
    static inline Event<const FloatingItemDefinition*> ItemCaught;
    static inline Event<> TileAdded;
    static inline Event<const BuildingDefinition*> BuildingPlaced;
    static inline Event<> SurvivorRescued;
    static inline Event<Enemy*> EnemyKilled;
    static inline Event<int> LevelUp;  // the new raft level
    static inline Event<> UpgradeBought;
    static inline Event<const RelicDefinition*> RelicFound;
    static inline Event<> DiveFinished;
    static inline Event<> TechChanged;
    static inline Event<> SurvivorsChanged;
    static inline Event<const FishDefinition*, float> FishCaught;  // fish, weight (kg)
    static inline Event<const ExpeditionRegion*> ExpeditionReturned;
    static inline Event<int> LayerViewChanged;  // the storey now viewed

    static void RaiseItemCaught(const FloatingItemDefinition* item) { ItemCaught.Invoke(item); }
    static void RaiseTileAdded() { TileAdded.Invoke(); }
    static void RaiseBuildingPlaced(const BuildingDefinition* def) { BuildingPlaced.Invoke(def); }
    static void RaiseSurvivorRescued() { SurvivorRescued.Invoke(); }
    static void RaiseEnemyKilled(Enemy* enemy) { EnemyKilled.Invoke(enemy); }
    static void RaiseLevelUp(int level) { LevelUp.Invoke(level); }
    static void RaiseUpgradeBought() { UpgradeBought.Invoke(); }
    static void RaiseRelicFound(const RelicDefinition* relic) { RelicFound.Invoke(relic); }
    static void RaiseDiveFinished() { DiveFinished.Invoke(); }
    static void RaiseTechChanged() { TechChanged.Invoke(); }
    static void RaiseSurvivorsChanged() { SurvivorsChanged.Invoke(); }
    static void RaiseFishCaught(const FishDefinition* fish, float weight) { FishCaught.Invoke(fish, weight); }
    static void RaiseExpeditionReturned(const ExpeditionRegion* region) { ExpeditionReturned.Invoke(region); }
    static void RaiseLayerViewChanged(int layer) { LayerViewChanged.Invoke(layer); }

    // Drops every subscriber of all fourteen events.
    static void Reset();
};

}  // namespace game
