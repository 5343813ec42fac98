// The fishing HUD's fight gauges in the real game scene: the tension gauge
// stands upright, so its safe mark rides up the track's height.
#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Fishing/FishingController.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "UI/FishingHud.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// The test loads a save with fishing unlocked, walks the controller from choosing a spot to a
// fight, and then compares the gauge's rectangles with the controller's own safe limit. The calls
// build on each other: the save is written before the start, the tutorial is skipped before
// fishing, and a frame runs after the hook so that the HUD can show the fight.
TEST(FishingHudGauges, TheSafeMarkSitsAtSafeMaxTimesTheTrackHeight) {
    engine::Input::Reset();
    test::HeadlessGame g;
    game::SaveData s;
    // Coordinates -2 to 2 both ways give 25 tiles, so the tile at {2, 0} used for the seat exists.
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) s.tiles.push_back({x, y});
    s.raftLevel = 4;  // fishing unlocked
    s.tutorialStep = 6;
    g.WriteSaveFile(s, g.WallClock());
    g.Start();
    g.Step();
    g.Hub().BeginGame();
    g.Step();
    if (auto* t = g.Hub().Tutorial()) t->SkipForTest();
    game::FishingController& f = *g.Hub().Fishing();
    game::FishingHud* hud = g.Hub().UI()->fishingHud;
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->safeMarker && hud->tensionTrack && hud->tensionFill);

    f.BeginChoosing();
    f.SitAt(g.Hub().Raft()->GetTile({2, 0}));
    ASSERT_EQ(f.Current(), game::FishingController::State::Ready);
    f.DebugHook();
    g.Step();
    ASSERT_EQ(f.Current(), game::FishingController::State::Fighting);
    ASSERT_TRUE(hud->fightRoot->ActiveSelf());

    const glm::vec2 track = hud->tensionTrack->Size();
    ASSERT_GT(track.y, track.x) << "the gauge stands upright";
    const glm::vec2 mark = hud->safeMarker->AnchoredPosition();
    // With a safe limit of 0.75 and a track 200 high, the mark would sit at 150.
    EXPECT_NEAR(mark.y, f.SafeMax() * track.y, 1e-3f);
    EXPECT_FLOAT_EQ(mark.x, 0.0f) << "the mark keeps its place across the gauge";
    EXPECT_EQ(hud->tensionFill->GetFillMethod(), engine::Image::FillMethod::Vertical);
    f.Exit();
    engine::Input::Reset();
}

}  // namespace
