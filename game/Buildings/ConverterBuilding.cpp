/*
 * Runs a recipe in two steps that share one cost: CanProduce tests the bank and then the
 * inventory, and Produce spends from both and adds the output. The test leaves its result in
 * missingInputs_, which Update reads after the base class's update to decide on a shortage
 * warning. Produce tests again through the TrySpend calls, so it does not rely on an earlier
 * CanProduce still being true.
 */
#include "Buildings/ConverterBuilding.h"

#include <algorithm>
#include <cmath>

#include "Buildings/BuildingFeedback.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/ItemDefinition.h"
#include "Data/ItemListUtil.h"
#include "Data/QualityInfo.h"
#include "Data/SpecialtyInfo.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// Entries without an item or with an amount of zero or less ask for nothing, so a list of only
// such entries works without an inventory.
bool AsksItems(const std::vector<ItemAmount>& list) {
    return std::any_of(list.begin(), list.end(), [](const ItemAmount& a) { return a.item && a.amount > 0; });
}

}  // namespace

Cost ConverterBuilding::InputCost() const {
    if (!def_) return {};
    return def_->inputResources.Scaled(static_cast<double>(LevelMul()));
}

int ConverterBuilding::OutputCount(int level) const {
    const int perCycle = def_ ? def_->outputAmount : 1;
    // nearbyint rounds halves to even in the default rounding mode. With an outputAmount of 1,
    // level 2 gives 1.5 and level 4 gives 2.5, and both yield 2.
    const double n = std::nearbyint((1.0 + 0.5 * static_cast<double>(level - 1)) * static_cast<double>(perCycle));
    return std::max(1, static_cast<int>(n));
}

bool ConverterBuilding::CanProduce() {
    if (!def_ || !def_->outputItem) {
        // A building without a recipe is idle, not short of inputs, so Update must not warn for
        // it.
        missingInputs_ = false;
        return false;
    }
    const RaftLinks& links = RaftLinks::I();
    ResourceBank* bank = links.Bank();
    if (!bank || !bank->CanAfford(InputCost())) {
        missingInputs_ = true;
        return false;
    }
    const Inventory* items = links.Items();
    const bool held = !AsksItems(def_->inputItems) || (items && items->Has(def_->inputItems));
    missingInputs_ = !held;
    return held;
}

void ConverterBuilding::Update() {
    ProducerBuilding::Update();
    if (!RaftLinks::I().Started() || !def_) return;
    warnTimer_ -= engine::Time::DeltaTime();
    // The timer keeps falling below zero while nothing is missing, so a new shortage warns without
    // delay.
    if (!missingInputs_ || !IsStaffed() || warnTimer_ > 0) return;
    RaftGrid* grid = Grid();
    // Returning before the timer is reset lets the warning appear as soon as the storey is shown.
    if (grid && tile_ && !grid->IsLayerVisible(tile_->Layer())) return;
    warnTimer_ = kWarnInterval;
    BuildingFeedback::FloatText(kShortage, TopPosition(), {1.0f, 0.55f, 0.45f, 1.0f}, 0.7f);
}

void ConverterBuilding::Produce() {
    if (!def_ || !def_->outputItem) return;
    const RaftLinks& links = RaftLinks::I();
    ResourceBank* bank = links.Bank();
    Inventory* items = links.Items();
    const Cost cost = InputCost();
    if (!bank || !bank->TrySpend(cost)) return;
    if (AsksItems(def_->inputItems) && (!items || !items->TrySpend(def_->inputItems))) {
        // Uses the same cost that was spent, so the refund matches exactly.
        bank->Add(cost);
        return;
    }
    const int amount = OutputCount(level_);
    if (items) items->Add(def_->outputItem, amount);
    BuildingFeedback::FloatText(engine::Format(kOutputText, def_->outputItem->displayName, amount), TopPosition(),
                                QualityInfo::Color(def_->outputItem->quality), 0.8f);
    Tween::Punch(visual, 0.18f, 0.3f);
}

bool ConverterBuilding::TryGetRate(ResourceType& type, double& perSecond) const {
    type = ResourceType::Wood;
    perSecond = 0;
    return false;
}

std::string ConverterBuilding::StatsText(int level) const {
    if (!def_) return {};
    // Scaled for the level asked about, not the building's own, so another level can be previewed.
    // Input items are not scaled by level.
    std::string inputs = NumberFormat::CostText(def_->inputResources.Scaled(static_cast<double>(LevelMulFor(level))));
    const std::string itemLine = ItemListUtil::CostLine(def_->inputItems, nullptr);
    if (!inputs.empty() && !itemLine.empty()) inputs += "  ";
    inputs += itemLine;
    const std::string output =
        def_->outputItem ? QualityInfo::Rich(def_->outputItem->quality, def_->outputItem->displayName) : "?";
    std::string text = engine::Format(kStatsText, def_->cycleSeconds, inputs, output, OutputCount(level));
    if (def_->needsWorker) text += "\n需要 1 名工人（" + SpecialtyInfo::Name(def_->workerSpecialty) + "最佳）";
    return text + HabitText();
}

}  // namespace game
