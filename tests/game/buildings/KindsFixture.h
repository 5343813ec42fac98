/*
 * Builds a playable hub scene for each test and takes it down again, so that building tests can
 * place definitions of their own and read the results from the bank, the inventory and the
 * recorded texts. SetUp clears the static registries, builds the scene, starts gameplay and then
 * points the raft links at this fixture's containers. Those links look values up at the moment of
 * the call, so a test may change techs, worker efficiency or relic bonuses mid-scene. Definitions
 * go into the hub's configuration first and are then placed on the raft by pointer.
 */
#pragma once
// KindsFixture: the building kinds inside the real hub (hub-only scene)
// with a raft grid, the research tree, a salvage spawner, the enemy
// director and a settable relic stand-in. Gameplay has begun, so the
// per-frame work runs. Floating texts are recorded, workers are opaque
// handles whose efficiency the test sets, research is a settable set.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Buildings/Building.h"
#include "Buildings/BuildingFactory.h"
#include "Buildings/BuildingFeedback.h"
#include "Buildings/BuildingKinds.h"
#include "Combat/EnemyDirector.h"
#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Core/Inventory.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "Data/ItemDefinition.h"
#include "Data/ResourceInfo.h"
#include "Floating/FloatingSpawner.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace test {

// Relic bonuses set by the test.
class FakeRelics : public engine::Component, public game::IHubRelics {
public:
    // A stat the test has not set counts as 0, which means no bonus.
    float Bonus(game::RelicStat stat) const override {
        auto it = bonus.find(stat);
        return it == bonus.end() ? 0.0f : it->second;
    }
    std::map<game::RelicStat, float> bonus;
};

class KindsFixture : public ::testing::Test {
protected:
    struct Floated {
        std::string text;
        glm::vec3 at;
        glm::vec4 color;
        float size;
    };

    // The static state is reset before the game exists, because the links and the factory registry
    // outlive a single test. The hub must have begun both the game and gameplay before the links
    // are replaced and the raft is filled.
    void SetUp() override {
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
        game::RegisterBuildingKinds();
        game::BuildingFeedback::recorder = [this](const std::string& text, const glm::vec3& at, const glm::vec4& color,
                                                  float size) { floated.push_back({text, at, color, size}); };
        HeadlessGame::Options o;
        o.hubOnly = true;
        o.afterBuild = [this](engine::Scene& s) {
            engine::GameObject* raftObj = s.CreateObject("Raft");
            grid = raftObj->AddComponent<game::RaftGrid>();
            grid->root = &s.CreateObject("RaftRoot", &raftObj->transform())->transform();
            s.CreateObject("ResearchManager")->AddComponent<game::ResearchManager>();
            relics = s.CreateObject("Relics")->AddComponent<FakeRelics>();
            spawner = s.CreateObject("Spawner")->AddComponent<game::FloatingSpawner>();
            spawner->prewarmCount = 0;
            spawner->SetPaused(true);
            director = s.CreateObject("Enemies")->AddComponent<game::EnemyDirector>();
            // Far longer than the few seconds a test runs, so no first shark turns up to disturb
            // the buildings.
            director->firstSharkDelay = 1e9f;
        };
        game = std::make_unique<HeadlessGame>(o);
        game->Start();
        game->Step();
        Hub().BeginGame();
        Hub().BeginGameplay();
        ASSERT_TRUE(Hub().Started());
        ASSERT_EQ(Hub().Raft(), grid);

        game::RaftLinks& links = game::RaftLinks::I();
        links.hasTech = [this](game::TechFeature f) { return techs.count(f) != 0; };
        links.workerWorking = [](const game::Survivor&) { return true; };
        links.workerEfficiency = [this](const game::Survivor& s, game::Specialty) -> std::optional<float> {
            // Throws for a handle that did not come from Worker(), so a test must create its
            // workers there.
            return workerEfficiency.at(&s);
        };
        // Fills x and y from -2 to 2, a 5 × 5 raft, skipping the tiles that the new game already
        // laid.
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y)
                if (!grid->HasTile({x, y})) grid->AddTile({x, y}, false, false);
        // Takes each balance away from itself, so tests can compare absolute amounts from zero.
        for (game::ResourceType t : game::ResourceInfo::All) Bank().Add(t, -Bank().Get(t));
    }
    // The game goes first, while the recorder and the link callbacks that capture this fixture
    // still have it to refer to.
    void TearDown() override {
        game.reset();
        game::BuildingFeedback::recorder = nullptr;
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
    }

    game::GameManager& Hub() { return game->Hub(); }
    game::ResourceBank& Bank() { return Hub().Bank(); }
    game::Inventory& Items() { return Hub().Inventory(); }

    // A definition registered in the hub's configuration.
    game::BuildingDefinition* Def(const std::string& id, game::BuildingKind kind) {
        auto d = std::make_shared<game::BuildingDefinition>();
        d->id = id;
        d->kind = kind;
        Hub().config.buildings.push_back(d);
        return d.get();
    }
    // A known id gives back the configuration's own item, with its real name and quality; only an
    // unknown id creates one.
    game::ItemDefinition* Item(const std::string& id) {
        if (const game::ItemDefinition* known = Hub().Config().GetAnyItem(id))
            return const_cast<game::ItemDefinition*>(known);
        auto i = std::make_shared<game::ItemDefinition>();
        i->id = id;
        i->displayName = id;
        Hub().config.items.push_back(i);
        return i.get();
    }
    template <class T = game::Building>
    T* Place(const game::BuildingDefinition* d, glm::ivec2 cell, int level = 1, int layer = 0) {
        game::Building* b = grid->PlaceBuilding(d, cell, level, false, false, layer);
        // Gives null when the placed building is not a T, so callers assert on the result before
        // using it.
        return dynamic_cast<T*>(b);
    }
    // A worker handle of the given efficiency (opaque: only the links read it).
    game::Survivor* Worker(float efficiency) {
        // The address of an unused byte serves as a unique key: the first worker gets slot 0, the
        // second slot 1. At most eight workers fit in one test.
        game::Survivor* s = reinterpret_cast<game::Survivor*>(&workerSlots[workerEfficiency.size()]);
        workerEfficiency[s] = efficiency;
        return s;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Floated& f : floated) out.push_back(f.text);
        return out;
    }

    std::unique_ptr<HeadlessGame> game;
    game::RaftGrid* grid = nullptr;
    FakeRelics* relics = nullptr;
    game::FloatingSpawner* spawner = nullptr;
    game::EnemyDirector* director = nullptr;
    std::set<game::TechFeature> techs;
    std::map<const game::Survivor*, float> workerEfficiency;
    char workerSlots[8] = {};
    std::vector<Floated> floated;
};

}  // namespace test
