// A late-game floating city drawn under SDL's offscreen GL driver: about
// 300 composite deck tiles, two upper storeys of plates and buildings over
// the whole raft, kept as docs/city.png. The deck varies through a few
// shared looks per skin, a turn and a colour shift per tile — never a mesh
// of its own per tile — and the upper storeys have plates of their own
// look. Skipped with a message when no GL 3.3 context can be made here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Core/SaveData.h"
#include "RaftPictureStage.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftModels.h"
#include "Raft/RaftTile.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr int kW = 1280, kH = 720;

TEST(CityScreenshot, ALateGameCityWithVariedDecksAndStoreys) {
    test::RaftPictureStage stage(kW, kH, 20.0f);
    if (!stage.SkipReason().empty()) GTEST_SKIP() << stage.SkipReason();
    ASSERT_TRUE(stage.loadProblem.empty()) << stage.loadProblem;
    std::string why;
    stage.Aim({13.0f, 16.0f, -21.0f}, {1.0f, 0.5f, -3.0f});
    game::RaftGrid* grid = stage.grid;
    {
        game::SaveData save;
        // 17 × 17 with the corners cut: about 280 ground tiles.
        for (int x = -8; x <= 8; ++x)
            for (int y = -8; y <= 8; ++y)
                if (std::abs(x) + std::abs(y) <= 13) save.tiles.push_back({x, y});
        // Storey plates in two blocks, a smaller one on top.
        for (int x = -3; x <= 3; ++x)
            for (int y = -3; y <= 3; ++y)
                if ((x + y) % 5 != 0) save.floors.push_back({x, y, 1});
        for (int x = 4; x <= 6; ++x)
            for (int y = -6; y <= -3; ++y) save.floors.push_back({x, y, 1});
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) save.floors.push_back({x, y, 2});
        // Buildings over the whole raft, on a pattern that leaves paths.
        const char* ground[] = {"sawmill", "planter", "kitchen", "market",  "smelter",      "workshop",
                                "recycler", "apartment", "cannon", "lantern", "wind_turbine", "greenhouse",
                                "research_lab", "clinic", "statue"};
        const char* upper[] = {"tent", "flower_bed", "sky_garden", "lantern", "greenhouse"};
        int n = 0;
        for (const game::GridCell& c : save.tiles) {
            const bool underPlates = std::abs(c.x) <= 3 && std::abs(c.y) <= 3;
            if (underPlates || (c.x % 3 == 0) || (c.y % 4 == 1)) continue;
            save.buildings.push_back({c.x, c.y, ground[n % 15], 1 + n % 3, 0, ""});
            ++n;
        }
        int m = 0;
        for (const game::LayerCell& f : save.floors)
            if ((f.x + 2 * f.y + f.z) % 3 == 0) save.buildings.push_back({f.x, f.y, upper[m++ % 5], 1 + m % 2, f.z, ""});
        save.buildings.push_back({0, 0, "tower", 5, 3, ""});
        grid->ApplySkin(5, false);
        grid->Build(save);
        EXPECT_GT(grid->TileCount(), 250);
        EXPECT_GT(grid->Buildings().size(), 90u);

        // Variety from shared looks: several decks and plates, each used by
        // many tiles; per-tile colour shifts; a modest triangle count.
        std::set<const engine::Mesh*> groundLooks, plateLooks;
        std::set<std::pair<int, int>> tints;
        size_t triangles = 0;
        for (game::RaftTile* t : stage.Scene().FindObjectsOfType<game::RaftTile>()) {
            const engine::MeshPtr& mesh = t->meshFilter->mesh();
            (t->Layer() == 0 ? groundLooks : plateLooks).insert(mesh.get());
            triangles += mesh->TriangleCount();
            const glm::vec4 c = t->meshFilter->TintColor();
            tints.insert({static_cast<int>(c.x * 100), static_cast<int>(c.z * 100)});
        }
        EXPECT_EQ(groundLooks.size(), static_cast<size_t>(game::RaftModels::kVariants));
        EXPECT_EQ(plateLooks.size(), static_cast<size_t>(game::RaftModels::kVariants));
        for (const engine::Mesh* g : groundLooks) EXPECT_EQ(plateLooks.count(g), 0u) << "storeys look apart";
        EXPECT_GT(tints.size(), 20u);
        EXPECT_LT(triangles, 120000u) << "decks and plates together";

        engine::ImageRGBA img;
        ASSERT_TRUE(stage.Capture(img, &why)) << why;
        ASSERT_TRUE(img.WritePng(std::string(BRINEVALE_DOCS_DIR) + "/city.png", &why)) << why;
    }
}

}  // namespace
