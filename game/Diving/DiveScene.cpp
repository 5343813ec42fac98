/*
 * Builds the whole underwater set from code: meshes, materials and object trees for the seabed,
 * its creatures, the loot and the diver. Build makes the dive zone with its content switched off,
 * then a DiveController that receives the diver template and a callback giving a template per loot
 * definition. Scenery is not made at that point: the zone gets DressZone as a function to run on
 * its content. Templates hold builder functions that create a fresh object tree in the scene
 * passed to them. Things standing on the floor take their height from Seabed::Height, the same
 * function that shapes the floor mesh. Shared meshes and materials mostly sit in function-local
 * statics.
 */
#include "Diving/DiveScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Characters/CharacterAnimator.h"
#include "Characters/ClipPlayer.h"
#include "Characters/FigureBuilder.h"
#include "Data/FloatingItemDefinition.h"
#include "Diving/DiveController.h"
#include "Diving/DiveZone.h"
#include "Diving/Diver.h"
#include "Diving/FishSchool.h"
#include "Diving/Jellyfish.h"
#include "Diving/Seabed.h"
#include "Diving/SeabedLoot.h"
#include "Diving/UnderwaterVolume.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

using engine::MeshBuilder;
using Part = engine::MeshBuilder::Part;

// Each call makes a new material, so callers that place many objects keep the result in a
// function-local static and share it among the renderers.
engine::MaterialPtr Mat(const char* name, const glm::vec4& c, const glm::vec3& emission = glm::vec3(0.0f),
                        bool transparent = false) {
    auto m = engine::Material::Create(c, transparent);
    m->name = name;
    m->emission = emission;
    return m;
}

// Merges coloured, placed parts into one mesh, so a model needs a single renderer. The parts
// passed on hold raw mesh pointers; the by-value argument keeps those meshes alive until the merge
// is done.
engine::MeshPtr Combine(std::vector<std::pair<engine::MeshPtr, std::pair<glm::mat4, glm::vec4>>> in) {
    std::vector<Part> parts;
    for (auto& p : in) parts.push_back({p.first.get(), p.second.first, p.second.second});
    return MeshBuilder::Combine(parts);
}

// Low-poly models for the seabed pieces; the reward decides the look of
// authored items without a model of their own.
engine::MeshPtr LootMesh(const FloatingItemDefinition& d) {
    const glm::vec4 metal{0.58f, 0.6f, 0.63f, 1}, rust{0.6f, 0.36f, 0.22f, 1}, wood{0.5f, 0.34f, 0.2f, 1},
        gold{1.0f, 0.8f, 0.25f, 1}, shell{0.85f, 0.78f, 0.86f, 1}, relic{0.55f, 0.3f, 0.85f, 1};
    // The order of these tests matters: a relic gets the chest whatever its id or reward, and the
    // clam is picked by id before its reward is looked at.
    if (d.isRelic)
        return Combine({{MeshBuilder::Box({0.9f, 0.6f, 0.6f}), {MeshBuilder::TRS({0, 0.3f, 0}), relic}},
                        {MeshBuilder::Box({0.95f, 0.12f, 0.65f}), {MeshBuilder::TRS({0, 0.62f, 0}), gold}}});
    if (d.id == "seabed_clam")
        return Combine({{MeshBuilder::Sphere(0.4f, 10, 6), {MeshBuilder::TRS({0, 0.12f, 0}, {}, {1, 0.35f, 1}), shell}},
                        {MeshBuilder::Sphere(0.12f, 8, 6), {MeshBuilder::TRS({0, 0.28f, 0}), glm::vec4(1)}}});
    // Gold must beat wood and scrap together, and scrap must beat wood; ties fall through. A
    // reward of 5 gold, 3 wood and 2 scrap fails here (5 is not above 5), fails the scrap test (2
    // against 3) and ends as the wooden crate. An empty reward ends there too.
    if (d.reward.gold > d.reward.wood + d.reward.scrap)
        return Combine({{MeshBuilder::Cylinder(0.25f, 0.5f, 8), {MeshBuilder::TRS({0, 0.25f, 0}), gold}},
                        {MeshBuilder::Sphere(0.2f, 8, 6), {MeshBuilder::TRS({0, 0.65f, 0}), gold}}});
    if (d.reward.scrap > d.reward.wood)
        return Combine({{MeshBuilder::Box({0.7f, 0.15f, 0.5f}), {MeshBuilder::TRS({0, 0.08f, 0}, {0, 10, 5}), metal}},
                        {MeshBuilder::Box({0.4f, 0.25f, 0.3f}), {MeshBuilder::TRS({0.2f, 0.2f, -0.1f}, {8, 40, 0}), rust}}});
    return Combine({{MeshBuilder::Box({0.8f, 0.7f, 0.8f}), {MeshBuilder::TRS({0, 0.35f, 0}, {0, 0, 8}), wood}},
                    {MeshBuilder::Box({0.85f, 0.1f, 0.85f}), {MeshBuilder::TRS({0, 0.5f, 0}, {0, 0, 8}), metal}}});
}

// The visible seabed: the height field itself (loot, taps and the diver go
// by Seabed::Height, so the floor must match it), faceted, and coloured so
// its relief reads under the murky light: pale sand on the ridges, darker
// silt in the hollows, patches of weed-green and ripple bands.
engine::MeshPtr FloorMesh() {
    // The height field is centred on the origin, so the grid spans the full diameter, from -Radius
    // to +Radius on both axes.
    const float size = 2 * Seabed::Radius;
    engine::MeshPtr m = MeshBuilder::PlaneGrid(size, size, 64, 64, {0.76f, 0.7f, 0.52f, 1});
    const glm::vec4 sand{0.9f, 0.8f, 0.58f, 1}, silt{0.34f, 0.32f, 0.28f, 1}, weed{0.3f, 0.5f, 0.3f, 1};
    // Sized to match the positions before the loop writes colours by index.
    m->colors.resize(m->positions.size());
    for (size_t i = 0; i < m->positions.size(); ++i) {
        glm::vec3& p = m->positions[i];
        p.y = Seabed::Height(p.x, p.z);
        // Height against the floor around it: ridges light, hollows dark.
        float around = 0;
        // Samples the height function 4 units away on each side rather than neighbouring vertices,
        // so the result does not depend on which vertices have been lifted already, and it works
        // at the rim as well.
        for (const glm::vec2 o : {glm::vec2(4, 0), glm::vec2(-4, 0), glm::vec2(0, 4), glm::vec2(0, -4)})
            around += Seabed::Height(p.x + o.x, p.z + o.y);
        // The sum times 0.25 is the mean of the four samples. Level ground gives 0.5, an even mix;
        // 0.1 above the mean gives 0.8, mostly sand; about 0.17 above or below it reaches pure
        // sand or pure silt.
        const float ridge = std::clamp((p.y - around * 0.25f) * 3.0f + 0.5f, 0.0f, 1.0f);
        glm::vec4 c = glm::mix(silt, sand, ridge);
        const float patch = engine::PerlinNoise(0.09f * p.x + 31.0f, 0.09f * p.z + 17.0f);
        // Weed starts where the noise passes 0.58 and grows by 4 per unit: 0.68 gives a 0.4 blend.
        // The cap of 0.7, reached at 0.755, lets the ridge shading show through the thickest
        // patch.
        c = glm::mix(c, weed, std::clamp((patch - 0.58f) * 4.0f, 0.0f, 0.7f));
        // Swings between 0.86 and 1.0, so the bands only darken the colour and never push it above
        // its own value.
        const float ripple = 0.93f + 0.07f * std::sin(1.3f * p.x + 0.4f * p.z);
        m->colors[i] = glm::vec4(glm::vec3(c) * ripple, 1.0f);
    }
    // The grid was flat when it was made, so its normals must be worked out again after the
    // vertices are lifted.
    m->RecalculateNormals();
    m->MarkChanged();
    return MeshBuilder::Flatten(*m);
}

// Rock outcrops: clusters of squashed boulders, turned and sized by index.
void AddOutcrops(engine::Scene& scene, engine::Transform* parent) {
    static const engine::MaterialPtr rockMat = Mat("seabed_rock", {0.42f, 0.44f, 0.46f, 1});
    static const engine::MeshPtr boulders = MeshBuilder::Flatten(*Combine(
        {{MeshBuilder::Sphere(1.0f, 7, 5), {MeshBuilder::TRS({0, 0.2f, 0}, {0, 0, 10}, {1.6f, 1.1f, 1.3f}), {0.46f, 0.47f, 0.5f, 1}}},
         {MeshBuilder::Sphere(1.0f, 6, 4), {MeshBuilder::TRS({1.5f, 0.0f, 0.6f}, {20, 30, 0}, {0.9f, 0.7f, 0.8f}), {0.38f, 0.4f, 0.44f, 1}}},
         {MeshBuilder::Sphere(1.0f, 6, 4), {MeshBuilder::TRS({-1.2f, -0.1f, -0.7f}, {0, 60, 15}, {0.8f, 0.6f, 1.0f}), {0.5f, 0.5f, 0.52f, 1}}},
         {MeshBuilder::Cone(0.25f, 1.6f, 5), {MeshBuilder::TRS({0.4f, 1.3f, -0.3f}), {0.95f, 0.5f, 0.6f, 1}}},
         {MeshBuilder::Cone(0.2f, 1.2f, 5), {MeshBuilder::TRS({-0.5f, 1.1f, 0.4f}), {1.0f, 0.62f, 0.3f, 1}}}}));
    for (int i = 0; i < 14; ++i) {
        // 5 shares no factor with 14, so the 14 outcrops get 14 different angles, from 0.2 to 6.05
        // radians, just short of a full turn. The radius runs from 7 to 27, leaving the middle
        // free. For i = 1 the angle is 2.45 and the radius 20. No random numbers are used, so the
        // layout is the same each time.
        const float a = 0.45f * static_cast<float>(i * 5 % 14) + 0.2f;
        const float r = 7.0f + static_cast<float>((i * 13) % 21);
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        engine::GameObject* o = scene.CreateObject("Outcrop", parent);
        // Sunk 0.3 below the floor at its centre, so the boulders look embedded where the ground
        // slopes away under them.
        o->transform().SetPosition({x, Seabed::Height(x, z) - 0.3f, z});
        o->transform().SetLocalEulerAngles({0.0f, 47.0f * static_cast<float>(i), 0.0f});
        o->transform().SetLocalScale(glm::vec3(0.7f + 0.15f * static_cast<float>(i % 4)));
        o->AddComponent<engine::MeshRenderer>(boulders, rockMat);
    }
}

// The bell and the tentacles are siblings under the root. Jellyfish receives only the bell's
// transform, so moving or scaling the bell leaves the tentacles alone, while moving the root
// carries them all.
void AddJellyfish(engine::Scene& scene, engine::Transform* parent, const glm::vec3& at) {
    static const engine::MaterialPtr mat = Mat("jellyfish", {1.0f, 0.55f, 0.85f, 0.75f}, {0.35f, 0.15f, 0.3f}, true);
    static const engine::MeshPtr bellMesh = MeshBuilder::Sphere(0.55f, 10, 6);
    static const engine::MeshPtr tentacle = MeshBuilder::Cylinder(0.03f, 0.9f, 4);
    engine::GameObject* root = scene.CreateObject("Jellyfish", parent);
    root->transform().SetPosition(at);
    engine::GameObject* bell = scene.CreateObject("Bell", &root->transform());
    bell->AddComponent<engine::MeshRenderer>(bellMesh, mat);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* t = scene.CreateObject("Tentacle", &root->transform());
        // The two low bits of i choose the signs of x and z, which puts one tentacle in each
        // corner: i = 0 at (-0.2, -0.2), i = 1 at (0.2, -0.2), i = 2 at (-0.2, 0.2), i = 3 at
        // (0.2, 0.2).
        t->transform().SetLocalPosition({0.2f * ((i & 1) ? 1 : -1), -0.6f, 0.2f * ((i & 2) ? 1 : -1)});
        t->AddComponent<engine::MeshRenderer>(tentacle, mat);
    }
    root->AddComponent<Jellyfish>()->bell = &bell->transform();
}

void AddSchool(engine::Scene& scene, engine::Transform* parent, const glm::vec3& at, float radius, float speed,
               const glm::vec4& colour) {
    // Not static, unlike the material: the colour is baked into the vertices, so each school needs
    // its own mesh. The tail cone sits at z = -0.32, so a fish faces +Z.
    const engine::MeshPtr fishMesh =
        Combine({{MeshBuilder::Sphere(0.2f, 8, 5), {MeshBuilder::TRS({0, 0, 0}, {}, {0.5f, 0.6f, 1.4f}), colour}},
                 {MeshBuilder::Cone(0.14f, 0.2f, 5), {MeshBuilder::TRS({0, 0, -0.32f}, {-90, 0, 0}), colour}}});
    static const engine::MaterialPtr mat = Mat("fish", glm::vec4(1.0f));
    engine::GameObject* root = scene.CreateObject("FishSchool", parent);
    root->transform().SetPosition(at);
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* f = scene.CreateObject("Fish", &root->transform());
        // Rows of three along x, stepped back in z, with odd fish raised by 0.4. Fish 5 lands at
        // (0.7, 0.4, 0); fish 6 is alone in the third row at (-0.7, 0, 0.6).
        f->transform().SetLocalPosition({0.7f * static_cast<float>(i % 3) - 0.7f, 0.4f * static_cast<float>(i % 2),
                                         0.6f * static_cast<float>(i / 3) - 0.6f});
        f->AddComponent<engine::MeshRenderer>(fishMesh, mat);
    }
    auto* school = root->AddComponent<FishSchool>();
    school->radius = radius;
    school->speed = speed;
}

// The floor, rocks, fish and jellyfish of the set, under its content.
void DressZone(engine::Scene& scene, engine::Transform& content) {
    // Each call adds a complete new set of children, so running this twice on the same content
    // would double the scenery.
    engine::GameObject* floor = scene.CreateObject("Seabed", &content);
    floor->AddComponent<engine::MeshRenderer>(FloorMesh(), Mat("seabed", glm::vec4(1.0f)));
    AddOutcrops(scene, &content);
    // Rocks and weed tufts, set on the floor by its height.
    static const engine::MaterialPtr rockMat = Mat("seabed_rock", {0.42f, 0.44f, 0.46f, 1});
    static const engine::MaterialPtr weedMat = Mat("seaweed", {0.2f, 0.6f, 0.35f, 1});
    static const engine::MeshPtr rock = MeshBuilder::Sphere(1.0f, 7, 5);
    static const engine::MeshPtr weed = MeshBuilder::Cone(0.25f, 2.2f, 5);
    for (int i = 0; i < 18; ++i) {
        // Same scheme as the outcrops: 7 shares no factor with 18, so no angle repeats, and the
        // radius stays between 6 and 24. Odd indices become rocks and even ones weeds, nine of
        // each.
        const float a = 0.35f * static_cast<float>(i * 7 % 18), r = 6 + static_cast<float>((i * 11) % 19);
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        engine::GameObject* o = scene.CreateObject(i % 2 ? "Rock" : "Weed", &content);
        o->transform().SetPosition({x, Seabed::Height(x, z), z});
        if (i % 2) {
            o->transform().SetLocalScale({1.2f, 0.7f, 1.0f});
            o->AddComponent<engine::MeshRenderer>(rock, rockMat);
        } else {
            o->AddComponent<engine::MeshRenderer>(weed, weedMat);
        }
    }
    AddSchool(scene, &content, {0, -15, 0}, 12, 0.25f, {1.0f, 0.6f, 0.2f, 1});
    AddSchool(scene, &content, {4, -19, -3}, 8, -0.35f, {0.35f, 0.75f, 1.0f, 1});
    const glm::vec3 jellies[] = {{9, -19, 6}, {-11, -18, -4}, {3, -20, -14}, {-6, -19, 15}};
    for (const glm::vec3& j : jellies) AddJellyfish(scene, &content, j);
}

// DiveZone sits on the outer object and everything visible hangs under Content, including the loot
// container. Switching Content off therefore hides the set, the underwater volume and any loot
// together, while the zone component's own object stays active.
DiveZone* BuildZone(engine::Scene& scene) {
    engine::GameObject* zoneObject = scene.CreateObject("DiveZone");
    engine::GameObject* content = scene.CreateObject("Content", &zoneObject->transform());
    scene.CreateObject("UnderwaterVolume", &content->transform())->AddComponent<UnderwaterVolume>();
    engine::GameObject* lootRoot = scene.CreateObject("Loot", &content->transform());

    auto* zone = zoneObject->AddComponent<DiveZone>();
    zone->content = content;
    zone->lootContainer = &lootRoot->transform();
    zone->dressSet = &DressZone;
    content->SetActive(false);
    return zone;
}

}  // namespace

// Makes one template per definition id and keeps it for the rest of the program, so the returned
// pointer stays valid and is never null. The look is fixed by the first definition seen with an
// id; a later one with the same id but another reward gets the earlier model.
const engine::Template* DiveScene::LootTemplate(const FloatingItemDefinition& def) {
    static std::map<std::string, std::unique_ptr<engine::Template>> made;
    auto found = made.find(def.id);
    if (found != made.end()) return found->second.get();
    auto mesh = std::make_shared<engine::MeshPtr>(LootMesh(def));
    static const engine::MaterialPtr plain = Mat("seabed_loot", glm::vec4(1.0f));
    static const engine::MaterialPtr glow = Mat("seabed_relic", glm::vec4(1.0f), {0.3f, 0.15f, 0.45f});
    const engine::MaterialPtr mat = def.isRelic ? glow : plain;
    // The builder captures the mesh and material, not the definition, so it can run after the
    // definition is gone. Pieces made from one template share that mesh.
    auto tmpl = std::make_unique<engine::Template>("Seabed_" + def.id, [mesh, mat](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("SeabedLoot");
        engine::GameObject* vis = scene.CreateObject("Visual", &root->transform());
        vis->AddComponent<engine::MeshRenderer>(*mesh, mat);
        root->AddComponent<SeabedLoot>()->visual = &vis->transform();
        return root;
    });
    // The raw pointer is taken before the move, because tmpl is null afterwards.
    const engine::Template* out = tmpl.get();
    made.emplace(def.id, std::move(tmpl));
    return out;
}

// The template is a static, so callers share one pointer that lasts for the program. The builder
// inside runs per diver; its static gear meshes and materials are made on the first run and
// reused.
const engine::Template* DiveScene::DiverTemplate() {
    static const engine::Template tmpl("Diver", [](engine::Scene& scene) {
        FigureBuilder::Palette palette;
        palette.shirt = {0.1f, 0.25f, 0.35f, 1};
        palette.trousers = {0.08f, 0.18f, 0.26f, 1};
        palette.hat = true;
        palette.hatColor = {1.0f, 0.75f, 0.1f, 1};
        engine::GameObject* root = scene.CreateObject("Diver");
        engine::GameObject* figure = FigureBuilder::Person(scene, "Swimmer", &root->transform(), palette);
        // The diver animates its own limbs; the figure's clips would fight it.
        if (auto* anim = figure->GetComponent<CharacterAnimator>()) anim->SetEnabled(false);
        if (auto* clips = figure->GetComponent<ClipPlayer>()) clips->SetEnabled(false);
        // Swim pose: the figure lies face down along the diver's heading
        // (+Z), head slightly raised, turned about its middle; arms reach
        // ahead, so the strokes and kicks below work from this pose.
        constexpr float kProne = 75.0f, kMiddle = 0.9f;
        // Tilting about the figure's own origin would swing the body off the root. The point 0.9
        // up the figure ends at about (0, 0.23, 0.87) after a 75 degree turn; shifting the figure
        // by the negative of that puts its middle on the root. Both lines use kProne, so the
        // offset follows a changed angle.
        const float a = glm::radians(kProne);
        figure->transform().SetLocalEulerAngles({kProne, 0.0f, 0.0f});
        figure->transform().SetLocalPosition({0.0f, -kMiddle * std::cos(a), -kMiddle * std::sin(a)});
        engine::Transform& t = figure->transform();
        for (const char* arm : {"ArmL", "ArmR"})
            if (engine::Transform* j = t.FindDeep(arm)) j->SetLocalEulerAngles({-165.0f, 0.0f, 0.0f});
        // Dive gear: an air tank on the back, a mask, fins.
        static const engine::MaterialPtr gear = Mat("dive_gear", glm::vec4(1.0f));
        static const engine::MeshPtr tank = MeshBuilder::Flatten(*Combine(
            {{MeshBuilder::Capsule(0.11f, 0.55f, 8, 3), {MeshBuilder::TRS({-0.1f, 0, 0}), {0.95f, 0.8f, 0.15f, 1}}},
             {MeshBuilder::Capsule(0.11f, 0.55f, 8, 3), {MeshBuilder::TRS({0.1f, 0, 0}), {0.95f, 0.8f, 0.15f, 1}}},
             {MeshBuilder::Box({0.08f, 0.1f, 0.08f}), {MeshBuilder::TRS({0, 0.32f, 0}), {0.3f, 0.3f, 0.32f, 1}}}}));
        static const engine::MeshPtr mask =
            MeshBuilder::Flatten(*MeshBuilder::Box({0.3f, 0.12f, 0.06f}, {0.45f, 0.8f, 0.95f, 1}));
        static const engine::MeshPtr fin =
            MeshBuilder::Flatten(*MeshBuilder::Box({0.2f, 0.03f, 0.42f}, {1.0f, 0.75f, 0.1f, 1}));
        // Parents a piece of gear to a named joint, so it follows that joint's movement. A joint
        // the figure lacks just goes without its gear.
        auto attach = [&](const char* joint, const engine::MeshPtr& mesh, const glm::vec3& at) {
            engine::Transform* j = t.FindDeep(joint);
            if (!j) return;
            engine::GameObject* o = scene.CreateObject("Gear", j);
            o->transform().SetLocalPosition(at);
            o->AddComponent<engine::MeshRenderer>(mesh, gear);
        };
        attach("Torso", tank, {0, 0.32f, -0.22f});
        attach("Head", mask, {0, 0.2f, 0.19f});
        attach("LegL", fin, {0, -0.76f, 0.16f});
        attach("LegR", fin, {0, -0.76f, 0.16f});
        // Under water the sun's shadow would fall far from the diver; a
        // soft blob lies under it instead.
        std::vector<engine::MeshRenderer*> renderers;
        // Runs after the gear is attached so that tank, mask and fins are covered as well. The
        // blob is created later and therefore sets its own flags.
        root->GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers) r->castShadows = false;
        static const engine::MaterialPtr blobMat = [] {
            auto m = engine::Material::Create({0.02f, 0.06f, 0.08f, 0.45f}, true);
            m->shading = engine::ShadingModel::Unlit;
            m->name = "diver_shadow";
            return m;
        }();
        static const engine::MeshPtr blob = MeshBuilder::Cylinder(0.7f, 0.02f, 16);
        // A child of the root, not of the figure, so the blob does not take on the 75 degree swim
        // tilt. Diver gets its transform below.
        engine::GameObject* shadow = scene.CreateObject("Shadow", &root->transform());
        auto* blobRenderer = shadow->AddComponent<engine::MeshRenderer>(blob, blobMat);
        blobRenderer->castShadows = false;
        blobRenderer->receiveShadows = false;

        auto* diver = root->AddComponent<Diver>();
        diver->legL = t.FindDeep("LegL");
        diver->legR = t.FindDeep("LegR");
        diver->armL = t.FindDeep("ArmL");
        diver->armR = t.FindDeep("ArmR");
        diver->shadow = &shadow->transform();
        return root;
    });
    return &tmpl;
}

// The zone is created before the controller and is not handed to it: the returned pointer is
// dropped, and DiveController has no public way to set its zone. The template callbacks are filled
// in here, before the caller receives the controller.
DiveController* DiveScene::Build(engine::Scene& scene) {
    BuildZone(scene);
    auto* dive = scene.CreateObject("DiveController")->AddComponent<DiveController>();
    dive->diverPrefab = DiverTemplate();
    dive->lootTemplate = [](const FloatingItemDefinition& def) { return LootTemplate(def); };
    return dive;
}

}  // namespace game
