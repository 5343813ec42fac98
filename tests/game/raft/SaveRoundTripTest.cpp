// Rebuilding the raft from the save and writing it back: tiles, plates and
// buildings on several storeys, clamped levels, state strings, entries
// that cannot be restored or stand, limits on what a save may bring, and
// the change notifications.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "Buildings/GenericBuilding.h"
#include "Core/SaveSystem.h"
#include "RaftFixture.h"

namespace {

using game::BuildingKind;
using game::BuildingSave;
using test::RaftFixture;

auto Fields(const BuildingSave& b) { return std::tie(b.x, b.y, b.id, b.level, b.layer, b.data); }

void ExpectSame(const std::vector<BuildingSave>& a, const std::vector<BuildingSave>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(Fields(a[i]) == Fields(b[i])) << "entry " << i << " " << a[i].id;
}

class SaveRoundTripTest : public RaftFixture {
protected:
    void SetUp() override {
        RaftFixture::SetUp();
        Def("hut");
        Def("stand", BuildingKind::Display)->maxLevel = 1;
        Def("flats", BuildingKind::Tent)->heightLayers = 2;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) save.tiles.push_back({x, y});
        save.tiles.push_back({2, 0});
        save.floors = {{0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {-1, -1, 2}};
        save.buildings = {
            {1, 0, "hut", 3, 0, ""},
            {0, 0, "hut", 2, 1, ""},                   // above the hero cell
            {1, 0, "stand", 1, 2, "fish:7,fish:9"},    // storey 2, with its state
            {-1, 1, "flats", 0, 0, ""},                // level 0 loads as 1
            {2, 0, "hut", 9, 0, ""},                   // above maxLevel loads as 5
            {5, 5, "hut", 1, 0, ""},                   // no tile
            {-1, -1, "windmill_v2", 2, 0, "x"},        // unknown id
            {0, 0, "hut", 1, 0, ""},                   // the hero cell on the ground
            {1, 0, "hut", 1, 0, "dup"},                // place already taken
        };
    }
};

TEST_F(SaveRoundTripTest, BuildRestoresEveryStorey) {
    int changes = 0;
    grid->Changed.Add([&] { ++changes; });
    grid->Build(save);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid->DeckCount(), 10);
    EXPECT_EQ(grid->FloorCount(), 4);
    EXPECT_EQ(grid->TileCount(), 14);
    EXPECT_EQ(grid->HighestLayer(), 2);
    EXPECT_EQ(grid->TilesOnFloor(1), 2);
    ASSERT_EQ(grid->Buildings().size(), 5u);
    EXPECT_EQ(grid->BuildingAt({1, 0}, 0)->Level(), 3);
    EXPECT_EQ(grid->BuildingAt({0, 0}, 1)->Level(), 2);
    EXPECT_EQ(grid->BuildingAt({1, 0}, 2)->SaveState(), "fish:7,fish:9");
    EXPECT_EQ(grid->BuildingAt({-1, 1}, 0)->Level(), 1);
    game::Building* capped = grid->BuildingAt({2, 0}, 0);
    EXPECT_EQ(capped->Level(), 5);
    EXPECT_TRUE(capped->IsMaxLevel());
    EXPECT_EQ(grid->BuildingAt({0, 0}, 0), nullptr);  // never on the hero cell
    // Only the entry of an id this build does not know waits for a later one.
    ASSERT_EQ(grid->UnrestoredBuildings().size(), 1u);
    EXPECT_EQ(grid->UnrestoredBuildings()[0].id, "windmill_v2");
}

TEST_F(SaveRoundTripTest, WhatCannotStandIsDroppedAndNotedAsARepair) {
    // A stale entry written back would return later, for free, once its
    // place is free; the loader notes the keys so the file is kept aside.
    Def("tower", BuildingKind::Tower)->unique = true;
    save.buildings.push_back({-1, 0, "tower", 1, 0, ""});
    save.buildings.push_back({0, 1, "tower", 1, 0, ""});  // a second unique one
    save.tiles.push_back({1, 1});                          // the same place twice
    save.floors.push_back({2, 0, 3});                      // the top storey of four
    save.floors.push_back({2, 0, 4});                      // past maxLayers − 1
    save.floors.push_back({2, 0, 2147483647});
    save.floors.push_back({2, 0, -5});
    grid->Build(save);
    EXPECT_EQ(grid->DeckCount(), 10);
    EXPECT_EQ(grid->FloorCount(), 5);
    EXPECT_EQ(grid->HighestLayer(), 3);
    EXPECT_EQ(grid->CountOf(config.GetBuilding("tower")), 1);
    EXPECT_EQ(grid->BuildingAt({0, 1}, 0), nullptr);
    const std::vector<std::string>& noted = game::SaveSystem::RepairedKeys();
    for (const char* key : {"tiles", "floors", "buildings"})
        EXPECT_NE(std::find(noted.begin(), noted.end(), key), noted.end()) << key;
    // Plates never go past the configured storeys, also when added directly.
    EXPECT_EQ(grid->AddFloor({1, 1}, config.maxLayers, false, true), nullptr);
    EXPECT_NE(grid->AddFloor({1, 1}, config.maxLayers - 1, false, true), nullptr);
}

TEST_F(SaveRoundTripTest, ASaveHoldingMoreTilesThanTheLevelsAllowIsCut) {
    game::SaveData big;
    const int side = 200;  // 40,000 tiles
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) big.tiles.push_back({x, y});
    grid->Build(big);
    EXPECT_EQ(static_cast<size_t>(grid->DeckCount()), grid->MaxSavedTiles());
    EXPECT_LT(grid->MaxSavedTiles(), big.tiles.size());
    // The first ones in saved order are kept.
    EXPECT_TRUE(grid->HasTile({0, 0}));
    EXPECT_FALSE(grid->HasTile({side - 1, side - 1}));
}

TEST_F(SaveRoundTripTest, WriteToGivesBackWhatBuildRead) {
    grid->Build(save);
    game::SaveData out;
    out.tiles = {{9, 9}};  // stale contents are replaced
    grid->WriteTo(out);
    EXPECT_EQ(out.tiles, save.tiles);
    EXPECT_EQ(out.floors, save.floors);
    // Placed buildings in placement order with their live levels, then the
    // entry of an unknown id, unchanged; the ones that could not stand are gone.
    std::vector<BuildingSave> want = {
        {1, 0, "hut", 3, 0, ""},    {0, 0, "hut", 2, 1, ""}, {1, 0, "stand", 1, 2, "fish:7,fish:9"},
        {-1, 1, "flats", 1, 0, ""}, {2, 0, "hut", 5, 0, ""}, save.buildings[6],
    };
    ExpectSame(out.buildings, want);

    // A second round trip changes nothing.
    grid->Build(out);
    Flush();
    game::SaveData again;
    grid->WriteTo(again);
    EXPECT_EQ(again.tiles, out.tiles);
    EXPECT_EQ(again.floors, out.floors);
    ExpectSame(again.buildings, out.buildings);
}

TEST_F(SaveRoundTripTest, RebuildDiscardsTheOldRaft) {
    grid->Build(save);
    Flush();
    const size_t objects = scene->ObjectCount();
    grid->Build(save);
    Flush();
    EXPECT_EQ(scene->ObjectCount(), objects);
    EXPECT_EQ(grid->Root()->ChildCount(), 14u);
    game::SaveData empty;
    grid->Build(empty);
    Flush();
    EXPECT_EQ(grid->Root()->ChildCount(), 0u);
    EXPECT_EQ(grid->TileCount(), 0);
    EXPECT_TRUE(grid->Buildings().empty());
    EXPECT_TRUE(grid->UnrestoredBuildings().empty());
}

TEST_F(SaveRoundTripTest, AddingAPlaceTwiceKeepsTheFirstTile) {
    game::RaftTile* a = grid->AddTile({3, 3}, false, true);
    EXPECT_EQ(grid->AddTile({3, 3}, true, true), a);
    game::RaftTile* p = grid->AddFloor({3, 3}, 1, false, true);
    EXPECT_EQ(grid->AddFloor({3, 3}, 1, true, true), p);
    EXPECT_NE(a, p);
    EXPECT_EQ(grid->TileCount(), 2);
    EXPECT_EQ(grid->GetTile({3, 3}, 0), a);
    EXPECT_EQ(grid->GetTile({3, 3}, 1), p);
    EXPECT_EQ(p->Key(), glm::ivec3(3, 3, 1));
}

TEST_F(SaveRoundTripTest, ChangesAreAnnouncedOnlyWhenNotified) {
    int changes = 0;
    grid->Changed.Add([&] { ++changes; });
    grid->AddTile({0, 0}, false, false);
    grid->AddTile({1, 0}, false, false);
    grid->AddFloor({1, 0}, 1, false, false);
    EXPECT_EQ(changes, 0);
    grid->AddTile({2, 0}, true, true);
    grid->AddFloor({2, 0}, 1, true, true);
    game::Building* b = grid->PlaceBuilding(config.GetBuilding("hut"), {1, 0}, 1, true, true);
    EXPECT_EQ(changes, 3);
    grid->PlaceBuilding(config.GetBuilding("hut"), {2, 0}, 1, false, false);
    EXPECT_EQ(changes, 3);
    grid->RemoveBuilding(nullptr);
    EXPECT_EQ(changes, 3);
    grid->RemoveBuilding(b);
    EXPECT_EQ(changes, 4);
}

// A building class that records its removal.
class RecordingBuilding : public game::Building {
public:
    static inline int removed = 0;
    void OnRemoved() override { ++removed; }
};

TEST_F(SaveRoundTripTest, RemovingABuildingFreesItsTileAndWorker) {
    game::BuildingFactory::Register(BuildingKind::Producer, [](engine::GameObject& g) -> game::Building* {
        return g.AddComponent<RecordingBuilding>();
    });
    game::Building* freedFor = nullptr;
    game::RaftLinks::I().buildingRemoved = [&](game::Building& b) { freedFor = &b; };
    RecordingBuilding::removed = 0;
    grid->Build(save);
    game::Building* hut = grid->BuildingAt({1, 0}, 0);
    ASSERT_NE(dynamic_cast<RecordingBuilding*>(hut), nullptr);
    EXPECT_NE(dynamic_cast<game::GenericBuilding*>(grid->BuildingAt({1, 0}, 2)), nullptr);  // no class: fallback
    engine::Weak<engine::GameObject> obj(&hut->gameObject());
    grid->RemoveBuilding(hut);
    EXPECT_EQ(RecordingBuilding::removed, 1);
    EXPECT_EQ(freedFor, hut);
    EXPECT_EQ(grid->BuildingAt({1, 0}, 0), nullptr);
    EXPECT_EQ(grid->Buildings().size(), 4u);
    Flush();
    EXPECT_FALSE(obj);
    // The freed tile takes a new building.
    EXPECT_TRUE(grid->CanPlaceBuilding(config.GetBuilding("hut"), {1, 0}, 0));
}

}  // namespace
