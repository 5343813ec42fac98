#pragma once
// CameraController: drives the one game camera.
//
// Five ways of being driven, in this priority:
//   1. a cutscene pose, set shot by shot by the story player;
//   2. a first-person pose, set every frame by the fishing mini-game;
//   3. following the diver during a dive (diveTarget);
//   4. the slowly turning title view while the title screen shows;
//   5. the normal view over the raft, in one of two modes: Pan (top-down,
//      the camera slides over the sea) or Orbit (the camera circles the
//      raft's tower).
// The player zooms with the wheel or a two-finger pinch, and pans (or
// orbits) with the right or middle mouse button or a two-finger drag; one
// finger is left to the hooks. A decaying shake is open to everyone.
//
// The view distance grows with the raft: base + radius x per-radius,
// clamped, times the player's zoom (x 0.75 on the title screen, a fixed 11
// while diving). Both distance and pitch ease towards their targets at
// followSharpness per second; the look point snaps, except while diving
// and while the view comes back up after a dive.
//
// All of its timing runs on unscaled time, so hit-stop and slow motion do
// not slow the camera or its shake. It works out its pose in LateUpdate at
// a late execution order, after every other component has moved the raft
// and the diver this frame.
//
// Managers it reads may be absent. The hub (GameManager::I()) gives the
// raft's radius and root; without a hub or raft the radius is 3 and the
// look point the world origin. The UI, the tower and the post-processing
// set-up are reached through links (std::function members) that the
// scene's wiring fills; an empty link takes the fallback written beside it.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "Util/LinkSlot.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class CameraController : public engine::Component {
public:
    enum class ViewMode : int32_t { Pan = 0, Orbit = 1 };

    // Field of view of the normal views (the pose callers give their own).
    static constexpr float kViewFieldOfView = 40.0f;
    // Field of view the fishing mini-game asks for in first person.
    static constexpr float kFishingFieldOfView = 52.0f;
    // View distance while following the diver.
    static constexpr float kDiveDistance = 11.0f;
    // Look-down angle while following the diver, degrees.
    static constexpr float kDivePitch = 58.0f;
    // While diving the camera stays at or below this height, under the
    // raft's floats: lowered straight from the raft view it would pass
    // through the deck and hull on the way down. Below it, it looks at the
    // eased look point.
    static constexpr float kDiveCeiling = -2.0f;
    // Radius assumed when there is no hub or raft.
    static constexpr float kFallbackRadius = 3.0f;
    // How far the pan may take the look point beyond the raft's radius.
    static constexpr float kPanMargin = 6.0f;

    // --- Authored tuning (set by the scene builder before Awake) ---------
    // The camera; when null at Awake, the Camera on this object.
    engine::Camera* cam = nullptr;
    // The rain effect the camera carries (driven by the weather); optional.
    engine::ParticleSystem* rain = nullptr;
    // Look-down angle of the normal view, degrees.
    float pitch = 50.0f;
    // View distance = baseDistance + raft radius x distancePerRadius,
    // clamped to distanceClamp (x lower, y upper).
    float baseDistance = 12.5f;
    float distancePerRadius = 1.9f;
    glm::vec2 distanceClamp{14.0f, 70.0f};
    // Bounds of the player's zoom factor (x lower, y upper).
    glm::vec2 userZoomClamp{0.6f, 1.6f};
    // Exponential follow rate, per second.
    float followSharpness = 3.0f;
    // Added to the raft root for the Pan look point (its y is not used).
    glm::vec3 lookOffset{0.0f, 0.0f, 2.0f};

    // --- State others write directly --------------------------------------
    // Title view (from scene start until play or the prologue begins).
    bool titleMode = true;
    // The diver being followed; empty when not diving. The dive sets it.
    engine::Weak<engine::GameObject> diveTarget;

    // --- Links (filled by the scene's wiring; the fallbacks below are for
    // tests of part of a scene) ---------------------------------------------
    // True while a popup is modal; input is then ignored. Empty: never.
    std::function<bool()> isModalOpen;
    // True while the pointer is over the user interface; the wheel then
    // leaves the zoom alone. Empty: never.
    std::function<bool()> isPointerOverUI;
    // The Orbit look point at the tower: the Tower building's position
    // raised one unit per level, or nothing when the raft has no tower.
    // Empty (or nothing): the raft root.
    std::function<std::optional<glm::vec3>()> towerPoint;
    // Finds the depth-of-field switch of the scene's global post-processing
    // (never the underwater one). Asked once, on the first SetDistanceBlur;
    // when it is empty or returns an empty switch, the blur calls do nothing.
    using BlurSwitch = std::function<void(bool on)>;
    std::function<BlurSwitch()> findDistanceBlur;
    // The four links with whether each is filled (the wiring check).
    std::vector<LinkSlot> Slots() const;

    // --- Views ---------------------------------------------------------------
    engine::Camera* Cam() const { return cam; }
    engine::ParticleSystem* Rain() const { return rain; }
    void SetTitleMode(bool on) { titleMode = on; }
    // Turns the view by `degrees` of heading.
    void AddYaw(float degrees) { yaw_ += degrees; }
    // The view mode. Setting it through Mode(m) keeps the orbit pitch
    // offset; SetMode(Pan) also resets it.
    ViewMode Mode() const { return mode_; }
    void Mode(ViewMode m) { mode_ = m; }
    void SetMode(ViewMode m);
    // Pans (Pan) or orbits (Orbit) by a screen-space delta in pixels.
    // Panning is clamped to the raft's radius + kPanMargin.
    void PanBy(const glm::vec2& screenDelta);
    // The distance the view eases towards.
    float TargetDistance() const;
    // True when the camera is below the sea surface at its position.
    bool Underwater() const;

    // --- Poses other systems place ----------------------------------------
    // First person (fishing): the camera sits exactly at pos/rot with fov;
    // the distance blur is off from the first call until ClearFirstPerson.
    bool FirstPerson() const { return firstPerson_; }
    void SetFirstPersonPose(const glm::vec3& pos, const glm::quat& rot, float fov);
    // Back to the normal view, which snaps into place on the next frame.
    void ClearFirstPerson();
    // Follows a transform during a dive; null stops following.
    void FollowDiver(engine::Transform* t);
    bool Diving() const;
    // Cutscene: the camera at pos looking at lookAt (world up), with fov and
    // any running shake. ClearCutscene snaps back to the normal view.
    bool InCutscene() const { return cutscene_; }
    void SetCutscenePose(const glm::vec3& pos, const glm::vec3& lookAt, float fov);
    void ClearCutscene();

    // --- Shake -------------------------------------------------------------
    // Starts a shake of `amount` world units decaying linearly to 0 over
    // `duration` unscaled seconds, unless a stronger one is running. Values
    // that are not finite numbers are ignored.
    void Shake(float amount, float duration);
    // Strength of the running shake right now (0 when none).
    float ShakeStrength() const;

    // --- Post-processing ---------------------------------------------------
    // Switches the depth-of-field override on or off (see findDistanceBlur).
    void SetDistanceBlur(bool on);

    // --- Live state (read-only) --------------------------------------------
    float Yaw() const { return yaw_; }
    float OrbitPitchOffset() const { return orbitPitchOffset_; }
    float UserZoom() const { return userZoom_; }
    const glm::vec3& PanOffset() const { return pan_; }
    float Distance() const { return distance_; }
    float CurrentPitch() const { return currentPitch_; }
    const glm::vec3& SmoothTarget() const { return smoothTarget_; }

    // --- Component phases --------------------------------------------------
    // Late in every phase: Start sees the rebuilt raft, LateUpdate sees this
    // frame's raft and diver positions.
    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    float RaftRadius() const;
    glm::vec3 RaftRoot() const;
    // Eases distance and pitch by factor lambda and places the camera.
    void Apply(float lambda);
    void HandleInput();
    // Ends any drag or pinch in progress (input blocked or released).
    void EndGestures();
    // Advances the running shake by one unscaled frame and returns its
    // world offset (x and y only).
    glm::vec3 StepShake();
    engine::Transform& CameraTransform() const;

    float yaw_ = 0.0f;
    float orbitPitchOffset_ = 0.0f;
    float userZoom_ = 1.0f;
    glm::vec3 pan_{0.0f};
    float shakeTime_ = 0.0f;
    float shakeDuration_ = 0.0f;
    float shakeAmount_ = 0.0f;
    float distance_ = 0.0f;
    glm::vec2 lastPanPointer_{0.0f};
    bool panning_ = false;
    float lastPinch_ = 0.0f;
    glm::vec2 lastTouch_[2]{};
    ViewMode mode_ = ViewMode::Pan;
    bool firstPerson_ = false;
    BlurSwitch distanceBlur_;
    bool blurLookedUp_ = false;
    glm::vec3 smoothTarget_{0.0f};
    float currentPitch_ = 0.0f;
    bool smoothInit_ = false;
    bool cutscene_ = false;
};

}  // namespace game
