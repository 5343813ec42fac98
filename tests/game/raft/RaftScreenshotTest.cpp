// A real frame of a 5 × 5 raft with buildings and a second storey, saved
// as docs/raft.png for a look at the code-built models. Skipped with a
// message when no GL 3.3 context can be made here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/SaveData.h"
#include "RaftPictureStage.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageRGBA.h"

namespace {

// Builds a save in memory, lets the stage's grid rebuild the raft from it, then renders one frame
// and judges it by counts and by colour. The grid counts are compared before drawing, so an entry
// that was dropped shows up as a wrong number and not just as a gap in the picture.
constexpr int kW = 960, kH = 600;

TEST(RaftScreenshot, FiveByFiveRaftWithASecondStorey) {
    test::RaftPictureStage stage(kW, kH, 8.0f);
    // Both checks must come before Aim: on either failure the stage's constructor returns early
    // and leaves cam and grid null.
    if (!stage.SkipReason().empty()) GTEST_SKIP() << stage.SkipReason();
    ASSERT_TRUE(stage.loadProblem.empty()) << stage.loadProblem;
    std::string why;
    stage.Aim({11.0f, 13.0f, -14.0f}, {0.0f, 1.2f, 0.0f});
    game::RaftGrid* grid = stage.grid;
    engine::Camera* cam = stage.cam;
    {
        game::SaveData save;
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
        // Each entry is x, y, storey. The three plates on storey 1 carry the storey 1 buildings
        // below; the hero cell (0, 0) gets none.
        save.floors = {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {-1, 1, 2}};
        save.buildings = {
            {-1, -1, "tower", 4, 0, ""},     {1, 1, "sawmill", 2, 0, ""},   {-1, 1, "tent", 1, 0, ""},
            {0, 1, "kitchen", 1, 0, ""},     {1, -1, "planter", 3, 0, ""},  {2, 2, "lighthouse", 2, 0, ""},
            {2, -2, "fence", 1, 0, ""},      {1, -2, "fence", 1, 0, ""},    {0, -2, "steel_wall", 1, 0, ""},
            {-2, 2, "harpoon", 1, 0, ""},    {-2, -2, "wind_turbine", 1, 0, ""},
            {2, 0, "market", 1, 0, ""},      {1, 1, "flower_bed", 2, 1, ""}, {0, 1, "tent", 2, 1, ""},
            {1, 0, "greenhouse", 5, 1, ""},  {-2, 0, "research_lab", 1, 0, ""},
            {0, -1, "fish_display", 1, 0, "1:golden_koi:4|2:pufferfish:1.2|3:swordfish:60"},
            {2, -1, "harbor", 1, 0, ""},
        };
        grid->ApplySkin(2, false);
        grid->Build(save);
        EXPECT_EQ(grid->Buildings().size(), save.buildings.size());
        // 25 ground tiles plus 4 plates.
        EXPECT_EQ(grid->TileCount(), 29);

        engine::ImageRGBA img;
        ASSERT_TRUE(stage.Capture(img, &why)) << why;
        ASSERT_EQ(img.width, kW);
        const std::string path = std::string(BRINEVALE_DOCS_DIR) + "/raft.png";
        // Written before the colour check, so the picture is there to look at even if that check
        // fails.
        ASSERT_TRUE(img.WritePng(path, &why)) << why;

        // Around the raft's centre warm deck and building colours outweigh the sea.
        const glm::vec3 centre = cam->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        int warm = 0, probed = 0;
        for (int dy = -60; dy <= 60; dy += 6)
            for (int dx = -100; dx <= 100; dx += 10) {
                uint8_t px[4];
                // Screen y counts up from the bottom while image rows count down from the top,
                // hence the flip.
                img.Pixel(static_cast<int>(centre.x) + dx, kH - 1 - static_cast<int>(centre.y) + dy, px);
                ++probed;
                if (px[0] > px[2]) ++warm;
            }
        // The grid is 21 × 21 = 441 probes, so at least 221 must have more red than blue.
        EXPECT_GT(warm * 2, probed) << warm << " of " << probed << " probes show deck or buildings";
    }
}

}  // namespace
