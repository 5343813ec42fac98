#include "ColonyScene.h"

#include <cstdlib>
#include <memory>

#include "Core/GameManager.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace test {

HeadlessGame::Options ColonyScene::MakeOptions(const ColonyOptions& o) {
    Options options;
    // Captured by value, because the hook may run after the reference is gone.
    options.afterBuild = [o](engine::Scene& scene) {
        // Toasts are watched through the recording stand-in and relic
        // bonuses set by the test, so the real ones leave before set-up.
        if (auto* ui = scene.FindObjectOfType<game::UIManager>(true)) scene.Destroy(&ui->gameObject());
        if (auto* relics = scene.FindObjectOfType<game::RelicManager>(true)) scene.Destroy(&relics->gameObject());
        scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        scene.CreateObject("ColonyRelics")->AddComponent<ColonyRelics>();
        if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) {
            // Keeps gameplay from starting by itself, so that Begin's `play` decides.
            hub->beginWithoutTitle = false;
            if (o.configure) o.configure(hub->config);
        }
    };
    return options;
}

// The base class is initialised before colony_, so MakeOptions has copied the options by the time
// they are moved from.
ColonyScene::ColonyScene(ColonyOptions options) : HeadlessGame(MakeOptions(options)), colony_(std::move(options)) {}

void ColonyScene::Begin(bool play) {
    Start();
    if (colony_.prepare) colony_.prepare(Hub().Save());
    Step();
    if (play) Hub().BeginGame();
}

game::SurvivorManager& ColonyScene::Roster() {
    auto* r = Scene().FindObjectOfType<game::SurvivorManager>(true);
    if (!r) std::abort();
    return *r;
}

game::RaftGrid& ColonyScene::Grid() {
    auto* g = Scene().FindObjectOfType<game::RaftGrid>(true);
    if (!g) std::abort();
    return *g;
}

RecordingUI& ColonyScene::UI() {
    auto* ui = Scene().FindObjectOfType<RecordingUI>(true);
    if (!ui) std::abort();
    return *ui;
}

ColonyRelics& ColonyScene::Relics() {
    auto* r = Scene().FindObjectOfType<ColonyRelics>(true);
    if (!r) std::abort();
    return *r;
}

game::BuildingDefinition* ColonyScene::Def(const std::string& id, game::BuildingKind kind) {
    auto d = std::make_shared<game::BuildingDefinition>();
    d->id = id;
    d->kind = kind;
    // The configuration shares ownership, so the returned pointer stays valid as more definitions
    // are added, and tests can go on setting its fields.
    Hub().config.buildings.push_back(d);
    return d.get();
}

game::Building* ColonyScene::Place(const game::BuildingDefinition* def, glm::ivec2 cell, int level, int layer) {
    return Grid().PlaceBuilding(def, cell, level, false, true, layer);
}

int ColonyScene::ToastsWith(const std::string& part) {
    int n = 0;
    for (const RecordingUI::Toast& t : UI().toasts)
        if (t.message.find(part) != std::string::npos) ++n;
    return n;
}

game::SurvivorSave ColonyScene::Person(int id, game::Specialty s, int rank, bool away) {
    game::SurvivorSave e;
    e.id = id;
    e.name = "测试" + std::to_string(id);
    e.specialty = s;
    e.rank = rank;
    e.away = away;
    return e;
}

}  // namespace test
