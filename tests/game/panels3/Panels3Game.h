#pragma once
// The headless game for the survivor and relic panel tests: a 5 × 5 raft
// past the prologue and the tutorial, two tents (room for six), a sawmill
// and a kitchen, and five people — four present, one away. Sounds and
// toasts are recorded.

#include <string>
#include <vector>

#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Core/SaveSystem.h"
#include "Data/BuildingDefinition.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Survivors/SurvivorManager.h"
#include "UI/RelicRevealPopup.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace test {

class Panels3Game : public HeadlessGame {
public:
    // Ids of the people: a Farmer ★2, a Cook ★4, a Crafter ★1 (away), a
    // Crafter ★2 and a Fisher ★3.
    static constexpr int kFarmer = 1, kCook = 2, kAway = 3, kCrafter = 4, kFisher = 5;

    explicit Panels3Game(bool training = false) : HeadlessGame(MakeOptions()) {
        engine::Input::Reset();
        game::UIPopup::SetOpenCount(0);
        game::RelicRevealPopup::ResetLaunch();
        game::UISound::SetListener([this](const std::string& role, float, float) { sounds.push_back(role); });
        game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
        save.tiles.clear();
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
        save.buildings = {{-2, -2, "tent", 1, 0, ""}, {-2, 2, "tent", 1, 0, ""}, {1, 1, "sawmill", 1, 0, ""},
                          {0, 1, "kitchen", 1, 0, ""}};
        save.raftLevel = 5;
        save.tutorialStep = 99;  // past the prologue and the tutorial
        save.resources = {500, 500, 5000, 0};
        if (training) save.techs.push_back("training");
        save.people = {Person(kFarmer, "阿禾", game::Specialty::Farmer, 2),
                       Person(kCook, "老灶", game::Specialty::Cook, 4),
                       Person(kAway, "远帆", game::Specialty::Crafter, 1, true),
                       Person(kCrafter, "铁木", game::Specialty::Crafter, 2),
                       Person(kFisher, "渔娘", game::Specialty::Fisher, 3)};
        save.nextSurvivorId = 6;
        WriteSaveFile(save, 1'800'000'000 - 10);
        Start();
        Step();
        if (auto* cam = Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        Step(3);
        sounds.clear();
    }
    ~Panels3Game() {
        game::UISound::SetListener({});
        game::UIPopup::SetOpenCount(0);
        engine::Input::Reset();
    }

    static game::SurvivorSave Person(int id, const std::string& name, game::Specialty s, int rank,
                                     bool away = false) {
        game::SurvivorSave p;
        p.id = id;
        p.name = name;
        p.specialty = s;
        p.rank = rank;
        p.variant = id;
        p.away = away;
        return p;
    }

    static Options MakeOptions() {
        Options o;
        o.beginWithoutTitle = true;
        o.afterBuild = [](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) hub->beginWithoutTitle = true;
        };
        return o;
    }

    game::UIManager& UI() { return *Hub().UI(); }
    game::RaftGrid& Raft() { return *Hub().Raft(); }
    game::SurvivorManager& Roster() { return *Hub().Survivors(); }
    const game::BuildingDefinition* Def(const std::string& id) {
        for (const auto& d : Hub().Config().buildings)
            if (d->id == id) return d.get();
        return nullptr;
    }
    // A building on a storey (floors added below as needed).
    game::Building* Place(const std::string& id, glm::ivec2 cell, int layer) {
        for (int l = 1; l <= layer; ++l)
            if (!Raft().HasTile(cell, l)) Raft().AddFloor(cell, l, false, true);
        return Raft().PlaceBuilding(Def(id), cell, 1, false, true, layer);
    }
    void SetGold(double gold) { Hub().Bank().Add(game::ResourceType::Gold, gold - Hub().Bank().Get(game::ResourceType::Gold)); }
    void DrainToasts() {
        for (int i = 0; i < 200 && UI().toast->Showing(); ++i) StepSeconds(0.25f);
    }
    // The toast on screen ("" for none).
    std::string CurrentToast() { return UI().toast->Showing() ? UI().toast->Current().value_or("") : ""; }

    std::vector<std::string> sounds;
};

}  // namespace test
