/*
 * Supplies the coded animation for people and sharks by registering named clips, each with a
 * length and a function that turns a playback time into joint angles and offsets. Phase first maps
 * the time to a share of the clip; sines of that share give the repeating motion, and Keys shapes
 * moves that wind up, strike and settle. The clips keep no state, so a pose depends on the time
 * and length alone. Joints are addressed by enum value, so the pose must hold at least as many
 * entries as the figure's enum names.
 */
#include "Characters/ProceduralClips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Characters/ClipPlayer.h"
#include "engine/core/MathUtil.h"

namespace game {

namespace {

using Pose = std::vector<ClipPlayer::JointPose>;
// One full turn in radians: times a phase of 0..1 it gives a whole sine cycle, so a loop ends on
// the value it began with.
constexpr float kTau = 2.0f * engine::kPi;

// Phase of a loop, 0..1.
float Phase(float t, float len) { return len > 0 ? t / len : 0.0f; }

// Piecewise-linear curve through (x, y) keys, x ascending in 0..1.
float Keys(float x, std::initializer_list<glm::vec2> keys) {
    // The list must hold at least one key, as k[0] is read without a check. Outside the keys the
    // curve holds the first or last value.
    const glm::vec2* k = keys.begin();
    const size_t n = keys.size();
    if (x <= k[0].x) return k[0].y;
    for (size_t i = 1; i < n; ++i)
        if (x <= k[i].x) {
            const float span = k[i].x - k[i - 1].x;
            // For the right arm of "Sword", x = 0.3625 lies a quarter of the way from 0.3 to 0.55:
            // s = 0.25, e = 0.15625, so the angle is 70 - 200 × 0.15625 = 38.75.
            const float s = span > 0 ? (x - k[i - 1].x) / span : 1.0f;
            // Smoothed between keys, so swings ease in and out.
            const float e = s * s * (3 - 2 * s);
            return k[i - 1].y + (k[i].y - k[i - 1].y) * e;
        }
    return k[n - 1].y;
}

using PJ = ProceduralClips::PersonJoint;
using SJ = ProceduralClips::SharkJoint;

// Each arm swings against the leg on its own side. A quarter into "Walk" the sine is 1: LegL is at
// 28, LegR at -28, ArmL at -22 and ArmR at 22.
void Gait(Pose& p, float t, float len, float legSwing, float armSwing, float bob, float lean) {
    const float a = kTau * Phase(t, len);
    const float s = std::sin(a);
    p[PJ::LegL].euler.x = legSwing * s;
    p[PJ::LegR].euler.x = -legSwing * s;
    p[PJ::ArmL].euler.x = -armSwing * s;
    p[PJ::ArmR].euler.x = armSwing * s;
    // The absolute value lifts the hips twice per cycle, once for each step, highest when the legs
    // are furthest apart.
    p[PJ::Body].offset.y = bob * std::fabs(std::sin(a));
    p[PJ::Torso].euler.x = lean;
    p[PJ::Torso].euler.y = 4.0f * s;
    // The head tips half as far the other way, so a leaning runner does not stare at the ground.
    p[PJ::Head].euler.x = -lean * 0.5f;
}

}  // namespace

void ProceduralClips::AddPersonClips(ClipPlayer& player) {
    player.AddClip("Idle", 2.4f, [](float t, float len, Pose& p) {
        const float s = std::sin(kTau * Phase(t, len));
        p[PJ::Body].offset.y = 0.015f * s;
        p[PJ::Torso].euler.x = 1.5f * s;
        p[PJ::ArmL].euler.z = -4.0f - 2.0f * s;
        p[PJ::ArmR].euler.z = 4.0f + 2.0f * s;
        // Half a sine cycle: the head turns to one side, up to 6, and is back at 0 when the clip
        // ends, so the loop does not jump.
        p[PJ::Head].euler.y = 6.0f * std::sin(kTau * Phase(t, len) * 0.5f);
    });
    player.AddClip("Walk", 1.0f, [](float t, float len, Pose& p) { Gait(p, t, len, 28, 22, 0.04f, 3); });
    player.AddClip("Run", 0.62f, [](float t, float len, Pose& p) {
        Gait(p, t, len, 48, 42, 0.08f, 12);
        // Gait leaves the arms' z angle alone, so these hold the arms away from the body without
        // disturbing the swing.
        p[PJ::ArmL].euler.z = -8;
        p[PJ::ArmR].euler.z = 8;
    });
    // Work and throw: wind up behind, swing through forward, settle.
    player.AddClip("Sword", 0.8f, [](float t, float len, Pose& p) {
        const float x = Phase(t, len);
        // The strike covers 200 degrees, from 70 to -130, in a quarter of the clip (0.3 to 0.55).
        // The other curves peak at the same keys; moving one key means moving its partners.
        p[PJ::ArmR].euler.x = Keys(x, {{0, 0}, {0.3f, 70}, {0.55f, -130}, {0.75f, -60}, {1, 0}});
        p[PJ::ArmL].euler.x = Keys(x, {{0, 0}, {0.3f, -25}, {0.55f, 20}, {1, 0}});
        p[PJ::Torso].euler.y = Keys(x, {{0, 0}, {0.3f, 25}, {0.55f, -20}, {1, 0}});
        p[PJ::Torso].euler.x = Keys(x, {{0, 0}, {0.3f, -6}, {0.55f, 14}, {1, 0}});
        p[PJ::LegL].euler.x = Keys(x, {{0, 0}, {0.55f, -12}, {1, 0}});
    });
    // Cheer: a hop with both arms up.
    player.AddClip("Jump_Idle", 0.9f, [](float t, float len, Pose& p) {
        const float x = Phase(t, len);
        // The inner curve stretches the middle of the clip over half a sine, so the figure stays
        // grounded until 0.2 and after 0.8 and reaches 0.32 at x = 0.5. The max drops the tiny
        // negative value a float sine gives at pi.
        p[PJ::Body].offset.y = 0.32f * std::max(0.0f, std::sin(engine::kPi * Keys(x, {{0, 0}, {0.2f, 0}, {0.8f, 1}, {1, 1}})));
        const float up = Keys(x, {{0, 0}, {0.2f, -160}, {0.8f, -160}, {1, 0}});
        p[PJ::ArmL].euler.x = up;
        p[PJ::ArmR].euler.x = up;
        p[PJ::LegL].euler.x = Keys(x, {{0, 0}, {0.2f, 20}, {0.5f, 0}, {1, 0}});
        p[PJ::LegR].euler.x = Keys(x, {{0, 0}, {0.2f, 20}, {0.5f, 0}, {1, 0}});
    });
    player.AddClip("Wave", 1.2f, [](float t, float len, Pose& p) {
        const float x = Phase(t, len);
        const float raise = Keys(x, {{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}});
        // `raise` scales the swing as well as the lift, so the three waves between 128 and 172
        // fade in and out with the arm.
        p[PJ::ArmR].euler.z = raise * (150.0f + 22.0f * std::sin(kTau * 3.0f * x));
        p[PJ::Head].euler.z = -6.0f * raise;
    });
    // Point: the right arm straight ahead.
    player.AddClip("Punch", 0.7f, [](float t, float len, Pose& p) {
        const float x = Phase(t, len);
        p[PJ::ArmR].euler.x = Keys(x, {{0, 0}, {0.25f, -90}, {0.8f, -90}, {1, 0}});
        p[PJ::Torso].euler.y = Keys(x, {{0, 0}, {0.25f, -15}, {0.8f, -15}, {1, 0}});
    });
    player.AddClip("HitReact", 0.5f, [](float t, float len, Pose& p) {
        const float k = Keys(Phase(t, len), {{0, 0}, {0.15f, 1}, {1, 0}});
        p[PJ::Torso].euler.x = -22 * k;
        p[PJ::Head].euler.x = -15 * k;
        p[PJ::ArmL].euler.z = -30 * k;
        p[PJ::ArmR].euler.z = 30 * k;
        p[PJ::Body].offset.z = -0.1f * k;
    });
    player.AddClip("Death", 1.2f, [](float t, float len, Pose& p) {
        // Unlike the other one-shot moves this curve stays at 1 from 0.7 on, so the clip ends
        // lying down instead of returning to rest.
        const float k = Keys(Phase(t, len), {{0, 0}, {0.7f, 1}, {1, 1}});
        p[PJ::Body].euler.x = -85 * k;
        p[PJ::Body].offset.y = -0.7f * k;
        p[PJ::ArmL].euler.z = -70 * k;
        p[PJ::ArmR].euler.z = 70 * k;
    });
    player.AddClip("Yes", 0.8f, [](float t, float len, Pose& p) {
        const float x = Phase(t, len);
        // Cutting off the negative half gives two downward nods with a rest after each, and no
        // backward tilt.
        p[PJ::Head].euler.x = 18.0f * std::max(0.0f, std::sin(kTau * 2.0f * x));
        p[PJ::Torso].euler.x = 3.0f * std::sin(kTau * x);
    });
}

void ProceduralClips::AddSharkClips(ClipPlayer& player) {
    // Shared stroke: `amp` is the tail's swing, the body takes a quarter of it and the fins 0.4.
    // The clips capture this lambda by value because they are played after this function has
    // returned.
    auto swim = [](Pose& p, float x, float amp) {
        const float a = kTau * x;
        p[SJ::SharkBody].euler.y = 0.25f * amp * std::sin(a);
        // The tail trails the body by 1.2 radians, about a fifth of a cycle, so the bend travels
        // backwards.
        p[SJ::Tail].euler.y = amp * std::sin(a - 1.2f);
        p[SJ::FinL].euler.z = 0.4f * amp * std::sin(a + 0.5f);
        p[SJ::FinR].euler.z = -0.4f * amp * std::sin(a + 0.5f);
        p[SJ::SharkBody].offset.y = 0.03f * std::sin(a);
    };
    player.AddClip("Swim", 1.6f, [swim](float t, float len, Pose& p) { swim(p, Phase(t, len), 24); });
    player.AddClip("Swim_Fast", 0.7f, [swim](float t, float len, Pose& p) { swim(p, Phase(t, len), 34); });
    player.AddClip("Swim_Bite", 0.8f, [swim](float t, float len, Pose& p) {
        const float x = Phase(t, len);
        swim(p, x, 16);
        // The jaw is widest at 0.35, while the body is drawn back, and shuts at 0.5, just as the
        // lunge reaches its furthest point.
        p[SJ::Jaw].euler.x = Keys(x, {{0, 0}, {0.35f, 38}, {0.5f, 0}, {1, 0}});
        p[SJ::SharkBody].offset.z = Keys(x, {{0, 0}, {0.35f, -0.15f}, {0.5f, 0.45f}, {1, 0}});
        p[SJ::SharkBody].euler.x = Keys(x, {{0, 0}, {0.35f, -10}, {0.5f, 6}, {1, 0}});
    });
}

}  // namespace game
