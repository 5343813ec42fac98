/*
 * Builds rod meshes from primitive shapes and hands them out by name. Each builder fills a Look,
 * lets Rod lay down the common parts, then adds its own ornaments before the kit is turned into a
 * mesh. Builders ties names to those functions, and both Mesh and Names read it, so a new rod
 * needs only a builder and an entry there. Mesh runs a builder on the first request for its name
 * and answers later requests from a cache.
 */
#include "Fishing/RodModels.h"

#include <functional>
#include <map>
#include <utility>

#include "Raft/ModelKit.h"

namespace game {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 kSteel{0.7f, 0.72f, 0.76f, 1};
const vec4 kDarkSteel{0.3f, 0.32f, 0.36f, 1};
const vec4 kGold{0.98f, 0.78f, 0.24f, 1};

// The builders fill shaft, grip and wrap by position in a braced list, so reordering these fields
// would swap colours without a compile error. The remaining fields keep their defaults unless a
// builder assigns them.
struct Look {
    vec4 shaft;
    vec4 grip;
    vec4 wrap;          // thread wraps at the guides
    float butt = 0.026f;  // shaft radius at the grip
    float tip = 0.008f;   // shaft radius at the tip
    bool reel = true;
    vec4 reelColor = kSteel;
    float reelSize = 1.0f;
};

// Shaft, grip, butt cap, guides with their wraps and (optionally) a reel
// under the grip. The shaft tapers from the grip to the tip.
void Rod(ModelKit& k, const Look& l) {
    const float len = RodModels::kLength;
    // The shaft starts at z = 0.15, inside the grip, which hides the joint. With kLength 1.6 it is
    // 1.45 long and centred at 0.875, so it ends exactly at the tip.
    k.Frustum({0, 0, 0.15f + 0.5f * (len - 0.15f)}, l.butt, l.tip, len - 0.15f, l.shaft, 6, {90, 0, 0});
    k.Cylinder({0, 0, 0.12f}, l.butt + 0.012f, 0.32f, l.grip, 6, {90, 0, 0});
    k.Sphere({0, 0, -0.05f}, l.butt + 0.014f, l.wrap);
    for (int i = 0; i < 4; ++i) {
        const float z = 0.5f + 0.3f * static_cast<float>(i);
        // Shaft radius at z, interpolated along the same taper as the frustum so that each wrap
        // sits just proud of it. With the default look, z = 0.5 gives about 0.0217 and z = 1.4
        // about 0.0105.
        const float r = l.butt + (l.tip - l.butt) * (z - 0.15f) / (len - 0.15f);
        k.Cylinder({0, 0, z}, r + 0.004f, 0.03f, l.wrap, 5, {90, 0, 0});
        // Half the box's height is 0.012, so its top edge touches the underside of the shaft at
        // -r.
        k.Box({0, -r - 0.012f, z}, {0.006f, 0.024f, 0.006f}, kSteel);
    }
    if (l.reel) {
        // The scale applies to the reel's drop and drum but not to its place along the rod, so a
        // larger reel hangs lower at the same z = 0.2. At 1.5 the drum's radius is 0.06 and its
        // centre is 0.1125 below the axis.
        const float s = l.reelSize;
        k.Box({0, -0.04f * s, 0.2f}, {0.012f, 0.05f * s, 0.03f}, kDarkSteel);
        k.Cylinder({0, -0.075f * s, 0.2f}, 0.04f * s, 0.045f * s, l.reelColor, 8, {0, 0, 90});
        k.Box({0.035f * s, -0.075f * s, 0.2f}, {0.012f, 0.012f, 0.05f * s}, kDarkSteel);
    }
}

engine::MeshPtr Bamboo() {
    ModelKit k;
    Look l{{0.8f, 0.65f, 0.38f, 1}, {0.45f, 0.32f, 0.2f, 1}, {0.52f, 0.38f, 0.22f, 1}};
    l.reel = false;
    Rod(k, l);
    // The bamboo's nodes.
    for (int i = 0; i < 5; ++i) {
        // The ring radii are fixed numbers that follow the default taper: at z = 0.35 the ring is
        // 0.024 against a shaft of about 0.0235, at z = 1.39 it is 0.012 against 0.0106. Changing
        // butt or tip for this rod means changing them too, or the rings sink into the shaft.
        const float z = 0.35f + 0.26f * static_cast<float>(i);
        k.Cylinder({0, 0, z}, 0.024f - 0.003f * static_cast<float>(i), 0.025f, {0.62f, 0.48f, 0.26f, 1}, 6,
                   {90, 0, 0});
    }
    return k.Build();
}

engine::MeshPtr Carbon() {
    ModelKit k;
    Look l{{0.12f, 0.12f, 0.14f, 1}, {0.75f, 0.62f, 0.45f, 1}, {0.85f, 0.18f, 0.16f, 1}};
    l.butt = 0.02f;
    l.tip = 0.006f;
    Rod(k, l);
    return k.Build();
}

engine::MeshPtr Deep() {
    ModelKit k;
    Look l{{0.12f, 0.22f, 0.45f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.9f, 0.75f, 0.3f, 1}};
    l.butt = 0.034f;
    l.tip = 0.012f;
    l.reelColor = kGold;
    l.reelSize = 1.5f;
    Rod(k, l);
    // Sits just beyond the grip, which ends at z = 0.28, and is slightly wider than the grip's
    // 0.046 radius.
    k.Cylinder({0, 0, 0.32f}, 0.05f, 0.03f, kDarkSteel, 8, {90, 0, 0});  // fighting collar
    return k.Build();
}

engine::MeshPtr Glow() {
    ModelKit k;
    Look l{{0.25f, 0.5f, 0.4f, 1}, {0.2f, 0.22f, 0.24f, 1}, {0.55f, 1.0f, 0.7f, 1}};
    l.butt = 0.022f;
    Rod(k, l);
    k.Sphere({0, 0, RodModels::kLength}, 0.03f, {0.7f, 1.0f, 0.6f, 1});  // the glowing tip
    // A sleeve from z = 1.37 to 1.59, a little wider than the shaft inside it, that runs into the
    // glowing sphere.
    k.Frustum({0, 0, RodModels::kLength - 0.12f}, 0.012f, 0.01f, 0.22f, {0.6f, 1.0f, 0.7f, 1}, 5, {90, 0, 0});
    return k.Build();
}

engine::MeshPtr Starlight() {
    ModelKit k;
    Look l{{0.3f, 0.2f, 0.55f, 1}, {0.18f, 0.14f, 0.3f, 1}, {0.85f, 0.85f, 1.0f, 1}};
    l.butt = 0.024f;
    l.reelColor = {0.75f, 0.7f, 0.95f, 1};
    Rod(k, l);
    // A star at the tip and glowing beads along the shaft.
    const float tip = RodModels::kLength;
    // Two bars crossed at plus and minus 45 degrees about the rod's axis make the four points.
    k.Box({0, 0, tip}, {0.08f, 0.02f, 0.02f}, {1.0f, 0.95f, 0.6f, 1}, {0, 0, 45});
    k.Box({0, 0, tip}, {0.08f, 0.02f, 0.02f}, {1.0f, 0.95f, 0.6f, 1}, {0, 0, -45});
    k.Sphere({0, 0, tip}, 0.025f, {1.0f, 1.0f, 0.85f, 1});
    // The beads sit on top of the shaft at z = 0.7, 1.0 and 1.3, between the guides, whose posts
    // hang below.
    for (int i = 0; i < 3; ++i) k.Sphere({0, 0.02f, 0.7f + 0.3f * static_cast<float>(i)}, 0.012f, {0.7f, 0.85f, 1, 1});
    return k.Build();
}

engine::MeshPtr Lucky() {
    ModelKit k;
    Look l{{0.78f, 0.12f, 0.12f, 1}, {0.3f, 0.08f, 0.06f, 1}, kGold};
    l.reelColor = kGold;
    Rod(k, l);
    // A little gold bell on a red cord near the tip.
    k.Box({0, -0.04f, 1.3f}, {0.006f, 0.06f, 0.006f}, {0.9f, 0.15f, 0.1f, 1});
    k.Sphere({0, -0.085f, 1.3f}, 0.025f, kGold, {}, {1, 0.9f, 1});
    k.Cylinder({0, -0.1f, 1.3f}, 0.03f, 0.01f, kGold, 8);
    return k.Build();
}

const std::vector<std::pair<std::string, std::function<engine::MeshPtr()>>>& Builders() {
    // The order here is the order Names returns. Names must be unique, because Mesh runs every
    // matching builder and keeps the last result.
    static const auto& list = *new std::vector<std::pair<std::string, std::function<engine::MeshPtr()>>>{
        {"rod_bamboo", Bamboo}, {"rod_carbon", Carbon},       {"rod_deep", Deep},
        {"rod_glow", Glow},     {"rod_starlight", Starlight}, {"rod_lucky", Lucky},
    };
    return list;
}

}  // namespace

engine::MeshPtr RodModels::Mesh(const std::string& model) {
    if (model.empty()) return nullptr;
    // Never destroyed: no mesh may outlive the engine's release list at exit.
    static auto& cache = *new std::map<std::string, engine::MeshPtr>();
    auto it = cache.find(model);
    if (it != cache.end()) return it->second;
    engine::MeshPtr mesh;
    for (const auto& [name, build] : Builders())
        if (name == model) mesh = build();
    // An unknown name is cached as null as well, so asking for it again costs one lookup instead
    // of another walk through the builders.
    cache[model] = mesh;
    return mesh;
}

engine::MeshPtr RodModels::Default() { return Mesh("rod_bamboo"); }

const std::vector<std::string>& RodModels::Names() {
    static const auto& names = *new std::vector<std::string>([] {
        std::vector<std::string> out;
        for (const auto& b : Builders()) out.push_back(b.first);
        return out;
    }());
    return names;
}

}  // namespace game
