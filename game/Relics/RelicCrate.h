#pragma once
// RelicCrate: the glow of a relic crate's floating item, showing its quality.
//
// SetQuality tints every listed renderer ("_TintColor" = the quality colour
// with alpha 0.55 + 0.12 × q; other per-renderer values are kept), gives
// every listed particle system the colour as start colour and an emission
// multiplier of 6 + 5 × q, and sizes the light pillar to
// (1 + 0.15 q, 0.8 + 0.25 q, 1 + 0.15 q). The pillar turns 40° per second
// of scaled time about its own up axis. The loot grant reads Quality when
// the crate is caught; dive chests set it too.
//
// The salvage models carry no glow, so Attach adds one to a crate item:
// the component, a light pillar and sparkles, with the item's own model
// listed for tinting. Pooled items keep their crate, so Attach on a reused
// item returns the existing one.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game {

class FloatingItem;

class RelicCrate : public engine::Component {
public:
    static constexpr float kPillarTurnSpeed = 40;  // degrees per second

    // Shader id of "_TintColor".
    static int TintId();

    // --- Authored parts -----------------------------------------------------
    std::vector<engine::Weak<engine::Renderer>> tintedRenderers;
    std::vector<engine::Weak<engine::ParticleSystem>> tintedParticles;
    engine::Weak<engine::GameObject> pillar;

    // --- Quality ------------------------------------------------------------
    RelicQuality Quality() const { return quality_; }
    void SetQuality(RelicQuality q);

    // The values SetQuality applies for a quality.
    static glm::vec4 TintFor(RelicQuality q);
    static float EmissionFor(RelicQuality q);
    static glm::vec3 PillarScaleFor(RelicQuality q);

    // The item's crate, made (pillar, sparkles, tint list) when it has none.
    static RelicCrate* Attach(FloatingItem& item);

    void Update() override;

private:
    RelicQuality quality_ = RelicQuality::Blue;
};

}  // namespace game
