#include "Core/CameraController.h"

#include <algorithm>
#include <cmath>

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

// Title view: heading turn rate (degrees per unscaled second), distance
// factor and how much flatter than the normal pitch it looks.
constexpr float kTitleSpin = 6.0f;
constexpr float kTitleDistanceFactor = 0.75f;
constexpr float kTitlePitchDrop = 14.0f;
// Pan mode turns the heading back to 0 at this rate (degrees per second),
// so the screen's axes line up with the world's.
constexpr float kPanYawReturn = 40.0f;
// Orbit drag rates (degrees per pixel) and the pitch offset's range.
constexpr float kOrbitYawPerPixel = 0.25f;
constexpr float kOrbitPitchPerPixel = 0.12f;
constexpr float kOrbitPitchMin = -28.0f;
constexpr float kOrbitPitchMax = 22.0f;
// Pan drag: world units per pixel = this x distance / screen height, so
// the sea moves with the finger at any zoom.
constexpr float kPanPerPixel = 1.2f;
// Wheel steps smaller than this are noise; each real step zooms by these.
constexpr float kWheelDeadZone = 0.01f;
constexpr float kWheelZoomIn = 0.9f;
constexpr float kWheelZoomOut = 1.1f;
// Below this the look point is still rising after a dive and eases.
constexpr float kRiseBelow = -1.0f;
constexpr float kDiveEase = 0.9f;
// Shake noise frequency (per unscaled second) and shortest duration.
constexpr float kShakeFrequency = 30.0f;
constexpr float kMinShakeDuration = 0.01f;

// `current` turned towards `target` along the shorter way by at most `maxStep`.
float TurnTowards(float current, float target, float maxStep) {
    float d = engine::DeltaAngle(current, target);
    if (std::fabs(d) <= maxStep) return current + d;
    return current + (d > 0 ? maxStep : -maxStep);
}

}  // namespace

// --- Phases ---------------------------------------------------------------

void CameraController::Awake() {
    if (!cam) cam = gameObject().GetComponent<engine::Camera>();
}

void CameraController::Start() {
    // Every component is set up and the hub has rebuilt the raft: start in
    // place rather than easing in from nowhere.
    yaw_ = 25.0f;
    distance_ = TargetDistance();
    Apply(1.0f);
}

void CameraController::LateUpdate() {
    // Those callers place the camera themselves.
    if (cutscene_ || firstPerson_) return;
    const float dt = engine::Time::UnscaledDeltaTime();
    if (titleMode) {
        yaw_ += kTitleSpin * dt;
    } else {
        if (mode_ == ViewMode::Pan) yaw_ = TurnTowards(yaw_, 0.0f, kPanYawReturn * dt);
        HandleInput();
    }
    Apply(1.0f - std::exp(-followSharpness * dt));
}

// --- Raft -----------------------------------------------------------------

float CameraController::RaftRadius() const {
    GameManager* hub = GameManager::I();
    if (hub && hub->RaftLink()) return hub->RaftLink()->Radius();
    return kFallbackRadius;
}

glm::vec3 CameraController::RaftRoot() const {
    GameManager* hub = GameManager::I();
    if (hub && hub->RaftLink()) return hub->RaftLink()->RootPosition();
    return glm::vec3(0.0f);
}

// --- Pose -----------------------------------------------------------------

float CameraController::TargetDistance() const {
    if (Diving()) return kDiveDistance;
    const float r = RaftRadius();
    const float d = engine::Clamp(baseDistance + r * distancePerRadius, distanceClamp.x, distanceClamp.y);
    return titleMode ? d * kTitleDistanceFactor : d * userZoom_;
}

bool CameraController::Diving() const { return diveTarget.Get() != nullptr; }

void CameraController::FollowDiver(engine::Transform* t) {
    diveTarget.Reset(t ? &t->gameObject() : nullptr);
}

engine::Transform& CameraController::CameraTransform() const {
    return cam ? cam->transform() : transform();
}

void CameraController::Apply(float lambda) {
    const float k = engine::Clamp01(lambda);
    distance_ += (TargetDistance() - distance_) * k;

    // Look point and wanted pitch.
    glm::vec3 look;
    float wantPitch;
    engine::GameObject* diver = diveTarget.Get();
    if (diver) {
        look = diver->transform().Position();
        wantPitch = kDivePitch;
    } else if (!titleMode && mode_ == ViewMode::Orbit) {
        std::optional<glm::vec3> tower = towerPoint ? towerPoint() : std::nullopt;
        const glm::vec3 q = tower ? *tower : RaftRoot();
        look = glm::vec3(q.x, std::max(0.0f, 0.5f * q.y), q.z);
        wantPitch = pitch + orbitPitchOffset_;
    } else {
        const glm::vec3 root = RaftRoot();
        const glm::vec3 p = titleMode ? glm::vec3(0.0f) : pan_;
        look = glm::vec3(root.x + lookOffset.x + p.x, 0.0f, root.z + lookOffset.z + p.z);
        wantPitch = titleMode ? pitch - kTitlePitchDrop : pitch;
    }

    if (!smoothInit_) {
        smoothTarget_ = look;
        currentPitch_ = wantPitch;
        smoothInit_ = true;
    }
    // The look point snaps, except while diving and while it still rises
    // back from a dive.
    if (diver || smoothTarget_.y < kRiseBelow)
        smoothTarget_ += (look - smoothTarget_) * engine::Clamp01(kDiveEase * lambda);
    else
        smoothTarget_ = look;
    currentPitch_ += (wantPitch - currentPitch_) * k;

    const glm::quat rot = engine::Euler(currentPitch_, yaw_, 0.0f);
    const glm::vec3 forward = rot * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 pos = smoothTarget_ - forward * distance_;
    glm::quat facing = rot;
    if (diver && pos.y > kDiveCeiling) {
        pos.y = kDiveCeiling;
        const glm::vec3 to = smoothTarget_ - pos;
        if (glm::length(to) > 0.01f) facing = engine::LookRotation(glm::normalize(to));
    }
    pos += StepShake();
    CameraTransform().SetPositionAndRotation(pos, facing);
}

// --- Input ----------------------------------------------------------------

void CameraController::EndGestures() {
    panning_ = false;
    lastPinch_ = 0.0f;
}

void CameraController::HandleInput() {
    using engine::Input;
    // A popup owns the pointer, and a dive steers with it. A gesture that was
    // running ends here, so the view does not jump when input comes back.
    if ((isModalOpen && isModalOpen()) || Diving()) {
        EndGestures();
        return;
    }

    const float wheel = Input::MouseWheel();
    if (std::fabs(wheel) > kWheelDeadZone && !(isPointerOverUI && isPointerOverUI()))
        userZoom_ = engine::Clamp(userZoom_ * (wheel > 0 ? kWheelZoomIn : kWheelZoomOut), userZoomClamp.x,
                                  userZoomClamp.y);

    if (Input::GetMouseButton(engine::MouseButton::Right) || Input::GetMouseButton(engine::MouseButton::Middle)) {
        const glm::vec2 p = Input::PointerPosition();
        if (panning_) PanBy(p - lastPanPointer_);
        lastPanPointer_ = p;
        panning_ = true;
    } else {
        panning_ = false;
    }

    if (Input::TouchCount() >= 2) {
        const glm::vec2 a = Input::TouchPosition(0);
        const glm::vec2 b = Input::TouchPosition(1);
        const float dist = glm::length(a - b);
        // The first frame of a pinch only records where the fingers are.
        if (lastPinch_ > 0.0f) {
            userZoom_ = engine::Clamp(userZoom_ * lastPinch_ / std::max(dist, 1.0f), userZoomClamp.x,
                                      userZoomClamp.y);
            PanBy(((a - lastTouch_[0]) + (b - lastTouch_[1])) * 0.5f);
        }
        lastPinch_ = dist;
        lastTouch_[0] = a;
        lastTouch_[1] = b;
    } else {
        lastPinch_ = 0.0f;
    }
}

void CameraController::PanBy(const glm::vec2& delta) {
    if (mode_ == ViewMode::Orbit) {
        yaw_ += kOrbitYawPerPixel * delta.x;
        orbitPitchOffset_ =
            engine::Clamp(orbitPitchOffset_ - kOrbitPitchPerPixel * delta.y, kOrbitPitchMin, kOrbitPitchMax);
        return;
    }
    // Dragging moves the sea with the finger (screen y is up, world +z is
    // up the screen at heading 0), and the view never leaves the raft by
    // more than kPanMargin.
    const float k = kPanPerPixel * distance_ / std::max(engine::Input::ScreenHeight(), 1.0f);
    pan_.x -= delta.x * k;
    pan_.z -= delta.y * k;
    pan_.y = 0.0f;
    const float limit = RaftRadius() + kPanMargin;
    const float len = glm::length(pan_);
    if (len > limit) pan_ *= limit / len;
}

void CameraController::SetMode(ViewMode m) {
    mode_ = m;
    if (m == ViewMode::Pan) orbitPitchOffset_ = 0.0f;
}

bool CameraController::Underwater() const {
    const glm::vec3 p = CameraTransform().Position();
    return p.y < OceanWaves::Height(p.x, p.z);
}

// --- Poses placed by others ---------------------------------------------------

void CameraController::SetFirstPersonPose(const glm::vec3& pos, const glm::quat& rot, float fov) {
    if (!firstPerson_) SetDistanceBlur(false);
    firstPerson_ = true;
    CameraTransform().SetPositionAndRotation(pos, rot);
    if (cam) cam->fieldOfView = fov;
}

void CameraController::ClearFirstPerson() {
    if (firstPerson_) SetDistanceBlur(true);
    firstPerson_ = false;
    if (cam) cam->fieldOfView = kViewFieldOfView;
    smoothInit_ = false;
}

void CameraController::SetCutscenePose(const glm::vec3& pos, const glm::vec3& lookAt, float fov) {
    cutscene_ = true;
    engine::Transform& t = CameraTransform();
    const glm::vec3 dir = lookAt - pos;
    // Looking at its own position has no direction: keep the last heading.
    const glm::quat rot = glm::dot(dir, dir) > 1e-12f ? engine::LookRotation(dir) : t.Rotation();
    t.SetPositionAndRotation(pos + StepShake(), rot);
    if (cam) cam->fieldOfView = fov;
}

void CameraController::ClearCutscene() {
    cutscene_ = false;
    if (cam) cam->fieldOfView = kViewFieldOfView;
    smoothInit_ = false;
}

// --- Shake ----------------------------------------------------------------

float CameraController::ShakeStrength() const {
    if (shakeTime_ <= 0.0f || shakeDuration_ <= 0.0f) return 0.0f;
    return shakeAmount_ * engine::Clamp01(shakeTime_ / shakeDuration_);
}

void CameraController::Shake(float amount, float duration) {
    if (!std::isfinite(amount) || !std::isfinite(duration)) return;
    if (amount < ShakeStrength()) return;
    shakeDuration_ = std::max(duration, kMinShakeDuration);
    shakeAmount_ = amount;
    shakeTime_ = shakeDuration_;
}

glm::vec3 CameraController::StepShake() {
    if (shakeTime_ <= 0.0f) return glm::vec3(0.0f);
    shakeTime_ -= engine::Time::UnscaledDeltaTime();
    const float s = ShakeStrength();
    const float t = kShakeFrequency * static_cast<float>(engine::Time::UnscaledTime());
    const float a = engine::PerlinNoise(t, 0.0f);
    const float b = engine::PerlinNoise(0.0f, t);
    return glm::vec3(s * (2.0f * a - 1.0f), s * (2.0f * b - 1.0f), 0.0f);
}

// --- Post-processing ------------------------------------------------------

std::vector<LinkSlot> CameraController::Slots() const {
    LinkSlotList l("CameraController");
    l.Add("isModalOpen", isModalOpen).Add("isPointerOverUI", isPointerOverUI);
    l.Add("towerPoint", towerPoint).Add("findDistanceBlur", findDistanceBlur);
    return l.Take();
}

void CameraController::SetDistanceBlur(bool on) {
    if (!blurLookedUp_) {
        blurLookedUp_ = true;
        if (findDistanceBlur) distanceBlur_ = findDistanceBlur();
    }
    if (distanceBlur_) distanceBlur_(on);
}

}  // namespace game
