/*
 * Drives a cell marker's icons, plate colour, pop-in and bobbing, with missing parts skipped.
 */
#include "Raft/GhostTile.h"

#include <cmath>

#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void GhostTile::Show(bool placeMode, bool canAfford) {
    if (plusIcon) plusIcon->SetActive(!placeMode);
    if (buildIcon) buildIcon->SetActive(placeMode);
    affordable_ = canAfford;
    // Applied directly, since SetAffordable would skip an unchanged state and leave the plate
    // unset.
    ApplyMaterial();
    // A random phase from 0 to 6 keeps neighbouring markers from bobbing in step.
    phase_ = engine::Random::Range(0.0f, 1.0f) * 6.0f;
    Tween::Scale(&transform(), glm::vec3(0.2f), glm::vec3(1.0f), 0.3f, Ease::OutBack);
}

void GhostTile::SetAffordable(bool v) {
    if (v == affordable_) return;
    affordable_ = v;
    ApplyMaterial();
}

void GhostTile::ApplyMaterial() {
    if (!plate) return;
    const engine::MaterialPtr& m = affordable_ ? validMaterial : invalidMaterial;
    if (m) plate->SetMaterial(m);
}

void GhostTile::Update() {
    if (!bob) return;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    // The height swings between 0.17 and 0.33.
    bob->SetLocalPosition({0.0f, 0.25f + 0.08f * std::sin(3.0f * t + phase_), 0.0f});
}

}  // namespace game
