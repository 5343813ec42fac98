#pragma once
// RaftFixture: a raft grid in a bare scene without the game hub. The
// configuration, bank and inventory are the fixture's own and reach the
// grid and its buildings through RaftLinks; research is a settable set of
// features. Definitions are made per test with Def().

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Buildings/Building.h"
#include "Buildings/BuildingFactory.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace test {

class RaftFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
        engine::Random::Seed(7);
        scene = std::make_unique<engine::Scene>();
        bank = std::make_unique<game::ResourceBank>();
        inventory = std::make_unique<game::Inventory>(save, config);
        auto& links = game::RaftLinks::I();
        links.config = &config;
        links.bank = bank.get();
        links.inventory = inventory.get();
        links.hasTech = [this](game::TechFeature f) { return techs.count(f) != 0; };
        grid = scene->CreateObject("Raft")->AddComponent<game::RaftGrid>();
    }
    void TearDown() override {
        game::Tween::KillAll();
        scene.reset();
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
    }

    // A definition registered in the fixture's configuration.
    game::BuildingDefinition* Def(const std::string& id, game::BuildingKind kind = game::BuildingKind::Producer) {
        auto d = std::make_shared<game::BuildingDefinition>();
        d->id = id;
        d->kind = kind;
        config.buildings.push_back(d);
        return d.get();
    }
    game::ItemDefinition* Item(const std::string& id) {
        auto i = std::make_shared<game::ItemDefinition>();
        i->id = id;
        config.items.push_back(i);
        return i.get();
    }
    // Ground tiles over the square [-r, r]².
    void Square(int r) {
        for (int x = -r; x <= r; ++x)
            for (int y = -r; y <= r; ++y) grid->AddTile({x, y}, false, false);
    }
    // Runs one frame so pending destructions take effect.
    void Flush() { scene->Tick(); }

    game::GameConfig config;
    game::SaveData save;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<game::ResourceBank> bank;
    std::unique_ptr<game::Inventory> inventory;
    std::set<game::TechFeature> techs;
    game::RaftGrid* grid = nullptr;
};

}  // namespace test
