#pragma once
// GhostTile: the glowing marker that build mode and the fishing seat
// choice put on cells that can be chosen. Its plate shows whether the
// price can be paid; the plus sign marks expansion, the build sign
// placement; the marker floats gently. Markers are pooled: taken and shown
// on every refresh, returned when the mode changes or ends.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class GhostTile : public engine::Component {
public:
    // --- Authored parts (any may be missing) ---------------------------------
    engine::MeshRenderer* plate = nullptr;
    engine::GameObject* plusIcon = nullptr;   // expand mode
    engine::GameObject* buildIcon = nullptr;  // place mode
    engine::MaterialPtr validMaterial;
    engine::MaterialPtr invalidMaterial;
    engine::Transform* bob = nullptr;  // the floating part

    // Shows the marker for a mode: the mode's icon, the material for
    // `canAfford` (always set), a fresh bobbing phase and a pop-in.
    void Show(bool placeMode, bool canAfford);
    // Switches the material only when the state changes.
    void SetAffordable(bool v);
    bool Affordable() const { return affordable_; }
    float Phase() const { return phase_; }

    void Update() override;

private:
    void ApplyMaterial();

    bool affordable_ = true;
    float phase_ = 0.0f;
};

}  // namespace game
