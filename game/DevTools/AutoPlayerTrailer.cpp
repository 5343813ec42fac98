// The trailer run of AutoPlayer: nine clips staged one after another, each
// with a side routine acting in the scene while the clip records (or, in
// stills mode, while its still is taken).
#include "DevTools/AutoPlayer.h"

#include <algorithm>

#include "Build/BuildController.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "DevTools/CityBuilder.h"
#include "Diving/DiveController.h"
#include "Fishing/FishingController.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Story/CutsceneView.h"
#include "Story/StoryManager.h"
#include "UI/CatchPopup.h"
#include "UI/TitleScreen.h"
#include "UI/TutorialMask.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace game {

// Stages nine short scenes in a row and records each while the action in it is still moving.
// RunTrailer is the conductor: it prepares a scene, waits for it to settle, starts a side routine
// without awaiting it, then awaits RecClip so that both run together. The clip table fixes names
// and lengths, and its zero-based index ties a stage to its recording, so reordering entries means
// changing the indices in RunTrailer too. The stages run in order on one game, each building on
// the raft, save and camera left by the last.
const std::vector<AutoPlayer::TrailerClip>& AutoPlayer::TrailerClips() {
    static const std::vector<TrailerClip> clips = {
        {"s1_flood", 3.6}, {"s2_hook", 3.6}, {"s3_build", 3.6}, {"s4_battle", 3.4}, {"s5_dive", 3.4},
        {"s6_fish", 3.6},  {"s7_city", 3.6}, {"s8_abyss", 2.8}, {"s9_title", 2.4},
    };
    return clips;
}

// Staging waits can be shortened or stretched by stagingWaitScale. At zero or below the wait still
// yields one frame, so the game gets a step between two staging actions.
engine::Task<> AutoPlayer::StageWait(double seconds) {
    if (stagingWaitScale > 0.0) co_await Wait(seconds * stagingWaitScale);
    else co_await engine::NextFrame();
}

// A positive clipSecondsOverride replaces every table length; otherwise s8_abyss, for example,
// records for 2.8 seconds.
engine::Task<> AutoPlayer::RecClip(size_t index) {
    const TrailerClip& clip = TrailerClips()[index];
    co_await Rec(clip.name, clipSecondsOverride > 0.0 ? clipSecondsOverride : clip.seconds);
}

engine::Task<> AutoPlayer::WaitStoryEnd() {
    // Bounded, so a cutscene that never ends cannot hold the run forever.
    for (int i = 0; i < 1800; ++i) {
        // The manager is fetched again on each frame, because it may have gone while the coroutine
        // was suspended. The bound counts frames, not seconds: 1800 frames are about 30 seconds at
        // 60 frames per second.
        GameManager* hub = GameManager::I();
        if (!hub || !hub->Story() || !hub->Story()->Playing()) co_return;
        co_await engine::NextFrame();
    }
}

// --- Side routines (game-time waits, each ends on its own) ---------------------

engine::Task<> AutoPlayer::BuildSequence() {
    // Four tiles among the four nearest the centre, then three buildings
    // on the first free ground tile each.
    for (int i = 0; i < 4; ++i) {
        // Fetched anew on each pass instead of being kept across the wait below. The four passes
        // take 4 x 0.42 = 1.68 seconds and the three buildings 3 x 0.6 = 1.8, so the whole
        // sequence of about 3.48 seconds just fits the 3.6 second clip.
        GameManager* hub = GameManager::I();
        if (!hub || !hub->Raft() || !hub->Build()) co_return;
        std::vector<glm::ivec2> frontier = CityBuilder::NearestFirst(hub->Raft()->Frontier());
        if (!frontier.empty()) {
            int n = std::min(4, static_cast<int>(frontier.size()));
            // The bank is credited with the cost of the next tile right before it is built, so the
            // sequence does not depend on the stock left over. The cost is asked for on each pass,
            // as it may change with the tiles already built.
            hub->Bank().Add(hub->Build()->NextTileCost());
            // RunTrailer has already entered expand mode, so this acts only if that mode was left
            // in the meantime.
            if (hub->Build()->Current() != BuildController::Mode::Expand) hub->Build()->EnterExpand(-1);
            hub->Build()->Execute(frontier[static_cast<size_t>(engine::Random::Range(0, n))]);
        }
        co_await GWait(0.42);
    }
    if (GameManager* hub = GameManager::I(); hub && hub->Build()) hub->Build()->Exit(true);
    for (const char* id : {"planter", "sawmill", "tent"}) {
        GameManager* hub = GameManager::I();
        if (!hub || !hub->Raft() || !hub->Build()) co_return;
        const BuildingDefinition* def = hub->Config().GetBuilding(id);
        if (!def) {
            engine::Log::Error(std::string("[AutoPlayer] missing building ") + id);
            // A missing definition costs only its own building; the others are still placed.
            continue;
        }
        hub->Bank().Add(hub->Raft()->BuildCost(def));
        hub->Build()->EnterPlace(def);
        co_await GWait(0.25);
        // The managers are looked up and checked again, since the quarter second wait lies between
        // them and the earlier check.
        hub = GameManager::I();
        if (!hub || !hub->Raft() || !hub->Build()) co_return;
        // The first tile that accepts the building gets it. If none does, nothing is placed and
        // the mode is still left below.
        for (RaftTile* t : hub->Raft()->Tiles())
            if (t && hub->Raft()->CanPlaceBuilding(def, t->Coord(), 0)) {
                hub->Build()->Execute(t->Coord(), 0);
                break;
            }
        hub->Build()->Exit(true);
        co_await GWait(0.35);
    }
}

engine::Task<> AutoPlayer::HarpoonRoutine(double seconds) {
    // The end is fixed up front, so passes without a target also use up the time. At one pass
    // every 0.3 seconds, a 3.4 second clip gives about twelve.
    double until = engine::Time::TimeSinceStart() + seconds;
    while (engine::Time::TimeSinceStart() < until) {
        GameManager* hub = GameManager::I();
        if (hub && hub->Enemies() && hub->Hooks())
            for (Enemy* e : hub->Enemies()->Active())
                if (e && e->Alive()) {
                    // One attack per pass, at the first living enemy in list order, so the same
                    // target is kept until it dies or leaves the list. Breaking out at once also
                    // means the list is not walked further after an attack that might change it.
                    hub->Hooks()->Attack(e);
                    break;
                }
        co_await GWait(0.3);
    }
}

engine::Task<> AutoPlayer::SwimRoutine(double seconds) {
    double until = engine::Time::TimeSinceStart() + seconds;
    while (engine::Time::TimeSinceStart() < until) {
        GameManager* hub = GameManager::I();
        DiveController* dive = hub ? hub->Dive() : nullptr;
        // Ends early once the dive is over, so no swim order reaches an inactive dive.
        if (!dive || !dive->Active()) co_return;
        // The target is chosen again every 0.2 seconds, so the swimmer turns to the next loot once
        // the nearest one is gone.
        if (std::optional<glm::vec3> loot = dive->NearestLoot()) dive->DebugSwimTo(*loot);
        co_await GWait(0.2);
    }
}

engine::Task<> AutoPlayer::FightRoutine() {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Fishing()) co_return;
    // The fish is hooked directly, so the clip does not depend on a bite arriving in time.
    hub->Fishing()->DebugHook();
    for (int i = 0; i < 7; ++i) {
        hub = GameManager::I();
        if (!hub || !hub->Fishing()) co_return;
        // The rod is held to the side opposite the fish and corrected on each pass. Seven passes
        // take 1.4 seconds, which leaves about 2.2 of the 3.6 second clip for the catch.
        hub->Fishing()->SetRodSide(-hub->Fishing()->FishDir());
        co_await GWait(0.2);
    }
    hub = GameManager::I();
    if (hub && hub->Fishing()) hub->Fishing()->DebugCatch(ItemQuality::Legendary);
}

engine::Task<> AutoPlayer::OrbitRoutine(double seconds) {
    double elapsed = 0.0;
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        float dt = engine::Time::DeltaTime();
        elapsed += dt;
        GameManager* hub = GameManager::I();
        // Scaling by the frame time keeps the turn independent of the frame rate: 16 units of yaw
        // per second, or about 58 over a 3.6 second clip.
        if (hub && hub->Cam()) hub->Cam()->AddYaw(dt * 16.0f);
    }
}

// --- The run ---------------------------------------------------------------------

engine::Task<> AutoPlayer::RunTrailer() {
    ExitStatus() = 0;
    auto hub = [] { return GameManager::I(); };
    // Follows the same override rule as RecClip, so a side routine is given the same length as the
    // clip it plays in.
    auto clipSeconds = [this](size_t i) {
        return clipSecondsOverride > 0.0 ? clipSecondsOverride : TrailerClips()[i].seconds;
    };
    PrepareFrameFolder();
    if (!ManagersPresent()) {
        co_await Finish();
        co_return;
    }
    // Bound once, after the managers were checked, and used across all the waits below, so the
    // GameManager must stay alive until the run finishes.
    GameManager& h = *hub();
    // Cutscenes show their pictures only; chapters start only when asked;
    // no achievement toast crosses a clip.
    CutsceneView::HideText = true;
    h.Story()->SetAutoPlay(false);
    h.Achievements()->SetEnabled(false);
    // The title screen settles (its sign-in included) before it is left;
    // not shortened, since an early tap may find the screen not ready.
    co_await Wait(2.5);

    // 1: the prologue cutscene of the new save.
    BeginStage("s1_flood");
    if (TitleScreen* title = scene().FindObjectOfType<TitleScreen>()) title->Begin();
    co_await StageWait(0.6);
    // The title fades out before the prologue begins (bounded).
    for (double until = engine::Time::RealtimeSinceStartup() + 4.0;
         !h.Story()->Playing() && engine::Time::RealtimeSinceStartup() < until;)
        co_await engine::NextFrame();
    Check(h.Story()->Playing(), "the prologue did not start");
    co_await RecClip(0);
    h.Story()->Skip();
    // The next stage must not begin under a cutscene that is still closing.
    co_await WaitStoryEnd();
    co_await StageWait(1.0);

    // 2: hooks flying at the flotsam around the raft.
    BeginStage("s2_hook");
    h.Tutorial()->SkipForTest();
    if (TutorialMask* m = h.Tutorial()->mask.Get()) m->Hide();
    h.Save().SetUpgradeLevel(static_cast<int>(UpgradeType::HookCount), 4);
    h.Save().SetUpgradeLevel(static_cast<int>(UpgradeType::ReelSpeed), 8);
    h.Save().SetUpgradeLevel(static_cast<int>(UpgradeType::HookRadius), 6);
    SpawnFlotsam(18, 5);
    co_await StageWait(2.5);
    Clean();
    AutoHook(clipSeconds(1), 0.16);
    co_await RecClip(1);
    co_await StageWait(1.5);

    // 3: tiles and buildings going up.
    BeginStage("s3_build");
    GiveResources(3000, 1500, 600, 400);
    Clean();
    h.Build()->EnterExpand(-1);
    co_await StageWait(0.6);
    // Not awaited, so the building goes on while the clip records.
    BuildSequence();
    co_await RecClip(2);
    co_await StageWait(1.5);

    // 4: defences and the hero's harpoon against a pirate and two sharks.
    BeginStage("s4_battle");
    co_await GrowTo(4);
    co_await StageWait(2.0);
    Clean();
    for (const char* id : {"harpoon", "cannon", "cannon", "lighthouse"}) PlaceOrFail(id, 0, false);
    Check(h.Enemies()->SpawnPirate() != nullptr, "no pirate spawned");
    h.Enemies()->SpawnShark();
    h.Enemies()->SpawnShark();
    co_await StageWait(4.5);
    Clean();
    HarpoonRoutine(clipSeconds(3));
    co_await RecClip(3);
    // Whatever survived the clip is struck down here; otherwise the wait for an empty list below
    // would run to its limit.
    for (Enemy* e : h.Enemies()->Active())
        if (e && e->Alive()) e->Damage(99999.0f, e->transform().Position());
    co_await StageWait(2.5);
    // A dive waits for the sea to be clear: the sinking wrecks leave the
    // active list in their own time (bounded).
    for (int i = 0; i < 600 && !h.Enemies()->Active().empty(); ++i) co_await engine::NextFrame();
    Clean();
    co_await StageWait(1.0);

    // 5: the dive, swimming from loot to loot.
    BeginStage("s5_dive");
    h.Dive()->ForceUnlockedForTest();
    h.Dive()->StartDive();
    co_await StageWait(4.5);
    if (!h.Dive()->Active()) {
        engine::Log::Warning("[Trailer] dive did not start");
        // The failure is noted and the run goes on: SwimRoutine returns at once without an active
        // dive, and the clip is still recorded.
        Fail("the dive did not start");
    }
    Clean();
    SwimRoutine(clipSeconds(4));
    co_await RecClip(4);

    // 6: fishing from a seat at dusk, a legendary fight.
    BeginStage("s6_fish");
    h.Dive()->Ascend();
    co_await StageWait(4.0);
    CloseAll();
    co_await StageWait(1.0);
    co_await GrowToMax();
    RescueAtHand(8);
    CloseAll();
    co_await StageWait(3.0);
    Inventory& inv = h.Inventory();
    if (const RodDefinition* rod = h.Config().GetRod("rod_glow_3")) inv.AddRod(rod);
    else Fail("missing rod rod_glow_3");
    // Equips the last rod in the list, index 2 of three, which is the new one as long as AddRod
    // appends.
    if (!inv.Rods().empty()) inv.Equip(static_cast<int>(inv.Rods().size()) - 1);
    FishingController& fishing = *h.Fishing();
    fishing.BeginChoosing();
    co_await StageWait(0.5);
    std::vector<RaftTile*> spots = h.Raft()->FishingSpots();
    // Takes the middle spot, index 2 of five. With no spots nobody sits down, and the seat check
    // below reports it.
    if (!spots.empty()) fishing.SitAt(spots[spots.size() / 2]);
    h.Save().timeOfDay = 0.73f;
    co_await StageWait(1.5);
    Check(fishing.Seated(), "the hero did not take a fishing seat");
    // The action is held across the wait and then released, as a player would do it; with staging
    // waits off the hold lasts a single frame.
    fishing.PressAction(true);
    co_await StageWait(0.5);
    fishing.PressAction(false);
    co_await StageWait(2.0);
    Clean();
    FightRoutine();
    co_await RecClip(5);
    if (CatchPopup* popup = h.UI()->catchPopup; popup && popup->IsOpen())
        if (engine::Transform* k = FindDeep(&popup->transform(), "Keep"))
            Press(k->gameObject().GetComponent<engine::Button>());
    co_await StageWait(0.8);
    CloseAll();
    fishing.Exit();
    co_await StageWait(1.5);
    h.Cam()->ClearFirstPerson();
    co_await StageWait(1.0);

    // 7: the built-up city from the orbit view, turning.
    BeginStage("s7_city");
    co_await BuildCity();
    h.Raft()->SetViewLayer(-1);
    h.Cam()->SetMode(CameraController::ViewMode::Orbit);
    co_await StageWait(3.0);
    Clean();
    OrbitRoutine(clipSeconds(6));
    co_await RecClip(6);

    // 8: the abyss cutscene from its sixth shot.
    BeginStage("s8_abyss");
    h.Cam()->SetMode(CameraController::ViewMode::Pan);
    Clean();
    Check(h.Story()->PlayById("ch6_abyss", {}), "missing chapter ch6_abyss");
    co_await StageWait(0.5);
    double limit = engine::Time::RealtimeSinceStartup() + 30.0;
    // ShotIndex counts from zero, so the loop stops at index 5, the sixth shot. The limit is in
    // real time and ends the loop if the story stops advancing.
    while (h.Story()->Playing() && h.Story()->ShotIndex() <= 4 && engine::Time::RealtimeSinceStartup() < limit) {
        h.Story()->DebugAdvance();
        co_await StageWait(0.35);
    }
    co_await StageWait(0.9);
    co_await RecClip(7);
    h.Story()->Skip();
    co_await WaitStoryEnd();
    co_await StageWait(1.0);

    // 9: the title screen.
    BeginStage("s9_title");
    Clean();
    h.UI()->ShowTitle({});
    h.Cam()->SetTitleMode(true);
    co_await StageWait(1.8);
    co_await RecClip(8);

    engine::Log::Info(engine::Format("[Trailer] done: {0} frames -> {1}", frameIndex, frameDir));
    // The flag is static and outlives this run's scenes, so it is put back before finishing.
    CutsceneView::HideText = false;
    co_await Finish();
}

}  // namespace game
