#include "Story/StageSets.h"

#include <cmath>

#include "Characters/FigureBuilder.h"
#include "Raft/ModelKit.h"
#include "Story/StoryCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 kWood{0.55f, 0.38f, 0.22f, 1};
const vec4 kDarkWood{0.38f, 0.25f, 0.15f, 1};
const vec4 kConcrete{0.62f, 0.63f, 0.66f, 1};
const vec4 kDarkConcrete{0.42f, 0.44f, 0.5f, 1};
const vec4 kWindow{0.25f, 0.36f, 0.48f, 1};
const vec4 kCloth{0.92f, 0.9f, 0.82f, 1};
const vec4 kRed{0.72f, 0.22f, 0.18f, 1};
const vec4 kBlack{0.12f, 0.12f, 0.14f, 1};
const vec4 kRock{0.3f, 0.3f, 0.34f, 1};
const vec4 kGlow{0.45f, 0.95f, 0.9f, 1};
const vec4 kGreen{0.35f, 0.62f, 0.3f, 1};
const vec4 kMetal{0.55f, 0.58f, 0.62f, 1};

const engine::MaterialPtr& StageMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(vec4(1.0f));
        mat->name = "CutsceneSet";
        return mat;
    }();
    return m;
}

engine::GameObject& Piece(engine::Scene& scene, engine::GameObject& root, const std::string& name) {
    return *scene.CreateObject(name, &root.transform());
}

void Model(engine::Scene& scene, engine::GameObject& parent, const std::string& name, const ModelKit& kit) {
    engine::GameObject* go = scene.CreateObject(name, &parent.transform());
    go->AddComponent<engine::MeshRenderer>(kit.Build(), StageMaterial());
}

// A speaking member of the cast, named "Speaker_<id>" so the camera paths
// of the story can be checked against where the speaker stands.
engine::GameObject* Cast(engine::Scene& scene, engine::GameObject& parent, const std::string& id, const vec3& at,
                         float yaw) {
    engine::GameObject* f = FigureBuilder::Person(scene, "Speaker_" + id, &parent.transform(), StoryCast::Look(id));
    f->transform().SetLocalPosition(at);
    f->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    return f;
}

// A prop that speaks (the cat, the radio): its own model under a
// "Speaker_<id>" object.
void Prop(engine::Scene& scene, engine::GameObject& parent, const std::string& id, const vec3& at, float yaw,
          const ModelKit& kit) {
    engine::GameObject* go = scene.CreateObject("Speaker_" + id, &parent.transform());
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    Model(scene, *go, "Model", kit);
}

// The raft's ginger cat, facing +Z, feet at the origin.
ModelKit CatKit() {
    ModelKit k;
    const vec4 fur{1.0f, 0.68f, 0.3f, 1}, dark{0.75f, 0.45f, 0.18f, 1}, eye{0.1f, 0.12f, 0.08f, 1};
    k.Box({0, 0.28f, 0}, {0.3f, 0.26f, 0.55f}, fur);
    k.Box({0, 0.45f, 0.33f}, {0.28f, 0.25f, 0.24f}, fur);
    k.Cone({-0.08f, 0.63f, 0.33f}, 0.05f, 0.1f, dark, 4);
    k.Cone({0.08f, 0.63f, 0.33f}, 0.05f, 0.1f, dark, 4);
    k.Box({-0.065f, 0.48f, 0.455f}, {0.05f, 0.06f, 0.01f}, eye);
    k.Box({0.065f, 0.48f, 0.455f}, {0.05f, 0.06f, 0.01f}, eye);
    k.Box({0, 0.41f, 0.455f}, {0.04f, 0.03f, 0.02f}, vec4(0.9f, 0.45f, 0.5f, 1));
    k.Box({0, 0.42f, -0.38f}, {0.06f, 0.06f, 0.3f}, dark, {-40, 0, 0});
    for (float x : {-0.1f, 0.1f})
        for (float z : {-0.18f, 0.18f}) k.Box({x, 0.08f, z}, {0.07f, 0.16f, 0.07f}, fur);
    return k;
}

// The old valve radio, facing +Z, standing on the origin.
ModelKit RadioKit() {
    ModelKit k;
    k.Box({0, 0.14f, 0}, {0.5f, 0.28f, 0.22f}, vec4(0.55f, 0.38f, 0.25f, 1));
    k.Cylinder({-0.1f, 0.14f, 0.115f}, 0.09f, 0.02f, vec4(0.25f, 0.24f, 0.22f, 1), 10, {90, 0, 0});
    k.Box({0.13f, 0.18f, 0.115f}, {0.14f, 0.06f, 0.02f}, kGlow);
    k.Cylinder({0.1f, 0.09f, 0.12f}, 0.025f, 0.03f, vec4(0.85f, 0.82f, 0.75f, 1), 8, {90, 0, 0});
    k.Cylinder({0.16f, 0.09f, 0.12f}, 0.025f, 0.03f, vec4(0.85f, 0.82f, 0.75f, 1), 8, {90, 0, 0});
    k.Cylinder({0.2f, 0.45f, -0.05f}, 0.01f, 0.4f, kMetal, 4, {0, 0, -20});
    return k;
}

// A diving bell: an open cage with a floor, four struts, a dome and a lamp,
// hanging from its cable. Floor at `at`, radius r.
void Bell(ModelKit& k, const vec3& at, float r) {
    const vec4 brass{0.78f, 0.62f, 0.3f, 1};
    k.Cylinder(at + vec3(0, -0.1f, 0), r, 0.2f, kMetal, 12);
    k.Cylinder(at + vec3(0, 2.6f, 0), r, 0.14f, brass, 12);
    for (int i = 0; i < 4; ++i) {
        const float a = 0.785f + i * 1.5708f;
        k.Cylinder(at + vec3(std::cos(a) * r * 0.95f, 1.3f, std::sin(a) * r * 0.95f), 0.06f, 2.6f, brass, 6);
    }
    k.Cone(at + vec3(0, 3.2f, 0), r, 1.2f, kMetal, 12);  // the roof stays above the heads
    k.Sphere(at + vec3(0, 2.45f, 0), 0.16f, vec4(1.0f, 0.92f, 0.6f, 1));
    k.Cylinder(at + vec3(0, 3.8f + 15.0f, 0), 0.05f, 30.0f, kBlack, 4);
}

// Bright coral and sea grass on a rock.
void Coral(ModelKit& k, const vec3& at, float s, int seed) {
    const vec4 cols[] = {kGlow, vec4(0.95f, 0.5f, 0.8f, 1), vec4(1.0f, 0.6f, 0.3f, 1), vec4(0.5f, 0.9f, 0.4f, 1)};
    const vec4 c = cols[seed % 4];
    k.Cylinder(at + vec3(0, 0.4f * s, 0), 0.08f * s, 0.8f * s, c, 5, {0, 0, 15.0f * (seed % 3 - 1)});
    k.Sphere(at + vec3(0.1f * s, 0.85f * s, 0), 0.18f * s, c);
    k.Cone(at + vec3(-0.3f * s, 0.3f * s, 0.1f * s), 0.12f * s, 0.7f * s, vec4(0.3f, 0.6f, 0.45f, 1), 4);
}

// A square raft of n × n cells of 2 m centred on `c`, deck at y: each cell
// four planks laid along x or z in turn, with shade and height varying per
// plank, rope lashings at the seams and drums under the edge, so the raft
// reads as boards from close up and in low dawn light.
void Raft(ModelKit& k, const vec3& c, int n, float y) {
    const float half = (n - 1) * 1.0f;
    const vec4 rope{0.85f, 0.77f, 0.55f, 1}, drum{0.25f, 0.45f, 0.72f, 1};
    k.Box(c + vec3(0, y - 0.32f, 0), {n * 2.0f - 0.3f, 0.14f, n * 2.0f - 0.3f}, kDarkWood);
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z) {
            const vec3 cell = c + vec3(x * 2.0f - half, y, z * 2.0f - half);
            const bool alongX = (x + z) % 2 == 0;
            for (int i = 0; i < 4; ++i) {
                const int h = (x * 7 + z * 13 + i * 5) % 9;
                const float shade = 0.86f + 0.035f * static_cast<float>(h % 5);
                const vec4 col = (h % 4 == 0) ? vec4(kDarkWood.x * 1.1f, kDarkWood.y * 1.1f, kDarkWood.z * 1.1f, 1)
                                              : vec4(kWood.x * shade, kWood.y * shade, kWood.z * shade, 1);
                const float o = -0.72f + 0.48f * static_cast<float>(i);
                const float top = -0.12f - 0.02f * static_cast<float>(h % 3);
                if (alongX) k.Box(cell + vec3(0, top, o), {1.92f, 0.2f, 0.42f}, col);
                else k.Box(cell + vec3(o, top, 0), {0.42f, 0.2f, 1.92f}, col);
            }
            if (alongX) k.Box(cell + vec3(0.6f, -0.05f, 0), {0.08f, 0.06f, 1.95f}, rope);
            else k.Box(cell + vec3(0, -0.05f, 0.6f), {1.95f, 0.06f, 0.08f}, rope);
            if (x == 0 || z == 0 || x == n - 1 || z == n - 1)
                k.Cylinder(cell + vec3(0, -0.5f, 0), 0.32f, 1.4f, (x + z) % 3 ? drum : kRed, 8,
                           {0, alongX ? 0.0f : 90.0f, 90});
        }
}

// A flooded tower: its top storeys above the water, windows in rows.
void Tower(ModelKit& k, const vec3& base, const vec3& size, const vec4& wall) {
    k.Box(base + vec3(0, size.y * 0.5f, 0), size, wall);
    for (float y = 1.2f; y < size.y - 0.4f; y += 1.6f) {
        k.Box(base + vec3(0, y, -size.z * 0.5f - 0.02f), {size.x * 0.8f, 0.6f, 0.05f}, kWindow);
        k.Box(base + vec3(-size.x * 0.5f - 0.02f, y, 0), {0.05f, 0.6f, size.z * 0.8f}, kWindow);
    }
    k.Box(base + vec3(0, size.y + 0.15f, 0), {size.x + 0.3f, 0.3f, size.z + 0.3f}, kDarkConcrete);
}

void FloodedCity(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "flooded_city");
    ModelKit k;
    const vec3 towers[][2] = {
        {{-9, -2, 6}, {4, 9, 4}},  {{-3, -2, 10}, {5, 13, 5}}, {{4, -2, 8}, {4, 7, 4}},   {{10, -2, 4}, {5, 11, 4}},
        {{-13, -2, -2}, {3, 5, 3}}, {{13, -2, -4}, {3, 6, 3}},  {{0, -2, 18}, {6, 16, 5}}, {{-7, -2, 16}, {4, 10, 4}},
    };
    int i = 0;
    for (const auto& t : towers) Tower(k, t[0], t[1], (i++ % 2) ? kConcrete : vec4(0.72f, 0.66f, 0.58f, 1));
    // Wreckage drifting between the roofs.
    k.Box({-2, 0.05f, -3}, {1.6f, 0.2f, 0.8f}, kWood, {0, 25, 0});
    k.Box({3, 0.05f, -1}, {1.2f, 0.2f, 0.7f}, kDarkWood, {0, -40, 0});
    k.Cylinder({6, 0.1f, -5}, 0.4f, 0.6f, kRed, 8, {90, 0, 0});
    Model(s, set, "Ruins", k);
}

void RaftSmall(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "raft_small");
    ModelKit k;
    Raft(k, {0, 0, 0}, 3, 0.3f);
    k.Box({1.2f, 0.45f, -0.6f}, {0.7f, 0.3f, 0.55f}, kDarkWood);  // the crate the radio stands on
    k.Cylinder({-2.1f, 0.55f, -1.8f}, 0.35f, 0.5f, kRed);          // a barrel
    k.Box({-1.6f, 0.4f, 1.6f}, {1.2f, 0.2f, 0.5f}, kWood, {0, 30, 0});
    Model(s, set, "Deck", k);
    Cast(s, set, "afan", {-0.2f, 0.3f, 0.0f}, 180.0f);
    Prop(s, set, "radio", {1.2f, 0.6f, -0.6f}, 190.0f, RadioKit());
}

void OpenSea(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "open_sea");
    ModelKit k;
    Raft(k, {0, 0, 0}, 3, 0.3f);
    k.Cylinder({0, 2.0f, 1.5f}, 0.08f, 3.4f, kDarkWood, 6);      // mast
    k.Box({0, 2.4f, 1.45f}, {1.8f, 1.8f, 0.05f}, kCloth);         // sail
    // Flotsam around: planks, a barrel, a crate.
    for (int i = 0; i < 6; ++i) {
        const float a = i * 1.05f;
        k.Box({std::cos(a) * 9.0f, 0.05f, std::sin(a) * 9.0f + 4.0f}, {1.2f, 0.2f, 0.6f}, kWood, {0, a * 57.0f, 0});
    }
    k.Cylinder({-6.0f, 0.1f, -2.0f}, 0.35f, 0.9f, kRed, 8, {90, 30, 0});
    k.Box({5.5f, 0.1f, -3.0f}, {0.8f, 0.6f, 0.8f}, kDarkWood, {10, 20, 0});
    Model(s, set, "Raft", k);
    Cast(s, set, "afan", {0.8f, 0.3f, -0.6f}, 200.0f);
}

void RaftColony(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "raft_colony");
    ModelKit k;
    Raft(k, {0, 0, 0}, 5, 0.3f);
    // Tents, a garden bed and a lookout, all behind the people.
    k.Cone({-2.5f, 1.1f, 2.5f}, 1.0f, 1.6f, kCloth, 4);
    k.Cone({2.5f, 1.1f, 2.5f}, 1.0f, 1.6f, vec4(0.85f, 0.55f, 0.3f, 1), 4);
    k.Box({0.2f, 0.55f, 3.4f}, {1.6f, 0.5f, 1.0f}, kDarkWood);
    k.Box({0.2f, 0.85f, 3.4f}, {1.4f, 0.12f, 0.8f}, kGreen);
    k.Cylinder({-3.6f, 2.2f, 3.6f}, 0.12f, 3.8f, kDarkWood, 6);
    k.Box({-3.6f, 4.1f, 3.6f}, {1.2f, 0.2f, 1.2f}, kWood);
    k.Cylinder({3.8f, 0.65f, -3.6f}, 0.35f, 0.7f, kRed);
    Model(s, set, "Colony", k);
    Cast(s, set, "afan", {0.0f, 0.3f, -0.4f}, 180.0f);
    Cast(s, set, "xiaoman", {1.6f, 0.3f, 0.0f}, 200.0f);
    Cast(s, set, "dr_lin", {-1.6f, 0.3f, 0.0f}, 160.0f);
    Cast(s, set, "lao_mo", {3.0f, 0.3f, 0.3f}, 205.0f);
}

void ShopBoat(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "shop_boat");
    ModelKit k;
    k.Box({0, 0.3f, 0}, {3.0f, 0.8f, 6.0f}, kDarkWood);
    k.Box({0, 0.75f, 0}, {2.8f, 0.1f, 5.8f}, kWood);
    k.Frustum({0, 0.3f, 3.4f}, 1.5f, 0.3f, 0.8f, kDarkWood, 4, {90, 45, 0});
    k.Box({0, 1.6f, 1.4f}, {2.2f, 1.6f, 2.0f}, vec4(0.9f, 0.78f, 0.5f, 1));
    k.Box({0, 2.55f, 1.1f}, {2.8f, 0.2f, 2.8f}, kRed);  // awning
    k.Box({0.4f, 1.1f, -0.3f}, {1.6f, 0.6f, 0.5f}, kWood);  // counter, the cat sits on it
    k.Cylinder({1.0f, 2.2f, 0.2f}, 0.15f, 0.4f, kGlow, 6);  // lamp
    // Rods in a rack and hanging fish.
    for (int i = 0; i < 4; ++i)
        k.Cylinder({-1.3f, 2.0f, 0.6f + 0.3f * i}, 0.025f, 2.6f, kDarkWood, 4, {0, 0, 12});
    k.Box({0.6f, 1.8f, 0.35f}, {0.12f, 0.35f, 0.05f}, vec4(0.5f, 0.65f, 0.8f, 1));
    Model(s, set, "Boat", k);
    Cast(s, set, "lao_mo", {-0.7f, 0.8f, -1.5f}, 180.0f);
    Prop(s, set, "tuanzi", {0.6f, 1.4f, -0.3f}, 160.0f, CatKit());
}

void PirateShip(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "pirate_ship");
    ModelKit k;
    const vec4 hull{0.2f, 0.17f, 0.16f, 1}, gold{0.85f, 0.68f, 0.25f, 1};
    // Hull, bow (+Z) and the stern castle (−Z) where the captain stands.
    k.Box({0, 0.5f, 0}, {4.0f, 1.6f, 10.0f}, hull);
    k.Frustum({0, 0.5f, 5.6f}, 2.0f, 0.2f, 1.6f, hull, 4, {90, 45, 0});
    k.Box({0, 1.35f, 0}, {4.1f, 0.1f, 10.1f}, gold);
    for (int i = 0; i < 9; ++i)
        k.Box({-1.75f + i * 0.44f, 1.4f, 0.5f}, {0.4f, 0.1f, 8.8f}, i % 2 ? kDarkWood : kWood);  // deck planks
    k.Box({0, 2.0f, -3.9f}, {3.9f, 1.2f, 2.2f}, kDarkWood);  // stern castle
    k.Box({0, 2.62f, -3.9f}, {3.9f, 0.06f, 2.2f}, kWood);
    // Rails with posts along the sides and round the stern castle.
    for (float x : {-1.95f, 1.95f}) {
        k.Box({x, 1.95f, 1.0f}, {0.08f, 0.08f, 8.0f}, kDarkWood);
        k.Box({x, 3.15f, -3.9f}, {0.08f, 0.08f, 2.2f}, kDarkWood);
        for (int i = 0; i < 8; ++i) k.Box({x, 1.7f, -2.5f + i * 1.1f}, {0.07f, 0.5f, 0.07f}, kDarkWood);
    }
    k.Box({0, 3.15f, -5.0f}, {3.9f, 0.08f, 0.08f}, kDarkWood);
    for (int i = 0; i < 5; ++i) k.Box({-1.6f + i * 0.8f, 2.9f, -5.0f}, {0.07f, 0.5f, 0.07f}, kDarkWood);
    // The ship's wheel beside the captain.
    k.Cylinder({1.1f, 3.3f, -3.4f}, 0.4f, 0.06f, kWood, 10, {90, 0, 0});
    k.Cylinder({1.1f, 2.95f, -3.35f}, 0.06f, 0.7f, kDarkWood, 6);
    // Mast, black sail with a skull, flag.
    k.Cylinder({0, 5.0f, 1.5f}, 0.15f, 7.2f, kDarkWood, 6);
    k.Box({0, 5.6f, 1.45f}, {3.4f, 2.8f, 0.05f}, vec4(0.16f, 0.16f, 0.18f, 1));
    k.Sphere({0, 5.8f, 1.41f}, 0.45f, kCloth, {}, {1, 1, 0.1f});
    k.Box({0, 5.1f, 1.41f}, {0.9f, 0.15f, 0.02f}, kCloth, {0, 0, 30});
    k.Box({0, 5.1f, 1.41f}, {0.9f, 0.15f, 0.02f}, kCloth, {0, 0, -30});
    k.Box({0, 3.9f, 1.5f}, {3.6f, 0.12f, 0.12f}, kDarkWood);  // yard
    k.Box({0.45f, 8.4f, 1.5f}, {0.8f, 0.5f, 0.05f}, kBlack);  // flag
    // Cannons through the sides, barrels and a chest on deck.
    for (int i = -1; i <= 1; ++i) {
        k.Cylinder({2.05f, 1.0f, i * 2.4f + 1.0f}, 0.18f, 0.8f, kMetal, 6, {0, 0, 90});
        k.Cylinder({-2.05f, 1.0f, i * 2.4f + 1.0f}, 0.18f, 0.8f, kMetal, 6, {0, 0, 90});
    }
    k.Cylinder({-1.3f, 1.85f, 3.5f}, 0.3f, 0.8f, kRed, 8);
    k.Cylinder({-0.7f, 1.85f, 3.9f}, 0.3f, 0.8f, kDarkWood, 8);
    k.Box({1.2f, 1.7f, 3.2f}, {0.8f, 0.5f, 0.5f}, kDarkWood);
    k.Box({1.2f, 1.97f, 3.2f}, {0.84f, 0.06f, 0.54f}, gold);
    Model(s, set, "Ship", k);
    Cast(s, set, "iron_beard", {-0.9f, 2.65f, -4.1f}, 185.0f);
}

void StormSea(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "storm_sea");
    ModelKit k;
    Raft(k, {0, 0, 0}, 4, 0.3f);
    k.Cylinder({1, 2.2f, 1.5f}, 0.1f, 3.8f, kDarkWood, 6, {8, 0, -6});
    k.Box({1.2f, 2.8f, 1.5f}, {1.6f, 1.4f, 0.05f}, vec4(0.7f, 0.68f, 0.62f, 1), {8, 0, -6});  // torn sail
    k.Box({-6, 0.1f, 5}, {1.4f, 0.3f, 0.5f}, kWood, {20, 40, 10});
    // The broken lifeboat drifting in.
    k.Box({7.0f, 0.1f, 4.0f}, {1.6f, 0.6f, 3.6f}, vec4(0.95f, 0.5f, 0.2f, 1), {15, 35, 20});
    Model(s, set, "Raft", k);
    Cast(s, set, "afan", {-0.8f, 0.3f, -0.5f}, 170.0f);
}

// The trench: a deep cleft under the sea, the diving bell hanging in it.
// Everything here is under the water line so the camera films under water.
void Trench(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "trench");
    ModelKit k;
    const vec4 rockA{0.22f, 0.26f, 0.32f, 1}, rockB{0.28f, 0.3f, 0.36f, 1};
    for (int i = 0; i < 9; ++i) {
        const float z = -9.0f + i * 3.2f;
        k.Box({-6.5f - (i % 2), -20.0f, z}, {3.4f, 22.0f, 3.4f}, i % 2 ? rockA : rockB, {0, i * 13.0f, 5});
        k.Box({6.5f + (i % 3) * 0.5f, -21.0f, z + 1}, {3.4f, 20.0f, 3.2f}, i % 2 ? rockB : rockA, {0, -i * 11.0f, -6});
        Coral(k, {-4.6f, -13.0f - (i % 4) * 1.6f, z}, 1.0f, i);
        Coral(k, {4.8f, -14.0f - (i % 3) * 1.5f, z + 1}, 0.9f, i + 1);
    }
    // Far below, the first outlines of the drowned city glow.
    for (int i = 0; i < 5; ++i)
        k.Box({-3.0f + i * 1.5f, -26.0f + (i % 2) * 1.2f, 14.0f}, {0.9f, 4.0f + i % 3, 0.9f}, kDarkConcrete);
    k.Sphere({0, -22.5f, 14.0f}, 0.5f, kGlow);
    k.Box({0, -31.0f, 4}, {14.0f, 1.0f, 30.0f}, vec4(0.14f, 0.16f, 0.22f, 1));
    Bell(k, {0, -12.0f, 0}, 1.7f);
    Model(s, set, "Rocks", k);
    Cast(s, set, "dr_lin", {0.0f, -12.0f, -0.5f}, 180.0f);
}

// The drowned city at the bottom of the abyss, seen from the diving bell.
void AbyssCity(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "abyss_city");
    ModelKit k;
    const float floor = -26.0f;
    k.Box({0, floor - 0.5f, 6}, {60.0f, 1.0f, 60.0f}, vec4(0.14f, 0.16f, 0.22f, 1));
    // Streets in a grid of square blocks, like the raft's cells.
    for (int x = -4; x <= 4; ++x)
        for (int z = 0; z <= 6; ++z) {
            if ((x + z) % 3 == 0) continue;
            const float h = 1.0f + static_cast<float>((x * 7 + z * 3 + 20) % 4);
            k.Box({x * 3.0f, floor + h * 0.5f, z * 3.0f + 2.0f}, {2.2f, h, 2.2f},
                  (x + z) % 2 ? vec4(0.3f, 0.4f, 0.5f, 1) : vec4(0.36f, 0.44f, 0.52f, 1));
            k.Box({x * 3.0f, floor + h + 0.05f, z * 3.0f + 2.0f}, {1.2f, 0.1f, 1.2f}, kGlow);
        }
    const vec3 domes[] = {{-8, floor, 10}, {8, floor, 12}, {-5, floor, 20}, {6, floor, 22}};
    int i = 0;
    for (const vec3& d : domes) {
        const float r = 2.0f + static_cast<float>(i++ % 3);
        k.Sphere(d, r, vec4(0.3f, 0.45f, 0.55f, 1), {}, {1, 0.8f, 1});
        k.Sphere(d + vec3(0, r * 0.8f + 0.3f, 0), 0.3f, kGlow);
    }
    // The central tower with the glowing gem on top.
    k.Frustum({0, floor + 7.0f, 14.0f}, 2.6f, 1.0f, 14.0f, kDarkConcrete, 6);
    k.Cylinder({0, floor + 14.5f, 14.0f}, 1.3f, 0.6f, vec4(0.78f, 0.62f, 0.3f, 1), 6);
    k.Sphere({0, floor + 15.6f, 14.0f}, 0.9f, vec4(0.45f, 0.85f, 1.0f, 1), {}, {0.8f, 1.3f, 0.8f});
    Bell(k, {0, -14.0f, 0}, 2.1f);
    Model(s, set, "City", k);
    Cast(s, set, "dr_lin", {-0.9f, -14.0f, -0.4f}, 175.0f);
    Cast(s, set, "afan", {0.3f, -14.0f, -0.8f}, 185.0f);
    Cast(s, set, "lao_mo", {1.2f, -14.0f, 0.3f}, 200.0f);
}

void FloatingCity(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "floating_city");
    ModelKit k;
    Raft(k, {0, 0, 0}, 7, 0.3f);
    // Storeys stacked in the middle, houses around, a lighthouse.
    k.Box({0, 1.3f, 1.0f}, {6.0f, 2.0f, 5.0f}, kConcrete);
    k.Box({0, 3.3f, 1.0f}, {4.0f, 2.0f, 4.0f}, vec4(0.85f, 0.8f, 0.7f, 1));
    k.Cone({0, 5.2f, 1.0f}, 3.0f, 1.8f, kRed, 4);
    for (float x : {-2.0f, 0.0f, 2.0f}) k.Box({x, 1.5f, -1.52f}, {0.9f, 0.8f, 0.05f}, kWindow);
    const vec3 houses[] = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {-5.5f, 0, 0}, {5.5f, 0, 0}};
    int i = 0;
    for (const vec3& h : houses) {
        k.Box(h + vec3(0, 1.0f, 0), {2.0f, 1.4f, 2.0f}, (i % 2) ? kCloth : vec4(0.7f, 0.85f, 0.9f, 1));
        k.Cone(h + vec3(0, 2.2f, 0), 1.6f, 1.0f, (i++ % 2) ? kRed : vec4(0.3f, 0.45f, 0.7f, 1), 4);
    }
    k.Cylinder({0, 4.0f, 6.2f}, 0.6f, 7.0f, kCloth, 8);
    k.Cylinder({0, 7.8f, 6.2f}, 0.7f, 0.6f, kGlow, 8);
    k.Box({-6.0f, 0.9f, -1.0f}, {1.2f, 1.2f, 1.2f}, kGreen);
    Model(s, set, "City", k);
    Cast(s, set, "afan", {0.7f, 0.3f, -4.4f}, 180.0f);
    Cast(s, set, "xiaoman", {-0.8f, 0.3f, -4.2f}, 170.0f);
    Cast(s, set, "lao_mo", {2.2f, 0.3f, -3.8f}, 200.0f);
    Cast(s, set, "iron_beard", {-2.4f, 0.3f, -3.6f}, 160.0f);
    Prop(s, set, "tuanzi", {1.5f, 0.3f, -5.4f}, 185.0f, CatKit());
}

struct SetBuilder {
    const char* name;
    void (*build)(engine::Scene&, engine::GameObject&);
};

// In building order; each builds the one child named after its stage.
const SetBuilder kSets[] = {
    {"flooded_city", FloodedCity}, {"raft_small", RaftSmall},   {"open_sea", OpenSea},   {"raft_colony", RaftColony},
    {"shop_boat", ShopBoat},       {"pirate_ship", PirateShip}, {"storm_sea", StormSea}, {"trench", Trench},
    {"abyss_city", AbyssCity},     {"floating_city", FloatingCity},
};

}  // namespace

const std::vector<std::string>& StageSets::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const SetBuilder& b : kSets) out.push_back(b.name);
        return out;
    }();
    return names;
}

bool StageSets::BuildSet(engine::Scene& scene, engine::GameObject& stageRoot, const std::string& name) {
    for (const SetBuilder& b : kSets)
        if (name == b.name) {
            b.build(scene, stageRoot);
            return true;
        }
    return false;
}

}  // namespace game
