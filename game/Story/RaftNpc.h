#pragma once
// RaftNpc: a story character living on the raft from raft level
// appearLevel on. It strolls between random ground tiles near the raft
// centre (never the hero's cell), idles with a small breathing motion and
// now and then says one of its lines in a speech bubble, nodding or waving
// as it speaks; a four-legged figure meows instead. A figure with a
// CharacterAnimator plays clips; one without is animated by moving its
// body part and swinging its two arm parts.
//
// It is drawn only while aboard, with the raft's view on the ground storey
// (or all storeys) and no fishing; hidden, it keeps walking. Everything
// runs on scaled time (it freezes during hit-stop). Taps on it are routed
// by the UI hub (UIManager::TryTapNpc), which calls Say or SayRandom, or
// opens the shop for a shopkeeper. Its position is not saved. Missing
// parts, animator, bubble anchor or sound are skipped.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CharacterAnimator;
class RaftGrid;
class ScreenBubble;

class RaftNpc : public engine::Component {
public:
    // Height above the raft root at which figures stand.
    static constexpr float ModelLibraryDeck = 0.3f;
    // Where a figure goes when no tile near the centre qualifies.
    static constexpr glm::vec3 kFallbackSpot{1.2f, 0.3f, -1.2f};
    static constexpr float kBubbleSeconds = 4.5f;

    // --- Authored values ------------------------------------------------------
    engine::Transform* body = nullptr;
    engine::Transform* armL = nullptr;
    engine::Transform* armR = nullptr;
    CharacterAnimator* anim = nullptr;
    // Without an anchor the figure never talks by itself.
    engine::GameObject* bubbleAnchor = nullptr;
    float walkSpeed = 1.6f;    // units per second
    float wanderRadius = 2.0f; // cells from the centre, on either axis
    bool quadruped = false;
    std::vector<std::string> lines;  // rich text
    bool shopkeeper = false;
    int appearLevel = 1;

    // --- Queries -----------------------------------------------------------------
    // The raft level (clamped to the configured levels) has reached appearLevel.
    bool Aboard() const;
    bool IsShopkeeper() const { return shopkeeper; }
    bool Shown() const { return shown_; }
    // Whether the figure is to be drawn now: aboard, with the ground storey
    // in view and no fishing going on. Hidden figures neither talk nor
    // answer taps.
    bool VisibleNow() const;
    bool Walking() const { return walking_; }
    const glm::vec3& Target() const { return target_; }
    ScreenBubble* Bubble() const { return bubble_; }

    // --- Operations ----------------------------------------------------------------
    // Says a line now; nothing while hidden, a popup is modal or a dive runs.
    void Say(const std::string& text);
    // Says a uniformly chosen line; nothing without lines.
    void SayRandom();
    // A raft-local spot on a ground tile within wanderRadius cells of the
    // centre, off the hero's cell, jittered within its cell.
    glm::vec3 PickSpot() const;

    void Start() override;
    void Update() override;

private:
    RaftGrid* Raft() const;
    void Walk(float dt, float s);
    void Idle(float dt);

    glm::vec3 target_{0.0f};
    float idleTimer_ = 0.0f;
    float talkTimer_ = 0.0f;
    float animT_ = 0.0f;
    bool shown_ = true;
    ScreenBubble* bubble_ = nullptr;
    bool walking_ = false;
    glm::quat restL_{1, 0, 0, 0};
    glm::quat restR_{1, 0, 0, 0};
};

}  // namespace game
