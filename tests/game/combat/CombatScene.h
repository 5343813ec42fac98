#pragma once
// CombatScene: the hub with a real raft grid, the enemy director (built-in
// templates), a recording UI, stand-in relic bonuses, a camera and the
// salvage spawner, for the fight tests. Float texts are recorded through
// CombatLinks. Gameplay begins with the tutorial at the enemy step unless
// told otherwise.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Combat/EnemyDirector.h"
#include "Core/IHubRelics.h"
#include "Data/RaftLevel.h"
#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "engine/core/Component.h"

namespace game {
class Enemy;
class PirateShip;
class RaftGrid;
class Shark;
}  // namespace game

namespace test {

class StubRelics : public engine::Component, public game::IHubRelics {
public:
    std::map<game::RelicStat, float> bonus;
    float Bonus(game::RelicStat stat) const override {
        auto it = bonus.find(stat);
        return it == bonus.end() ? 0.0f : it->second;
    }
};

struct FloatRecord {
    glm::vec3 at;
    std::string text;
};

class CombatScene {
public:
    struct Options {
        bool weather = false;  // add a weather director
        std::function<void(engine::Scene&)> afterBuild;
    };
    CombatScene();
    explicit CombatScene(Options o);
    ~CombatScene();

    // Starts the scene, steps the first frame and (with play) begins gameplay
    // at tutorial step `step`.
    void Begin(bool play = true, int step = 5);
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { game_->Step(frames, dt); }
    void StepSeconds(float s, float dt = 1.0f / 60.0f) { game_->StepSeconds(s, dt); }

    HeadlessGame& Game() { return *game_; }
    game::GameManager& Hub() { return game_->Hub(); }
    // The current raft level's entry in the hub's configuration.
    game::RaftLevel& Level();
    game::EnemyDirector* Director();
    game::RaftGrid* Raft();
    RecordingUI* UI();
    StubRelics* Relics();
    int Sharks();
    int Pirates();
    // Texts recorded since the last ClearTexts, and whether one equals `t`.
    const std::vector<FloatRecord>& Texts() const { return *texts_; }
    bool HasText(const std::string& t) const;
    void ClearTexts() { texts_->clear(); }

private:
    std::unique_ptr<HeadlessGame> game_;
    std::shared_ptr<std::vector<FloatRecord>> texts_ = std::make_shared<std::vector<FloatRecord>>();
};

}  // namespace test
