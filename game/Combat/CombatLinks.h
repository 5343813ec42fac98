#pragma once
// CombatLinks: what the enemies ask of the UI beyond the hub's IHubUI.
//
// The scene's wiring (SceneWiring) fills the slots from the UI (held
// through engine::Weak: the links outlive a reload until the wiring fills
// them again after Reset); a slot left empty fails the wiring test. Without
// them (tests of part of a scene) float texts are not shown and no popup
// counts as open beyond UIPopup::OpenCount.
// Tests fill them with recorders.
//
// Dives, cutscenes and fishing are read from SeaLinks (diveActive,
// storyPlaying, fishingBusy), which their owners fill for the whole sea.

#include <functional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Util/LinkSlot.h"

namespace game {

class CombatLinks {
public:
    static CombatLinks& I();
    // Empties every slot.
    static void Reset();
    // Every slot with whether it is filled (the wiring check).
    static constexpr int kSlotCount = 2;
    std::vector<LinkSlot> Slots() const;

    // A rising text at a world point (damage numbers, thefts, the wall).
    std::function<void(const glm::vec3& at, const std::string& text, const glm::vec4& color, float scale)> floatText;
    // True while a modal window is up (beyond the open-popup count).
    std::function<bool()> modalOpen;
};

}  // namespace game
