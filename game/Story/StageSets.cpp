#include "Story/StageSets.h"

#include <cmath>

#include "Characters/FigureBuilder.h"
#include "Raft/ModelKit.h"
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

void Person(engine::Scene& scene, engine::GameObject& parent, const std::string& name, const vec3& at, float yaw,
            const vec4& shirt, bool hat = false) {
    FigureBuilder::Palette p;
    p.shirt = shirt;
    p.hat = hat;
    engine::GameObject* f = FigureBuilder::Person(scene, name, &parent.transform(), p);
    f->transform().SetLocalPosition(at);
    f->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
}

// A square raft of n × n planks of 2 m cells centred on `c`, deck at y.
void Raft(ModelKit& k, const vec3& c, int n, float y) {
    const float half = (n - 1) * 1.0f;
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z) {
            const vec4 col = ((x + z) % 2 == 0) ? kWood : kDarkWood;
            k.Box(c + vec3(x * 2.0f - half, y - 0.15f, z * 2.0f - half), {1.9f, 0.3f, 1.9f}, col);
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
    k.Box({2.2f, 0.45f, 1.5f}, {0.6f, 0.3f, 0.5f}, kDarkWood);  // a crate
    k.Cylinder({-2.1f, 0.55f, -1.8f}, 0.35f, 0.5f, kRed);      // a barrel
    Model(s, set, "Deck", k);
    Person(s, set, "Afan", {0, 0.3f, 0}, 180.0f, {0.25f, 0.5f, 0.8f, 1});
}

void OpenSea(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "open_sea");
    ModelKit k;
    Raft(k, {0, 0, 0}, 3, 0.3f);
    k.Cylinder({0, 2.0f, 1.5f}, 0.08f, 3.4f, kDarkWood, 6);      // mast
    k.Box({0, 2.4f, 1.45f}, {1.8f, 1.8f, 0.05f}, kCloth);         // sail
    // Flotsam around.
    for (int i = 0; i < 6; ++i) {
        const float a = i * 1.05f;
        k.Box({std::cos(a) * 9.0f, 0.05f, std::sin(a) * 9.0f + 4.0f}, {1.2f, 0.2f, 0.6f}, kWood, {0, a * 57.0f, 0});
    }
    Model(s, set, "Raft", k);
    Person(s, set, "Afan", {0.8f, 0.3f, -0.6f}, 200.0f, {0.25f, 0.5f, 0.8f, 1});
}

void RaftColony(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "raft_colony");
    ModelKit k;
    Raft(k, {0, 0, 0}, 5, 0.3f);
    // Tents and a lookout.
    k.Cone({-2.5f, 1.1f, 2.5f}, 1.0f, 1.6f, kCloth, 4);
    k.Cone({2.5f, 1.1f, 2.5f}, 1.0f, 1.6f, vec4(0.85f, 0.55f, 0.3f, 1), 4);
    k.Box({2.5f, 0.8f, -2.5f}, {1.6f, 1.0f, 1.6f}, kGreen);
    k.Cylinder({-3.0f, 2.2f, -3.0f}, 0.12f, 3.8f, kDarkWood, 6);
    k.Box({-3.0f, 4.1f, -3.0f}, {1.2f, 0.2f, 1.2f}, kWood);
    Model(s, set, "Colony", k);
    Person(s, set, "Afan", {0, 0.3f, 0}, 180.0f, {0.25f, 0.5f, 0.8f, 1});
    Person(s, set, "Xiaoman", {1.3f, 0.3f, 0.4f}, 220.0f, {0.95f, 0.55f, 0.7f, 1});
    Person(s, set, "DrLin", {-1.3f, 0.3f, 0.6f}, 150.0f, {0.6f, 0.45f, 0.85f, 1});
}

void ShopBoat(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "shop_boat");
    ModelKit k;
    k.Box({0, 0.3f, 0}, {3.0f, 0.8f, 6.0f}, kDarkWood);
    k.Box({0, 0.75f, 0}, {2.8f, 0.1f, 5.8f}, kWood);
    k.Box({0, 1.6f, 0.8f}, {2.2f, 1.6f, 2.2f}, vec4(0.9f, 0.78f, 0.5f, 1));
    k.Box({0, 2.55f, 0.8f}, {2.8f, 0.2f, 2.8f}, kRed);  // awning
    k.Box({0, 1.1f, -0.5f}, {2.0f, 0.6f, 0.5f}, kWood);  // counter
    k.Cylinder({0.9f, 1.6f, -0.5f}, 0.15f, 0.4f, kGlow, 6);  // lamp
    Model(s, set, "Boat", k);
    Person(s, set, "LaoMo", {0, 0.8f, 0.2f}, 180.0f, {0.55f, 0.42f, 0.28f, 1}, true);
}

void PirateShip(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "pirate_ship");
    ModelKit k;
    k.Box({0, 0.5f, 0}, {4.0f, 1.6f, 10.0f}, kBlack);
    k.Frustum({0, 0.5f, 5.6f}, 2.0f, 0.2f, 1.6f, kBlack, 4, {90, 45, 0});
    k.Box({0, 1.4f, 0}, {3.8f, 0.2f, 9.8f}, kDarkWood);
    k.Box({0, 2.0f, -3.8f}, {3.8f, 1.2f, 2.0f}, kDarkWood);  // stern castle
    k.Cylinder({0, 4.4f, 0.8f}, 0.15f, 6.0f, kDarkWood, 6);
    k.Box({0, 5.0f, 0.75f}, {3.4f, 2.6f, 0.05f}, vec4(0.2f, 0.2f, 0.22f, 1));
    k.Box({0, 7.2f, 0.8f}, {0.8f, 0.5f, 0.05f}, kRed);  // flag
    for (int i = -1; i <= 1; ++i) {
        k.Cylinder({2.05f, 1.0f, i * 2.4f}, 0.18f, 0.8f, kMetal, 6, {0, 0, 90});
        k.Cylinder({-2.05f, 1.0f, i * 2.4f}, 0.18f, 0.8f, kMetal, 6, {0, 0, 90});
    }
    Model(s, set, "Ship", k);
    Person(s, set, "IronBeard", {0, 1.5f, 2.0f}, 180.0f, {0.7f, 0.2f, 0.18f, 1}, true);
}

void StormSea(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "storm_sea");
    ModelKit k;
    Raft(k, {0, 0, 0}, 4, 0.3f);
    k.Cylinder({1, 2.2f, 1}, 0.1f, 3.8f, kDarkWood, 6, {8, 0, -6});
    k.Box({1.2f, 2.8f, 1.0f}, {1.6f, 1.4f, 0.05f}, vec4(0.7f, 0.68f, 0.62f, 1), {8, 0, -6});  // torn sail
    k.Box({-6, 0.1f, 5}, {1.4f, 0.3f, 0.5f}, kWood, {20, 40, 10});
    Model(s, set, "Raft", k);
    Person(s, set, "Afan", {-0.8f, 0.3f, -0.5f}, 160.0f, {0.25f, 0.5f, 0.8f, 1});
}

void Trench(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "trench");
    ModelKit k;
    // Rock walls falling away to the deep, lit by glowing coral.
    for (int i = 0; i < 7; ++i) {
        const float z = -6.0f + i * 3.0f;
        k.Box({-6.0f - (i % 2), -8.0f, z}, {3.0f, 14.0f, 3.2f}, kRock, {0, i * 13.0f, 4});
        k.Box({6.0f + (i % 3) * 0.5f, -8.5f, z + 1}, {3.2f, 13.0f, 3.0f}, kRock, {0, -i * 11.0f, -5});
        k.Sphere({-4.2f, -4.0f - i * 0.6f, z}, 0.35f, kGlow);
        k.Sphere({4.3f, -5.0f - i * 0.4f, z + 1}, 0.3f, vec4(0.95f, 0.5f, 0.8f, 1));
    }
    k.Box({0, -15.5f, 3}, {12.0f, 1.0f, 24.0f}, vec4(0.16f, 0.18f, 0.24f, 1));
    Model(s, set, "Rocks", k);
}

void AbyssCity(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "abyss_city");
    ModelKit k;
    k.Box({0, -14.5f, 0}, {30.0f, 1.0f, 30.0f}, vec4(0.14f, 0.16f, 0.22f, 1));
    const vec3 domes[] = {{0, -14, 6}, {-7, -14, 2}, {7, -14, 3}, {-3, -14, 12}, {5, -14, 11}};
    int i = 0;
    for (const vec3& d : domes) {
        const float r = 2.0f + (i++ % 3);
        k.Sphere(d, r, vec4(0.3f, 0.4f, 0.5f, 1), {}, {1, 0.8f, 1});
        k.Cylinder(d + vec3(0, r * 0.8f + 1.0f, 0), 0.12f, 2.0f, kMetal, 6);
        k.Sphere(d + vec3(0, r * 0.8f + 2.1f, 0), 0.3f, kGlow);
    }
    k.Frustum({0, -9.0f, 20}, 2.5f, 0.8f, 11.0f, kDarkConcrete, 6);
    Model(s, set, "City", k);
}

void FloatingCity(engine::Scene& s, engine::GameObject& root) {
    engine::GameObject& set = Piece(s, root, "floating_city");
    ModelKit k;
    Raft(k, {0, 0, 0}, 7, 0.3f);
    // Storeys stacked in the middle, houses around, a lighthouse.
    k.Box({0, 1.3f, 0}, {6.0f, 2.0f, 6.0f}, kConcrete);
    k.Box({0, 3.3f, 0}, {4.0f, 2.0f, 4.0f}, vec4(0.85f, 0.8f, 0.7f, 1));
    k.Cone({0, 5.2f, 0}, 3.0f, 1.8f, kRed, 4);
    const vec3 houses[] = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {-5.5f, 0, 0}, {5.5f, 0, 0}};
    int i = 0;
    for (const vec3& h : houses) {
        k.Box(h + vec3(0, 1.0f, 0), {2.0f, 1.4f, 2.0f}, (i % 2) ? kCloth : vec4(0.7f, 0.85f, 0.9f, 1));
        k.Cone(h + vec3(0, 2.2f, 0), 1.6f, 1.0f, (i++ % 2) ? kRed : vec4(0.3f, 0.45f, 0.7f, 1), 4);
    }
    k.Cylinder({0, 4.0f, 6.2f}, 0.6f, 7.0f, kCloth, 8);
    k.Cylinder({0, 7.8f, 6.2f}, 0.7f, 0.6f, kGlow, 8);
    k.Box({-3, 0.9f, -6.2f}, {1.2f, 1.2f, 1.2f}, kGreen);
    Model(s, set, "City", k);
    Person(s, set, "Afan", {0.8f, 0.3f, -4.0f}, 180.0f, {0.25f, 0.5f, 0.8f, 1});
    Person(s, set, "Xiaoman", {-0.8f, 0.3f, -4.2f}, 190.0f, {0.95f, 0.55f, 0.7f, 1});
}

}  // namespace

const std::vector<std::string>& StageSets::Names() {
    static const std::vector<std::string> names = {"flooded_city", "raft_small", "open_sea",  "raft_colony",
                                                   "shop_boat",    "pirate_ship", "storm_sea", "trench",
                                                   "abyss_city",   "floating_city"};
    return names;
}

void StageSets::Build(engine::Scene& scene, engine::GameObject& stageRoot) {
    FloodedCity(scene, stageRoot);
    RaftSmall(scene, stageRoot);
    OpenSea(scene, stageRoot);
    RaftColony(scene, stageRoot);
    ShopBoat(scene, stageRoot);
    PirateShip(scene, stageRoot);
    StormSea(scene, stageRoot);
    Trench(scene, stageRoot);
    AbyssCity(scene, stageRoot);
    FloatingCity(scene, stageRoot);
}

}  // namespace game
