#pragma once
// DisplayStandBuilding: a stand that shows up to three kept fish.
//
// Each shown fish of a known species adds its displayHabitability to the
// raft, and visiting tourists tip gold every 30 s of scaled time in
// proportion to the fish shown. Fish on the stand are not in the
// inventory's fish list: Put takes a fish out of the inventory, Take and
// demolition give it back, and the stand keeps its fish in its own state
// string (saved in BuildingSave.data):
//
//   "<uid>:<id>:<weight>|<uid>:<id>:<weight>|<uid>:<id>:<weight>"
//
// one entry per slot, an empty slot an empty entry ("||" for an empty
// stand), the weight in the shortest round-trip decimal form with a point.
// A malformed entry loads as an empty slot and leaves the others intact.
// A fish whose species id contains ':' or '|' cannot be written into that
// string, so the stand refuses it (it stays in the inventory).

#include <array>
#include <optional>
#include <string>

#include "Buildings/Building.h"
#include "Core/FishSave.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class FishDefinition;

class DisplayStandBuilding : public Building {
public:
    static constexpr int Slots = 3;
    static constexpr float kTipInterval = 30.0f;
    static constexpr const char* kStatsText =
        "展示 {0}/{1} 条渔获\n每条鱼按品质增加宜居度，游客每分钟打赏 <sprite name=\"gold\">{2}";

    // --- Authored parts (any entry may be missing) ----------------------------
    std::array<engine::MeshRenderer*, Slots> fishMeshes{};  // the fish shown per slot
    std::array<engine::Transform*, Slots> mounts{};         // the turning mount per slot
    std::array<engine::GameObject*, Slots> labels{};        // the name plate per slot

    // --- Slots -------------------------------------------------------------------
    // The fish in slot i, or none (also for i outside 0..2).
    const std::optional<FishSave>& Slot(int i) const;
    int FilledCount() const;
    // Displays a fish taken out of the inventory in slot `index`; a fish
    // already there goes back first. Nothing for a bad index, for a fish
    // the inventory does not hold (the slot is then left empty) or for a
    // species id the state string cannot hold.
    void Put(int index, const std::optional<FishSave>& fish);
    // Gives slot `index`'s fish back to the inventory. Without an
    // inventory the fish stays on the stand.
    void Take(int index);
    // Shows slot i's fish model (scaled by weight), its label, and
    // refreshes the raft's storey visibility; `punch` bounces the model.
    void RefreshVisual(int i, bool punch);

    // --- Values -------------------------------------------------------------------
    // Sum over shown known species of ceil(sellPrice × 0.04 × (quality + 1)).
    double GoldPerMinute() const;
    // Uniform model scale of a fish of `weight` kg: clamp(0.55 + 0.12 ln(w + 1), 0.5, 1.15).
    static float FishScale(float weight);
    // The species record of slot i, or nullptr for an empty slot or unknown species.
    const FishDefinition* SlotDef(int i) const;
    float TipTimer() const { return tipTimer_; }

    // --- Building overrides ----------------------------------------------------------
    // Definition habitability plus each shown known species' displayHabitability
    // (no level bonus).
    int HabitabilityContribution() const override;
    std::string SaveState() const override;
    void LoadState(const std::string& data) override;
    // Demolition: every shown fish goes back to the inventory.
    void OnRemoved() override;
    void Update() override;
    std::string StatsText(int level) const override;

    // The state-string form of a weight (locale independent) and its parse.
    static std::string FormatWeight(float weight);
    static std::optional<float> ParseWeight(const std::string& text);

private:
    void PayTip();

    std::array<std::optional<FishSave>, Slots> slots_{};
    float tipTimer_ = kTipInterval;
};

// Registers the stand's class (with its mounts, fish models and name
// plates) with BuildingFactory; the game scene calls it on every build.
void RegisterDisplayStand();

}  // namespace game
