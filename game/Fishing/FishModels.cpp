/*
 * Builds the fish meshes in code from boxes, spheres, cones and frustums, and keeps each one for
 * reuse. Mesh looks a model name up in its cache and on a miss runs the builder listed under that
 * name in Builders; For goes through Mesh, and Names reads the same table. Most builders fill in a
 * Body and let BuildBody lay down the shared shape before adding their own details, while a few
 * odd-shaped ones place every part themselves. The models face +Z with +Y up.
 */
#include "Fishing/FishModels.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "Data/FishDefinition.h"
#include "Raft/ModelKit.h"

#include <glm/trigonometric.hpp>

namespace game {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 kEye{0.06f, 0.06f, 0.08f, 1};
const vec4 kEyeWhite{0.95f, 0.95f, 0.92f, 1};

// The common body: a two-tone ellipsoid (darker back over a lighter belly),
// a forked tail, a dorsal fin, two side fins and the eyes.
struct Body {
    float length = 0.5f;  // nose to tail root
    float height = 0.16f;
    float width = 0.09f;
    vec4 back{0.4f, 0.5f, 0.6f, 1};
    vec4 belly{0.85f, 0.88f, 0.9f, 1};
    vec4 fin{0.4f, 0.5f, 0.6f, 1};
    float tail = 1.0f;    // tail size factor
    float dorsal = 1.0f;  // dorsal fin size factor (0 = none)
    float eye = 1.0f;
};

// Lays the shared parts around the origin. Most sizes follow the Body fields, but the side fins
// stay 0.05 by 0.11 on any fish.
void BuildBody(ModelKit& k, const Body& b) {
    const float hl = 0.5f * b.length;
    // With radius 1 the scale vector holds the half axes: the default Body gives 0.045, 0.067 and
    // 0.25.
    k.Sphere({0, 0.18f * b.height, 0}, 1.0f, b.back, {}, {b.width * 0.5f, b.height * 0.42f, hl});
    // The back reaches from -0.24 to 0.6 of the height and the belly from -0.52 to 0.28, so the
    // belly colour shows underneath and the back covers it above.
    k.Sphere({0, -0.12f * b.height, 0.02f}, 1.0f, b.belly, {}, {b.width * 0.47f, b.height * 0.4f, hl * 0.92f});
    // Tail: a narrow stalk and two flat lobes spreading from its end in a V.
    const float t = b.tail * b.height;
    // Rear face of the stalk box below: centre -0.93 less half of 0.3 gives -1.08 half lengths.
    const float stalkEnd = -hl * 1.08f;
    k.Box({0, 0, -hl * 0.93f}, {b.width * 0.18f, b.height * 0.22f, hl * 0.3f}, b.back);
    const float lobe = 0.7f * t;  // length of a lobe
    const float sa = std::sin(glm::radians(35.0f)), ca = std::cos(glm::radians(35.0f));
    for (int s = -1; s <= 1; s += 2) {
        const float up = static_cast<float>(s);
        // Shifting by 0.45 instead of half the lobe length leaves the front end slightly inside
        // the stalk, so no gap opens at the V. Shift and tilt must use the same 35 degrees.
        k.Box({0, up * sa * lobe * 0.45f, stalkEnd - ca * lobe * 0.45f}, {0.012f, 0.2f * t, lobe}, b.fin,
              {35.0f * up, 0, 0});
    }
    // 4.0 times 0.25 cancels out, so the fin height is 0.14 x dorsal x body height: 0.0224 for the
    // default Body.
    if (b.dorsal > 0)
        k.Box({0, b.height * 0.5f, -hl * 0.1f}, {0.012f, 0.14f * b.dorsal * b.height * 4.0f * 0.25f, hl * 0.55f},
              b.fin, {12, 0, 0});
    for (int s = -1; s <= 1; s += 2) {
        const float x = static_cast<float>(s);
        k.Box({x * b.width * 0.5f, -0.15f * b.height, hl * 0.35f}, {0.01f, 0.05f, 0.11f}, b.fin, {20, x * 25, 0});
        const float er = 0.022f * b.eye;
        k.Sphere({x * b.width * 0.4f, 0.1f * b.height, hl * 0.68f}, er * 1.3f, kEyeWhite);
        // The pupil reaches 1.7 er outwards against 1.3 er for the white, so it stands out of it.
        k.Sphere({x * (b.width * 0.4f + er * 0.7f), 0.1f * b.height, hl * 0.7f}, er, kEye);
    }
}

// Dark bars across the back (mackerel, tuna) or spots (sardine).
void Stripes(ModelKit& k, const Body& b, int count, const vec4& c) {
    const float hl = 0.5f * b.length;
    for (int i = 0; i < count; ++i) {
        // Spreads the bars evenly from -0.6 to 0.6 of the half length, both ends included. count
        // must be at least 2, since the spacing divides by count - 1. For Mackerel, half length
        // 0.25 and 6 bars give -0.15 to 0.15 in steps of 0.06.
        const float z = -hl * 0.6f + hl * 1.2f * static_cast<float>(i) / static_cast<float>(count - 1);
        k.Box({0, b.height * 0.36f, z}, {b.width * 0.8f, 0.012f, 0.018f}, c, {0, 0, 0});
    }
}

engine::MeshPtr Sardine() {
    ModelKit k;
    Body b;
    b.length = 0.4f;
    b.height = 0.1f;
    b.width = 0.07f;
    b.back = {0.22f, 0.42f, 0.62f, 1};
    b.belly = {0.86f, 0.9f, 0.94f, 1};
    b.fin = {0.55f, 0.66f, 0.75f, 1};
    BuildBody(k, b);
    // Four pairs of spots; x 0.036 lies just outside the half width of 0.035, so they stand out of
    // the flanks.
    for (int i = 0; i < 4; ++i)
        for (int s = -1; s <= 1; s += 2)
            k.Sphere({0.036f * static_cast<float>(s), 0.012f, 0.08f - 0.05f * static_cast<float>(i)}, 0.009f, kEye);
    return k.Build();
}

engine::MeshPtr Mackerel() {
    ModelKit k;
    Body b;
    b.length = 0.5f;
    b.height = 0.12f;
    b.width = 0.08f;
    b.back = {0.15f, 0.5f, 0.45f, 1};
    b.belly = {0.88f, 0.9f, 0.86f, 1};
    b.fin = {0.25f, 0.42f, 0.4f, 1};
    BuildBody(k, b);
    Stripes(k, b, 6, {0.06f, 0.16f, 0.18f, 1});
    return k.Build();
}

engine::MeshPtr Herring() {
    ModelKit k;
    Body b;
    b.length = 0.45f;
    b.height = 0.13f;
    b.width = 0.07f;
    b.back = {0.3f, 0.45f, 0.7f, 1};
    b.belly = {0.92f, 0.94f, 0.98f, 1};
    b.fin = {0.62f, 0.7f, 0.82f, 1};
    b.dorsal = 0.8f;
    BuildBody(k, b);
    return k.Build();
}

engine::MeshPtr SeaBream() {
    ModelKit k;
    Body b;
    b.length = 0.44f;
    b.height = 0.26f;
    b.width = 0.09f;
    b.back = {0.9f, 0.38f, 0.42f, 1};
    b.belly = {1.0f, 0.78f, 0.74f, 1};
    b.fin = {0.85f, 0.3f, 0.35f, 1};
    // The tail grows with body height, which is large here, so the factor holds it to 0.75 x 0.26
    // = 0.195.
    b.tail = 0.75f;
    b.dorsal = 1.6f;
    BuildBody(k, b);
    // Blue speckles of the true sea bream.
    for (int i = 0; i < 3; ++i)
        for (int s = -1; s <= 1; s += 2)
            k.Sphere({0.044f * static_cast<float>(s), 0.05f, 0.06f - 0.07f * static_cast<float>(i)}, 0.012f,
                     {0.35f, 0.7f, 1.0f, 1});
    return k.Build();
}

engine::MeshPtr Squid() {
    ModelKit k;
    const vec4 skin{0.95f, 0.62f, 0.55f, 1};
    const vec4 dark{0.8f, 0.4f, 0.38f, 1};
    // Mantle (pointing back, -Z) with its two fins, head, eyes, arms forward.
    k.Frustum({0, 0, -0.08f}, 0.075f, 0.015f, 0.34f, skin, 8, {-90, 0, 0});
    k.Box({0, 0, -0.2f}, {0.2f, 0.012f, 0.1f}, dark, {0, 45, 0});
    k.Sphere({0, 0, 0.11f}, 0.065f, skin, {}, {1, 0.9f, 1.1f});
    for (int s = -1; s <= 1; s += 2) {
        k.Sphere({0.058f * static_cast<float>(s), 0.02f, 0.12f}, 0.024f, kEyeWhite);
        k.Sphere({0.07f * static_cast<float>(s), 0.02f, 0.125f}, 0.016f, kEye);
    }
    // Arms sit 60 degrees apart on a circle of radius 0.03 in alternating colours; the 90-degree
    // turn about X points their thin ends forward.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f;
        const float x = 0.03f * std::cos(glm::radians(a));
        const float y = 0.03f * std::sin(glm::radians(a));
        k.Frustum({x, y, 0.22f}, 0.014f, 0.004f, 0.18f, i % 2 ? skin : dark, 4, {90, 0, 0});
    }
    return k.Build();
}

// BuildBody puts one eye on either side, so this fish cannot use it.
engine::MeshPtr Flounder() {
    ModelKit k;
    const vec4 top{0.55f, 0.45f, 0.3f, 1};
    const vec4 fin{0.68f, 0.56f, 0.38f, 1};
    // A flat oval lying on its side, both eyes on the upper face.
    k.Sphere({0, 0, 0}, 1.0f, top, {}, {0.14f, 0.03f, 0.22f});
    // The pale underside sits 0.012 lower and reaches y -0.036 against -0.03 for the darker oval,
    // so it shows only from below.
    k.Sphere({0, -0.012f, 0}, 1.0f, {0.93f, 0.9f, 0.84f, 1}, {}, {0.13f, 0.024f, 0.2f});
    k.Box({0, 0, 0}, {0.3f, 0.008f, 0.36f}, fin);  // the fringe fin all round
    k.Box({0, 0, -0.26f}, {0.14f, 0.01f, 0.08f}, fin);
    for (int i = 0; i < 5; ++i)
        k.Sphere({-0.07f + 0.035f * static_cast<float>(i), 0.025f, -0.05f + 0.03f * static_cast<float>(i % 2)},
                 0.014f, {0.35f, 0.27f, 0.18f, 1});
    k.Sphere({0.025f, 0.03f, 0.14f}, 0.016f, kEye);
    k.Sphere({-0.02f, 0.03f, 0.155f}, 0.016f, kEye);
    return k.Build();
}

engine::MeshPtr Tuna() {
    ModelKit k;
    Body b;
    b.length = 0.58f;
    b.height = 0.19f;
    b.width = 0.13f;
    b.back = {0.1f, 0.18f, 0.4f, 1};
    b.belly = {0.82f, 0.85f, 0.9f, 1};
    b.fin = {0.18f, 0.25f, 0.45f, 1};
    b.tail = 1.3f;
    BuildBody(k, b);
    // The yellow finlets along back and belly toward the tail.
    for (int i = 0; i < 4; ++i) {
        // Finlets run from z -0.08 to -0.215; each step brings both rows 0.008 nearer the middle
        // to follow the narrowing body.
        const float z = -0.08f - 0.045f * static_cast<float>(i);
        k.Box({0, 0.07f - 0.008f * static_cast<float>(i), z}, {0.01f, 0.03f, 0.02f}, {1.0f, 0.85f, 0.15f, 1});
        k.Box({0, -0.06f + 0.008f * static_cast<float>(i), z}, {0.01f, 0.03f, 0.02f}, {1.0f, 0.85f, 0.15f, 1});
    }
    return k.Build();
}

engine::MeshPtr Lanternfish() {
    ModelKit k;
    Body b;
    b.length = 0.36f;
    b.height = 0.14f;
    b.width = 0.08f;
    b.back = {0.1f, 0.12f, 0.2f, 1};
    b.belly = {0.25f, 0.28f, 0.4f, 1};
    b.fin = {0.18f, 0.2f, 0.32f, 1};
    b.eye = 1.6f;
    BuildBody(k, b);
    // A glowing lamp on a stalk over the nose and a row of light spots.
    const vec4 glow{0.6f, 1.0f, 0.9f, 1};
    k.Frustum({0, 0.1f, 0.12f}, 0.008f, 0.005f, 0.12f, b.fin, 4, {40, 0, 0});
    k.Sphere({0, 0.15f, 0.19f}, 0.028f, glow);
    for (int i = 0; i < 4; ++i)
        for (int s = -1; s <= 1; s += 2)
            k.Sphere({0.04f * static_cast<float>(s), -0.03f, 0.1f - 0.055f * static_cast<float>(i)}, 0.01f, glow);
    return k.Build();
}

engine::MeshPtr Pufferfish() {
    ModelKit k;
    const vec4 skin{0.95f, 0.82f, 0.35f, 1};
    const vec4 spot{0.45f, 0.35f, 0.15f, 1};
    k.Sphere({0, 0, 0}, 0.15f, skin);
    k.Sphere({0, -0.05f, 0.01f}, 0.13f, {0.98f, 0.96f, 0.86f, 1});
    // Spines all round.
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        const float ca = std::cos(glm::radians(a)), sa = std::sin(glm::radians(a));
        // A cone points along +Y unturned, so a - 90 about Z aims it outwards: at a = 0 it turns
        // -90 and points along +X.
        k.Cone({0.15f * ca, 0.15f * sa, 0}, 0.018f, 0.06f, skin, 4, {0, 0, a - 90});
        k.Cone({0.1f * ca, 0.1f * sa, 0.11f}, 0.014f, 0.05f, skin, 4, {35, 0, a - 90});
    }
    for (int i = 0; i < 4; ++i) k.Sphere({-0.06f + 0.04f * static_cast<float>(i), 0.12f, -0.02f}, 0.02f, spot);
    k.Box({0, 0, -0.18f}, {0.012f, 0.1f, 0.08f}, skin);
    for (int s = -1; s <= 1; s += 2) {
        k.Sphere({0.07f * static_cast<float>(s), 0.05f, 0.12f}, 0.03f, kEyeWhite);
        k.Sphere({0.085f * static_cast<float>(s), 0.05f, 0.13f}, 0.02f, kEye);
    }
    k.Sphere({0, -0.01f, 0.15f}, 0.02f, {0.9f, 0.5f, 0.4f, 1});  // the pursed mouth
    return k.Build();
}

engine::MeshPtr Swordfish() {
    ModelKit k;
    Body b;
    b.length = 0.5f;
    b.height = 0.14f;
    b.width = 0.1f;
    b.back = {0.3f, 0.22f, 0.5f, 1};
    b.belly = {0.78f, 0.8f, 0.9f, 1};
    b.fin = {0.25f, 0.18f, 0.42f, 1};
    b.tail = 1.4f;
    // 0 makes BuildBody leave out its dorsal fin; the sail below takes its place.
    b.dorsal = 0;
    BuildBody(k, b);
    k.Cone({0, 0.01f, 0.38f}, 0.018f, 0.28f, {0.35f, 0.32f, 0.45f, 1}, 5, {90, 0, 0});  // the sword
    k.Box({0, 0.14f, 0.07f}, {0.012f, 0.16f, 0.12f}, b.fin, {-15, 0, 0});                // tall sail fin
    return k.Build();
}

engine::MeshPtr GhostShark() {
    ModelKit k;
    Body b;
    b.length = 0.56f;
    b.height = 0.14f;
    b.width = 0.12f;
    b.back = {0.72f, 0.76f, 0.84f, 1};
    b.belly = {0.95f, 0.96f, 1.0f, 1};
    b.fin = {0.62f, 0.66f, 0.78f, 1};
    b.tail = 1.3f;
    b.dorsal = 0;
    b.eye = 1.3f;
    BuildBody(k, b);
    k.Cone({0, 0, 0.3f}, 0.05f, 0.1f, b.back, 6, {90, 0, 0});           // pointed snout
    k.Box({0, 0.12f, 0.02f}, {0.014f, 0.14f, 0.09f}, b.fin, {-25, 0, 0});  // the shark's dorsal
    // Broad side fins in addition to the small ones from BuildBody; the sign on the 20 degrees
    // makes both droop towards the tips.
    for (int s = -1; s <= 1; s += 2)
        k.Box({0.1f * static_cast<float>(s), -0.03f, 0.05f}, {0.12f, 0.01f, 0.07f}, b.fin,
              {0, 0, -20.0f * static_cast<float>(s)});
    return k.Build();
}

engine::MeshPtr GoldenKoi() {
    ModelKit k;
    Body b;
    b.length = 0.48f;
    b.height = 0.15f;
    b.width = 0.1f;
    b.back = {1.0f, 0.72f, 0.12f, 1};
    b.belly = {1.0f, 0.9f, 0.55f, 1};
    b.fin = {1.0f, 0.58f, 0.1f, 1};
    b.tail = 1.3f;
    BuildBody(k, b);
    // White patches and the whiskers of a koi.
    k.Sphere({0, 0.06f, 0.05f}, 0.05f, {1.0f, 0.98f, 0.92f, 1}, {}, {0.9f, 0.5f, 1.2f});
    k.Sphere({0, 0.055f, -0.1f}, 0.04f, {0.95f, 0.35f, 0.1f, 1}, {}, {0.9f, 0.5f, 1.2f});
    // 110 degrees about X takes the whiskers 20 past level, so they point forward and slightly
    // down.
    for (int s = -1; s <= 1; s += 2)
        k.Frustum({0.025f * static_cast<float>(s), -0.03f, 0.27f}, 0.005f, 0.002f, 0.07f, b.fin, 3,
                  {110, 0, 25.0f * static_cast<float>(s)});
    return k.Build();
}

engine::MeshPtr Oarfish() {
    ModelKit k;
    const vec4 silver{0.82f, 0.85f, 0.9f, 1};
    const vec4 crest{0.92f, 0.2f, 0.22f, 1};
    // A long ribbon in gentle waves with the red crest along its back.
    for (int i = 0; i < 7; ++i) {
        // Seven segments 0.1 apart but 0.11 long overlap, so the ribbon has no gaps. Their height
        // falls from 0.1 at the head to 0.052 at the tail.
        const float z = 0.3f - 0.1f * static_cast<float>(i);
        const float y = 0.02f * std::sin(static_cast<float>(i) * 1.3f);
        const float h = 0.1f - 0.008f * static_cast<float>(i);
        // The cosine of the wave's own angle tilts each segment along the slope of the wave.
        k.Box({0, y, z}, {0.03f, h, 0.11f}, silver, {6.0f * std::cos(static_cast<float>(i) * 1.3f), 0, 0});
        // The strip is 0.03 high and centred 0.012 above the edge, so its lowest 0.003 sinks into
        // the segment.
        k.Box({0, y + h * 0.5f + 0.012f, z}, {0.012f, 0.03f, 0.1f}, crest);
    }
    k.Box({0, 0.1f, 0.3f}, {0.012f, 0.12f, 0.04f}, crest, {-20, 0, 0});  // the head plume
    k.Sphere({0, 0, 0.35f}, 0.05f, silver, {}, {0.6f, 1, 1.2f});
    for (int s = -1; s <= 1; s += 2) k.Sphere({0.028f * static_cast<float>(s), 0.01f, 0.37f}, 0.014f, kEye);
    return k.Build();
}

const std::vector<std::pair<std::string, std::function<engine::MeshPtr()>>>& Builders() {
    // The names are matched exactly against the model string of a FishDefinition, and Names
    // returns them in this order, so a new fish needs a builder and an entry here.
    static const auto& list = *new std::vector<std::pair<std::string, std::function<engine::MeshPtr()>>>{
        {"fish_sardine", Sardine},     {"fish_mackerel", Mackerel}, {"fish_herring", Herring},
        {"fish_sea_bream", SeaBream},  {"fish_squid", Squid},       {"fish_flounder", Flounder},
        {"fish_tuna", Tuna},           {"fish_lanternfish", Lanternfish},
        {"fish_pufferfish", Pufferfish}, {"fish_swordfish", Swordfish},
        {"fish_ghost_shark", GhostShark}, {"fish_golden_koi", GoldenKoi}, {"fish_oarfish", Oarfish},
    };
    return list;
}

}  // namespace

engine::MeshPtr FishModels::Mesh(const std::string& model) {
    if (model.empty()) return nullptr;
    // Never destroyed: no mesh may outlive the engine's release list at exit.
    static auto& cache = *new std::map<std::string, engine::MeshPtr>();
    auto it = cache.find(model);
    if (it != cache.end()) return it->second;
    engine::MeshPtr mesh;
    // The loop runs on after a match, so of two entries with the same name the last would win.
    for (const auto& [name, build] : Builders())
        if (name == model) mesh = build();
    // An unknown name is stored as null too, so later calls return at once. Callers of one name
    // share one mesh, so changing it changes every fish that uses it.
    cache[model] = mesh;
    return mesh;
}

// A null fish gives a null mesh, as does an unknown model name.
engine::MeshPtr FishModels::For(const FishDefinition* fish) { return fish ? Mesh(fish->model) : nullptr; }

const std::vector<std::string>& FishModels::Names() {
    static const auto& names = *new std::vector<std::string>([] {
        std::vector<std::string> out;
        for (const auto& b : Builders()) out.push_back(b.first);
        return out;
    }());
    return names;
}

}  // namespace game
