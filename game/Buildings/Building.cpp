/*
 * Holds the behaviour shared by every building: level and look, staffing, output efficiency and
 * paid upgrades. Init binds the definition and tile and must run before the other methods give
 * useful answers; until then most of them fall back to neutral values because def_ is null. The
 * level drives price, scale, model and multipliers, so TryUpgrade changes it once and then
 * refreshes what depends on it. Staffing and efficiency are worked out on each call from the
 * worker pointer and the shared RaftLinks callbacks, and a callback that is not set is skipped.
 */
#include "Buildings/Building.h"

#include <algorithm>
#include <cmath>

#include "Buildings/BuildingModels.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// --- Virtual operations --------------------------------------------------------

Cost Building::UpgradeCost() const {
    // The exponent is the current level, so even the first upgrade is multiplied. With a
    // multiplier of 2, going from level 1 costs twice the base cost and from level 3 eight times.
    if (!def_) return {};
    return def_->cost.Scaled(std::pow(static_cast<double>(def_->upgradeCostMul), static_cast<double>(level_)));
}

int Building::HeightLayers() const {
    if (!def_) return 1;
    return def_->heightLayers < 2 ? 1 : def_->heightLayers;
}

int Building::HabitabilityContribution() const {
    if (!def_) return 0;
    // Integer division adds a point every second level: levels 1 and 2 add 0, levels 3 and 4 add
    // 1, level 5 adds 2. Zero or negative values stay the same at every level.
    if (def_->habitability > 0) return def_->habitability + (level_ - 1) / 2;
    return def_->habitability;
}

void Building::Init(const BuildingDefinition* def, RaftTile* tile, int level) {
    def_ = def;
    tile_ = tile;
    // A definition with a broken maximum still stands at level 1.
    const int maxLevel = def ? std::max(def->maxLevel, 1) : 1;
    // A saved level above the maximum is cut down, so 7 with a maximum of 5 becomes 5. The level
    // must be set before ApplyLevelVisual, which reads it for both scale and model.
    level_ = level <= 0 ? 1 : std::min(level, maxLevel);
    ApplyLevelVisual();
    if (needWorkerIcon) needWorkerIcon->SetActive(false);
    iconShown_ = false;
}

void Building::ApplyLevelVisual() {
    if (visual) visual->SetLocalScale(glm::vec3(VisualScale()));
    if (levelModel && def_) levelModel->SetMesh(BuildingModels::Model(*def_, level_));
}

void Building::Update() {
    if (!needWorkerIcon || !RaftLinks::I().Started()) return;
    const bool want = NeedsWorker();
    // Comparing with ActiveSelf as well puts the marker right if other code has toggled it. On
    // frames without a difference SetActive is not called.
    if (want != iconShown_ || want != needWorkerIcon->ActiveSelf()) {
        needWorkerIcon->SetActive(want);
        iconShown_ = want;
    }
}

bool Building::TryGetRate(ResourceType& type, double& perSecond) const {
    // Both outputs are written even though the answer is false, so a caller never reads an unset
    // value.
    type = ResourceType::Wood;
    perSecond = 0;
    return false;
}

std::string Building::StatsText(int level) const {
    if (!def_) return {};
    std::string text;
    if (def_->popBonus > 0)
        text = engine::Format(kPopText, level + def_->popBonus - 1);
    else if (def_->kind == BuildingKind::Wall)
        text = engine::Format(kWallText, static_cast<double>(def_->defense) * 100.0);
    else
        text = def_->description;
    return text + HabitText();
}

// --- Upgrades and animation ------------------------------------------------------

bool Building::TryUpgrade() {
    if (!def_ || IsMaxLevel() || !CanUpgradeStructurally()) return false;
    const RaftLinks& links = RaftLinks::I();
    ResourceBank* bank = links.Bank();
    Inventory* items = links.Items();
    // Both prices are read before the level rises, since UpgradeCost depends on level_.
    const Cost cost = UpgradeCost();
    const std::vector<ItemAmount> needed = UpgradeItems();
    // Entries without an item or with no amount do not count as a price, so a missing inventory
    // blocks only upgrades that really ask for items.
    const bool asksItems = std::any_of(needed.begin(), needed.end(),
                                       [](const ItemAmount& a) { return a.item && a.amount > 0; });
    if (!bank || !bank->CanAfford(cost)) return false;
    if (asksItems && (!items || !items->Has(needed))) return false;
    // Resources first: the bank's payment is all-or-nothing, and items (kept
    // fish among them) cannot be handed back exactly once taken. Should the
    // item payment still fail, the resources go back to the bank.
    if (!bank->TrySpend(cost)) return false;
    if (asksItems && !items->TrySpend(needed)) {
        bank->Add(cost);
        return false;
    }
    // The level rises only after both payments succeed. The model, the scale and OnLevelChanged
    // below all rely on the new value.
    ++level_;
    if (links.addStat) links.addStat(AchStat::UpgradesBought, 1);
    ApplyLevelVisual();
    if (visual) {
        const float s = VisualScale();
        Tween::Scale(visual, glm::vec3(0.6f * s), glm::vec3(s), 0.5f, Ease::OutElastic);
    }
    OnLevelChanged();
    return true;
}

void Building::PlayBuildAnimation() {
    if (!visual) return;
    // The animation ends at VisualScale, not at 1, so a building placed above level 1 finishes at
    // the size ApplyLevelVisual gave it.
    Tween::Scale(visual, {0.2f, 0.01f, 0.2f}, glm::vec3(VisualScale()), 0.55f, Ease::OutElastic);
}

std::string Building::HabitText() const {
    if (!def_ || def_->habitability == 0) return {};
    // The minus text has no sign of its own because the negative number brings it.
    return engine::Format(def_->habitability > 0 ? kHabitPlus : kHabitMinus, def_->habitability);
}

// --- Derived values --------------------------------------------------------------

RaftGrid* Building::Grid() const { return tile_ ? tile_->Grid() : nullptr; }

// Level 1 gives 1.0 and level 3 gives 2.2.
float Building::LevelMulFor(int level) { return 1.0f + 0.6f * static_cast<float>(level - 1); }

float Building::VisualScale() const { return 1.0f + 0.07f * static_cast<float>(level_ - 1); }

// Uses the definition's raw maximum, so a maximum of 0 counts as reached at level 1 and TryUpgrade
// refuses.
bool Building::IsMaxLevel() const { return def_ && level_ >= def_->maxLevel; }

// Looks only at assignment. A worker who is assigned but not working hides the marker, yet
// IsStaffed can still be false.
bool Building::NeedsWorker() const { return def_ && def_->needsWorker && !worker_; }

bool Building::IsStaffed() const {
    if (!def_ || !def_->needsWorker) return true;
    const RaftLinks& links = RaftLinks::I();
    if (worker_) return links.workerWorking && links.workerWorking(*worker_);
    return links.HasTech(TechFeature::Automation);
}

float Building::WorkerFactor() const {
    if (!def_ || !def_->needsWorker) return 1.0f;
    const RaftLinks& links = RaftLinks::I();
    const bool working = worker_ && links.workerWorking && links.workerWorking(*worker_);
    // An assigned worker who is not working counts the same as no worker here: half speed with
    // Automation, otherwise none.
    if (!working) return links.HasTech(TechFeature::Automation) ? 0.5f : 0.0f;
    if (links.workerEfficiency)
        if (auto e = links.workerEfficiency(*worker_, def_->workerSpecialty)) return *e;
    return 1.0f;
}

float Building::Efficiency() const {
    const RaftLinks& links = RaftLinks::I();
    const float hunger = links.survivorsHungry && links.survivorsHungry() ? links.Config().hungryEfficiency : 1.0f;
    float worker = 1.0f;
    if (def_ && def_->needsWorker) worker = (1.0f + links.RelicBonus(RelicStat::WorkerSpeed)) * WorkerFactor();
    const float habit = links.habitabilityFactor ? links.habitabilityFactor() : 1.0f;
    float aura = 0.0f;
    if (RaftGrid* grid = Grid(); grid && tile_) aura = grid->AuraAt(tile_->Coord(), "wind_turbine");
    // The factors multiply, so a zero in one stops output. With hunger 0.5, a relic bonus of 0.2,
    // a worker factor of 1, habitability 1 and an aura of 0.1, the result is 0.5 × 1.2 × 1 × 1.1 =
    // 0.66.
    return hunger * worker * habit * (1.0f + aura);
}

glm::vec3 Building::WorkPointRaftLocal() const {
    RaftGrid* grid = Grid();
    engine::Transform* root = grid ? grid->Root() : nullptr;
    const glm::vec3 world =
        workPoint ? workPoint->Position() : transform().Position() - transform().Forward() * 0.7f;
    // Without a stand point the place is 0.7 behind the building. Without a raft root the world
    // position is returned unconverted.
    return root ? root->InverseTransformPoint(world) : world;
}

glm::vec3 Building::TopPosition() const { return transform().Position() + glm::vec3(0.0f, 2.2f, 0.0f); }

}  // namespace game
