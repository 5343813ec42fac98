#pragma once
// ColonyScene: the headless game scene with the survivor roster in it.
//
// The game's own builder makes the hub, the raft grid, research,
// achievements and the roster; the fixture swaps the real interface for a
// recording stand-in (toasts are asserted on) and the relic manager for a
// stand-in with settable bonuses. Tests may prepare the save between the
// scene's set-up and its first frame (the roster's SpawnInitial runs then).

#include <functional>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "Core/IHubRelics.h"
#include "Core/SurvivorSave.h"
#include "Data/BuildingDefinition.h"
#include "Data/Enums.h"
#include "engine/core/Component.h"

namespace game {
class Building;
class GameConfig;
class RaftGrid;
class SurvivorManager;
}  // namespace game

namespace test {

class ColonyRelics : public engine::Component, public game::IHubRelics {
public:
    std::map<game::RelicStat, float> bonus;
    float Bonus(game::RelicStat stat) const override {
        auto it = bonus.find(stat);
        return it == bonus.end() ? 0.0f : it->second;
    }
};

struct ColonyOptions {
    std::function<void(game::GameConfig&)> configure;
    // Runs after the save was loaded (Awake) and before the first frame.
    std::function<void(game::SaveData&)> prepare;
};

class ColonyScene : public HeadlessGame {
public:
    explicit ColonyScene(ColonyOptions options = {});

    // Sets up, prepares the save, steps the first frame; with `play`,
    // gameplay begins.
    void Begin(bool play = true);

    game::SurvivorManager& Roster();
    game::RaftGrid& Grid();
    RecordingUI& UI();
    ColonyRelics& Relics();

    // A definition added to the hub's configuration.
    game::BuildingDefinition* Def(const std::string& id, game::BuildingKind kind = game::BuildingKind::Producer);
    game::Building* Place(const game::BuildingDefinition* def, glm::ivec2 cell, int level = 1, int layer = 0);
    // Toasts shown so far whose text contains `part`.
    int ToastsWith(const std::string& part);

    // A roster entry for prepared saves.
    static game::SurvivorSave Person(int id, game::Specialty s, int rank, bool away = false);

private:
    static Options MakeOptions(const ColonyOptions& o);
    ColonyOptions colony_;
};

}  // namespace test
