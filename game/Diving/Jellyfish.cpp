/*
 * Places the jellyfish each frame at its anchor plus sine offsets, so it drifts without straying,
 * then tests its distance to the diver. Drift and pulse run regardless of the dive's state; a
 * sting also needs an expired cooldown.
 */
#include "Diving/Jellyfish.h"

#include <cmath>

#include "Core/GameManager.h"
#include "Diving/DiveController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Jellyfish::OnEnable() {
    // Back at the anchor first, so a re-enabled jellyfish does not creep
    // away by the offset it had when the set was hidden.
    if (anchored_) transform().SetPosition(anchor_);
    anchor_ = transform().Position();
    anchored_ = true;
    phase_ = engine::Random::Range(0.0f, 20.0f);
    // Folds the upper bound to 0, keeping the phase in [0, 20).
    if (phase_ >= 20) phase_ = 0;
}

void Jellyfish::Update() {
    const float time = static_cast<float>(engine::Time::TimeSinceStart());
    const float t = time * speed + phase_;
    transform().SetPosition(anchor_ + glm::vec3(std::sin(0.7f * t) * wanderRadius, std::sin(1.3f * t) * 1.2f,
                                                std::cos(0.5f * t) * wanderRadius));
    const float c = std::sin(3 * time + phase_);
    // The bell widens as it flattens: at c = 1 it is 1.12 wide and 0.85 high.
    if (bell) bell->SetLocalScale({1 + 0.12f * c, 1 - 0.15f * c, 1 + 0.12f * c});

    cooldown_ -= engine::Time::DeltaTime();
    if (cooldown_ > 0) return;
    GameManager* hub = GameManager::I();
    DiveController* dive = hub ? hub->Dive() : nullptr;
    if (!dive || !dive->Diving()) return;
    std::optional<glm::vec3> diver = dive->DiverPosition();
    if (!diver) return;
    const glm::vec3 here = transform().Position();
    if (glm::length(*diver - here) >= stingRadius) return;
    // The pause starts only with a sting, so a diver arriving after a long gap is stung at once.
    cooldown_ = kStingPause;
    dive->Sting(here);
}

}  // namespace game
