#pragma once
// SeaTestScene: the headless game with the sea's components in it.
//
// The scene holds the hub (from the game's own builder), a raft stand-in
// whose tile count the test sets, a recording UI, a relic stand-in with
// settable bonuses, a camera looking at the water upstream of the raft,
// the salvage spawner, the hero and a hook controller with four hooks.
// SeaLinks are emptied before and after every test.

#include <map>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "StubRaft.h"
#include "Core/IHubRelics.h"
#include "Data/GameConfig.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Camera;
}

namespace game {
class FloatingSpawner;
class Hero;
class HookController;
class FloatingItem;
class FloatingItemDefinition;
}  // namespace game

namespace test {

// A raft whose tile count stays what the test says.
class FixedRaft : public StubRaft {
public:
    void Build(game::SaveData&) override { ++builds; }
};

class FakeRelics : public engine::Component, public game::IHubRelics {
public:
    std::map<game::RelicStat, float> bonus;
    float Bonus(game::RelicStat stat) const override {
        auto it = bonus.find(stat);
        return it == bonus.end() ? 0.0f : it->second;
    }
};

struct SeaOptions {
    int tiles = 9;
    float raftRadius = 3;
    int prewarmCount = 0;  // no first fill unless a test wants one
    bool withHooks = true;
    std::function<void(game::GameConfig&)> configure;
    std::function<void(engine::Scene&)> afterBuild;
};

class SeaTestScene {
public:
    explicit SeaTestScene(SeaOptions options = {});
    ~SeaTestScene();

    // Builds the scene and steps the first frame; with `play`, gameplay begins.
    void Begin(bool play = true);

    HeadlessGame& Game() { return *game_; }
    game::GameManager& Hub() { return game_->Hub(); }
    FixedRaft* Raft();
    RecordingUI* UI();
    FakeRelics* Relics();
    engine::Camera* Cam();
    game::FloatingSpawner* Spawner();
    game::HookController* Hooks();
    game::Hero* Hero();

    // A catalogue entry by id (fails the test when missing).
    const game::FloatingItemDefinition* Def(const std::string& id);
    // The screen point (pixels, origin bottom left) of a world point.
    glm::vec2 ScreenOf(const glm::vec3& world);
    // Pointer input, as the platform layer feeds it; each steps one frame.
    void Press(const glm::vec2& screen);
    void Hold(float seconds, const glm::vec2& screen);
    void Release();

private:
    std::unique_ptr<HeadlessGame> game_;
};

}  // namespace test
