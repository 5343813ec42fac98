#include "HubTestScene.h"

#include "Core/GameManager.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace test {

HeadlessGame::Options HubTestScene::MakeOptions(const HubSceneOptions& o) {
    Options options;
    options.hubOnly = true;
    options.afterBuild = [o](engine::Scene& scene) {
        // The hub's tests watch the UI calls through the recording stand-in,
        // so the real interface leaves the scene before anything sets up.
        if (auto* ui = scene.FindObjectOfType<game::UIManager>(true)) scene.Destroy(&ui->gameObject());
        if (o.withRaft) scene.CreateObject("StubRaft")->AddComponent<StubRaft>();
        if (o.withUI) scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        if (o.configure)
            if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) o.configure(hub->config);
    };
    return options;
}

HubTestScene::HubTestScene(HubSceneOptions options) : HeadlessGame(MakeOptions(options)) {}

StubRaft* HubTestScene::Raft() { return Scene().FindObjectOfType<StubRaft>(); }

RecordingUI* HubTestScene::UI() { return Scene().FindObjectOfType<RecordingUI>(); }

}  // namespace test
