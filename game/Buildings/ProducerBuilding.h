#pragma once
// ProducerBuilding: a working building that runs a production cycle.
//
// While the game runs and the building is staffed and able to work
// (CanProduce), `progress` fills at dt / cycleSeconds × Efficiency per
// frame (scaled time); each time it reaches 1 the building produces once.
// At most one cycle completes per frame and the remainder carries over.
// The plain producer adds `produces` to the bank; converters, markets and
// research derive from it and change what a cycle takes and gives.
//
// Progress is not saved: a placed or loaded building starts at a random
// point in the first half of its cycle, so buildings loaded together do
// not all produce in the same frame. A definition with no positive cycle
// length never produces and reports no rate.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Buildings/Building.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ProducerBuilding : public Building {
public:
    // The motion of the animated part while the building works.
    enum class WorkAnim : int32_t { None = 0, Spin = 1, Bob = 2, Sway = 3 };

    static constexpr const char* kStatsText = "每 {0:0.#} 秒产出 <sprite name=\"{1}\">{2}{3}";
    static constexpr const char* kNeedsWorker = "\n需要 1 名工人";

    // --- Authored parts (any may be missing) -------------------------------
    engine::Transform* animated = nullptr;
    WorkAnim workAnim = WorkAnim::None;
    glm::vec3 spinAxis{0.0f, 0.0f, 1.0f};
    float animSpeed = 1.0f;
    engine::ParticleSystem* workParticles = nullptr;

    // --- Building ------------------------------------------------------------
    void Init(const BuildingDefinition* def, RaftTile* tile, int level) override;
    void Update() override;
    bool TryGetRate(ResourceType& type, double& perSecond) const override;
    std::string StatsText(int level) const override;

    // --- The cycle -------------------------------------------------------------
    // Whether a finished cycle could be paid for (inputs on hand).
    virtual bool CanProduce() { return true; }
    // One finished cycle.
    virtual void Produce();
    // Progress of the current cycle, 0 ≤ progress < 1.
    float Progress() const { return progress_; }
    void SetProgress(float p) { progress_ = p; }
    // Resource per cycle at `level`: ceil(produceAmount × LevelMulFor(level)
    // × production multiplier × (1 + relic production bonuses)).
    double AmountPerCycle(int level) const;
    // Moves the animated part one frame along its motion.
    void Animate();

protected:
    // The cycle length when it is usable (positive and finite), else 0.
    float CycleSeconds() const;
    // Staffed and able to produce.
    bool IsWorking();

private:
    float progress_ = 0;
    float animTime_ = 0;
    glm::vec3 animBasePos_{0.0f};
    glm::quat animBaseRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
