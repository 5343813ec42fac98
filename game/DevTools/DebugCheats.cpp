#include "DevTools/DebugCheats.h"

#include <algorithm>

#include "Combat/EnemyDirector.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Core/TutorialController.h"
#include "Core/WeatherDirector.h"
#include "Diving/DiveController.h"
#include "Floating/Loot.h"
#include "Player/Hero.h"
#include "Raft/RaftGrid.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/TutorialView.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// The tutorial step a finished tutorial is saved with.
constexpr int kTutorialDoneStep = 6;
constexpr int kFreeTiles = 8;

glm::vec3 HandPosition(const engine::Scene& scene, GameManager& hub) {
    if (Hero* hero = scene.FindObjectOfType<Hero>()) return hero->HandPosition();
    if (hub.Raft()) return hub.Raft()->RootPosition();
    return glm::vec3(0.0f);
}

}  // namespace

bool DebugCheats::CompiledAsDevBuild() {
#ifdef BRINEVALE_DEV_BUILD
    return true;
#else
    return false;
#endif
}

bool DebugCheats::DevBuild() { return override_ ? *override_ : CompiledAsDevBuild(); }

void DebugCheats::Update() {
    using engine::Input;
    using engine::Key;
    if (!DevBuild()) return;
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Started()) return;

    if (Input::GetKeyDown(Key::F1)) {
        double amount = hub->ItemValueMultiplier() * 500.0;
        for (ResourceType t : {ResourceType::Wood, ResourceType::Scrap, ResourceType::Food, ResourceType::Gold})
            hub->Bank().Add(t, amount);
        if (hub->UI()) hub->UI()->ShowToast("作弊：资源 +" + NumberFormat::Short(amount), 1);
    }
    if (Input::GetKeyDown(Key::F2) && hub->Enemies()) hub->Enemies()->SpawnShark();
    if (Input::GetKeyDown(Key::F3) && hub->Enemies()) hub->Enemies()->SpawnPirate();
    if (Input::GetKeyDown(Key::F4) && hub->Weather()) hub->Weather()->StartStorm();
    if (Input::GetKeyDown(Key::F5) && hub->Survivors()) hub->Survivors()->TryRescue(HandPosition(scene(), *hub));
    if (Input::GetKeyDown(Key::F6) && hub->Raft()) {
        // Free ground: no payment and the save's boughtTiles stays as it is.
        std::vector<glm::ivec2> frontier = hub->Raft()->Frontier();
        size_t n = std::min<size_t>(frontier.size(), kFreeTiles);
        for (size_t i = 0; i < n; ++i) hub->Raft()->AddTile(frontier[i], true, true);
        hub->OnTilesChanged();
    }
    if (Input::GetKeyDown(Key::F8) && hub->Relics()) hub->Relics()->SpawnSurfaceCrate();
    if (Input::GetKeyDown(Key::F9) && hub->Dive()) {
        // No wait for the cooldown; the dive's own refusals still apply.
        hub->Dive()->RefillNow();
        hub->Dive()->StartDive();
    }
    if (Input::GetKeyDown(Key::F10) && hub->Relics()) {
        RelicQuality q = hub->Relics()->RollQuality(true, RelicQuality::Blue);
        Loot::RevealRelic(q, HandPosition(scene(), *hub));
    }
    if (Input::GetKeyDown(Key::F7)) {
        TutorialController* tutorial = hub->Tutorial();
        bool done = tutorial ? tutorial->Done() : hub->Save().tutorialStep >= kTutorialDoneStep;
        if (!done) {
            // The save learns of it; the running tutorial goes on until the
            // game is entered again. Every save copies the director's step
            // into the file, so that copy is moved on too, or the next
            // autosave would undo the skip.
            hub->Save().tutorialStep = kTutorialDoneStep;
            if (tutorial) {
                tutorial->step = kTutorialDoneStep;
                if (TutorialView* v = tutorial->view.Get()) v->Hide();
            }
            if (hub->UI()) hub->UI()->ShowToast("已跳过教程（重新进入游戏后生效）", 2);
        }
    }
}

}  // namespace game
