#pragma once
// BuildLinks: what build mode and the build panel ask of the managers
// around them (UI hub, research, diving, fishing, hooks, camera, audio,
// effects).
//
// Managers that already exist are the fallbacks of their slots, found
// through the hub (or, until the hub knows them, by type in the live
// scene): UIManager, ResearchManager, HookController, CameraController,
// AudioManager and FXManager. Diving and fishing have no fallback yet.
//
// In the game every slot is filled by the scene's wiring (SceneWiring) or
// by the manager named beside it, and a slot left empty fails the wiring
// test; the fallback written beside each slot is what tests and tools that
// build part of a scene get. Slots that capture scene objects must hold
// them through engine::Weak, because the links outlive a scene reload until
// the wiring fills them again (it empties them first). Tests fill them
// with fakes.
//
// The Say… / Play… helpers below are the one way build code reaches these
// services: each asks the slot and otherwise the fallback, so callers never
// test a slot themselves.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Data/Enums.h"
#include "Util/LinkSlot.h"
#include "engine/core/MathUtil.h"

namespace game {

class BuildingDefinition;

class BuildLinks {
public:
    static BuildLinks& I();
    // Empties every slot (scene builds, tests).
    static void Reset();
    // Every slot with whether it is filled (the wiring check).
    static constexpr int kSlotCount = 15;
    std::vector<LinkSlot> Slots() const;

    // --- Gates -----------------------------------------------------------
    // DiveController.Active / FishingController.Active (filled by those
    // controllers when they start). Empty: not running.
    std::function<bool()> diveActive;
    std::function<bool()> fishingActive;
    // Whether a screen point is over the UI. Empty: UIManager::IsPointerOverUI.
    std::function<bool(const glm::vec2& screen)> pointerOverUI;
    // Whether research allows a definition. Empty: the ResearchManager's
    // BuildingAvailable; without one, exactly when it needs no research.
    std::function<bool(const BuildingDefinition& def)> buildingAvailable;

    // --- Rays ------------------------------------------------------------
    // The game camera's ray through a screen point. Empty: the camera of
    // the scene's CameraController, else the main camera; false without one.
    std::function<bool(const glm::vec2& screen, engine::Ray& ray)> screenRay;
    // HookController.TryGetWaterPoint. Empty: the scene's hook controller,
    // else the screen ray against the plane y = 0.
    std::function<bool(const glm::vec2& screen, glm::vec3& point)> waterPoint;

    // --- UI hub ------------------------------------------------------------
    // UIManager.ShowToast. Empty: the hub's UI link, else nothing.
    std::function<void(const std::string& message, float seconds)> showToast;
    // The mode bar, floating texts and the counters' punch. Empty: the
    // scene's UIManager (ShowModeBar, HideModeBar, FloatText, PunchCounter),
    // else nothing.
    std::function<void()> showModeBar;
    std::function<void()> hideModeBar;
    std::function<void(const std::string& text, const glm::vec3& at, const glm::vec4& color, float size)> floatText;
    std::function<void(ResourceType t)> punchCounter;

    // --- Feedback ------------------------------------------------------------
    // Plays a sound-library role ("error", "build", ...). Empty: the
    // scene's AudioManager. hasSound answers whether a role has a clip
    // (empty: the AudioManager's library; false without one).
    std::function<void(const std::string& role, float volume, float pitchVariation)> playSound;
    std::function<bool(const std::string& role)> hasSound;
    // Spawns a named effect ("buildPuff", "splashBig"). Empty: the scene's
    // FXManager templates of that name.
    std::function<void(const std::string& effect, const glm::vec3& at, float scale)> spawnEffect;
    // Shakes the game camera. Empty: the scene's CameraController.
    std::function<void(float amount, float seconds)> cameraShake;

    // --- Helpers (slot, else fallback) ---------------------------------------
    bool DiveActive() const { return diveActive && diveActive(); }
    bool FishingActive() const { return fishingActive && fishingActive(); }
    bool PointerOverUI(const glm::vec2& screen) const;
    bool BuildingAvailable(const BuildingDefinition& def) const;
    bool ScreenRay(const glm::vec2& screen, engine::Ray& ray) const;
    bool WaterPoint(const glm::vec2& screen, glm::vec3& point) const;
    void Toast(const std::string& message, float seconds) const;
    void ShowModeBar() const;
    void HideModeBar() const;
    void FloatText(const std::string& text, const glm::vec3& at, const glm::vec4& color, float size) const;
    void PunchCounter(ResourceType t) const;
    void PlaySound(const std::string& role, float volume, float pitchVariation) const;
    bool HasSound(const std::string& role) const;
    void SpawnEffect(const std::string& effect, const glm::vec3& at, float scale) const;
    void CameraShake(float amount, float seconds) const;
};

}  // namespace game
