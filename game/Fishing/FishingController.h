#pragma once
// FishingController: the first-person rod mini-game, reached as
// GameManager::I()->Fishing().
//
// A state machine stepped once per frame. The player picks a seat on a free
// outer deck tile (Choosing), then charges and casts the lure (Ready →
// Charging → Casting), twitches it until a fish bites (Waiting → Biting),
// strikes in time, fights the fish with reel and rod steering (Fighting),
// lands it (Landing) and answers the catch or escape popup (Result), which
// calls StoreCatch / Continue / RescueEscaped.
//
// While seated the salvage spawner and the enemy director are paused, the
// hero figure is hidden, the camera is first person and the fishing clock
// (SaveData.timeOfDay) runs and drives the lighting. Exit leaves from any
// state, restores all of that and saves. A fish on the line is dropped then,
// but a landed fish is not: one still flying in is landed at once, and the
// catch waiting in its popup stays there to be kept or sold (StoreCatch
// works after leaving too). Should the player sit down again first, it is
// kept for them. Continue and RescueEscaped do nothing once Off, so the
// seated state never resumes without SitAt.
//
// Rig nodes (rod and its mesh holder, lure, line, fish model and its mesh
// holder, bite ripples) are optional: whatever is missing is skipped and
// the rules run the same. The rod holder shows the equipped rod's model
// (RodModels) and follows a change of rod while seated; the landing fish
// shows the species' model (FishModels).

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/Event.h"
#include "Data/Enums.h"
#include "Raft/CellMap.h"
#include "Raft/RaftTile.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine

namespace game {

class BaitDefinition;
class FishDefinition;
class GhostTile;
class RodDefinition;

class FishingController : public engine::Component {
public:
    enum class State : int32_t {
        Off = 0,
        Choosing = 1,
        Ready = 2,
        Charging = 3,
        Casting = 4,
        Waiting = 5,
        Biting = 6,
        Fighting = 7,
        Landing = 8,
        Result = 9
    };

    // --- Player-facing texts ---------------------------------------------
    static constexpr const char* kNoSeatToast = "没有空着的外圈甲板可以坐下钓鱼，先扩建或腾出一块边缘空地";
    static constexpr const char* kHintReady = "按住【抛竿】蓄力，松开抛出鱼饵";
    static constexpr const char* kHintCharging = "松开抛竿！蓄力越满，抛得越远";
    static constexpr const char* kHintWaiting = "轻点【抽竿】晃动鱼饵吸引鱼，按住慢慢收线";
    static constexpr const char* kHintBiting = "鱼咬钩了！快点【提竿】！";
    static constexpr const char* kHintTooSlow = "太慢了，鱼溜走了……";
    static constexpr const char* kTooSlowToast = "提竿太慢，鱼跑了！";
    static constexpr const char* kHintTooTight = "张力太大！松开收线！";
    static constexpr const char* kHintSteer = "把鱼竿拉向鱼游动的反方向！";
    static constexpr const char* kHintReeling = "收线中……";
    static constexpr const char* kHintFight = "按住【收线】，拖动屏幕拉杆遛鱼";

    // --- Authored rig and tuning (scene values) ---------------------------
    engine::Transform* rodPivot = nullptr;
    engine::MeshRenderer* rodMesh = nullptr;  // shows the equipped rod's model
    engine::Transform* rodTip = nullptr;
    engine::Transform* lure = nullptr;
    engine::Transform* bobberVisual = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::Transform* fishVisual = nullptr;
    engine::MeshRenderer* fishMesh = nullptr;     // gets the hooked species' model
    engine::ParticleSystem* ripples = nullptr;  // rings at the lure when a fish bites
    // Seat markers (GhostTile template), taken from the prefab pool.
    const engine::Template* ghostPrefab = nullptr;
    float eyeHeight = 1.25f;
    float maxCast = 22;
    float minCast = 7;
    float reelSpeed = 5.5f;

    // --- Read-only state -------------------------------------------------
    State Current() const { return current_; }
    // True in every state but Off (seat choice included).
    bool Active() const { return current_ != State::Off; }
    bool Busy() const { return Active(); }
    // Seated: neither Off nor Choosing.
    bool Seated() const { return current_ != State::Off && current_ != State::Choosing; }
    float Charge() const { return charge_; }
    float Tension() const { return tension_; }
    float SafeMax() const { return safeMax_; }
    float Distance() const { return distance_; }
    float StartDistance() const { return startDistance_; }
    float FishDir() const { return fishDir_; }
    float RodSide() const { return rodSide_; }
    bool Reeling() const { return reeling_; }
    const std::string& Hint() const { return hint_; }
    const FishDefinition* HookedFish() const { return hooked_; }
    float CatchWeight() const { return hookedWeight_; }
    int SessionCatches() const { return sessionCatches_; }
    float FishStamina01() const;
    float StrikeWindow01() const;
    bool KeyboardSteering() const { return keyboardSide_ > 0.01f || keyboardSide_ < -0.01f; }
    bool Unlocked() const;
    const RaftTile* Seat() const { return seat_.Get(); }
    glm::vec3 SeatPos() const { return seatPos_; }
    glm::vec3 Outward() const { return outward_; }
    glm::vec3 Right() const { return right_; }
    float Lateral() const { return lateral_; }
    // Cells offered as seats while Choosing.
    const std::vector<glm::ivec2>& SeatCells() const { return seatCells_; }
    // The 12 points of the line drawn last frame (world space).
    const std::vector<glm::vec3>& LinePoints() const { return linePoints_; }

    // --- Luck, price and timing -------------------------------------------
    // 1 + 0.1 × (equipped rod level − 1); 1 without a rod.
    float RodLevelMul() const;
    // 1 Dawn [0.2, 0.3), 2 Day [0.3, 0.7), 4 Dusk [0.7, 0.8), 8 Night otherwise.
    static int TimeBucket(float t);
    float CurrentLuck() const;
    bool Lucky() const;
    float LuckyRemaining() const;
    // Fractional price bonus wherever a fish is sold.
    float PriceBonus() const;
    // Quality by luck-weighted roll, a species active at this time of day
    // and a weight skewed toward the light end. Null with an empty catalogue.
    const FishDefinition* RollFish(float& weight) const;
    // The quality weights RollFish uses for a luck value (five entries).
    std::vector<float> QualityWeights(float luck) const;

    // --- Commands ----------------------------------------------------------
    // Enters seat choice (from Off, when unlocked and a seat is free).
    void BeginChoosing();
    void CancelChoosing();
    // Takes a seat; tiles that were not offered while choosing are ignored.
    void SitAt(RaftTile* tile);
    // Leaves fishing from any state; a save point.
    void Exit();
    // The one action input: press (true) and release (false).
    void PressAction(bool down);
    void SetRodSide(float side);
    // Shows the equipped rod's model on the rod holder (nothing changes
    // without a holder, a rod or a model the game can build).
    void RefreshRod();
    // After a result, back to Ready (only while in Result).
    void Continue();
    // Keeps or sells the landed fish `copies` times; once per catch, also
    // after leaving the seat. True when the catch was settled now.
    bool StoreCatch(bool sell, int copies);
    // A landed fish not yet kept or sold (its popup is waiting).
    bool CatchPending() const { return landed_ && !stored_ && hooked_; }
    // Lands an escaped fish after all (only after an escape, in Result).
    void RescueEscaped();
    // Automation shortcuts.
    void DebugCatch(std::optional<ItemQuality> quality = std::nullopt);
    void DebugHook();

    // (fish, weight, is record) when a fish is landed; (fish) when it escapes.
    Event<const FishDefinition*, float, bool> Caught;
    Event<const FishDefinition*> Escaped;
    // (fish, weight, shook loose), raised with Escaped.
    Event<const FishDefinition*, float, bool> EscapedDetail;

    // Start fills the seams other systems ask (fishing active / busy /
    // unlocked, the HUD's fishing button, the mode bar's cancel).
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void LinkGates();
    void UpdateChoosing();
    void StepSeated(float dt);
    void StepCharging(float dt);
    void Cast();
    void StepCasting(float dt);
    void SplashDown();
    void StepWaiting(float dt);
    void StartBite();
    void StepBiting(float dt);
    void StartFight();
    void StepFight(float dt);
    void Escape(bool shookLoose);
    void Land();
    void StepLanding(float dt);
    void CompleteCatch();
    void ReleaseMarkers();
    void ResetLure();
    void ShowRig(bool on);
    void PlaceLure(float offset);
    void PoseCamera(float dt);
    void PoseLine();
    glm::vec3 RodTipPos() const;
    glm::vec3 LurePos() const;
    void SetLurePos(const glm::vec3& p);
    void SetHeroVisible(bool on);

    State current_ = State::Off;
    float charge_ = 0;
    float tension_ = 0;
    float safeMax_ = 0.75f;
    float distance_ = 0;
    float startDistance_ = 0;
    float fishDir_ = 0;
    float rodSide_ = 0;
    bool reeling_ = false;
    std::string hint_;
    int sessionCatches_ = 0;

    std::vector<engine::Weak<engine::GameObject>> ghosts_;
    std::vector<glm::ivec2> seatCells_;
    CellMap<glm::ivec2, size_t> ghostAt_;
    engine::Weak<RaftTile> seat_;
    glm::vec3 seatPos_{0.0f};
    glm::vec3 outward_{0, 0, -1};
    glm::vec3 right_{-1, 0, 0};
    float lateral_ = 0;

    float biteTimer_ = 0, strikeTimer_ = 0, strikeWindow_ = 0, twitchKick_ = 0;
    float fishStamina_ = 0, fishMaxStamina_ = 0, dirTimer_ = 0, burstTimer_ = 0, burst_ = 0, snapTimer_ = 0,
          slackTimer_ = 0;
    float castT_ = 0;
    float landT_ = 0;
    float camSway_ = 0;
    const FishDefinition* hooked_ = nullptr;
    float hookedWeight_ = 0;
    // The Result belongs to a landed fish that is not yet stored / to an escape.
    bool landed_ = false;
    bool stored_ = false;
    bool escaped_ = false;
    bool actionHeld_ = false, actionDown_ = false, actionUp_ = false;
    float keyboardSide_ = 0;
    glm::vec3 castFrom_{0.0f}, castTo_{0.0f};
    glm::vec3 lurePos_{0.0f};
    std::optional<glm::quat> camRot_;
    glm::quat camShown_{1, 0, 0, 0};
    std::vector<glm::vec3> linePoints_;
    // The rod definition the rod holder shows (followed while seated).
    const RodDefinition* shownRod_ = nullptr;
    int lastTouchCount_ = 0;
};

}  // namespace game
