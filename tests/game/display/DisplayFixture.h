/*
 * Builds a fresh hub for each test around a display stand definition made here, and takes down the
 * process-wide state afterwards. SetUp registers the building kinds, makes the raft grid, begins
 * the game and leaves a 5 × 5 patch of tiles and an empty bank, so that tests start from known
 * conditions. A test then adds a species, keeps a fish of it and places a stand, in that order
 * when the fish is to go on show.
 */
#pragma once
// DisplayFixture: the display stand inside the real hub (hub-only scene)
// with a raft grid; gameplay has begun so the per-frame work runs.
// Floating texts are recorded; fish species are added to the hub's
// configuration by the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Buildings/BuildingFactory.h"
#include "Buildings/BuildingFeedback.h"
#include "Buildings/BuildingKinds.h"
#include "Buildings/DisplayStandBuilding.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "Data/ResourceInfo.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace test {

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The links and the registry are static and may still hold entries of an earlier test, so
        // they are cleared before the kinds are registered again.
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
        game::RegisterBuildingKinds();
        game::RegisterDisplayStand();
        // The recorder is static but captures this fixture, so TearDown has to clear it. Position
        // and colour are dropped.
        game::BuildingFeedback::recorder = [this](const std::string& text, const glm::vec3&, const glm::vec4&,
                                                  float size) { floated.push_back({text, size}); };
        HeadlessGame::Options o;
        o.hubOnly = true;
        o.afterBuild = [this](engine::Scene& s) {
            engine::GameObject* raftObj = s.CreateObject("Raft");
            grid = raftObj->AddComponent<game::RaftGrid>();
            grid->root = &s.CreateObject("RaftRoot", &raftObj->transform())->transform();
        };
        game = std::make_unique<HeadlessGame>(o);
        game->Start();
        game->Step();
        Hub().BeginGame();
        Hub().BeginGameplay();
        ASSERT_TRUE(Hub().Started());
        // Cells -2 to 2 both ways make 25 tiles. Cells the new game already tiled are skipped.
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y)
                if (!grid->HasTile({x, y})) grid->AddTile({x, y}, false, false);
        // Adding the negative of the current amount brings each resource to zero, whatever the
        // game began with.
        for (game::ResourceType t : game::ResourceInfo::All) Bank().Add(t, -Bank().Get(t));
        standDef = std::make_shared<game::BuildingDefinition>();
        standDef->id = "display_test";
        standDef->kind = game::BuildingKind::Display;
        standDef->habitability = 2;
        standDef->maxLevel = 5;
        Hub().config.buildings.push_back(standDef);
    }
    void TearDown() override {
        // The game goes first, while the recorder, the links and the registry that its objects may
        // use are still in place.
        game.reset();
        engine::Time::SetTimeScale(1.0f);
        game::BuildingFeedback::recorder = nullptr;
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
    }

    game::GameManager& Hub() { return game->Hub(); }
    game::ResourceBank& Bank() { return Hub().Bank(); }
    game::Inventory& Items() { return Hub().Inventory(); }

    game::DisplayStandBuilding* Place(glm::ivec2 cell = {1, 1}, int level = 1) {
        // Null when the grid gives back anything other than a display stand, so callers should
        // check before using it.
        return dynamic_cast<game::DisplayStandBuilding*>(grid->PlaceBuilding(standDef.get(), cell, level, false, false));
    }
    // A species registered in the hub's configuration.
    game::FishDefinition* Species(const std::string& id, double sellPrice = 100,
                                  game::ItemQuality q = game::ItemQuality::Common, int displayHabitability = 1) {
        auto f = std::make_shared<game::FishDefinition>();
        f->id = id;
        f->displayName = id;
        f->sellPrice = sellPrice;
        f->quality = q;
        f->displayHabitability = displayHabitability;
        f->model = "fish_mackerel";
        Hub().config.fish.push_back(f);
        // The raw pointer stays valid while the hub's configuration holds the shared one, even
        // when later species make the list grow.
        return f.get();
    }
    game::FishSave Keep(const game::FishDefinition* def, float weight) { return Items().AddFish(def, weight); }
    bool Kept(int uid) {
        for (const game::FishSave& f : Items().Fish())
            if (f.uid == uid) return true;
        return false;
    }

    struct Floated {
        std::string text;
        float size;
    };
    std::unique_ptr<HeadlessGame> game;
    game::RaftGrid* grid = nullptr;
    std::shared_ptr<game::BuildingDefinition> standDef;
    std::vector<Floated> floated;
};

}  // namespace test
