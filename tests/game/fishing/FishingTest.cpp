// The fishing controller in the real game scene: seats, states, the fish
// roll, the fight, and how a catch is stored or sold.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Combat/EnemyDirector.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Data/BaitDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/RodDefinition.h"
#include "Fishing/FishingController.h"
#include "Floating/FloatingSpawner.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "engine/core/Input.h"
#include "Ads/AdButton.h"
#include "UI/CatchPopup.h"
#include "UI/FishEscapedPopup.h"
#include "UI/FishingHud.h"
#include "UI/UIManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "UI/ModeBar.h"
#include "Core/CameraController.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "FX/FXManager.h"
#include "Fishing/FishModels.h"
#include "Fishing/RodModels.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"

namespace {

using game::FishDefinition;
using game::FishModels;
using game::RodModels;
using game::FishingController;
using State = game::FishingController::State;

// The weight range of 1 to 3 and the price of 10 are the numbers that later checks count on, such
// as the 2.4 of a debug catch. Fields not set here keep the definition's defaults.
std::shared_ptr<FishDefinition> MakeFish(const std::string& id, game::ItemQuality q,
                                         game::DayTime active = game::DayTime::Any) {
    auto f = std::make_shared<FishDefinition>();
    f->id = id;
    f->displayName = id;
    f->quality = q;
    f->activeTime = active;
    f->minWeight = 1.0f;
    f->maxWeight = 3.0f;
    f->sellPrice = 10;
    return f;
}

// Gives a full square of 2r + 1 cells a side around the origin: r = 2 makes 25 cells, with x and y
// from -2 to 2.
std::vector<game::GridCell> Square(int r) {
    std::vector<game::GridCell> out;
    for (int x = -r; x <= r; ++x)
        for (int y = -r; y <= r; ++y) out.push_back({x, y});
    return out;
}

// A game at raft level 4 with the tutorial done, stepped into gameplay.
class FishingTest : public ::testing::Test {
protected:
    // Builds the game from a save file and brings it into play. The order matters: the file is
    // written before Start so that there is something to load, and the rod is changed last, in the
    // configuration of the game now running.
    void Begin(std::vector<game::GridCell> tiles = Square(2), int level = 4, bool sounds = false) {
        // A fresh game per call, so one test can run several raft shapes.
        game_.reset();
        test::HeadlessGame::Options o;
        o.loadSounds = sounds;
        game_ = std::make_unique<test::HeadlessGame>(o);
        // Input is global and outlives a game, so keys still held from an earlier game are cleared
        // before the new one can read them.
        engine::Input::Reset();
        game::SaveData s;
        s.tiles = std::move(tiles);
        s.raftLevel = level;
        s.tutorialStep = 6;
        // 0.5 is noon, inside the Day part of the clock, so rolls that depend on the time start
        // from a known one.
        s.timeOfDay = 0.5f;
        G().WriteSaveFile(s, G().WallClock());
        G().Start();
        G().Step();
        G().Hub().BeginGame();
        G().Step();
        if (auto* t = G().Hub().Tutorial()) t->SkipForTest();
        game::GameConfig& c = G().Hub().config;
        // A neutral starter rod so the rules' numbers are the plain ones.
        if (!c.rods.empty()) {
            // Only the first rod is made neutral. A test that equips another rod gets that rod's
            // own numbers, and the plain values expected elsewhere do not apply to it.
            game::RodDefinition& rod = *c.rods[0];
            rod.luck = rod.nightLuck = rod.priceBonus = 0;
            rod.hookWindow = 0.8f;
            rod.tension = rod.reelPower = rod.biteWait = 1;
        }
    }
    void TearDown() override {
        game_.reset();
        engine::Input::Reset();
    }

    // Looked up anew on each call, because Begin replaces the whole game. A reference kept from
    // before a second Begin would dangle.
    FishingController& F() { return *G().Hub().Fishing(); }
    game::RaftGrid& Raft() { return *G().Hub().Raft(); }

    // The default seat lies on the outer ring of the 5 × 5 raft. A failed ASSERT here ends only
    // this helper and not the calling test, which then runs on with the failure recorded.
    void Sit(glm::ivec2 cell = {2, 0}) {
        F().BeginChoosing();
        ASSERT_EQ(F().Current(), State::Choosing);
        F().SitAt(Raft().GetTile(cell));
        ASSERT_EQ(F().Current(), State::Ready);
    }
    // One fish in the catalogue and only its quality rolls.
    void OnlyFish(std::shared_ptr<FishDefinition> f) {
        // Must come after Begin, since it changes the running game's configuration.
        G().Hub().config.fish = {f};
        // One weight for each of the five qualities, indexed by the value of the quality. With all
        // but one at zero, no other quality can be rolled.
        std::vector<float> w(5, 0.0f);
        w[static_cast<int>(f->quality)] = 1;
        G().Hub().config.fishQualityWeights = w;
    }
    // Live effects of the FX manager with this name, and their positions.
    std::vector<glm::vec3> Effects(const std::string& name) {
        std::vector<glm::vec3> at;
        game::FXManager* fx = G().Hub().FX();
        if (!fx) return at;
        engine::Transform& root = fx->transform();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            engine::GameObject& go = root.Child(i)->gameObject();
            // rfind from position 0 is a prefix test, so an object whose name continues after the
            // given text is counted too. Inactive children are skipped.
            if (go.ActiveSelf() && go.Name().rfind(name, 0) == 0) at.push_back(go.transform().Position());
        }
        return at;
    }
    // Counts over the whole log of played clips, which may hold earlier sounds, so callers compare
    // the counts before and after an action.
    static int Starts(const std::string& clip) {
        int n = 0;
        for (const auto& p : engine::AudioSystem::Played())
            if (p.clip == clip) ++n;
        return n;
    }
    // Steps until the state leaves `s` (or the time runs out).
    void StepWhile(State s, float seconds) {
        // The time limit keeps a test from hanging. The loop ends silently either way, so callers
        // assert the state they expect afterwards.
        for (float t = 0; t < seconds && F().Current() == s; t += 1.0f / 60.0f) G().Step();
    }

    // Usable only after Begin, since game_ is empty until then.
    test::HeadlessGame& G() { return *game_; }
    std::unique_ptr<test::HeadlessGame> game_;
};

// --- Seats and mode ------------------------------------------------------------

TEST_F(FishingTest, LockedRaftDoesNotEnterSeatChoice) {
    // The raft has the same 25 tiles as in the other tests, so the level alone is what keeps seat
    // choice closed.
    Begin(Square(2), 1);
    F().BeginChoosing();
    EXPECT_EQ(F().Current(), State::Off);
    EXPECT_FALSE(F().Active());
}

TEST_F(FishingTest, SeatChoiceOffersOuterRingOnlyAndIgnoresOtherTiles) {
    Begin();
    F().BeginChoosing();
    ASSERT_EQ(F().Current(), State::Choosing);
    EXPECT_TRUE(F().Busy());
    // The 25 tiles less the inner 3 × 3 leave 16.
    EXPECT_EQ(F().SeatCells().size(), 16u);  // the 5×5 raft's outer ring
    F().SitAt(Raft().GetTile({1, 1}));        // inner tile: not a seat
    EXPECT_EQ(F().Current(), State::Choosing);
    // The mode bar's cancel leaves seat choice.
    game::ModeBar* bar = G().Hub().UI()->modeBar;
    ASSERT_TRUE(bar && bar->cancelFishingChoice);
    EXPECT_TRUE(bar->fishingChoosing && bar->fishingChoosing());
    bar->cancelFishingChoice();
    EXPECT_EQ(F().Current(), State::Off);
    EXPECT_TRUE(F().SeatCells().empty());
}

TEST_F(FishingTest, TappingASeatMarkerSitsDown) {
    Begin();
    // The tap position is worked out from the camera's view, so title mode is ended and the camera
    // gets a second to settle first.
    if (auto* cam = G().Hub().Cam()) cam->titleMode = false;
    G().StepSeconds(1);
    F().BeginChoosing();
    ASSERT_EQ(F().Current(), State::Choosing);
    engine::Camera* cam = G().Hub().Cam()->Cam();
    ASSERT_NE(cam, nullptr);
    game::RaftTile* tile = Raft().GetTile({2, 0});
    const glm::vec3 at = cam->WorldToScreenPoint(tile->transform().Position());
    engine::Input::FeedPointer({at.x, at.y});
    // Press and release are fed in separate frames, so the game sees a button going down and then
    // up, as in a real tap.
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
    G().Step();
    engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
    G().Step();
    EXPECT_EQ(F().Current(), State::Ready);
    EXPECT_EQ(F().Seat(), tile);
}

TEST_F(FishingTest, SittingPausesSeaAndExitRestoresAndSaves) {
    Begin();
    Sit();
    auto* spawner = G().Hub().Spawner();
    auto* enemies = G().Hub().Enemies();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(enemies, nullptr);
    EXPECT_TRUE(spawner->Paused());
    EXPECT_TRUE(enemies->Paused());
    EXPECT_EQ(F().SessionCatches(), 0);
    EXPECT_EQ(F().Hint(), FishingController::kHintReady);
    G().Step(30);
    EXPECT_TRUE(spawner->Paused());
    // The clock runs while seated, so after 30 frames it has moved on from the 0.5 written at the
    // start. Finding this value in the file shows that Exit wrote a new save.
    const float clock = G().Hub().Save().timeOfDay;
    F().Exit();
    EXPECT_EQ(F().Current(), State::Off);
    EXPECT_FALSE(spawner->Paused());
    EXPECT_FALSE(enemies->Paused());
    auto saved = G().ReadSaveFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_FLOAT_EQ(saved->timeOfDay, clock);
}

// A raft shape, the seat taken on it and the unit direction the seat must face.
struct OutwardCase {
    const char* name;
    std::vector<game::GridCell> tiles;
    glm::ivec2 seat;
    glm::vec3 expected;
};

TEST_F(FishingTest, SeatFacesTheOpenSea) {
    // Each part of a unit vector along a diagonal, about 0.707, as 0.5 + 0.5 = 1.
    const float d = std::sqrt(0.5f);
    // In the third case the seat at (-1, 0) has tiles on both sides along x and open water on both
    // sides along z. The two open sides cancel out, so the direction away from the centre, -x, has
    // to decide.
    const std::vector<OutwardCase> cases = {
        {"edge faces its open side", Square(2), {2, 0}, {1, 0, 0}},
        {"corner faces the diagonal", Square(2), {-2, 2}, {-d, 0, d}},
        {"opposite open sides face away from the centre",
         {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, -1}, {0, 2}, {0, -2}, {1, 1}},
         {-1, 0},
         {-1, 0, 0}},
    };
    for (const OutwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.tiles);
        Sit(c.seat);
        EXPECT_NEAR(F().Outward().x, c.expected.x, 0.05f);
        EXPECT_NEAR(F().Outward().z, c.expected.z, 0.05f);
        EXPECT_FLOAT_EQ(F().Outward().y, 0.0f);
        F().Exit();
    }
}

// --- States and input --------------------------------------------------------------

TEST_F(FishingTest, PressAndReleaseInOneFrameStillCastsShort) {
    Begin();
    Sit();
    // Both halves of the press arrive before a frame has run, so the controller has to remember
    // them. It plays them over two frames, first Charging and then Casting, and the press is not
    // lost.
    F().PressAction(true);
    F().PressAction(false);
    G().Step();
    EXPECT_EQ(F().Current(), State::Charging);
    G().Step();
    EXPECT_EQ(F().Current(), State::Casting);
    // With almost no charge the cast goes about 7 units, against 22 for the full charge in the
    // next test.
    EXPECT_NEAR(F().StartDistance(), 7.0f, 0.5f);
}

TEST_F(FishingTest, FullChargeCastsFarThenLandsInWaitingAndUsesBait) {
    Begin();
    ASSERT_FALSE(G().Hub().config.baits.empty());
    const game::BaitDefinition* bait = G().Hub().config.baits[0].get();
    G().Hub().Inventory().Add(bait, 2);
    G().Hub().Inventory().EquipBait(bait);
    Sit();
    F().PressAction(true);
    G().Step();  // Ready → Charging
    // The release has to follow at once, because the cast distance is set by the charge at that
    // moment.
    G().Step(48);  // 0.8 s: the charge peaks
    EXPECT_GT(F().Charge(), 0.95f);
    F().PressAction(false);
    G().Step();
    EXPECT_EQ(F().Current(), State::Casting);
    EXPECT_NEAR(F().StartDistance(), 22.0f, 0.5f);
    G().StepSeconds(0.75f);
    EXPECT_EQ(F().Current(), State::Waiting);
    // One of the two baits is gone once the lure is in the water, so a cast uses exactly one.
    EXPECT_EQ(G().Hub().Inventory().Count(bait), 1);
}

TEST_F(FishingTest, SlowStrikeReturnsToReadyAndQuickStrikeFights) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    F().PressAction(true);
    F().PressAction(false);
    // Two frames take the stored press and release from Ready through Charging to Casting.
    G().Step(2);
    StepWhile(State::Casting, 2);
    StepWhile(State::Waiting, 30);
    ASSERT_EQ(F().Current(), State::Biting);
    // A common rod at level 1 gives a Common fish 0.8 × 1.25 = 1 s.
    EXPECT_NEAR(F().StrikeWindow01(), 1.0f, 0.05f);
    int frames = 0;
    for (; frames < 120 && F().Current() == State::Biting; ++frames) G().Step();
    // A window of 1 s is 60 frames at 60 frames per second, with one either way for the frame in
    // which the bite began.
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(F().Current(), State::Ready);
    EXPECT_EQ(F().Hint(), FishingController::kHintTooSlow);
    // The missed fish must be let go, or the next cast would start with one already on the hook.
    EXPECT_EQ(F().HookedFish(), nullptr);

    F().PressAction(true);
    F().PressAction(false);
    G().Step(2);
    StepWhile(State::Casting, 2);
    StepWhile(State::Waiting, 30);
    ASSERT_EQ(F().Current(), State::Biting);
    // The same button that casts is the strike while the fish is biting. This time it is pressed
    // in the first frames of the window.
    F().PressAction(true);
    G().Step();
    EXPECT_EQ(F().Current(), State::Fighting);
    EXPECT_NEAR(F().Tension(), 0.25f, 0.1f);
    EXPECT_NEAR(F().SafeMax(), 0.74f, 1e-4f);
}

TEST_F(FishingTest, KeyboardDrivesActionSteeringAndEscape) {
    Begin();
    Sit();
    // A fed key stays down until it is fed as released, so Space keeps charging while D steers.
    engine::Input::FeedKey(engine::Key::Space, true);
    G().Step();
    EXPECT_EQ(F().Current(), State::Charging);
    engine::Input::FeedKey(engine::Key::D, true);
    // The rod swings over gradually, and half a second is enough for it to reach the full side
    // position of 1.
    G().Step(30);
    EXPECT_TRUE(F().KeyboardSteering());
    EXPECT_NEAR(F().RodSide(), 1.0f, 1e-4f);
    engine::Input::FeedKey(engine::Key::D, false);
    engine::Input::FeedKey(engine::Key::Space, false);
    G().Step();
    EXPECT_EQ(F().Current(), State::Casting);
    // Escape has to work in the middle of a cast too, without waiting for the controller to return
    // to Ready.
    engine::Input::FeedKey(engine::Key::Escape, true);
    G().Step();
    EXPECT_EQ(F().Current(), State::Off);
    engine::Input::FeedKey(engine::Key::Escape, false);
}

// A full day takes 360 s of sitting. One second from 0.999 gives about 1.0018, which wraps to
// about 0.0018. The second stepped before sitting down must not move the clock at all.
TEST_F(FishingTest, ClockWrapsAndRunsOnlyWhileSeated) {
    Begin();
    G().Hub().Save().timeOfDay = 0.999f;
    G().StepSeconds(1);
    EXPECT_FLOAT_EQ(G().Hub().Save().timeOfDay, 0.999f);
    Sit();
    G().StepSeconds(1);
    const float t = G().Hub().Save().timeOfDay;
    EXPECT_LT(t, 0.01f);
    EXPECT_NEAR(t, 0.999f + 1.0f / 360.0f - 1.0f, 0.001f);
}

// --- Roll and luck -------------------------------------------------------------------

TEST_F(FishingTest, TimeBuckets) {
    struct Case {
        float t;
        game::DayTime bucket;
    };
    // The starting value of each part is tested along with a later one for most: Dawn from 0.2,
    // Day from 0.3, Dusk from 0.7 and Night from 0.8. Night runs on over the wrap, so 0.0 belongs
    // to it as well.
    const Case cases[] = {{0.0f, game::DayTime::Night}, {0.2f, game::DayTime::Dawn}, {0.29f, game::DayTime::Dawn},
                          {0.3f, game::DayTime::Day},   {0.69f, game::DayTime::Day}, {0.7f, game::DayTime::Dusk},
                          {0.8f, game::DayTime::Night}, {0.99f, game::DayTime::Night}};
    for (const Case& c : cases) EXPECT_EQ(FishingController::TimeBucket(c.t), static_cast<int>(c.bucket)) << c.t;
}

TEST_F(FishingTest, LuckyTimeShiftsQualityWeights) {
    Begin();
    G().Hub().config.fishQualityWeights = {52, 27, 13, 6, 2};
    EXPECT_FALSE(F().Lucky());
    EXPECT_FLOAT_EQ(F().CurrentLuck(), 0.0f);
    G().Hub().Save().luckyEndUnix = G().WallClock() + 125;
    EXPECT_TRUE(F().Lucky());
    EXPECT_FLOAT_EQ(F().LuckyRemaining(), 125.0f);
    EXPECT_FLOAT_EQ(F().CurrentLuck(), 0.8f);
    // Luck lowers the weight of the first quality and raises the others more the higher they are.
    // At 0.8 the first falls from 52 to about 40.6, and the last grows from 2 to 2 × 2.76 = 5.52.
    // The weights are not scaled back to their old sum.
    const std::vector<float> w = F().QualityWeights(F().CurrentLuck());
    const float base[5] = {52, 27, 13, 6, 2};
    EXPECT_NEAR(w[0], 52.0f / 1.28f, 1e-3f);
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(w[i], base[i] * (1 + 0.44f * i), 1e-3f) << i;
}

TEST_F(FishingTest, BaitLuckIsFullOnlyInItsBonusTime) {
    Begin();
    auto bait = std::make_shared<game::BaitDefinition>();
    bait->id = "night_worm";
    bait->luck = 0.5f;
    bait->bonusTime = game::DayTime::Night;
    // The inventory is handed a plain pointer, so the configuration's shared pointer is what keeps
    // the bait alive after this test's own one is gone.
    G().Hub().config.baits.push_back(bait);
    G().Hub().Inventory().Add(bait.get(), 1);
    G().Hub().Inventory().EquipBait(bait.get());
    ASSERT_EQ(G().Hub().Inventory().EquippedBait(), bait.get());
    G().Hub().Save().timeOfDay = 0.5f;
    // At noon the night bait gives only 40 % of its luck: 0.5 × 0.4 = 0.2.
    EXPECT_NEAR(F().CurrentLuck(), 0.2f, 1e-5f);
    G().Hub().Save().timeOfDay = 0.9f;
    EXPECT_NEAR(F().CurrentLuck(), 0.5f, 1e-5f);
}

TEST_F(FishingTest, RollPicksSpeciesActiveNowAndWeightsInRange) {
    Begin();
    auto day = MakeFish("day", game::ItemQuality::Common, game::DayTime::Day);
    auto night = MakeFish("night", game::ItemQuality::Common, game::DayTime::Night);
    G().Hub().config.fish = {day, night, MakeFish("rare", game::ItemQuality::Rare)};
    // The weight of Rare is zero, so the rare fish is in the catalogue but cannot be rolled. The
    // choice is then between the two Common fish, and the time of day settles it.
    G().Hub().config.fishQualityWeights = {1, 0, 0, 0, 0};
    G().Hub().Save().timeOfDay = 0.5f;
    // About 194 of the 300 rolls should fall below the middle of the range, 2.0. The limit of 170
    // lies some three standard deviations lower, so chance seldom fails it, while an even spread
    // with about 150 would.
    int light = 0;
    for (int i = 0; i < 300; ++i) {
        float w = 0;
        const FishDefinition* f = F().RollFish(w);
        ASSERT_EQ(f, day.get());
        EXPECT_GE(w, 1.0f);
        EXPECT_LE(w, 3.0f);
        if (w < 2.0f) ++light;
    }
    // u^1.6 puts about 65 % of the weights in the lighter half.
    EXPECT_GT(light, 170);
    G().Hub().Save().timeOfDay = 0.9f;
    float w = 0;
    EXPECT_EQ(F().RollFish(w), night.get());
}

// --- Fight ---------------------------------------------------------------------------

TEST_F(FishingTest, SteadyFightLandsTheFishAndCountsIt) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    int caught = 0;
    bool record = false;
    F().Caught.Add([&](const FishDefinition*, float, bool r) {
        ++caught;
        record = r;
    });
    const int before = G().Hub().Save().fishCaught;
    F().DebugHook();
    ASSERT_EQ(F().Current(), State::Fighting);
    // Plays the fight with fresh input in each frame, for at most 60 s. With SafeMax at 0.74 the
    // reel is held only while the tension is below about 0.59.
    for (int i = 0; i < 60 * 60 && F().Current() == State::Fighting; ++i) {
        // Reel while the line is safe and pull against the fish.
        F().PressAction(F().Tension() < 0.8f * F().SafeMax());
        F().SetRodSide(F().FishDir() >= 0 ? -1.0f : 1.0f);
        G().Step();
    }
    ASSERT_EQ(F().Current(), State::Landing);
    // The loop may end with the button held, so it is released here before the Result state comes.
    F().PressAction(false);
    G().StepSeconds(1);
    EXPECT_EQ(F().Current(), State::Result);
    EXPECT_EQ(caught, 1);
    EXPECT_TRUE(record);  // the first of a species always is
    EXPECT_EQ(G().Hub().Save().fishCaught, before + 1);
    EXPECT_EQ(F().SessionCatches(), 1);
}

TEST_F(FishingTest, HeldReelAgainstTheFishSnapsTheLine) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    // Starts as true, so the false expected below shows that the event really delivered its value.
    // False stands for a snapped line, true for a fish that shook loose.
    bool shookLoose = true;
    int escaped = 0;
    F().EscapedDetail.Add([&](const FishDefinition*, float, bool s) {
        ++escaped;
        shookLoose = s;
    });
    F().DebugHook();
    for (int i = 0; i < 60 * 10 && F().Current() == State::Fighting; ++i) {
        F().PressAction(true);
        F().SetRodSide(F().FishDir() >= 0 ? 1.0f : -1.0f);  // with the fish: worst
        G().Step();
    }
    EXPECT_EQ(F().Current(), State::Result);
    EXPECT_EQ(escaped, 1);
    EXPECT_FALSE(shookLoose);
    // An escaped fish cannot be stored, but the rescue lands it.
    const size_t kept = G().Hub().Inventory().Fish().size();
    // The controller is in Result here just as after a catch, so the state alone must not be
    // enough for StoreCatch to accept the fish.
    F().StoreCatch(false, 1);
    EXPECT_EQ(G().Hub().Inventory().Fish().size(), kept);
    F().PressAction(false);
    // Rescue goes back from Result to Landing, and from there on the fish is an ordinary catch
    // that can be stored once it has landed.
    F().RescueEscaped();
    EXPECT_EQ(F().Current(), State::Landing);
    G().StepSeconds(1);
    EXPECT_EQ(F().Current(), State::Result);
    F().StoreCatch(false, 1);
    EXPECT_EQ(G().Hub().Inventory().Fish().size(), kept + 1);
}

TEST_F(FishingTest, SlackLineShakesOnlyRareFishLoose) {
    struct Case {
        game::ItemQuality q;
        bool escapes;
    };
    // Uncommon and Rare are neighbours in the order of qualities, so these two cases mark the
    // limit from which a slack line loses the fish.
    for (const Case c : {Case{game::ItemQuality::Uncommon, false}, Case{game::ItemQuality::Rare, true}}) {
        SCOPED_TRACE(static_cast<int>(c.q));
        Begin();
        auto fish = MakeFish("f", c.q);
        fish->stamina = 20;  // keeps over 30 % stamina throughout
        OnlyFish(fish);
        Sit();
        F().DebugHook();
        // The button is never pressed, so the line stays slack for the whole 3.5 s.
        G().StepSeconds(3.5f);  // never reeling
        EXPECT_EQ(F().Current(), c.escapes ? State::Result : State::Fighting);
        F().Exit();
    }
}

// --- Catch, records and price --------------------------------------------------------

TEST_F(FishingTest, RecordsKeptFishAndEqualWeightIsNoRecord) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    std::vector<bool> records;
    F().Caught.Add([&](const FishDefinition*, float, bool r) { records.push_back(r); });
    for (int i = 0; i < 2; ++i) {
        F().DebugCatch(game::ItemQuality::Common);
        ASSERT_EQ(F().Current(), State::Landing);
        G().StepSeconds(1);
        ASSERT_EQ(F().Current(), State::Result);
        // A debug catch weighs in at 0.7 of the species' range: 1 + 0.7 × (3 - 1) = 2.4. The fixed
        // weight is what makes the two catches equal.
        EXPECT_FLOAT_EQ(F().CatchWeight(), 1.0f + 0.7f * 2.0f);
        F().StoreCatch(false, 1);
        F().StoreCatch(false, 1);  // a second press stores nothing more
        F().Continue();
        EXPECT_EQ(F().Current(), State::Ready);
    }
    // The second fish weighs exactly the same 2.4 as the first, and a record has to be beaten, not
    // just matched.
    EXPECT_EQ(records, (std::vector<bool>{true, false}));
    const auto& fish = G().Hub().Inventory().Fish();
    ASSERT_EQ(fish.size(), 2u);
    EXPECT_FLOAT_EQ(fish[0].weight, 2.4f);
    const game::FishRecord* rec = G().Hub().Inventory().RecordOf("carp");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count, 2);
    // No fish of a quality the catalogue lacks: nothing happens.
    F().DebugCatch(game::ItemQuality::Legendary);
    EXPECT_EQ(F().Current(), State::Ready);
}

TEST_F(FishingTest, DoubledSalePaysTwiceAndRecordsTwice) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    F().DebugCatch(game::ItemQuality::Common);
    G().StepSeconds(1);
    ASSERT_EQ(F().Current(), State::Result);
    // The price is worked out before the sale, while the hooked fish and its weight are still
    // those of this catch.
    const double price = game::Inventory::FishPrice(F().HookedFish(), F().CatchWeight(), F().PriceBonus());
    EXPECT_GT(price, 0);
    const double gold = G().Hub().Bank().Get(game::ResourceType::Gold);
    F().StoreCatch(true, 2);
    EXPECT_DOUBLE_EQ(G().Hub().Bank().Get(game::ResourceType::Gold), gold + 2 * price);
    // The factor of 2 counts for the record as well as for the gold, although only one fish was
    // landed. Nothing goes into the fish store, because the catch was sold.
    EXPECT_EQ(G().Hub().Inventory().RecordOf("carp")->count, 2);
    EXPECT_TRUE(G().Hub().Inventory().Fish().empty());
}

TEST_F(FishingTest, EscapeWithTheCatchPopupOpenStillKeepsOrSellsTheFish) {
    // Keep and sell pressed on the popup after Escape settle the catch as
    // they would have before it, and the seat is not taken again.
    for (const bool sell : {true, false}) {
        SCOPED_TRACE(sell ? "sell" : "keep");
        // Sounds are loaded here because the test counts how often the coin clip is played.
        Begin(Square(2), 4, true);
        Sit();
        F().DebugCatch(game::ItemQuality::Legendary);
        G().StepSeconds(1);
        ASSERT_EQ(F().Current(), State::Result);
        const FishDefinition* fish = F().HookedFish();
        ASSERT_NE(fish, nullptr);
        const double price = game::Inventory::FishPrice(fish, F().CatchWeight(), F().PriceBonus());
        const double gold = G().Hub().Bank().Get(game::ResourceType::Gold);
        game::CatchPopup* popup = G().Hub().UI()->catchPopup;
        ASSERT_TRUE(popup->IsOpen());

        engine::Input::FeedKey(engine::Key::Escape, true);
        G().Step();
        // The key is released after one frame, so that Escape acts once.
        engine::Input::FeedKey(engine::Key::Escape, false);
        G().Step();
        ASSERT_EQ(F().Current(), State::Off);
        ASSERT_TRUE(popup->IsOpen());
        // Fishing is off but the fish has not been settled yet. CatchPending is what lets the
        // popup's buttons still work in that state.
        EXPECT_TRUE(F().CatchPending());

        const int coins = Starts("coin");
        (sell ? popup->sellButton : popup->keepButton)->Click();
        G().Step();
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(F().Current(), State::Off);
        EXPECT_FALSE(F().CatchPending());
        // The fish was counted when it landed, so settling it later must not count it again.
        EXPECT_EQ(G().Hub().Save().fishCaught, 1);
        EXPECT_DOUBLE_EQ(G().Hub().Bank().Get(game::ResourceType::Gold), gold + (sell ? price : 0.0));
        EXPECT_EQ(G().Hub().Inventory().Fish().size(), sell ? 0u : 1u);
        ASSERT_NE(G().Hub().Inventory().RecordOf(fish->id), nullptr);
        EXPECT_EQ(G().Hub().Inventory().RecordOf(fish->id)->count, 1);
        EXPECT_EQ(Starts("coin") - coins, sell ? 1 : 0);
        // Leaving was a save point; the settled catch is saved too.
        const std::optional<game::SaveData> saved = G().ReadSaveFile();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->fish.size(), sell ? 0u : 1u);
        EXPECT_DOUBLE_EQ(saved->resources.gold, gold + (sell ? price : 0.0));
        // Later calls from the popups neither pay again nor sit back down.
        EXPECT_FALSE(F().StoreCatch(true, 1));
        F().Continue();
        F().RescueEscaped();
        EXPECT_EQ(F().Current(), State::Off);
        EXPECT_DOUBLE_EQ(G().Hub().Bank().Get(game::ResourceType::Gold), gold + (sell ? price : 0.0));
    }
}

TEST_F(FishingTest, NoCoinSoundForASaleThatPaysNothing) {
    Begin(Square(2), 4, true);
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    F().DebugCatch(game::ItemQuality::Common);
    G().StepSeconds(1);
    game::CatchPopup* popup = G().Hub().UI()->catchPopup;
    ASSERT_TRUE(popup->IsOpen());
    ASSERT_TRUE(F().StoreCatch(false, 1));  // already settled elsewhere
    // StoreCatch was called past the popup, which therefore stays open with a sell button that can
    // still be pressed. The gold and the coin count are read only after this, so they measure that
    // press alone.
    G().StepSeconds(0.5f);
    const int coins = Starts("coin");
    const double gold = G().Hub().Bank().Get(game::ResourceType::Gold);
    popup->sellButton->Click();
    G().Step();
    EXPECT_EQ(Starts("coin"), coins);
    EXPECT_DOUBLE_EQ(G().Hub().Bank().Get(game::ResourceType::Gold), gold);
}

TEST_F(FishingTest, LeavingWhileTheFishFliesInLandsItAndLeavingAFightLosesIt) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    F().DebugCatch(game::ItemQuality::Common);
    // The flight takes less than a second, so 0.3 s leaves the fish in the air when the player
    // gets up.
    G().StepSeconds(0.3f);
    ASSERT_EQ(F().Current(), State::Landing);
    F().Exit();
    EXPECT_EQ(F().Current(), State::Off);
    // Exit finishes the landing at once: the fish is counted and its popup opens, though the
    // flight was cut short.
    EXPECT_EQ(G().Hub().Save().fishCaught, 1);
    EXPECT_TRUE(G().Hub().UI()->catchPopup->IsOpen());
    EXPECT_TRUE(F().CatchPending());
    // Sitting down again without answering the popup keeps it for the player.
    G().Hub().UI()->catchPopup->Close();
    Sit();
    EXPECT_FALSE(F().CatchPending());
    EXPECT_EQ(G().Hub().Inventory().Fish().size(), 1u);

    // A fish still on the line is gone.
    F().DebugHook();
    ASSERT_EQ(F().Current(), State::Fighting);
    F().Exit();
    EXPECT_FALSE(F().CatchPending());
    // There is no pending catch now, so StoreCatch must refuse, and the counts below stay at the
    // one fish from before.
    EXPECT_FALSE(F().StoreCatch(false, 1));
    EXPECT_EQ(G().Hub().Save().fishCaught, 1);
    EXPECT_EQ(G().Hub().Inventory().Fish().size(), 1u);
}

// --- Models and effects --------------------------------------------------------------

TEST_F(FishingTest, RodHolderShowsTheEquippedRodsOwnModel) {
    Begin();
    game::Inventory& inv = G().Hub().Inventory();
    const auto& rods = G().Hub().config.rods;
    ASSERT_GE(rods.size(), 2u);
    // The calls to Equip below assume that the inventory lists the rods in the order of the
    // configuration, with the last one at rods.size() - 1.
    for (const auto& r : rods) inv.AddRod(r.get());
    inv.Equip(0);
    Sit();
    engine::MeshRenderer* holder = F().rodMesh;
    ASSERT_NE(holder, nullptr);
    const engine::MeshPtr first = RodModels::Mesh(rods[0]->rodModel);
    ASSERT_NE(first, nullptr);
    // Meshes are compared by pointer, so this relies on RodModels::Mesh giving the same mesh each
    // time it is asked for the same model.
    EXPECT_EQ(holder->mesh(), first);
    // Equipping another rod while seated shows it on the next frame.
    inv.Equip(static_cast<int>(rods.size()) - 1);
    G().Step();
    const engine::MeshPtr last = RodModels::Mesh(rods.back()->rodModel);
    ASSERT_NE(last, nullptr);
    // If the two rods shared a mesh, the check on the next line could pass without the holder
    // having changed.
    EXPECT_NE(last, first);
    EXPECT_EQ(holder->mesh(), last);
    // And it is the one shown the next time the player sits down.
    F().Exit();
    inv.Equip(0);
    Sit();
    EXPECT_EQ(holder->mesh(), first);
}

TEST_F(FishingTest, EveryRodAndSpeciesHasAModelOfItsOwn) {
    Begin();
    // Sets of addresses keep one entry per mesh, so two rods or two species sharing a model would
    // make a set smaller than its catalogue.
    std::set<const engine::Mesh*> rods, fish;
    for (const auto& r : G().Hub().config.rods) {
        const engine::MeshPtr m = RodModels::Mesh(r->rodModel);
        ASSERT_NE(m, nullptr) << r->id;
        rods.insert(m.get());
    }
    for (const auto& f : G().Hub().config.fish) {
        const engine::MeshPtr m = FishModels::For(f.get());
        ASSERT_NE(m, nullptr) << f->id;
        fish.insert(m.get());
    }
    EXPECT_EQ(rods.size(), G().Hub().config.rods.size());
    EXPECT_EQ(fish.size(), G().Hub().config.fish.size());
}

TEST_F(FishingTest, LandingFishShowsItsSpeciesModel) {
    Begin();
    Sit();
    std::set<const engine::Mesh*> shown;
    for (const game::ItemQuality q : {game::ItemQuality::Common, game::ItemQuality::Legendary}) {
        F().DebugCatch(q);
        ASSERT_EQ(F().Current(), State::Landing);
        G().Step();
        ASSERT_NE(F().fishVisual, nullptr);
        EXPECT_TRUE(F().fishVisual->gameObject().ActiveSelf());
        EXPECT_EQ(F().fishMesh->mesh(), FishModels::For(F().HookedFish()));
        shown.insert(F().fishMesh->mesh().get());
        G().StepSeconds(1);
        // The catch is settled and Continue called, so the next debug catch starts again from
        // Ready.
        F().StoreCatch(true, 1);
        F().Continue();
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.count(nullptr), 0u);
    // A species without a model still lands, with nothing flying in.
    auto plain = MakeFish("plain", game::ItemQuality::Common);
    OnlyFish(plain);
    F().DebugCatch(game::ItemQuality::Common);
    // The visual was switched on by the two catches before, so a fish without a model has to
    // switch it off and not just leave it alone.
    EXPECT_FALSE(F().fishVisual->gameObject().ActiveSelf());
    G().StepSeconds(1);
    EXPECT_EQ(F().Current(), State::Result);
}

TEST_F(FishingTest, SplashesRipplesAndConfettiMarkTheCatch) {
    Begin();
    OnlyFish(MakeFish("bream", game::ItemQuality::Rare));
    Sit();
    // The cast lands with a small splash where the lure touches the water.
    F().PressAction(true);
    // The press and the release are a frame apart here, which gives a short cast whose landing
    // spot is then read from the lure.
    G().Step();
    F().PressAction(false);
    StepWhile(State::Charging, 1);
    StepWhile(State::Casting, 1);
    ASSERT_EQ(F().Current(), State::Waiting);
    const std::vector<glm::vec3> splash = Effects("FX_SplashSmall");
    ASSERT_EQ(splash.size(), 1u);
    const glm::vec3 lure = F().lure->Position();
    EXPECT_NEAR(splash[0].x, lure.x, 0.5f);
    EXPECT_NEAR(splash[0].z, lure.z, 0.5f);
    // The bite rings spread at the lure.
    StepWhile(State::Waiting, 20);
    ASSERT_EQ(F().Current(), State::Biting);
    ASSERT_NE(F().ripples, nullptr);
    EXPECT_TRUE(F().ripples->IsPlaying());
    EXPECT_NEAR(F().ripples->transform().Position().x, F().lure->Position().x, 0.5f);
    // A surge of the fish throws up water at the lure.
    F().PressAction(true);
    G().Step();
    ASSERT_EQ(F().Current(), State::Fighting);
    F().PressAction(false);
    // Two seconds on the line are long enough for the fish to surge at least once. By then the
    // splash of the cast is not needed to explain the effect at the lure.
    G().StepSeconds(2.0f);
    EXPECT_FALSE(Effects("FX_SplashSmall").empty());
    // Landing: the big splash, then confetti for a Rare fish.
    F().DebugCatch(game::ItemQuality::Rare);
    // No frame has run since the catch, so the big splash must come from the start of the landing
    // itself. The confetti has to wait for Result.
    EXPECT_EQ(Effects("FX_SplashBig").size(), 1u);
    EXPECT_TRUE(Effects("FX_Confetti").empty());
    G().StepSeconds(1);
    ASSERT_EQ(F().Current(), State::Result);
    EXPECT_EQ(Effects("FX_Confetti").size(), 1u);
}

TEST_F(FishingTest, CommonCatchHasNoConfetti) {
    Begin();
    // Uncommon lies just below Rare, so together with the test above this fixes Rare as the lowest
    // quality with confetti.
    OnlyFish(MakeFish("carp", game::ItemQuality::Uncommon));
    Sit();
    F().DebugCatch(game::ItemQuality::Uncommon);
    G().StepSeconds(1);
    ASSERT_EQ(F().Current(), State::Result);
    EXPECT_TRUE(Effects("FX_Confetti").empty());
}

// --- Fishing HUD and popups ------------------------------------------------------------

TEST_F(FishingTest, ClockShowsTimeBucketName) {
    struct Case {
        float t;
        const char* text;
    };
    // The time of day times 24 gives the hour: 0.875 × 24 = 21, shown as 21:00.
    const Case cases[] = {{0.25f, "06:00  清晨"}, {0.75f, "18:00  黄昏"}, {0.875f, "21:00  夜晚"}, {0.5f, "12:00  白天"}};
    for (const Case& c : cases) EXPECT_EQ(game::FishingHud::ClockText(c.t), c.text) << c.t;
}

TEST_F(FishingTest, HudShowsWhileSeatedAndFollowsState) {
    Begin();
    game::FishingHud* hud = G().Hub().UI()->fishingHud;
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->gameObject().ActiveSelf());
    Sit();
    // The HUD needs frames to appear and to take over the state's texts, so it is checked after
    // half a second and not right after sitting down.
    G().Step(30);
    EXPECT_TRUE(hud->gameObject().ActiveSelf());
    EXPECT_EQ(hud->actionLabel->Text(), "按住抛竿");
    EXPECT_EQ(hud->hintText->Text(), FishingController::kHintReady);
    F().DebugHook();
    G().Step();
    EXPECT_TRUE(hud->fightRoot->ActiveSelf());
    F().Exit();
    G().StepSeconds(0.5f);
    EXPECT_FALSE(hud->gameObject().ActiveSelf());
}

TEST_F(FishingTest, BaitButtonCyclesHeldBaitsThenNone) {
    Begin();
    game::FishingHud* hud = G().Hub().UI()->fishingHud;
    Sit();
    // With no bait held the cycle has nowhere to go and must stay at none. From there the order is
    // the first bait, the second, and none again, each held bait counting once whatever its
    // number.
    hud->CycleBait();  // nothing held
    G().Step();
    EXPECT_EQ(hud->baitText->Text(), game::FishingHud::kNoBait);
    const auto& baits = G().Hub().config.baits;
    ASSERT_GE(baits.size(), 2u);
    G().Hub().Inventory().Add(baits[0].get(), 3);
    G().Hub().Inventory().Add(baits[1].get(), 1);
    hud->CycleBait();
    EXPECT_EQ(G().Hub().Inventory().EquippedBait(), baits[0].get());
    hud->CycleBait();
    EXPECT_EQ(G().Hub().Inventory().EquippedBait(), baits[1].get());
    hud->CycleBait();
    EXPECT_EQ(G().Hub().Inventory().EquippedBait(), nullptr);
}

// The offer adds to the time left and does not restart it: 125 s, shown as 2:05, plus 180 s makes
// 305 s.
TEST_F(FishingTest, LuckyOfferExtendsByThreeMinutes) {
    Begin();
    game::FishingHud* hud = G().Hub().UI()->fishingHud;
    Sit();
    G().Hub().Save().luckyEndUnix = G().WallClock() + 125;
    G().Step();
    EXPECT_EQ(hud->luckyText->Text(), "幸运时刻 2:05");
    hud->GrantLucky();
    EXPECT_EQ(G().Hub().Save().luckyEndUnix, G().WallClock() + 305);
}

TEST_F(FishingTest, CatchPopupDoubledSalePaysTwiceTheShownPrice) {
    Begin();
    OnlyFish(MakeFish("carp", game::ItemQuality::Common));
    Sit();
    F().DebugCatch(game::ItemQuality::Common);
    G().StepSeconds(1);
    game::CatchPopup* popup = G().Hub().UI()->catchPopup;
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    const double price = game::Inventory::FishPrice(F().HookedFish(), F().CatchWeight(), F().PriceBonus());
    const double gold = G().Hub().Bank().Get(game::ResourceType::Gold);
    // Double only marks the sale, so the gold is checked after Finish(true) has sold the fish.
    // Finish also takes the seated player back to Ready.
    popup->Double();
    popup->Finish(true);
    EXPECT_DOUBLE_EQ(G().Hub().Bank().Get(game::ResourceType::Gold), gold + 2 * price);
    EXPECT_EQ(F().Current(), State::Ready);
}

TEST_F(FishingTest, EscapedPopupOffersRescueOnlyBeyondCommon) {
    struct Case {
        game::ItemQuality q;
        bool rescue;
    };
    for (const Case c : {Case{game::ItemQuality::Common, false}, Case{game::ItemQuality::Rare, true}}) {
        SCOPED_TRACE(static_cast<int>(c.q));
        Begin();
        OnlyFish(MakeFish("f", c.q));
        Sit();
        F().DebugHook();
        // Reeling without a pause while the rod follows the fish snaps the line within these 10 s,
        // which is why the popup must show the title for a snapped line.
        for (int i = 0; i < 60 * 10 && F().Current() == State::Fighting; ++i) {
            F().PressAction(true);
            F().SetRodSide(F().FishDir() >= 0 ? 1.0f : -1.0f);
            G().Step();
        }
        F().PressAction(false);
        game::FishEscapedPopup* popup = G().Hub().UI()->fishEscaped;
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsOpen());
        EXPECT_EQ(popup->titleText->Text(), game::FishEscapedPopup::kTitleSnap);
        // Only the offer depends on the quality. The popup opens for both fish, and
        // ContinueFishing leads back to Ready in either case.
        EXPECT_EQ(popup->rescueAd->gameObject().ActiveSelf(), c.rescue);
        popup->ContinueFishing();
        EXPECT_EQ(F().Current(), State::Ready);
        F().Exit();
    }
}

}  // namespace
