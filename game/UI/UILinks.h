#pragma once
// UILinks: what the interface asks of the managers that are not part of it
// (story, survivors, diving, fishing, research, expeditions, tutorial,
// relics, achievements, build catalogue, raft figures).
//
// In the game every slot is filled by the scene's wiring (SceneWiring) or
// by the manager itself once it starts (the dive and fishing controllers,
// the expedition manager), and a slot left empty fails the wiring test.
// The fallback written beside each slot is what tests and tools that build
// part of a scene get: the HUD then keeps a feature's buttons hidden. Slots
// that capture scene objects must hold them through engine::Weak: the
// links outlive a scene reload until the wiring fills them again (it
// empties them first). Tests fill them with fakes.

#include <functional>
#include <string>

#include <vector>

#include <glm/vec3.hpp>

#include "Util/LinkSlot.h"

namespace game {

class UILinks {
public:
    static UILinks& I();
    // Empties every slot (scene builds, tests).
    static void Reset();
    // Fills the slots of research, achievements, relics and survivors, each
    // asking the live hub at call time, so the links stay valid across
    // reloads.
    static void LinkManagers();
    // Every slot with whether it is filled (the wiring check).
    static constexpr int kSlotCount = 29;
    std::vector<LinkSlot> Slots() const;

    // --- Modal sources and gates (empty: false) --------------------------
    // StoryManager.Playing: a cutscene plays.
    std::function<bool()> storyPlaying;
    // FishingController.Active / DiveController.Active.
    std::function<bool()> fishingActive;
    std::function<bool()> diveActive;

    // --- Colony (empty: locked) -------------------------------------------
    std::function<bool()> colonyUnlocked;
    // Survivor roster Count / Capacity / Hungry (empty: 0, 0, false).
    std::function<int()> survivorCount;
    std::function<int()> survivorCapacity;
    std::function<bool()> hungry;
    // Habitability 0..100 and its production factor (empty: 50, 1).
    std::function<int()> habitability;
    std::function<float()> habitabilityFactor;
    // Food the colony eats per minute (empty: 0).
    std::function<float()> foodPerMinute;

    // --- Features (empty: locked / none) ------------------------------------
    std::function<bool()> tutorialDone;
    std::function<bool()> relicsVisible;
    std::function<bool()> diveUnlocked;
    // DiveController.CooldownFraction and the cooldown's seconds left.
    std::function<float()> diveCooldownFraction;
    std::function<float()> diveCooldownSeconds;
    std::function<void()> startDive;
    std::function<void()> refillDive;
    std::function<bool()> researchUnlocked;
    std::function<double()> techPoints;
    // Progress01 of the running research, negative when none runs.
    std::function<float()> researchProgress;
    // A tech can be started now (the research badge).
    std::function<bool()> researchReady;
    // The save holds an item stack or a kept fish (warehouse before research).
    std::function<bool()> hasStoredItems;
    std::function<bool()> fishingUnlocked;
    std::function<void()> beginFishing;
    std::function<bool()> expeditionsUnlocked;
    // Seconds until the first running expedition returns; negative when none is out.
    std::function<double()> expeditionNextReturn;
    // A new kind of building can be placed and paid now (the build badge).
    std::function<bool()> newBuildingReady;
    // Claimable achievements; negative when there is no achievement manager.
    std::function<int()> achievementsClaimable;

    // --- Places (empty: the raft's root, else the origin) -----------------
    std::function<glm::vec3()> heroPosition;

    // --- Helpers (slot, else fallback) --------------------------------------
    static bool Ask(const std::function<bool()>& f) { return f && f(); }
    template <class T>
    static T Get(const std::function<T()>& f, T fallback) {
        return f ? f() : fallback;
    }
};

}  // namespace game
