// Build mode tests the placement rules over every frontier cell on each
// refresh, the HUD asks for production every frame and producers ask for
// their aura once a frame each: on a raft of a few hundred cells with a
// building on most of them these scans must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <memory>

#include "Core/SaveData.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// A 17 × 17 raft (289 cells), a building on every other cell, a storey
// of plates over the middle.
struct BigRaft {
    engine::Scene scene;
    game::GameConfig config;
    game::RaftGrid* grid = nullptr;

    BigRaft() {
        auto hut = std::make_shared<game::BuildingDefinition>();
        hut->id = "hut";
        auto turbine = std::make_shared<game::BuildingDefinition>();
        turbine->id = "wind_turbine";
        turbine->kind = game::BuildingKind::Support;
        turbine->auraStrength = 0.1f;
        config.buildings = {hut, turbine};
        game::RaftLinks::Reset();
        game::RaftLinks::I().config = &config;
        game::RaftLinks::I().hasTech = [](game::TechFeature) { return true; };
        game::SaveData save;
        for (int x = -8; x <= 8; ++x)
            for (int y = -8; y <= 8; ++y) {
                save.tiles.push_back({x, y});
                if ((x + y) % 2 == 0) save.buildings.push_back({x, y, (x % 4 == 0) ? "wind_turbine" : "hut", 2, 0, ""});
                if (x > -4 && x < 4 && y > -4 && y < 4) save.floors.push_back({x, y, 1});
            }
        grid = scene.CreateObject("Raft")->AddComponent<game::RaftGrid>();
        grid->Build(save);
    }
    ~BigRaft() { game::RaftLinks::Reset(); }
};

void BM_FrontierWithPlacementTests(benchmark::State& state) {
    BigRaft raft;
    const game::BuildingDefinition* hut = raft.config.GetBuilding("hut");
    for (auto _ : state) {
        int ok = 0;
        for (game::RaftTile* t : raft.grid->EmptyBuildableTiles())
            ok += raft.grid->CanPlaceBuilding(hut, t->Coord(), t->Layer()) ? 1 : 0;
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(raft.grid->Frontier());
    }
}
BENCHMARK(BM_FrontierWithPlacementTests);

void BM_FloorFrontier(benchmark::State& state) {
    BigRaft raft;
    for (auto _ : state) benchmark::DoNotOptimize(raft.grid->FloorFrontier(2));
}
BENCHMARK(BM_FloorFrontier);

void BM_ProductionPerSecond(benchmark::State& state) {
    BigRaft raft;
    for (auto _ : state) benchmark::DoNotOptimize(raft.grid->ProductionPerSecond());
}
BENCHMARK(BM_ProductionPerSecond);

void BM_AuraAt(benchmark::State& state) {
    BigRaft raft;
    int x = 0;
    for (auto _ : state) {
        x = (x + 3) % 17;
        benchmark::DoNotOptimize(raft.grid->AuraAt({x - 8, 8 - x}, "wind_turbine"));
    }
}
BENCHMARK(BM_AuraAt);

void BM_FindPathAcross(benchmark::State& state) {
    BigRaft raft;
    for (auto _ : state) benchmark::DoNotOptimize(raft.grid->FindPath({-8, -8}, {8, 8}));
}
BENCHMARK(BM_FindPathAcross);

}  // namespace

BENCHMARK_MAIN();
