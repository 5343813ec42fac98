/*
 * Drives one raft figure as a loop of two states, walking and idling, with a separate timer for
 * talking. Start places the figure and sets random delays; Update then refreshes its visibility
 * and, once it is aboard, runs either Walk or Idle. Idle picks a target when its timer runs out,
 * and Walk hands back to Idle on arrival. Timed and requested speech both pass through Say, which
 * decides whether it may happen.
 */
#include "Story/RaftNpc.h"

#include <cmath>

#include "Characters/CharacterAnimator.h"
#include "Core/GameManager.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "UI/ScreenBubble.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

using Act = CharacterAnimator::Act;

// Prefers the manager's raft and falls back to a scene search; callers must still cope with null.
RaftGrid* RaftNpc::Raft() const {
    GameManager* gm = GameManager::I();
    if (gm && gm->Raft()) return gm->Raft();
    return scene().FindObjectOfType<RaftGrid>(true);
}

bool RaftNpc::Aboard() const {
    GameManager* gm = GameManager::I();
    return gm && gm->HasSave() && gm->RaftLevelIndex() >= appearLevel;
}

// Draws random tiles until one fits, at most 12 times. With wanderRadius 2, cell (2, -1) passes
// and (3, 0) is drawn again.
glm::vec3 RaftNpc::PickSpot() const {
    RaftGrid* raft = Raft();
    for (int i = 0; i < 12 && raft; ++i) {
        RaftTile* tile = raft->RandomTile();
        if (!tile) break;
        const glm::ivec2 c = tile->Coord();
        if (std::abs(static_cast<float>(c.x)) > wanderRadius || std::abs(static_cast<float>(c.y)) > wanderRadius ||
            c == RaftGrid::HeroCoord)
            continue;
        const float u1 = engine::Random::Range(-0.6f, 0.6f);
        const float u2 = engine::Random::Range(-0.6f, 0.6f);
        // Cells are 2 units wide, so cell (1, -1) gives x from 1.4 to 2.6, staying 0.4 inside the
        // cell's edges.
        return {c.x * 2.0f + u1, ModelLibraryDeck, c.y * 2.0f + u2};
    }
    return kFallbackSpot;
}

void RaftNpc::Start() {
    // The rest poses must be taken before any swing, because Walk and Idle build their arm
    // rotations on them.
    if (armL) restL_ = armL->LocalRotation();
    if (armR) restR_ = armR->LocalRotation();
    transform().SetLocalPosition(PickSpot());
    idleTimer_ = engine::Random::Range(1.0f, 4.0f);
    talkTimer_ = engine::Random::Range(8.0f, 20.0f);
}

bool RaftNpc::VisibleNow() const {
    RaftGrid* raft = Raft();
    return Aboard() && (!raft || raft->ViewLayer() < 1) && !UILinks::Ask(UILinks::I().fishingActive);
}

void RaftNpc::Say(const std::string& text) {
    // A bubble over a figure nobody sees would float over empty deck.
    if (!VisibleNow()) return;
    UIManager* ui = scene().FindObjectOfType<UIManager>(true);
    if (ui && ui->IsModalOpen()) return;
    if (UILinks::Ask(UILinks::I().diveActive)) return;
    // One bubble is spawned on first use and reused for later lines.
    if (!bubble_ && ui) bubble_ = ui->SpawnBubble();
    if (bubble_) bubble_->Show(bubbleAnchor, text, kBubbleSeconds);
    // A walking figure skips the gesture, since Walk requests its own clip every frame.
    if (anim && !walking_) anim->PlayOnce(engine::Random::Range(0.0f, 1.0f) < 0.5f ? Act::Nod : Act::Wave, 1.2f);
    if (quadruped) UISound::Play("meow", 0.6f, 0.15f);
}

void RaftNpc::SayRandom() {
    if (lines.empty()) return;
    const int n = static_cast<int>(lines.size());
    // The clamp keeps the index valid even if the draw returned n itself.
    const int i = std::clamp(engine::Random::Range(0, n), 0, n - 1);
    Say(lines[static_cast<size_t>(i)]);
}

void RaftNpc::Update() {
    const float dt = engine::Time::DeltaTime();
    const bool aboard = Aboard();

    // 1. Drawn only aboard, on the ground view and outside fishing.
    const bool visible = VisibleNow();
    // `shown_` starts true, so a figure that begins hidden is switched off by its first Update.
    if (visible != shown_) {
        shown_ = visible;
        RaftGrid::SetVisible(gameObject(), visible);
    }
    // 2.
    if (!aboard) return;
    // 3.
    animT_ += dt;
    // 4–5.
    if (walking_) Walk(dt, std::sin(animT_ * (quadruped ? 16.0f : 11.0f)));
    else Idle(dt);
    // 6. Talking now and then, once play has begun.
    if (!bubbleAnchor) return;
    talkTimer_ -= dt;
    GameManager* gm = GameManager::I();
    if (talkTimer_ <= 0.0f && gm && gm->Started() && !lines.empty()) {
        // Reset before speaking, so a line that Say refuses is dropped and not retried every
        // frame.
        talkTimer_ = engine::Random::Range(18.0f, 35.0f);
        SayRandom();
    }
}

void RaftNpc::Walk(float dt, float s) {
    engine::Transform& t = transform();
    glm::vec3 pos = t.LocalPosition();
    glm::vec3 d = target_ - pos;
    d.y = 0.0f;
    const float dist = glm::length(d);
    const float step = walkSpeed * dt;
    // Arrival within one step ends the walk without snapping to the target. It also keeps a zero
    // distance away from the division below.
    if (dist <= step) {
        walking_ = false;
        idleTimer_ = engine::Random::Range(3.0f, 7.0f);
        return;
    }
    const glm::vec3 dir = d / dist;
    t.SetLocalPosition(pos + dir * step);
    t.SetLocalRotation(engine::Slerp(t.LocalRotation(), engine::LookRotation(dir), 0.2f));
    // The clip runs at normal rate at speed 1.6; a walkSpeed of 2.4 plays it 1.5 times as fast.
    if (anim) anim->Play(Act::Walk, false, walkSpeed / 1.6f);
    else if (body) body->SetLocalPosition({0.0f, 0.05f * std::fabs(s), 0.0f});
    if (armL) armL->SetLocalRotation(restL_ * engine::AngleAxis(30.0f * s, {1, 0, 0}));
    if (armR) armR->SetLocalRotation(restR_ * engine::AngleAxis(-30.0f * s, {1, 0, 0}));
}

void RaftNpc::Idle(float dt) {
    if (anim) anim->Play(Act::Idle, false, 1.0f);
    else if (body) body->SetLocalPosition({0.0f, quadruped ? 0.0f : 0.01f * std::sin(2.0f * animT_), 0.0f});
    // Eases the arm back from wherever the walk left it, avoiding a jump.
    if (armL) armL->SetLocalRotation(engine::Slerp(armL->LocalRotation(), restL_, 0.1f));
    if (armR)
        armR->SetLocalRotation(engine::Slerp(
            armR->LocalRotation(), restR_ * engine::AngleAxis(6.0f * std::sin(1.3f * animT_), {1, 0, 0}), 0.1f));
    idleTimer_ -= dt;
    if (idleTimer_ <= 0.0f) {
        target_ = PickSpot();
        walking_ = true;
    }
}

}  // namespace game
