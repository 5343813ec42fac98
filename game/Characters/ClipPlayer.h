#pragma once
// ClipPlayer: the clip animation player of a figure.
//
// A figure is a tree of joint nodes (child transforms); a clip is a named,
// procedural motion that, given its play time, writes an offset from the
// rest pose for every joint (Euler degrees and a position offset). The
// player keeps a set of clips, each with its own speed, wrap mode, play
// time and length, plays one at once or cross-fades to it over a time,
// and each frame (scaled time) advances the clips that carry weight and
// blends their poses onto the joints. A clip that has faded out fully
// stops and rewinds. Clips without a sampler are allowed (they pose
// nothing), so tests can build players with any set of clip names.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace game {

class ClipPlayer : public engine::Component {
public:
    enum class Wrap { Loop, ClampForever };

    // One joint's offset from its rest pose.
    struct JointPose {
        glm::vec3 euler{0.0f};   // degrees, on top of the rest rotation
        glm::vec3 offset{0.0f};  // local units, on top of the rest position
    };
    // Writes the pose of every joint at time t (0..length) into `pose`
    // (already sized to the joint count and zeroed).
    using Sampler = std::function<void(float t, float length, std::vector<JointPose>& pose)>;

    class Clip {
    public:
        std::string name;
        float length = 1;  // seconds at speed 1
        float speed = 1;
        Wrap wrap = Wrap::Loop;
        float time = 0;    // play time, seconds
        float weight = 0;  // blend weight, 0..1
        Sampler sample;
    };

    // --- Set-up -----------------------------------------------------------
    // Adds a joint; its current local pose is its rest pose. Returns its index.
    int AddJoint(engine::Transform* joint);
    int JointCount() const { return static_cast<int>(joints_.size()); }
    // Adds (or replaces) a clip; the reference stays valid for the player's life.
    Clip& AddClip(const std::string& name, float length, Sampler sample = {});

    // --- Queries ----------------------------------------------------------
    Clip* Find(const std::string& name);
    bool Has(const std::string& name) const;
    // The clip last played or faded to ("" before any).
    const std::string& Playing() const { return target_; }
    // Seconds of the running cross-fade (0 after an instant play).
    float FadeDuration() const { return fade_; }

    // --- Playing ----------------------------------------------------------
    // Shows the clip at once at full weight; every other clip stops.
    bool Play(const std::string& name);
    // Blends to the clip over `fade` seconds.
    bool CrossFade(const std::string& name, float fade);

    void Update() override;

private:
    struct Joint {
        engine::Transform* node;
        glm::vec3 restPosition;
        glm::quat restRotation;
    };
    void Apply();

    std::vector<Joint> joints_;
    std::vector<std::unique_ptr<Clip>> clips_;
    std::string target_;
    float fade_ = 0;
    std::vector<JointPose> scratch_, blended_;
};

}  // namespace game
