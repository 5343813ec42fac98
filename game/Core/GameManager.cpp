#include "Core/GameManager.h"

#include "Fishing/FishingController.h"

#include "Diving/DiveController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Ads/AdText.h"
#include "Audio/AudioManager.h"
#include "Build/BuildController.h"
#include "Combat/EnemyDirector.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Core/GameEvents.h"
#include "Core/LightingController.h"
#include "Core/WeatherDirector.h"
#include "Core/IHubRaft.h"
#include "Core/IHubRelics.h"
#include "Core/IHubUI.h"
#include "Core/Inventory.h"
#include "Core/ExpeditionManager.h"
#include "Core/ResearchManager.h"
#include "Core/TutorialController.h"
#include "Core/SaveSystem.h"
#include "Data/BuildingDefinition.h"
#include "Data/TechDefinition.h"
#include "Data/ResourceInfo.h"
#include "Data/UpgradeDefinition.h"
#include "FX/FXManager.h"
#include "Floating/FloatingSpawner.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "Ocean/OceanWaves.h"
#include "Platform/IPlatformAccount.h"
#include "Platform/PlatformAccount.h"
#include "Survivors/SurvivorManager.h"
#include "Relics/RelicManager.h"
#include "Story/StoryManager.h"
#include "UI/UIManager.h"
#include "Util/PrefabPool.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

namespace {

constexpr int kFrameRateCap = 60;

// New-feature lines of the level-up banner.
constexpr const char* kColonyFeature = "幸存者名册 · 特长分工 · 宜居度";
constexpr const char* kResearchFeature = "科研 · 仓库 · 钓鱼 · 老莫商店";
constexpr const char* kExpeditionFeature = "远航（研究「航海术」后建造码头）";

void AppendLine(std::string& buffer, const std::string& line) {
    if (!buffer.empty()) buffer += "\n";
    buffer += line;
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::I() { return instance_.Get(); }

// --- Scene start --------------------------------------------------------

void GameManager::Awake() {
    // 1. The one hub.
    instance_.Reset(this);
    // 2. Subscribers of a previous scene are dropped.
    GameEvents::Reset();
    // 3. The pool forgets instances of a previous scene.
    PrefabPool::Clear();
    // 4. Frame-rate cap (the app loop honours it where it can).
    engine::Time::SetTargetFrameRate(kFrameRateCap);
    // 5. Managers, once, by type.
    FindManagers();
    // 6. The save, or a new game when there is none (or it is unreadable).
    std::optional<SaveData> loaded = SaveSystem::Load();
    save_ = std::make_unique<SaveData>(loaded ? std::move(*loaded) : SaveSystem::NewGame(config));
    saveRetired_ = false;
    // 7. Repair older files.
    SaveSystem::Migrate(*save_);
    // 8. Live balances over the saved ones (negatives become 0).
    bank_ = std::make_unique<ResourceBank>(save_->resources);
    // 9. Items, fish, rods and baits (a first rod when none is owned).
    inventory_ = std::make_unique<game::Inventory>(*save_, config);
}

void GameManager::FindManagers() {
    const engine::Scene& s = scene();
    // In this order: RaftGrid, HookController, FloatingSpawner,
    // SurvivorManager, EnemyDirector, WeatherDirector, FXManager,
    // AudioManager, UIManager, CameraController, BuildController,
    // TutorialController, LightingController, RelicManager, DiveController,
    // StoryManager, ResearchManager, ExpeditionManager, FishingController,
    // AchievementManager. Each manager's own line (raft_ = s.FindObjectOfType
    // <RaftGrid>() and so on) joins here with its component; until then the
    // reference stays nullptr.

    // The interfaces the hub calls, implemented by the raft grid, the UI hub
    // and the relic manager.
    raftLink_ = s.FindObjectOfType<IHubRaft>();
    raft_ = s.FindObjectOfType<RaftGrid>();
    hooks_ = s.FindObjectOfType<HookController>();
    spawner_ = s.FindObjectOfType<FloatingSpawner>();
    fx_ = s.FindObjectOfType<FXManager>();
    audio_ = s.FindObjectOfType<AudioManager>();
    cam_ = s.FindObjectOfType<CameraController>();
    build_ = s.FindObjectOfType<BuildController>();
    research_ = s.FindObjectOfType<ResearchManager>();
    expeditions_ = s.FindObjectOfType<ExpeditionManager>();
    achievements_ = s.FindObjectOfType<AchievementManager>();
    uiLink_ = s.FindObjectOfType<IHubUI>();
    ui_ = s.FindObjectOfType<UIManager>();
    relics_ = s.FindObjectOfType<RelicManager>();
    relicLink_ = s.FindObjectOfType<IHubRelics>();
    survivors_ = s.FindObjectOfType<SurvivorManager>();
    enemies_ = s.FindObjectOfType<EnemyDirector>();
    weather_ = s.FindObjectOfType<WeatherDirector>();
    lighting_ = s.FindObjectOfType<LightingController>();
    tutorial_ = s.FindObjectOfType<TutorialController>();
    story_ = s.FindObjectOfType<StoryManager>();
    fishing_ = s.FindObjectOfType<FishingController>();
    dive_ = s.FindObjectOfType<DiveController>();
}

const SoundLibrary& GameManager::Sounds() const {
    static const SoundLibrary none;
    return audio_ ? audio_->sounds : none;
}

// --- First frame ----------------------------------------------------------

void GameManager::Start() {
    // 1. Tiles, floors and buildings from the save.
    if (raftLink_) raftLink_->Build(*save_);
    // 2. Survivor figures (an old save's plain head count becomes people).
    if (survivors_) survivors_->SpawnInitial(save_->survivors);
    // 3. Counting starts here, after every component is set up.
    if (achievements_) achievements_->Init();
    // 4. Sound switches, then the sea's ambience.
    if (audio_) {
        audio_->SetMusicOn(save_->musicOn);
        audio_->SetSfxOn(save_->sfxOn);
        audio_->PlayAmbience();
    }
    // Timers of a save written under a clock that ran ahead are cut back.
    ClampTimers();
    // 5. Before this run's first save, so it measures the time since the
    //    previous run's last save.
    pendingOffline_ = ComputeOffline();
    // What loading had to repair is named once, and the player's original
    // file is copied aside before anything is written over it.
    SaveSystem::KeepRepairedOriginal();
    // 6. Ad wording in every text of the scene, inactive ones included.
    AdText::FixScene(scene());
    // 7. The account's sign-in flow; the title screen follows its status.
    PlatformAccount::Current().Init([](bool) {});
    // 8. The title screen, whose start action is BeginGame.
    // The UI may keep the action past this hub's life (a scene reload).
    if (uiLink_) {
        engine::Weak<GameManager> self(this);
        uiLink_->ShowTitle([self] {
            if (GameManager* hub = self.Get()) hub->BeginGame();
        });
    } else if (beginWithoutTitle) {
        BeginGame();
    }
}

void GameManager::BeginGame() {
    if (gameBegun_) return;
    gameBegun_ = true;
    // A new game watches the prologue first; gameplay begins when it ends.
    if (story_ && story_->HasUnseenPrologue() && save_->tutorialStep == 0) {
        if (cam_) cam_->titleMode = false;
        engine::Weak<GameManager> self(this);
        story_->PlayPrologue([self] {
            if (GameManager* hub = self.Get()) hub->BeginGameplay();
        });
        return;
    }
    BeginGameplay();
}

void GameManager::BeginGameplay() {
    if (started_) return;
    // 1.
    started_ = true;
    autosaveTimer_ = 0;
    // 2.
    if (audio_) audio_->PlayMusic(audio_->sounds.musicMain);
    // 3.
    if (cam_) cam_->titleMode = false;
    // 4. The tutorial resumes at the saved step.
    if (tutorial_) tutorial_->Begin(save_->tutorialStep);
    // 5. Offer the offline reward.
    if (uiLink_ && !pendingOffline_.IsZero()) {
        engine::Weak<GameManager> self(this);
        uiLink_->ShowOffline(pendingOffline_, [self](float mul) {
            if (GameManager* hub = self.Get()) hub->ClaimOffline(mul);
        });
    }
}

bool GameManager::ClaimOffline(float mul) {
    if (offlineClaimed_ || !bank_ || pendingOffline_.IsZero() || !(mul > 0) || !std::isfinite(mul)) return false;
    offlineClaimed_ = true;
    const Cost paid = pendingOffline_ * static_cast<double>(mul);
    for (ResourceType t : ResourceInfo::All)
        if (paid[t] > 0) bank_->Add(t, paid[t]);
    return true;
}

// --- Every frame -----------------------------------------------------------

void GameManager::Update() {
    OceanWaves::SetTime(static_cast<float>(engine::Time::TimeSinceStart()));
    if (raftLink_) OceanWaves::SetCalmRadius(raftLink_->Radius());
    OceanWaves::PushToShaders();
    if (save_) ClampTimers();

    SaveSystem::ReportWriteFailures();
    if (!started_) return;
    autosaveTimer_ += engine::Time::UnscaledDeltaTime();
    if (autosaveTimer_ >= autosaveInterval) {
        autosaveTimer_ = 0;
        SaveNow();
    }
}

// --- Save points -------------------------------------------------------------

void GameManager::SaveNow() {
    // 1. Nothing to write after ResetProgress; without the raft the save
    //    would lose the player's tiles.
    if (!HasSave() || !raftLink_) return;
    SaveData& s = *save_;
    // 2.
    s.resources = bank_->ToCost();
    // 3.
    raftLink_->WriteTo(s);
    // 4.
    if (survivors_) s.survivors = survivors_->Count();
    // 5. Net production, the survivors' food upkeep taken off the food
    //    part. The food part may go negative; the offline reward clamps it.
    s.productionPerSec = raftLink_->ProductionPerSecond();
    if (survivors_) s.productionPerSec.food -= static_cast<double>(survivors_->FoodPerMinute()) / 60.0;
    // 6. The tutorial's step.
    if (tutorial_) s.tutorialStep = tutorial_->step;
    // 7. Stamps lastSaveUnix and serialises; the flushed write runs on the
    //    writer's thread so the frame does not wait for the disk.
    SaveSystem::SaveInBackground(s);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused && started_) SaveNow();
}

void GameManager::OnApplicationQuit() {
    if (started_ && HasSave()) SaveNow();
    // The process ends after this: the last save is on disk first.
    SaveSystem::FinishWrites();
}

bool GameManager::ResetProgress() {
    if (!SaveSystem::Delete()) {
        // Reloading now would load the old file again and look like a reset
        // that silently did nothing.
        engine::Log::Error("Reset progress failed: the save file could not be deleted");
        if (uiLink_) uiLink_->ShowToast(kResetFailedToast, 3);
        return false;
    }
    // The record stays readable for the rest of this frame, but no save
    // point of the closing scene may write it back.
    saveRetired_ = true;
    scene().RequestReload();
    return true;
}

// --- Raft level -----------------------------------------------------------------

int GameManager::RaftLevelIndex() const {
    const int count = std::max(1, static_cast<int>(config.levels.size()));
    return std::clamp(save_ ? save_->raftLevel : 1, 1, count);
}

const RaftLevel& GameManager::LevelData() const {
    static const RaftLevel kNoLevel;
    if (config.levels.empty()) return kNoLevel;
    return config.levels[RaftLevelIndex() - 1];
}

const RaftLevel* GameManager::NextLevelData() const {
    const int index = RaftLevelIndex();
    if (index >= static_cast<int>(config.levels.size())) return nullptr;
    return &config.levels[index];
}

void GameManager::OnTilesChanged() {
    if (!save_) return;
    const int tiles = raftLink_ ? raftLink_->TileCount() : 0;
    while (const RaftLevel* next = NextLevelData()) {
        if (tiles < next->tileThreshold) break;
        save_->raftLevel = RaftLevelIndex() + 1;
        LevelUp();
    }
}

std::string GameManager::LevelUpDetails(int level) const {
    std::string buffer;
    // Buildings this level unlocks (those behind research unlock there).
    bool first = true;
    for (const auto& def : config.buildings) {
        if (def->unlockLevel != level || def->requiredTech) continue;
        buffer += first ? "解锁：" : "、";
        buffer += def->displayName;
        first = false;
    }
    const char* feature = nullptr;
    if (level == config.colonyUnlockLevel) feature = kColonyFeature;
    else if (level == config.researchUnlockLevel) feature = kResearchFeature;
    else if (level == config.expeditionUnlockLevel) feature = kExpeditionFeature;
    if (feature) AppendLine(buffer, std::string("新玩法：") + feature);

    const int count = static_cast<int>(config.levels.size());
    if (level >= 1 && level <= count) {
        const RaftLevel& d = config.levels[level - 1];
        const RaftLevel* prev = level >= 2 ? &config.levels[level - 2] : nullptr;
        if (d.pirates && !(prev && prev->pirates)) AppendLine(buffer, "小心！海盗开始出没");
        if (d.storms && !(prev && prev->storms)) AppendLine(buffer, "风暴会带来大量物资");
    }
    return buffer;
}

void GameManager::LevelUp() {
    const int level = RaftLevelIndex();
    const RaftLevel& d = LevelData();
    // 1. New tile skin.
    if (raftLink_) raftLink_->ApplySkin(d.tileSkin, true);
    // 2.
    if (audio_) audio_->Play(audio_->sounds.levelUp, 1.0f, 0.0f);
    // 3.
    if (fx_) {
        const glm::vec3 root = raftLink_ ? raftLink_->RootPosition() : glm::vec3(0.0f);
        const float radius = raftLink_ ? raftLink_->Radius() : 3.0f;
        fx_->Spawn(fx_->confetti, root + glm::vec3(0, 2, 0), radius * 0.15f + 1.0f);
    }
    if (cam_) cam_->Shake(0.25f, 0.4f);
    // 4.–5. The banner.
    if (uiLink_)
        uiLink_->ShowBanner(kLevelUpTitle, engine::Format(kLevelUpSubtitle, d.name, LevelUpDetails(level)),
                            BannerStyle::LevelUp);
    // 6.
    if (uiLink_) uiLink_->ShowLevelUpGift(level);
    // 7.
    GameEvents::RaiseLevelUp(level);
    // 8.
    SaveNow();
    // 9. The flag reaches the file with the next save.
    if (level == static_cast<int>(config.levels.size()) && save_ && !save_->victoryShown) {
        save_->victoryShown = true;
        if (uiLink_) uiLink_->ShowToast(kVictoryToast, 5);
    }
}

// --- Multipliers -------------------------------------------------------------------

float GameManager::ProductionMultiplier() const {
    const float boost = BoostActive() ? 2.0f : 1.0f;
    return boost * (1.0f + 0.6f * static_cast<float>(RaftLevelIndex() - 1));
}

double GameManager::ItemValueMultiplier() const {
    const float relic = relicLink_ ? relicLink_->Bonus(RelicStat::ItemValue) : 0.0f;
    return LevelData().itemValueMul * UpgradeValue(UpgradeType::ItemValue) * (1.0f + relic);
}

// --- Global upgrades ------------------------------------------------------------------

int GameManager::UpgradeLevel(UpgradeType t) const {
    return save_ ? save_->UpgradeLevel(static_cast<int>(t)) : 0;
}

float GameManager::UpgradeValue(UpgradeType t) const {
    const UpgradeDefinition* d = config.GetUpgrade(t);
    return d ? d->ValueAt(UpgradeLevel(t)) : 1.0f;
}

bool GameManager::TryBuyUpgrade(UpgradeType t) {
    const UpgradeDefinition* d = config.GetUpgrade(t);
    if (!d || !save_ || !bank_) return false;
    const int level = UpgradeLevel(t);
    if (level >= d->maxLevel) return false;
    if (!bank_->TrySpend(Cost(0, 0, 0, d->CostAt(level)))) return false;
    save_->SetUpgradeLevel(static_cast<int>(t), level + 1);
    GameEvents::RaiseUpgradeBought();
    return true;
}

// --- Boost ---------------------------------------------------------------------------------

bool GameManager::BoostActive() const { return save_ && engine::Time::WallClock() < save_->boostEndUnix; }

float GameManager::BoostRemaining() const {
    if (!save_) return 0;
    return static_cast<float>(std::max<int64_t>(0, save_->boostEndUnix - engine::Time::WallClock()));
}

void GameManager::StartBoost(float seconds) {
    if (!save_ || !std::isfinite(seconds) || seconds < 1) return;
    const int64_t now = engine::Time::WallClock();
    const int64_t add = std::min(engine::SecondsToInt64(seconds), kMaxBoostSeconds);
    save_->boostEndUnix = std::min(std::max(save_->boostEndUnix, now) + add, now + kMaxBoostSeconds);
}

void GameManager::ClampTimers() {
    if (!save_) return;
    SaveData& s = *save_;
    const int64_t now = engine::Time::WallClock();
    // Set back while the game runs: every end moves back by the same span,
    // so each timer keeps exactly the time it had left.
    if (lastClock_ > now) {
        const int64_t back = lastClock_ - now;
        auto shift = [back](int64_t& t) {
            if (t > std::numeric_limits<int64_t>::min() + back) t -= back;
        };
        shift(s.boostEndUnix);
        shift(s.luckyEndUnix);
        if (!s.researching.empty()) shift(s.researchEndUnix);
        for (int64_t& c : s.adCooldowns) shift(c);
        for (ExpeditionSave& e : s.expeditions) {
            shift(e.startUnix);
            shift(e.endUnix);
        }
    }
    lastClock_ = now;
    // Across runs the span is not known; no timer runs longer than its
    // whole length from now.
    auto cap = [now](int64_t& end, int64_t length) {
        if (end - now > length) end = now + length;
    };
    cap(s.boostEndUnix, kMaxBoostSeconds);
    cap(s.luckyEndUnix, kMaxLuckySeconds);
    for (int64_t& c : s.adCooldowns) cap(c, kMaxAdCooldownSeconds);
    // The running research lasts at most its tech's time (relics only
    // shorten it); a second of slack covers the rounding at its start.
    if (!s.researching.empty())
        if (const TechDefinition* t = config.GetTech(s.researching))
            cap(s.researchEndUnix, engine::SecondsToInt64(std::max(1.0f, t->researchSeconds)) + 1);
    // A voyage cannot have begun in the future: its start and end move back
    // together, so its length stays what it was.
    for (ExpeditionSave& e : s.expeditions) {
        if (e.startUnix <= now) continue;
        const int64_t ahead = e.startUnix - now;
        e.startUnix = now;
        e.endUnix = e.endUnix > std::numeric_limits<int64_t>::min() + ahead ? e.endUnix - ahead : now;
    }
}

// --- Packs and offline earnings -------------------------------------------------------------

Cost GameManager::SupplyPack(const Cost& c) const {
    const double mul = ItemValueMultiplier();
    Cost out;
    for (ResourceType t : ResourceInfo::All) {
        // The multiplier is a single-precision value, so 10 × 1.7 reads
        // 17.0000005 and 80 × 1.2 reads 96.0000038. The noise grows with the
        // amount, so the slack does too; it never takes off a real fraction.
        const double v = c[t] * mul;
        const double slack = ResourceBank::kSlack * std::max(1.0, std::fabs(v));
        out[t] = std::isfinite(v) ? std::ceil(v - slack) : 0;
    }
    return out;
}

void GameManager::GrantPack(const Cost& c, const glm::vec3& at) {
    if (!bank_) return;
    for (ResourceType t : ResourceInfo::All) {
        const double part = c[t];
        if (!(part > 0) || !std::isfinite(part)) continue;
        bank_->Add(t, part);
        if (uiLink_) uiLink_->FlyResource(t, part, at);
    }
    if (audio_) audio_->Play(audio_->sounds.chestOpen, 1.0f, 0.05f);
    if (fx_) fx_->Spawn(fx_->coinBurst, at, 1.5f);
}

Cost GameManager::ComputeOffline() const {
    if (!save_ || save_->lastSaveUnix <= 0) return {};
    const int64_t dt = engine::Time::WallClock() - save_->lastSaveUnix;
    // Also covers a clock that moved backwards.
    if (dt < kMinOfflineSeconds) return {};
    const float t = std::min(static_cast<float>(dt), std::max(0.0f, config.offlineMaxSeconds));
    const Cost reward = save_->productionPerSec * static_cast<double>(t * config.offlineEfficiency);
    Cost out;
    for (ResourceType r : ResourceInfo::All) {
        const double part = reward[r];
        out[r] = std::isfinite(part) ? std::floor(std::max(0.0, part)) : 0;
    }
    return out;
}

}  // namespace game
