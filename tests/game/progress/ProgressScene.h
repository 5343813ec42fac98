#pragma once
// ProgressScene: the headless game with a recording UI and stand-in relic
// bonuses in place of the real ones, for the research and achievement
// managers.
//
//   ProgressScene g({.configure = [](game::GameConfig& c) { ... }});
//   g.StartPlaying();               // Awake, first frame, BeginGame
//   g.Research().TryStart(tech);

#include <functional>
#include <vector>

#include "HeadlessGame.h"
#include "RecordingUI.h"
#include "Core/IHubRelics.h"
#include "Data/GameConfig.h"
#include "engine/core/Component.h"

namespace game {
class AchievementManager;
class ResearchManager;
}  // namespace game

namespace test {

// Relic bonuses set by the test; every stat but WorkerSpeed reads 0.
class StubRelics : public engine::Component, public game::IHubRelics {
public:
    float workerSpeed = 0;
    float Bonus(game::RelicStat stat) const override {
        return stat == game::RelicStat::WorkerSpeed ? workerSpeed : 0.0f;
    }
};

struct ProgressOptions {
    // Runs on the hub's configuration at every build, before Awake.
    std::function<void(game::GameConfig&)> configure;
    float workerSpeed = 0;
    // Runs on the save right after Awake loaded it (StartPlaying only).
    std::function<void(game::SaveData&)> prepareSave;
};

class ProgressScene : public HeadlessGame {
public:
    explicit ProgressScene(ProgressOptions options = {});

    // Builds the scene, runs prepareSave, steps the first frame (title
    // screen) and begins gameplay (no gameplay frame yet).
    void StartPlaying();
    // Builds the scene and runs prepareSave and the first frame only.
    void StartToTitle();

    RecordingUI& UI();
    // The toasts of the achievements (they start with the trophy icon).
    std::vector<RecordingUI::Toast> TrophyToasts();
    // Deletes the save file, so SaveFileExists() tells whether a save
    // point ran since.
    void ForgetSaveFile();
    StubRelics& Relics();
    game::ResearchManager& Research();
    game::AchievementManager& Achievements();

private:
    static Options MakeOptions(const ProgressOptions& options);
    ProgressOptions progress_;
};

}  // namespace test
