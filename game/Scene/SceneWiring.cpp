/*
 * Connects the parts of a built scene through small closures, so that one part can ask or tell
 * another something without holding a pointer to it. Wire first empties the shared link tables,
 * then its steps look up the scene's components and store closures in the tables or directly in
 * the managers. The closures written here hold components weakly and look them up again when
 * called, falling back to a neutral answer once the component is gone. Some slots are left for
 * managers to fill themselves when they start. Slots reads tables and hooks back as named records,
 * and EmptySlots reduces them to the required ones still unfilled.
 */
#include "Scene/SceneWiring.h"

#include <optional>
#include <string>

#include "Ads/AdService.h"
#include "Ads/MockAdProvider.h"
#include "Audio/AudioManager.h"
#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Buildings/Building.h"
#include "Combat/CombatLinks.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Core/ExpeditionManager.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/LightingController.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Core/TutorialController.h"
#include "Core/WeatherDirector.h"
#include "Data/BuildingDefinition.h"
#include "Data/GameConfig.h"
#include "Diving/DiveController.h"
#include "Diving/DiveZone.h"
#include "FX/FXManager.h"
#include "Fishing/FishingController.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Relics/RelicManager.h"
#include "Story/CutsceneStage.h"
#include "Story/StoryManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/BuildingInfoLinks.h"
#include "UI/ModeBar.h"
#include "UI/RelicRevealPopup.h"
#include "UI/TutorialView.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"

namespace game {

namespace {

// The scene's one component of a type, held weakly.
template <class T>
engine::Weak<T> Find(engine::Scene& scene) {
    // A type the scene lacks gives an empty handle. That handle tests false in the if statements
    // below, so the slots of that block stay unset and the check can report them.
    return engine::Weak<T>(scene.FindObjectOfType<T>(true));
}

// The effect template of a name the sea and build mode use; nullptr for
// others.
const engine::Template* EffectNamed(const FXManager& fx, const std::string& name) {
    // The match is exact and case-sensitive. An effect that exists in FXManager but has no line
    // here cannot be reached by name through the sea or build links, so a new one needs its own
    // line.
    if (name == "splashSmall") return fx.splashSmall;
    if (name == "splashBig") return fx.splashBig;
    if (name == "collect") return fx.collect;
    if (name == "coinBurst") return fx.coinBurst;
    if (name == "wakeFoam") return fx.wakeFoam;
    if (name == "buildPuff") return fx.buildPuff;
    return nullptr;
}

// Whether this frame's pointer is over the interface (false once the UI
// is gone).
bool PointerOverUI(const engine::Weak<UIManager>& ui) {
    // The handle is read only to see that the interface still exists, as the hit test itself is
    // static. The position is the current pointer's, not one handed in by the caller.
    return ui.Get() && UIManager::IsPointerOverUI(engine::Input::PointerPosition());
}

// A new kind of building can be placed and paid now: unlocked by raft
// level, none on the raft yet, allowed by research, and its build price and
// item cost both affordable.
bool NewBuildingReady(const RaftGrid& grid, const ResearchManager* research) {
    // The hub is fetched at call time instead of being captured, so the answer follows the live
    // one. Without a hub or a loaded save there is no level or bank to judge by, and nothing
    // counts as ready.
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave()) return false;
    const int level = hub->RaftLevelIndex();
    for (const auto& def : hub->Config().buildings) {
        // The null test comes first because the later ones read the definition. With a level index
        // of 2, a kind with unlockLevel 3 is skipped and one with unlockLevel 2 goes on, provided
        // the raft holds none of it.
        if (!def || level < def->unlockLevel || grid.CountOf(def.get()) > 0) continue;
        // Without a research manager, only kinds that require no tech pass. The buildingAvailable
        // link in WireBuild uses the same fallback, so change the two together.
        if (research ? !research->BuildingAvailable(def.get()) : def->requiredTech != nullptr) continue;
        // Price and item cost must both be covered for the same definition. One such kind is
        // enough, so the search stops at the first.
        if (hub->Bank().CanAfford(grid.BuildCost(def.get())) && hub->Inventory().Has(def->itemCost)) return true;
    }
    return false;
}

}  // namespace

// Must run after the managers have been created, since the steps look them up in the scene and a
// missing one leaves its slots empty. It must also run before managers fill their own slots,
// because the resets would clear those again.
void SceneWiring::Wire(engine::Scene& scene) {
    // The tables are shared and outlive a scene, so closures of the previous build would otherwise
    // stay in any slot this build does not fill. All resets come before the first step, so that
    // none wipes what a step has just stored.
    SeaLinks::Reset();
    RaftLinks::Reset();
    UILinks::Reset();
    BuildLinks::Reset();
    CombatLinks::Reset();
    BuildingInfoLinks::Reset();
    WireSea(scene);
    WireRaft(scene);
    WireUI(scene);
    WireBuild(scene);
    WireCombat(scene);
    WireCamera(scene);
    WireManagers(scene);
}

// --- The sea: salvage, hooks, loot ----------------------------------------------------

void SceneWiring::WireSea(engine::Scene& scene) {
    SeaLinks& sea = SeaLinks::I();

    // The handle is tested twice for different reasons: here to decide whether the slots are
    // filled at all, and inside each closure because the raft may be destroyed while the table
    // still holds the closure.
    if (engine::Weak<RaftGrid> raft = Find<RaftGrid>(scene)) {
        sea.isOnRaft = [raft](const glm::vec3& p, float margin) {
            RaftGrid* r = raft.Get();
            return r && r->IsOnRaft(p, margin);
        };
        // Converting to a cell and back snaps the point to that cell's position. Without a raft
        // the point comes back unchanged.
        sea.cellCentre = [raft](const glm::vec3& p) {
            RaftGrid* r = raft.Get();
            return r ? r->CoordToWorld(r->WorldToCoord(p)) : p;
        };
        // Zero stands for no bonus once the raft is gone, while the multipliers and factors
        // further down fall back to 1.
        sea.spawnBonus = [raft] {
            RaftGrid* r = raft.Get();
            return r ? r->SpawnBonus() : 0.0f;
        };
        sea.tapRaft = [raft](const engine::Ray& ray) {
            RaftGrid* r = raft.Get();
            RaftTile* tile = nullptr;
            // The tile is checked as well as the result, so a pick that reports success without a
            // tile still reads as a tap beside the raft.
            if (!r || !r->TryPickTile(ray, tile) || !tile) return RaftTap::None;
            // A building answers with its info panel (the live hub's, so the
            // link survives reloads).
            if (Building* b = tile->GetBuilding()) {
                // The panel is opened only if hub and interface exist, but the tap counts as a
                // building either way. As buildings are tested first, one standing on the hero's
                // cell answers as a building, not as the hero's tile.
                GameManager* hub = GameManager::I();
                if (UIManager* ui = hub ? hub->UI() : nullptr) ui->ShowBuildingInfo(b);
                return RaftTap::Building;
            }
            // Only the ground layer counts. A tile at the hero's coordinates on layer 1 gives
            // Other.
            if (tile->Layer() == 0 && tile->Coord() == RaftGrid::HeroCoord) return RaftTap::HeroTile;
            return RaftTap::Other;
        };
    }

    // Presses on the interface, and any press while a popup is open, stay
    // with the interface; taps on raft figures, combos and floating texts
    // go to it.
    if (engine::Weak<UIManager> ui = Find<UIManager>(scene)) {
        // With the interface gone this answers false, so presses are not held back by a popup that
        // no longer exists.
        sea.modalOpen = [ui] {
            UIManager* u = ui.Get();
            return u && u->IsModalOpen();
        };
        sea.pointerOverUI = [ui] { return PointerOverUI(ui); };
        sea.tryTapNpc = [ui](const glm::vec2& screen) {
            UIManager* u = ui.Get();
            return u && u->TryTapNpc(screen);
        };
        sea.showCombo = [ui](int count, const glm::vec3& at) {
            if (UIManager* u = ui.Get()) u->ShowCombo(count, at);
        };
        // The slot takes the text first and the position second, while FloatText wants the
        // position first. The closure swaps them, so keep the order in mind when editing either
        // side.
        sea.floatingText = [ui](const std::string& text, const glm::vec3& at, const glm::vec4& color, float scale) {
            if (UIManager* u = ui.Get()) u->FloatText(at, text, color, scale);
        };
    }

    // Storms speed the salvage up and weigh rare finds more.
    if (engine::Weak<WeatherDirector> weather = Find<WeatherDirector>(scene)) {
        sea.stormy = [weather] {
            WeatherDirector* w = weather.Get();
            return w && w->Stormy();
        };
        // A multiplier of 1 leaves the spawn rate as it is when there is no weather.
        sea.spawnMultiplier = [weather] {
            WeatherDirector* w = weather.Get();
            return w ? w->SpawnMultiplier() : 1.0f;
        };
    }

    if (engine::Weak<AudioManager> audio = Find<AudioManager>(scene)) {
        sea.playSound = [audio](const std::string& name, float volume, float spread) {
            AudioManager* a = audio.Get();
            if (!a) return;
            // A name the sound library has no field for gives a null pointer, and the call plays
            // nothing.
            if (const SoundLibrary::Clip* clip = a->sounds.Field(name)) a->Play(*clip, volume, spread);
        };
        sea.playRelicSound = [audio](RelicQuality q) {
            if (AudioManager* a = audio.Get()) a->Play(a->sounds.RelicSound(q), 1.0f, 0.0f);
        };
    }

    if (engine::Weak<FXManager> fx = Find<FXManager>(scene)) {
        sea.spawnEffect = [fx](const std::string& name, const glm::vec3& at, float scale) {
            if (FXManager* f = fx.Get()) f->Spawn(EffectNamed(*f, name), at, scale);
        };
        sea.spawnRing = [fx](const glm::vec3& at, float radius, const glm::vec4& color) {
            if (FXManager* f = fx.Get()) f->SpawnRing(at, radius, color);
        };
        sea.relicBurst = [fx](RelicQuality q, const glm::vec3& at) {
            if (FXManager* f = fx.Get()) f->SpawnRelicBurst(q, at);
        };
        sea.slowMotion = [fx](float timeScale, float seconds) {
            if (FXManager* f = fx.Get()) f->SlowMotion(timeScale, seconds);
        };
    }

    if (engine::Weak<CameraController> cam = Find<CameraController>(scene)) {
        sea.cameraShake = [cam](float strength, float duration) {
            if (CameraController* c = cam.Get()) c->Shake(strength, duration);
        };
    }

    if (engine::Weak<BuildController> build = Find<BuildController>(scene)) {
        sea.buildModeActive = [build] {
            BuildController* b = build.Get();
            return b && b->Active();
        };
        // Without the controller the answer is -1, which cannot equal a frame number counted up
        // from zero.
        sea.buildExitFrame = [build] {
            BuildController* b = build.Get();
            return b ? b->ExitFrame() : int64_t(-1);
        };
    }

    // The roster: room for castaways, their weight among the salvage and
    // the rescue itself. A roster gone since reads as a full raft.
    if (engine::Weak<SurvivorManager> roster = Find<SurvivorManager>(scene)) {
        // Count and capacity both fall back to 0. A test for room such as count < capacity then
        // reads 0 < 0 and fails, which is what makes a missing roster look full.
        sea.survivorCount = [roster] {
            SurvivorManager* r = roster.Get();
            return r ? r->Count() : 0;
        };
        sea.survivorCapacity = [roster] {
            SurvivorManager* r = roster.Get();
            return r ? r->Capacity() : 0;
        };
        // A factor of 1 keeps the castaways' normal weight among the salvage.
        sea.arrivalFactor = [roster] {
            SurvivorManager* r = roster.Get();
            return r ? r->ArrivalFactor() : 1.0f;
        };
        // False also covers a roster that is gone, so the caller must not treat the castaway as
        // taken aboard unless this returns true.
        sea.tryRescue = [roster](const glm::vec3& at) {
            SurvivorManager* r = roster.Get();
            return r && r->TryRescue(at);
        };
    }

    // Hooks and salvage wait while a cutscene plays.
    if (engine::Weak<StoryManager> story = Find<StoryManager>(scene)) {
        sea.storyPlaying = [story] {
            StoryManager* s = story.Get();
            return s && s->Playing();
        };
    }

    // Relic rolls, grants with their reveal and the quality of caught crates.
    if (RelicManager* relics = scene.FindObjectOfType<RelicManager>(true)) relics->LinkSea(sea);

    // Taps on enemies: the ray test, the target search near a water tap
    // and the harpoon shot.
    if (EnemyDirector* enemies = scene.FindObjectOfType<EnemyDirector>(true)) enemies->LinkSea(sea);

    // diveActive and fishingBusy: their controllers, when they start.
}

// --- The raft and its buildings ---------------------------------------------------------

void SceneWiring::WireRaft(engine::Scene& scene) {
    RaftLinks& raft = RaftLinks::I();
    // Upper storeys, automation, steel defence and the watchtower's bonus
    // follow research.
    if (engine::Weak<ResearchManager> research = Find<ResearchManager>(scene)) {
        // With no research manager every feature reads as not researched, so whatever depends on
        // it stays locked.
        raft.hasTech = [research](TechFeature f) {
            ResearchManager* r = research.Get();
            return r && r->Has(f);
        };
    }
    // Building upgrades count towards their achievement statistic.
    if (engine::Weak<AchievementManager> achievements = Find<AchievementManager>(scene)) {
        raft.addStat = [achievements](AchStat stat, double amount) {
            if (AchievementManager* a = achievements.Get()) a->Add(stat, amount);
        };
    }
    // The roster's slots: the SurvivorManager, on Awake.
}

// --- The interface -----------------------------------------------------------------------

void SceneWiring::WireUI(engine::Scene& scene) {
    // Runs before the assignments below, so if both set the same slot, the one written here wins.
    UILinks::LinkManagers();
    UILinks& ui = UILinks::I();

    if (engine::Weak<StoryManager> story = Find<StoryManager>(scene)) {
        ui.storyPlaying = [story] {
            StoryManager* s = story.Get();
            return s && s->Playing();
        };
    }
    if (engine::Weak<TutorialController> tutorial = Find<TutorialController>(scene)) {
        // The fallback is true, unlike most flags here: without a tutorial, whatever waits for its
        // end would otherwise wait for good.
        ui.tutorialDone = [tutorial] {
            TutorialController* t = tutorial.Get();
            return !t || t->Done();
        };
    }
    // The warehouse shows before research once the save holds anything.
    ui.hasStoredItems = [] {
        // HasSave is tested before Save is read. Either store is enough: one fish with no items
        // already gives true.
        GameManager* hub = GameManager::I();
        return hub && hub->HasSave() && (!hub->Save().items.empty() || !hub->Save().fish.empty());
    };

    engine::Weak<RaftGrid> raft = Find<RaftGrid>(scene);
    engine::Weak<ResearchManager> research = Find<ResearchManager>(scene);
    // Filled even when the scene has no raft or research. A missing raft answers false, and a
    // missing research manager is passed on as null, which NewBuildingReady handles.
    ui.newBuildingReady = [raft, research] {
        RaftGrid* r = raft.Get();
        return r && NewBuildingReady(*r, research.Get());
    };
    // Gifts, bursts and airdrops leave from the hero; the raft's root
    // stands in when there is none.
    ui.heroPosition = [raft] {
        RaftGrid* r = raft.Get();
        // The world origin is the last resort, used only when the raft itself is gone and there is
        // no root to ask.
        if (!r) return glm::vec3(0.0f);
        if (engine::GameObject* hero = r->hero.Get()) return hero->transform().Position();
        return r->RootPosition();
    };
    // Dive, fishing and expedition slots: their managers, when they set up.
}

// --- Build mode --------------------------------------------------------------------------

void SceneWiring::WireBuild(engine::Scene& scene) {
    BuildLinks& build = BuildLinks::I();

    if (engine::Weak<UIManager> ui = Find<UIManager>(scene)) {
        // Tests the position given by the caller, whereas the sea's link of the same name reads
        // the current pointer.
        build.pointerOverUI = [ui](const glm::vec2& screen) { return ui.Get() && UIManager::IsPointerOverUI(screen); };
        build.showToast = [ui](const std::string& message, float seconds) {
            if (UIManager* u = ui.Get()) u->ShowToast(message, seconds);
        };
        build.showModeBar = [ui] {
            if (UIManager* u = ui.Get()) u->ShowModeBar();
        };
        build.hideModeBar = [ui] {
            if (UIManager* u = ui.Get()) u->HideModeBar();
        };
        build.floatText = [ui](const std::string& text, const glm::vec3& at, const glm::vec4& color, float size) {
            if (UIManager* u = ui.Get()) u->FloatText(at, text, color, size);
        };
        build.punchCounter = [ui](ResourceType t) {
            if (UIManager* u = ui.Get()) u->PunchCounter(t);
        };
    }

    engine::Weak<ResearchManager> research = Find<ResearchManager>(scene);
    // Set outside any condition, so build mode can always ask. Without research, a kind is
    // available only if it requires no tech.
    build.buildingAvailable = [research](const BuildingDefinition& def) {
        ResearchManager* r = research.Get();
        return r ? r->BuildingAvailable(&def) : def.requiredTech == nullptr;
    };

    if (engine::Weak<CameraController> cam = Find<CameraController>(scene)) {
        // On false the ray is left untouched, so callers must check the result before using it.
        // The controller can exist without a camera, hence the second test.
        build.screenRay = [cam](const glm::vec2& screen, engine::Ray& ray) {
            CameraController* c = cam.Get();
            engine::Camera* camera = c ? c->Cam() : nullptr;
            if (!camera) return false;
            ray = camera->ScreenPointToRay(screen);
            return true;
        };
        build.cameraShake = [cam](float amount, float seconds) {
            if (CameraController* c = cam.Get()) c->Shake(amount, seconds);
        };
    }

    if (engine::Weak<HookController> hooks = Find<HookController>(scene)) {
        build.waterPoint = [hooks](const glm::vec2& screen, glm::vec3& point) {
            HookController* h = hooks.Get();
            // Cleared before the handle is tested, so a caller that ignores a false result reads
            // the origin instead of an uninitialised point.
            point = glm::vec3(0.0f);
            return h && h->TryGetWaterPoint(screen, point);
        };
    }

    if (engine::Weak<AudioManager> audio = Find<AudioManager>(scene)) {
        build.playSound = [audio](const std::string& role, float volume, float pitchVariation) {
            AudioManager* a = audio.Get();
            if (!a) return;
            // Two tests are needed: the pointer is null for a role the library does not know, and
            // a known role may still have no sound assigned.
            if (const SoundLibrary::Clip* clip = a->sounds.Field(role); clip && *clip)
                a->Play(*clip, volume, pitchVariation);
        };
        // Applies the same two tests as playSound, so true means that playSound would go on to
        // play a clip for this role.
        build.hasSound = [audio](const std::string& role) {
            AudioManager* a = audio.Get();
            const SoundLibrary::Clip* clip = a ? a->sounds.Field(role) : nullptr;
            return clip && *clip;
        };
    }

    if (engine::Weak<FXManager> fx = Find<FXManager>(scene)) {
        build.spawnEffect = [fx](const std::string& effect, const glm::vec3& at, float scale) {
            FXManager* f = fx.Get();
            if (!f) return;
            // A name that EffectNamed does not know spawns nothing.
            if (const engine::Template* t = EffectNamed(*f, effect)) f->Spawn(t, at, scale);
        };
    }
    // diveActive and fishingActive: their controllers, when they start.
}

// --- Enemies -----------------------------------------------------------------------------

void SceneWiring::WireCombat(engine::Scene& scene) {
    CombatLinks& links = CombatLinks::I();
    if (engine::Weak<UIManager> ui = Find<UIManager>(scene)) {
        // This slot already has FloatText's argument order, position before text, unlike the
        // matching slots of the sea and build mode.
        links.floatText = [ui](const glm::vec3& at, const std::string& text, const glm::vec4& color, float scale) {
            if (UIManager* u = ui.Get()) u->FloatText(at, text, color, scale);
        };
        links.modalOpen = [ui] {
            UIManager* u = ui.Get();
            return u && u->IsModalOpen();
        };
    }
}

// --- The camera --------------------------------------------------------------------------

void SceneWiring::WireCamera(engine::Scene& scene) {
    // A plain pointer is enough here, as it is used only during this call. The closures stored in
    // the camera capture the interface and the raft, not the camera itself.
    CameraController* cam = scene.FindObjectOfType<CameraController>(true);
    if (!cam) return;
    // The view holds still behind a popup, and the wheel over the interface
    // is the interface's.
    engine::Weak<UIManager> ui = Find<UIManager>(scene);
    // Set even when the scene has no interface; the closure then answers false and the view moves
    // freely.
    cam->isModalOpen = [ui] {
        UIManager* u = ui.Get();
        return u && u->IsModalOpen();
    };
    cam->isPointerOverUI = [ui] { return PointerOverUI(ui); };
    // Orbit circles the tower, raised one unit per level.
    engine::Weak<RaftGrid> raft = Find<RaftGrid>(scene);
    // The return type is spelled out because the two returns, nullopt and a vector, would
    // otherwise deduce different types. An empty result tells the camera that there is no tower to
    // circle.
    cam->towerPoint = [raft]() -> std::optional<glm::vec3> {
        RaftGrid* r = raft.Get();
        const Building* tower = r ? r->Tower() : nullptr;
        if (!tower) return std::nullopt;
        // A level 3 tower standing at height 0.35 gives a point at height 3.35, so the orbit
        // centre climbs as the tower is upgraded.
        return tower->transform().Position() + glm::vec3(0.0f, static_cast<float>(tower->Level()), 0.0f);
    };
    // The scene's post-processing carries the distance blur (BuildWorld
    // switches it on); the first-person fishing view turns it off.
    cam->findDistanceBlur = [] {
        // Hands the camera a switch instead of the render settings. The setter captures nothing
        // and reaches the shared RenderQuality on each call, so it depends on no scene object.
        return CameraController::BlurSwitch([](bool on) { engine::RenderQuality::I().depthOfField = on; });
    };
}

// --- Hooks of the managers ---------------------------------------------------------------

void SceneWiring::WireManagers(engine::Scene& scene) {
    engine::Weak<StoryManager> story = Find<StoryManager>(scene);
    // These closures are named because several managers receive a copy. Each copy carries its own
    // weak handle, so no manager depends on another's lifetime.
    auto playing = [story] {
        StoryManager* s = story.Get();
        return s && s->Playing();
    };
    auto mood = [story] {
        StoryManager* s = story.Get();
        // Day is the neutral mood when there is no story to ask.
        return s ? s->Mood() : CutsceneMood::Day;
    };
    engine::Weak<FishingController> fishing = Find<FishingController>(scene);
    auto fishingActive = [fishing] {
        FishingController* f = fishing.Get();
        return f && f->Active();
    };

    // The light and the weather follow the cutscenes' moods.
    if (auto* lighting = scene.FindObjectOfType<LightingController>(true)) {
        lighting->cutscenePlaying = playing;
        lighting->cutsceneMood = mood;
    }
    if (auto* weather = scene.FindObjectOfType<WeatherDirector>(true)) {
        weather->cutscenePlaying = playing;
        weather->cutsceneMood = mood;
    }
    // Achievement toasts wait for cutscenes and for fishing.
    if (auto* achievements = scene.FindObjectOfType<AchievementManager>(true)) {
        // Two separate holds are added, and Slots expects at least that many. Adding or removing
        // one here means changing the count there.
        achievements->AddToastHold(playing);
        achievements->AddToastHold(fishingActive);
    }

    // The story holds its chapters back during fights and dives.
    if (StoryManager* s = story.Get()) {
        engine::Weak<EnemyDirector> enemies = Find<EnemyDirector>(scene);
        s->enemyActive = [enemies] {
            EnemyDirector* d = enemies.Get();
            if (!d) return false;
            // Being on the director's active list is not enough: an enemy that is listed but no
            // longer alive does not hold the story back.
            for (Enemy* e : d->Active())
                if (e->Alive()) return true;
            return false;
        };
        engine::Weak<DiveController> dive = Find<DiveController>(scene);
        s->diveActive = [dive] {
            DiveController* d = dive.Get();
            return d && d->Active();
        };
        engine::Weak<TutorialController> tutorial = Find<TutorialController>(scene);
        s->hideTutorial = [tutorial] {
            // The tutorial brings its view back by itself once the cutscene ends.
            TutorialController* t = tutorial.Get();
            // Two handles are resolved in turn, the controller and then its view, since a
            // controller can exist without a view when the scene was built without an interface.
            if (TutorialView* v = t ? t->view.Get() : nullptr) v->Hide();
        };
    }

    // Relics: the gold trickle floats through the UI, sea grants show the
    // reveal, crates wait for the tutorial and post their hints through it.
    if (RelicManager* relics = scene.FindObjectOfType<RelicManager>(true)) {
        engine::Weak<UIManager> ui = Find<UIManager>(scene);
        // Reorders the arguments: the relic hook gives the type and amount first, while
        // FloatResource takes the position first.
        relics->floatResource = [ui](ResourceType t, double amount, const glm::vec3& at, float scale) {
            if (UIManager* u = ui.Get()) u->FloatResource(at, t, amount, scale);
        };
        relics->showReveal = [ui](const RelicManager::GrantResult& result) {
            if (UIManager* u = ui.Get()) u->ShowRelicReveal(result);
        };
        engine::Weak<TutorialController> tutorial = Find<TutorialController>(scene);
        // As with the interface's link, no tutorial counts as a finished one, so crates are not
        // held back for ever.
        relics->tutorialDone = [tutorial] {
            TutorialController* t = tutorial.Get();
            return !t || t->Done();
        };
        // Translates between two ways of giving a place: the relic side fills a vector and returns
        // a bool, the tutorial wants an optional vector. If the target writes (3, 0, 5) and
        // returns true, the hint gets that point; on false it gets none.
        relics->queueHint = [tutorial](const std::string& text, std::function<bool(glm::vec3&)> target,
                                       std::function<bool()> followed) {
            TutorialController* t = tutorial.Get();
            if (!t) return;
            std::function<std::optional<glm::vec3>()> world;
            // Without a target, world stays an empty function, so the tutorial is given no place
            // at all. With one, the closure keeps its own copy of the target and asks it on each
            // call, so the hint can follow something that moves.
            if (target)
                world = [target]() -> std::optional<glm::vec3> {
                    glm::vec3 at(0.0f);
                    if (target(at)) return at;
                    return std::nullopt;
                };
            t->ShowHint(text, std::move(world), {}, std::move(followed));
        };
    }

    // The reward service holds the scene's simulated ad as its provider.
    if (AdService* ads = scene.FindObjectOfType<AdService>(true))
        if (!ads->mockProvider.Get()) ads->mockProvider.Reset(scene.FindObjectOfType<MockAdProvider>(true));
}

// --- The check ---------------------------------------------------------------------------

std::vector<LinkSlot> SceneWiring::Slots(engine::Scene& scene) {
    // Takes a fresh snapshot on each call: first the link tables, then the hooks held by the
    // managers. A hook added to a manager is checked only if it is also listed here.
    std::vector<LinkSlot> all;
    auto append = [&all](std::vector<LinkSlot> slots) {
        for (LinkSlot& s : slots) all.push_back(std::move(s));
    };
    append(SeaLinks::I().Slots());
    append(RaftLinks::I().Slots());
    append(UILinks::I().Slots());
    append(BuildLinks::I().Slots());
    append(CombatLinks::I().Slots());
    append(BuildingInfoLinks::I().Slots());

    // The managers' hooks; a manager the scene lacks counts as an empty hook.
    auto* cam = scene.FindObjectOfType<CameraController>(true);
    // The camera lists its own hooks. If it is missing, a single record under its name, neither
    // filled nor optional, takes their place so that the gap is still reported.
    if (cam) append(cam->Slots());
    else all.push_back({"CameraController", false, false});

    auto* lighting = scene.FindObjectOfType<LightingController>(true);
    LinkSlotList l("LightingController");
    // The pointer is tested before the hook is read, so a missing manager reports each of its
    // hooks as unfilled. The blocks below follow the same pattern.
    l.Required("cutscenePlaying", lighting && lighting->cutscenePlaying);
    l.Required("cutsceneMood", lighting && lighting->cutsceneMood);
    append(l.Take());

    auto* weather = scene.FindObjectOfType<WeatherDirector>(true);
    LinkSlotList w("WeatherDirector");
    w.Required("cutscenePlaying", weather && weather->cutscenePlaying);
    w.Required("cutsceneMood", weather && weather->cutsceneMood);
    append(w.Take());

    auto* story = scene.FindObjectOfType<StoryManager>(true);
    LinkSlotList s("StoryManager");
    s.Required("enemyActive", story && story->enemyActive);
    s.Required("diveActive", story && story->diveActive);
    s.Required("hideTutorial", story && story->hideTutorial);
    append(s.Take());

    auto* stage = scene.FindObjectOfType<CutsceneStage>(true);
    LinkSlotList st("CutsceneStage");
    // None of the Wire steps above assigns this hook directly, so if it is reported empty, look at
    // the code that sets up the stage.
    st.Required("buildSet", stage && stage->buildSet);
    append(st.Take());

    auto* relics = scene.FindObjectOfType<RelicManager>(true);
    LinkSlotList r("RelicManager");
    r.Required("tutorialDone", relics && relics->tutorialDone);
    r.Required("showReveal", relics && relics->showReveal);
    r.Required("queueHint", relics && relics->queueHint);
    r.Required("floatResource", relics && relics->floatResource);
    append(r.Take());

    auto* dive = scene.FindObjectOfType<DiveController>(true);
    LinkSlotList d("DiveController");
    d.Required("lootTemplate", dive && dive->lootTemplate);
    // Empty on purpose: the summary is the UI hub's.
    d.Optional("showSummary", dive && dive->showSummary);
    append(d.Take());

    auto* zone = scene.FindObjectOfType<DiveZone>(true);
    LinkSlotList z("DiveZone");
    z.Required("dressSet", zone && zone->dressSet);
    append(z.Take());

    auto* spawner = scene.FindObjectOfType<FloatingSpawner>(true);
    LinkSlotList f("FloatingSpawner");
    // Empty on purpose: the built-in salvage models.
    f.Optional("templateFor", spawner && spawner->templateFor);
    append(f.Take());

    auto* ui = scene.FindObjectOfType<UIManager>(true);
    // The bar is reached through the interface, so a missing UIManager and a UIManager without a
    // bar look the same: both hooks count as unfilled.
    ModeBar* bar = ui ? ui->modeBar : nullptr;
    LinkSlotList m("ModeBar");
    m.Required("fishingChoosing", bar && bar->fishingChoosing);
    m.Required("cancelFishingChoice", bar && bar->cancelFishingChoice);
    append(m.Take());

    auto* expeditions = scene.FindObjectOfType<ExpeditionManager>(true);
    LinkSlotList e("ExpeditionManager");
    e.Required("showResult", expeditions && expeditions->showResult);
    append(e.Take());

    auto* ads = scene.FindObjectOfType<AdService>(true);
    all.push_back({"AdService.mockProvider", ads && ads->mockProvider.Get(), false});
    auto* achievements = scene.FindObjectOfType<AchievementManager>(true);
    // The 2 matches the cutscene and fishing holds added in WireManagers. With only one of them
    // the record is unfilled. If a third hold is added, raise the number too, or a missing one
    // would go unnoticed.
    all.push_back({"AchievementManager.toastHolds", achievements && achievements->ToastHoldCount() >= 2, false});
    return all;
}

// Gives the names of the required slots that are unfilled at the moment of the call. Called before
// the managers have started, it would also list the slots they fill themselves, so the result is
// meaningful only after that.
std::vector<std::string> SceneWiring::EmptySlots(engine::Scene& scene) {
    std::vector<std::string> empty;
    for (const LinkSlot& s : Slots(scene))
        if (!s.filled && !s.optional) empty.push_back(s.name);
    return empty;
}

}  // namespace game
