#pragma once
// NetBuilding: pulls the nearest drifting salvage in by itself, once per
// Interval(Level), and grants it as loot where it lands (not from a hook,
// bonus 1). It works once the game has started and needs no staff. A
// search that finds nothing within Range(Level) (survivors are left to the
// hooks) tries again after a fifth of the interval.
//
// The timer is not saved. A pull outlives its building safely: the loot is
// then granted where the net stood.

#include <string>

#include "Buildings/Building.h"

namespace game {

class NetBuilding : public Building {
public:
    static constexpr const char* kStatsText = "每 {0:0.#} 秒自动捞取 {1:0.#} 米内的漂浮物";
    static constexpr float kPullSeconds = 0.9f;

    // --- Authored parts (any may be missing) -------------------------------
    engine::Transform* pullPoint = nullptr;  // where salvage lands; the building itself when missing
    engine::Transform* netVisual = nullptr;  // sways about x while the game runs

    void Update() override;
    std::string StatsText(int level) const override;

    // range + 1.2 × (level − 1) metres.
    float Range(int level) const;
    // cycleSeconds / LevelMulFor(level) seconds between searches.
    float Interval(int level) const;
    float Timer() const { return timer_; }
    void SetTimer(float t) { timer_ = t; }

private:
    float timer_ = 0;
};

}  // namespace game
