#pragma once
// FloatingSpawner: the one source of drifting salvage (GameManager::Spawner).
//
// Items are created upstream of the raft on a steady current, chosen by a
// weighted draw over the floating-item catalogue, and removed once they
// have drifted past. The sea is filled once (Prewarm) on the first frame
// the raft has a tile, with castaways left out. All positions are taken
// about the world origin, where the raft's centre cell stands.
//
// Timed spawns and the sweep begin with gameplay (GameManager::Started)
// and stop while Paused (the fishing seat). A spawn tick that finds the
// list full is used up, so no burst follows when room is made; a spawn
// interval that is not a positive finite number spawns nothing.
//
// Every instance comes from PrefabPool; the template of a definition is
// asked of templateFor (SalvageModels::For when it is empty).

#include <functional>
#include <vector>

#include "Data/FloatingItemDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class Template;
}

namespace game {

class FloatingItem;

class FloatingSpawner : public engine::Component {
public:
    using Accept = std::function<bool(const FloatingItem&)>;

    // --- Authored values --------------------------------------------------
    // Parent of every spawned item (the spawner's own node when not set).
    engine::Transform* container = nullptr;
    glm::vec3 currentDirection{-0.3f, 0.0f, -1.0f};  // not normalised
    glm::vec2 driftSpeed{0.9f, 1.5f};                // (min, max) units per second
    int maxItems = 60;
    int prewarmCount = 14;
    // The template for a definition; SalvageModels::For when empty (optional:
    // the game leaves it empty, tests put their own models here).
    std::function<const engine::Template*(const FloatingItemDefinition&)> templateFor;

    // Survivor arrival factor, refreshed by every Pick and read by Weight.
    static inline float arrival = 1;

    // --- Spawning ---------------------------------------------------------
    // A weighted pick spawned at point; nullptr when nothing can be picked.
    FloatingItem* SpawnRandom(const glm::vec3& point, bool allowSurvivor);
    // An item of the definition at (point.x, 0, point.z); nullptr when the
    // definition is null or has no template.
    FloatingItem* Spawn(const FloatingItemDefinition* definition, const glm::vec3& point);
    // Spawned just upstream of the raft, `extraDistance` beyond its edge.
    FloatingItem* SpawnNearRaft(const FloatingItemDefinition* definition, float extraDistance);

    // --- Queries ----------------------------------------------------------
    // Empties `result`, then lists every drifting item whose horizontal
    // distance from centre is at most r + its radius, in list order.
    void ItemsInRadius(const glm::vec3& centre, float r, std::vector<FloatingItem*>& result) const;
    // The drifting item horizontally nearest to centre, strictly closer than
    // range; earlier listed items win ties. nullptr when none.
    FloatingItem* Nearest(const glm::vec3& centre, float range, bool skipSurvivors) const;
    FloatingItem* Nearest(const glm::vec3& centre, float range, bool skipSurvivors, const Accept& accept) const;

    // --- Management -------------------------------------------------------
    // Despawns every drifting item; hooked and pulled ones stay.
    void ClearAll();
    // Removes an item from the list (FloatingItem::Despawn calls it).
    void Unregister(const FloatingItem* item);
    bool Paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }
    // Every spawned item not yet despawned, in spawn order.
    const std::vector<engine::Weak<FloatingItem>>& Items() const { return items_; }
    engine::Transform* Container() const { return container; }
    bool Prewarmed() const { return prewarmed_; }
    float Timer() const { return timer_; }

    // --- Geometry ---------------------------------------------------------
    // The current's direction, normalised (zero when degenerate).
    glm::vec3 Dir() const;
    // Horizontal perpendicular of Dir: up × Dir, normalised.
    glm::vec3 Perp() const;
    float SpawnDistance() const;  // raft radius + 24
    float Lateral() const;        // raft radius + 14
    // A random point on the upstream spawn line (triangular spread).
    glm::vec3 UpstreamPoint() const;

    // --- Draw -------------------------------------------------------------
    // Seconds between timed spawns right now (may be non-positive when the
    // inputs are broken; then nothing spawns).
    float SpawnInterval() const;
    const FloatingItemDefinition* Pick(bool allowSurvivor) const;
    static float Weight(const FloatingItemDefinition& d, int level, float storm, float lighthouse, bool allowSurvivor,
                        bool wantSurvivors);
    // The weighted walk itself over weights already computed: the index of
    // the first positive weight after whose subtraction r ≤ 0; -1 when the
    // walk ends without one. Zero weights never win, even for r = 0.
    static int WalkWeights(const std::vector<float>& weights, float r);

    // Fills the sea once (also called on the first frame with a raft tile).
    void Prewarm();

    void Awake() override;
    void Update() override;

private:
    float RaftRadius() const;

    std::vector<engine::Weak<FloatingItem>> items_;
    mutable std::vector<float> weights_;  // scratch of Pick
    float timer_ = 0;
    bool prewarmed_ = false;
    bool paused_ = false;
};

}  // namespace game
