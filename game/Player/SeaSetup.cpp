#include "Player/SeaSetup.h"

#include <string>

#include "Audio/AudioManager.h"
#include "Build/BuildController.h"
#include "Combat/EnemyDirector.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "FX/FXManager.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Player/HookController.h"
#include "Player/PlayerRig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Relics/RelicManager.h"
#include "Story/StoryManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// The effect template of a name the sea uses; nullptr for others.
const engine::Template* EffectNamed(const FXManager& fx, const std::string& name) {
    if (name == "splashSmall") return fx.splashSmall;
    if (name == "collect") return fx.collect;
    if (name == "coinBurst") return fx.coinBurst;
    if (name == "wakeFoam") return fx.wakeFoam;
    return nullptr;
}

}  // namespace

SeaSetup::Parts SeaSetup::Build(engine::Scene& scene, engine::Transform* heroParent) {
    Parts parts;
    parts.spawner = scene.CreateObject("FloatingSpawner")->AddComponent<FloatingSpawner>();
    parts.hero = PlayerRig::CreateHero(scene, heroParent, glm::vec3(0.0f));
    parts.hooks = PlayerRig::CreateHooks(scene, kHooks);
    parts.hooks->hero = parts.hero;
    if (RaftGrid* raft = scene.FindObjectOfType<RaftGrid>(true)) raft->hero = &parts.hero->gameObject();
    return parts;
}

void SeaSetup::Link(engine::Scene& scene) {
    SeaLinks::Reset();
    SeaLinks& sea = SeaLinks::I();

    if (RaftGrid* grid = scene.FindObjectOfType<RaftGrid>(true)) {
        engine::Weak<RaftGrid> raft(grid);
        sea.isOnRaft = [raft](const glm::vec3& p, float margin) {
            RaftGrid* r = raft.Get();
            return r && r->IsOnRaft(p, margin);
        };
        sea.cellCentre = [raft](const glm::vec3& p) {
            RaftGrid* r = raft.Get();
            return r ? r->CoordToWorld(r->WorldToCoord(p)) : p;
        };
        sea.spawnBonus = [raft] {
            RaftGrid* r = raft.Get();
            return r ? r->SpawnBonus() : 0.0f;
        };
        sea.tapRaft = [raft](const engine::Ray& ray) {
            RaftGrid* r = raft.Get();
            RaftTile* tile = nullptr;
            if (!r || !r->TryPickTile(ray, tile) || !tile) return RaftTap::None;
            // A building answers with its info panel (the live hub's, so the
            // link survives reloads).
            if (Building* b = tile->GetBuilding()) {
                GameManager* hub = GameManager::I();
                if (UIManager* ui = hub ? hub->UI() : nullptr) ui->ShowBuildingInfo(b);
                return RaftTap::Building;
            }
            if (tile->Layer() == 0 && tile->Coord() == RaftGrid::HeroCoord) return RaftTap::HeroTile;
            return RaftTap::Other;
        };
    }

    if (AudioManager* am = scene.FindObjectOfType<AudioManager>(true)) {
        engine::Weak<AudioManager> audio(am);
        sea.playSound = [audio](const std::string& name, float volume, float spread) {
            AudioManager* a = audio.Get();
            if (!a) return;
            if (const SoundLibrary::Clip* clip = a->sounds.Field(name)) a->Play(*clip, volume, spread);
        };
        sea.playRelicSound = [audio](RelicQuality q) {
            if (AudioManager* a = audio.Get()) a->Play(a->sounds.RelicSound(q), 1.0f, 0.0f);
        };
    }

    if (FXManager* fm = scene.FindObjectOfType<FXManager>(true)) {
        engine::Weak<FXManager> fx(fm);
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

    if (CameraController* cc = scene.FindObjectOfType<CameraController>(true)) {
        engine::Weak<CameraController> cam(cc);
        sea.cameraShake = [cam](float strength, float duration) {
            if (CameraController* c = cam.Get()) c->Shake(strength, duration);
        };
    }

    if (BuildController* bc = scene.FindObjectOfType<BuildController>(true)) {
        engine::Weak<BuildController> build(bc);
        sea.buildModeActive = [build] {
            BuildController* b = build.Get();
            return b && b->Active();
        };
        sea.buildExitFrame = [build] {
            BuildController* b = build.Get();
            return b ? b->ExitFrame() : int64_t(-1);
        };
    }

    // The roster: room for castaways, their weight among the salvage and
    // the rescue itself. A roster gone since reads as a full raft.
    if (SurvivorManager* sm = scene.FindObjectOfType<SurvivorManager>(true)) {
        engine::Weak<SurvivorManager> roster(sm);
        sea.survivorCount = [roster] {
            SurvivorManager* r = roster.Get();
            return r ? r->Count() : 0;
        };
        sea.survivorCapacity = [roster] {
            SurvivorManager* r = roster.Get();
            return r ? r->Capacity() : 0;
        };
        sea.arrivalFactor = [roster] {
            SurvivorManager* r = roster.Get();
            return r ? r->ArrivalFactor() : 1.0f;
        };
        sea.tryRescue = [roster](const glm::vec3& at) {
            SurvivorManager* r = roster.Get();
            return r && r->TryRescue(at);
        };
    }

    // Hooks and salvage wait while a cutscene plays.
    if (StoryManager* sm = scene.FindObjectOfType<StoryManager>(true)) {
        engine::Weak<StoryManager> story(sm);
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
}

}  // namespace game
