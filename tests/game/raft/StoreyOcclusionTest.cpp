// Upper storeys hiding what stands under them, on the real game scene: a
// late-game raft grown with the city builder, drawn under SDL's offscreen
// GL driver from the player's camera. What the storeys hide is left out of
// the frame, and the frame is the one drawn with everything in it.
// Skipped without a GL 3.3 context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Core/GameManager.h"
#include "DevTools/CityBuilder.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Story/StoryManager.h"
#include "Core/TutorialController.h"
#include "../ui/LookShot.h"
#include "engine/render/RenderQuality.h"

namespace {

// The level-ups' story scenes, skipped as a player would.
void SkipStories(test::HeadlessGame& g) {
    for (int i = 0; i < 3000 && g.Hub().Story() && g.Hub().Story()->Playing(); ++i) {
        g.Hub().Story()->Skip();
        g.Step();
    }
}

TEST(StoreyOcclusion, TheStoreysHideWhatIsUnderThemAndTheFrameStaysTheSame) {
    test::HeadlessGame::Options o;
    o.beginWithoutTitle = true;
    test::HeadlessGame g(o);
    g.Start();
    g.Step(3);
    ASSERT_TRUE(g.Hub().Started());
    game::CityBuilder city(g.Hub());
    city.GrantAllTechs();
    city.GrantMaterials(5000);
    city.GrowToMax();
    SkipStories(g);
    city.BuildCity();
    for (int storey = 1; storey <= 3; ++storey) city.AddPlates(storey, 60);
    city.FillBuildings(100);
    city.Rescue(30, g.Hub().Raft()->RootPosition());
    city.ExitBuild();
    SkipStories(g);
    if (g.Hub().Tutorial()) g.Hub().Tutorial()->SkipForTest();
    g.StepSeconds(6);
    SkipStories(g);
    ASSERT_GE(g.Hub().Raft()->FloorCount(), 120);

    test::LookShot shot(640, 360);
    if (!shot.Ready()) GTEST_SKIP() << shot.Why();
    // Everything drawn, twice (the sea reads the frame before's distances).
    engine::RenderQuality::I().occlusionCulling = false;
    shot.Take(g.Scene());
    const engine::ImageRGBA all = shot.Take(g.Scene());
    const int64_t allTriangles = shot.Stats().triangles;
    EXPECT_EQ(shot.Stats().occluded, 0);

    engine::RenderQuality::I().occlusionCulling = true;
    const engine::ImageRGBA culled = shot.Take(g.Scene());
    const engine::FrameStats& st = shot.Stats();
    EXPECT_GT(st.occluded, 20) << "items under the storeys";
    EXPECT_LT(st.triangles, allTriangles * 95 / 100);

    ASSERT_EQ(all.rgba.size(), culled.rgba.size());
    size_t differ = 0;
    int worst = 0;
    for (size_t i = 0; i < all.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(all.rgba[i + c]) - int(culled.rgba[i + c])));
        worst = std::max(worst, d);
        if (d > 8) ++differ;
    }
    // A stray pixel where a sliver of something shows past a storey's edge
    // by less than the occlusion grid resolves.
    EXPECT_LE(differ, all.rgba.size() / 4 / 5000) << "worst difference " << worst;
}

}  // namespace
