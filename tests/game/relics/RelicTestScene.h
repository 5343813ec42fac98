#pragma once
// RelicTestScene: the headless game scene as the game builds it (raft, sea,
// hero, hooks, relic manager, the sea's links), with a recording UI in
// place of the real one and the salvage spawner paused without a first
// fill, so only what a test spawns drifts. The relic catalogue is the
// test's own when given (see MakeRelic); the level multiplier is 1 unless
// configured.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "Data/Enums.h"
#include "Data/GameConfig.h"
#include "Data/RelicDefinition.h"

namespace game {
class FloatingSpawner;
class HookController;
class RelicManager;
}  // namespace game

namespace test {

// A catalogue relic with the given effects.
std::shared_ptr<game::RelicDefinition> MakeRelic(const std::string& id, game::RelicQuality q,
                                                 std::vector<game::RelicEffect> effects = {}, int maxLevel = 5);

struct RelicSceneOptions {
    // The relic catalogue; empty keeps the authored one.
    std::vector<std::shared_ptr<game::RelicDefinition>> relics;
    std::function<void(game::GameConfig&)> configure;
    // A save file as a previous run left it (written before the scene starts).
    std::function<void(game::SaveData&)> save;
};

class RelicTestScene {
public:
    explicit RelicTestScene(RelicSceneOptions options = {});
    ~RelicTestScene();

    // Builds the scene and steps the first frame (the manager loads); with
    // `play`, gameplay begins.
    void Begin(bool play = true);

    HeadlessGame& Game() { return *game_; }
    game::GameManager& Hub();
    game::RelicManager& Relics();
    RecordingUI* UI();
    game::FloatingSpawner* Spawner();
    game::HookController* Hooks();
    // A catalogue relic by id (fails the test when missing).
    const game::RelicDefinition* Def(const std::string& id);
    // Grants a relic `times` times.
    void Own(const std::string& id, int times);

private:
    std::unique_ptr<HeadlessGame> game_;
};

}  // namespace test
