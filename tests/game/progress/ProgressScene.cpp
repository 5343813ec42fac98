/*
 * Builds a headless game whose interface and relic manager are swapped for test components, then
 * drives it to the title screen or into gameplay. The options are used at two moments: MakeOptions
 * wraps the configuration and worker speed in a hook for the base class, while progress_ keeps
 * prepareSave for StartToTitle. The accessors look their object up on each call and abort if it is
 * missing, so they belong after one of the start calls.
 */
#include "ProgressScene.h"

#include <gtest/gtest.h>

#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/ResearchManager.h"
#include "Core/SaveSystem.h"
#include "Relics/RelicManager.h"
#include "UI/UIManager.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace test {

HeadlessGame::Options ProgressScene::MakeOptions(const ProgressOptions& o) {
    Options options;
    // Captured by value: the hook runs during a later build, when the constructor parameter that o
    // refers to is gone.
    options.afterBuild = [o](engine::Scene& scene) {
        // The UI calls and the relic bonus are the test's: the real interface
        // and relic manager leave the scene before anything sets up. The
        // real raft stays, so save points write the file.
        if (auto* ui = scene.FindObjectOfType<game::UIManager>(true)) scene.Destroy(&ui->gameObject());
        if (auto* relics = scene.FindObjectOfType<game::RelicManager>(true)) scene.Destroy(&relics->gameObject());
        scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        scene.CreateObject("StubRelics")->AddComponent<StubRelics>()->workerSpeed = o.workerSpeed;
        if (o.configure)
            if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) o.configure(hub->config);
    };
    return options;
}

ProgressScene::ProgressScene(ProgressOptions options) : HeadlessGame(MakeOptions(options)), progress_(options) {}

void ProgressScene::StartToTitle() {
    Start();
    // Edits the loaded save between Start and the first Step, so the first frame already runs on
    // the edited values.
    if (progress_.prepareSave) progress_.prepareSave(Hub().Save());
    Step();
}

void ProgressScene::StartPlaying() {
    StartToTitle();
    Hub().BeginGame();
}

RecordingUI& ProgressScene::UI() {
    auto* ui = Scene().FindObjectOfType<RecordingUI>();
    if (!ui) std::abort();
    return *ui;
}

void ProgressScene::ForgetSaveFile() {
    // A save still being written would bring the file back.
    game::SaveSystem::FinishWrites();
    engine::Files::Delete(SavePath());
}

std::vector<RecordingUI::Toast> ProgressScene::TrophyToasts() {
    std::vector<RecordingUI::Toast> out;
    for (const RecordingUI::Toast& t : UI().toasts)
        if (t.message.find("<sprite name=\"trophy\">") == 0) out.push_back(t);
    return out;
}

StubRelics& ProgressScene::Relics() {
    auto* relics = Scene().FindObjectOfType<StubRelics>();
    if (!relics) std::abort();
    return *relics;
}

game::ResearchManager& ProgressScene::Research() {
    game::ResearchManager* r = Hub().Research();
    // Logs the reason before the abort ends the whole test program; there is no object to return a
    // reference to.
    EXPECT_NE(r, nullptr) << "the scene has no research manager";
    if (!r) std::abort();
    return *r;
}

game::AchievementManager& ProgressScene::Achievements() {
    game::AchievementManager* a = Hub().Achievements();
    EXPECT_NE(a, nullptr) << "the scene has no achievement manager";
    if (!a) std::abort();
    return *a;
}

}  // namespace test
