/*
 * Mixes procedural motions into one pose for a figure's joints. Play and CrossFade only choose the
 * target clip and the fade time; Update moves the weights toward that target and advances the clip
 * times, and Apply samples the weighted clips and writes the joints. Each pose is built from the
 * stored rest pose, not from the last frame, so offsets do not pile up.
 */
#include "Characters/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

int ClipPlayer::AddJoint(engine::Transform* joint) {
    if (!joint) return -1;
    joints_.push_back({joint, joint->LocalPosition(), joint->LocalRotation()});
    return static_cast<int>(joints_.size()) - 1;
}

ClipPlayer::Clip& ClipPlayer::AddClip(const std::string& name, float length, Sampler sample) {
    Clip* c = Find(name);
    if (!c) {
        // Each clip has its own allocation, so references handed out earlier survive when the
        // vector grows.
        clips_.push_back(std::make_unique<Clip>());
        c = clips_.back().get();
    }
    c->name = name;
    // The length must stay above zero, since Apply uses it as the divisor of fmod.
    c->length = length > 0 ? length : 0.0001f;
    c->sample = std::move(sample);
    return *c;
}

ClipPlayer::Clip* ClipPlayer::Find(const std::string& name) {
    for (auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

bool ClipPlayer::Has(const std::string& name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name == name; });
}

bool ClipPlayer::Play(const std::string& name) {
    Clip* c = Find(name);
    if (!c) return false;
    for (auto& other : clips_)
        if (other.get() != c) {
            other->weight = 0;
            other->time = 0;
        }
    c->weight = 1;
    target_ = name;
    fade_ = 0;
    Apply();
    return true;
}

bool ClipPlayer::CrossFade(const std::string& name, float fade) {
    Clip* c = Find(name);
    if (!c) return false;
    target_ = name;
    fade_ = fade > 0 ? fade : 0;
    if (fade_ == 0) return Play(name);
    return true;
}

void ClipPlayer::Update() {
    const float dt = engine::Time::DeltaTime();
    // A 0.2 s fade at a frame of 0.02 s moves every weight by 0.1, so it ends after ten frames.
    const float step = fade_ > 0 ? dt / fade_ : 1.0f;
    for (auto& c : clips_) {
        const bool isTarget = c->name == target_;
        if (isTarget)
            c->weight = std::min(1.0f, c->weight + step);
        else if (c->weight > 0) {
            c->weight = std::max(0.0f, c->weight - step);
            if (c->weight == 0) c->time = 0;  // faded out: stopped
        }
        if (isTarget || c->weight > 0) c->time += dt * c->speed;
    }
    Apply();
}

void ClipPlayer::Apply() {
    if (joints_.empty()) return;
    blended_.assign(joints_.size(), JointPose{});
    float total = 0;
    for (auto& c : clips_) {
        if (c->weight <= 0) continue;
        // Counted before the sampler check, so a clip without a sampler still draws the joints
        // toward their rest pose.
        total += c->weight;
        if (!c->sample) continue;
        float t = c->time;
        if (c->wrap == Wrap::Loop)
            t = std::fmod(std::max(0.0f, t), c->length);
        else
            t = std::clamp(t, 0.0f, c->length);
        scratch_.assign(joints_.size(), JointPose{});
        c->sample(t, c->length, scratch_);
        for (size_t i = 0; i < joints_.size(); ++i) {
            blended_[i].euler += scratch_[i].euler * c->weight;
            blended_[i].offset += scratch_[i].offset * c->weight;
        }
    }
    // With no weight at all the joints keep the pose they have, and the divisions below stay
    // defined.
    if (total <= 0) return;
    // Weights of a cross-fade in progress may not sum to 1.
    for (size_t i = 0; i < joints_.size(); ++i) {
        const Joint& j = joints_[i];
        // Multiplying on the right turns the joint within its rest orientation. If a fade is
        // interrupted and the weights are 0.1, 0.5 and 0.3, dividing by 0.9 restores a
        // full-strength pose.
        j.node->SetLocalRotation(j.restRotation * engine::Euler(blended_[i].euler / total));
        j.node->SetLocalPosition(j.restPosition + blended_[i].offset / total);
    }
}

}  // namespace game
