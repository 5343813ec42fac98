/*
 * Gives a building its moving pieces and hands them to the component that drives them. Attach
 * finds the component's class by dynamic_cast, takes a recipe or a builder that fits the
 * definition, creates child objects under the building's visual and stores their transforms and
 * motion settings in the component's public fields. Meshes are shared through one cache keyed by
 * name, while the objects belong to a single building. Apart from docks, where just the vessel's
 * mesh is set, a second call would add a second set of children, so it should run once per visual.
 */
#include "Buildings/BuildingParts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <glm/trigonometric.hpp>

#include "Buildings/Building.h"
#include "Buildings/DockBuilding.h"
#include "Buildings/NetBuilding.h"
#include "Buildings/ProducerBuilding.h"
#include "Buildings/SupportBuilding.h"
#include "Buildings/TowerBuilding.h"
#include "Buildings/TurretBuilding.h"
#include "Data/BuildingDefinition.h"
#include "Data/GameConfig.h"
#include "Buildings/BuildingPalette.h"
#include "Raft/ModelKit.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

using glm::vec3;
using glm::vec4;
using namespace palette;
using WorkAnim = ProducerBuilding::WorkAnim;


// Meshes of the parts, one per key, built on first use and kept for the run.
engine::MeshPtr Cached(const std::string& key, const std::function<void(ModelKit&)>& build) {
    // Never destroyed: no mesh may outlive the engine's release list at exit.
    static auto& cache = *new std::map<std::string, engine::MeshPtr>();
    // The build function runs just for a key that has no mesh yet. Later callers with that key get
    // the first mesh, whatever their own function would draw.
    engine::MeshPtr& m = cache[key];
    if (!m) {
        ModelKit k;
        build(k);
        m = k.Build();
    }
    return m;
}

// A child object at `local` (turned by Euler degrees) showing `mesh`.
engine::GameObject* Part(engine::Transform& parent, const char* name, const engine::MeshPtr& mesh, const vec3& local,
                         const vec3& euler = {}) {
    // The position and rotation set below are relative to the parent, so a part moves with the
    // building's visual or, like the muzzle, with another part.
    engine::GameObject* obj = parent.gameObject().scene().CreateObject(name, &parent);
    obj->transform().SetLocalPosition(local);
    obj->transform().SetLocalRotation(engine::Euler(euler.x, euler.y, euler.z));
    // With a null mesh the object is a bare transform, used to mark a point.
    if (mesh) obj->AddComponent<engine::MeshRenderer>(mesh, RaftModels::Material());
    return obj;
}

// --- Work particles ------------------------------------------------------------------

enum class Puff { Smoke, Sawdust, Sparks, Leaves, Drips, Glints, Tech };

// A looping, low-rate emitter that ProducerBuilding starts while it works.
engine::ParticleSystem* Particles(engine::Transform& parent, Puff kind, const vec3& at) {
    engine::GameObject* obj = parent.gameObject().scene().CreateObject("WorkParticles", &parent);
    obj->transform().SetLocalPosition(at);
    auto* p = obj->AddComponent<engine::ParticleSystem>();
    // The emitter stays idle until something starts it, so a new building doesn't smoke before it
    // works.
    p->playOnAwake = false;
    p->loop = true;
    p->duration = 1.0f;
    // A ceiling well above what the rates need: sawdust, at 8 per second living up to 0.7 s, has
    // about 6 alive at once, and smoke, at 3 per second for up to 2 s, also 6.
    p->maxParticles = 16;
    // This shape, radius and angle are the common start; the cases below override what differs.
    // Settings a case doesn't touch, such as gravity and look for smoke, keep the component's own
    // defaults.
    p->shape = engine::ParticleShape::Cone;
    p->radius = 0.08f;
    p->coneAngle = 20.0f;
    switch (kind) {
        case Puff::Smoke:
            p->rateOverTime = 3.0f;
            p->startLifetimeMin = 1.4f, p->startLifetimeMax = 2.0f;
            p->startSpeedMin = 0.4f, p->startSpeedMax = 0.7f;
            p->startSizeMin = 0.18f, p->startSizeMax = 0.28f;
            // The end size is larger than the start size, so the smoke spreads as it rises, while
            // glints and tech particles shrink instead.
            p->sizeAtStart = 0.6f, p->sizeAtEnd = 2.2f;
            p->startColor = {0.82f, 0.82f, 0.84f, 0.7f};
            p->startColor2 = {0.6f, 0.6f, 0.62f, 0.6f};
            break;
        case Puff::Sawdust:
            p->rateOverTime = 8.0f;
            p->coneAngle = 50.0f;
            p->startLifetimeMin = 0.4f, p->startLifetimeMax = 0.7f;
            p->startSpeedMin = 0.8f, p->startSpeedMax = 1.5f;
            p->startSizeMin = 0.04f, p->startSizeMax = 0.07f;
            p->gravity = 0.5f;
            p->look = engine::ParticleLook::Disc;
            p->startColor = {0.9f, 0.76f, 0.5f, 1};
            p->startColor2 = {0.75f, 0.58f, 0.34f, 1};
            break;
        case Puff::Sparks:
            p->rateOverTime = 6.0f;
            p->coneAngle = 40.0f;
            p->startLifetimeMin = 0.3f, p->startLifetimeMax = 0.5f;
            p->startSpeedMin = 1.0f, p->startSpeedMax = 2.0f;
            p->startSizeMin = 0.03f, p->startSizeMax = 0.06f;
            p->gravity = 0.6f;
            p->look = engine::ParticleLook::Disc;
            p->startColor = {1.0f, 0.85f, 0.3f, 1};
            p->startColor2 = {1.0f, 0.5f, 0.15f, 1};
            break;
        case Puff::Leaves:
            p->rateOverTime = 1.5f;
            p->shape = engine::ParticleShape::Box;
            // Leaves start anywhere over a 1.2 by 1.0 area, which stays inside the planter's 1.5
            // by 1.3 box, instead of from one point.
            p->boxSize = {1.2f, 0.1f, 1.0f};
            p->startLifetimeMin = 1.0f, p->startLifetimeMax = 1.6f;
            p->startSpeedMin = 0.2f, p->startSpeedMax = 0.4f;
            p->startSizeMin = 0.05f, p->startSizeMax = 0.08f;
            p->look = engine::ParticleLook::Square;
            p->startColor = {0.5f, 0.85f, 0.35f, 1};
            p->startColor2 = {0.3f, 0.65f, 0.25f, 1};
            break;
        case Puff::Drips:
            p->rateOverTime = 3.0f;
            p->coneAngle = 30.0f;
            p->startLifetimeMin = 0.4f, p->startLifetimeMax = 0.6f;
            p->startSpeedMin = 0.6f, p->startSpeedMax = 1.0f;
            p->startSizeMin = 0.04f, p->startSizeMax = 0.06f;
            p->gravity = 0.7f;
            p->look = engine::ParticleLook::Disc;
            p->startColor = {0.75f, 0.9f, 1.0f, 0.9f};
            p->startColor2 = {0.55f, 0.8f, 0.98f, 0.9f};
            break;
        case Puff::Glints:
            p->rateOverTime = 2.0f;
            p->shape = engine::ParticleShape::Box;
            p->boxSize = {1.0f, 0.1f, 0.5f};
            p->startLifetimeMin = 0.6f, p->startLifetimeMax = 0.9f;
            p->startSpeedMin = 0.2f, p->startSpeedMax = 0.4f;
            p->startSizeMin = 0.06f, p->startSizeMax = 0.1f;
            p->sizeAtStart = 1.0f, p->sizeAtEnd = 0.3f;
            p->look = engine::ParticleLook::Disc;
            p->startColor = {1.0f, 0.9f, 0.4f, 1};
            p->startColor2 = {1.0f, 0.75f, 0.2f, 1};
            break;
        case Puff::Tech:
            p->rateOverTime = 2.5f;
            p->shape = engine::ParticleShape::Sphere;
            // Replaces the small radius set above, so the particles appear around the lab's dome
            // and not in a single spot.
            p->radius = 0.4f;
            p->startLifetimeMin = 0.8f, p->startLifetimeMax = 1.2f;
            p->startSpeedMin = 0.15f, p->startSpeedMax = 0.3f;
            p->startSizeMin = 0.06f, p->startSizeMax = 0.1f;
            p->sizeAtStart = 1.0f, p->sizeAtEnd = 0.2f;
            p->startColor = {0.55f, 0.85f, 1.0f, 1};
            p->startColor2 = {0.8f, 0.95f, 1.0f, 1};
            break;
    }
    return p;
}

// --- Producers, converters, markets, research ------------------------------------------

struct Work {
    // The recipes below fill this struct by position. Several fields are vec3, so swapping two of
    // them would still compile and quietly mix up place, rotation and axis.
    const char* key;
    std::function<void(ModelKit&)> mesh;
    // Place of the part in the visual's space. The meshes are modelled around their own origin, so
    // this is also the point they turn or swing about.
    vec3 at;
    vec3 euler{0.0f};
    WorkAnim anim = WorkAnim::Bob;
    vec3 axis{0, 0, 1};
    float speed = 1.0f;
    Puff puff = Puff::Smoke;
    // Also in the visual's space and independent of the part, since smoke may leave a chimney far
    // from the piece that moves.
    vec3 puffAt{0, 1.5f, 0};
};

// The ids are the same as in Producer in BuildingModels.cpp, and the positions fit the bodies made
// there. An id known to neither gets the plain hut with a crate.
Work ProducerWork(const BuildingDefinition& d) {
    if (d.id == "planter")
        return {"planter_sprouts",
                [](ModelKit& k) {
                    // The same 3 by 2 grid as the sprouts in the body. A cone's foot lies at the
                    // part's origin, y = 0.35, just under the soil's surface at 0.39, so the
                    // plants sway from their roots.
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 2; ++j)
                            k.Cone({-0.45f + 0.45f * i, 0.2f, -0.28f + 0.56f * j}, 0.16f, 0.4f, kGreen, 5);
                },
                {0, 0.35f, 0}, {}, WorkAnim::Sway, {0, 0, 1}, 1.2f, Puff::Leaves, {0, 0.6f, 0}};
    if (d.id == "sawmill")
        return {"sawmill_blade",
                [](ModelKit& k) {
                    // The 90 degree turn about Z lays the disc's axis along X, the axis given for
                    // the spin. Were the two to differ, the blade would tumble instead of turning
                    // in its own plane.
                    k.Cylinder({0, 0, 0}, 0.32f, 0.05f, kSteel, 10, {0, 0, 90});
                    for (int i = 0; i < 6; ++i) {
                        // Teeth sit every 60 degrees on a circle of 0.33. Turning a tooth by the
                        // same angle points it outwards: at 60 it lies at y = 0.165, z = 0.286.
                        // They reach 0.365, past the disc's 0.32, and so stay visible as it spins.
                        const float a = 60.0f * static_cast<float>(i);
                        k.Box({0, 0.33f * std::cos(glm::radians(a)), 0.33f * std::sin(glm::radians(a))},
                              {0.04f, 0.07f, 0.07f}, kDarkSteel, {a, 0, 0});
                    }
                    k.Cylinder({0, 0, 0}, 0.07f, 0.08f, kDarkSteel, 6, {0, 0, 90});
                },
                {0.55f, 0.55f, 0.45f}, {}, WorkAnim::Spin, {1, 0, 0}, 1.5f, Puff::Sawdust, {0.55f, 0.3f, 0.75f}};
    if (d.id == "recycler")
        return {"recycler_press",
                [](ModelKit& k) {
                    // Mounted at y = 0.65, the 0.3 high block has its underside at 0.5, exactly on
                    // the press bed at rest.
                    k.Box({0, 0, 0}, {0.35f, 0.3f, 0.35f}, kOrange);
                    k.Box({0, 0.2f, 0}, {0.12f, 0.12f, 0.12f}, kDarkSteel);
                },
                {0.45f, 0.65f, 0.2f}, {}, WorkAnim::Bob, {0, 0, 1}, 1.4f, Puff::Sparks, {0.45f, 0.45f, 0.45f}};
    if (d.id == "fishing")
        return {"fishing_rods",
                [](ModelKit& k) {
                    // Both rods are in one mesh, so they sway together. The part's origin is level
                    // with their lower ends, which keeps those nearly still while the tips swing.
                    for (int s = -1; s <= 1; s += 2) {
                        const float x = 0.6f * static_cast<float>(s);
                        k.Cylinder({x, 0.8f, 0.37f}, 0.03f, 1.8f, kDarkWood, 4, {25, 0, 0});
                        k.Box({x, 1.3f, 1.15f}, {0.01f, 0.9f, 0.01f}, kWhite);  // the line
                    }
                },
                {0, 0.1f, 0.2f}, {}, WorkAnim::Sway, {0, 0, 1}, 1.0f, Puff::Drips, {0, 0.2f, 0.7f}};
    if (d.id == "workshop")
        return {"workshop_hammer",
                [](ModelKit& k) {
                    // At rest the handle ends at y = 0.525, a little above the anvil's top at 0.5.
                    // The smoke of this recipe rises from the chimney instead, at y = 1.8 over a
                    // stack that ends at 1.6.
                    k.Box({0, 0, 0}, {0.08f, 0.35f, 0.08f}, kWood);
                    k.Box({0, 0.2f, 0}, {0.22f, 0.1f, 0.1f}, kDarkSteel);
                },
                {-0.7f, 0.7f, 0.55f}, {}, WorkAnim::Bob, {0, 0, 1}, 1.6f, Puff::Smoke, {0.45f, 1.8f, -0.2f}};
    if (d.id == "greenhouse")
        return {"greenhouse_plants",
                [](ModelKit& k) {
                    // With a radius of 0.22 around y = 0.45 the plants reach down to 0.23, just
                    // into the soil beds that end at 0.25. The red fruit shares the mesh and sways
                    // along.
                    for (int i = 0; i < 3; ++i) k.Sphere({-0.5f + 0.5f * i, 0, 0}, 0.22f, kLeaf);
                    for (int i = 0; i < 3; ++i) k.Sphere({-0.5f + 0.5f * i, 0.18f, 0.1f}, 0.07f, kRed);
                },
                {0, 0.45f, 0}, {}, WorkAnim::Sway, {0, 0, 1}, 0.8f, Puff::Leaves, {0, 0.9f, 0}};
    // The fallback crate goes with the plain hut. Its smoke starts at y = 1.8, above the roof's
    // tip at 1.65.
    return {"producer_crate",
            [](ModelKit& k) {
                k.Box({0, 0, 0}, {0.35f, 0.3f, 0.35f}, kLightWood);
                k.Box({0, 0, 0.18f}, {0.3f, 0.06f, 0.01f}, kDarkWood);
            },
            {0.65f, 0.15f, 0.6f}, {}, WorkAnim::Bob, {0, 0, 1}, 1.0f, Puff::Smoke, {0, 1.8f, 0}};
}

// Repeats the choice made by Converter in BuildingModels.cpp, with orange for an id that isn't
// listed.
vec4 ConverterAccent(const BuildingDefinition& d) {
    if (d.id == "biofuel") return kGreen;
    if (d.id == "electronics") return kBlue;
    if (d.id == "concrete_mixer") return kStone;
    if (d.id == "core_assembler") return kPurple;
    return kOrange;
}

Work ConverterWork(const BuildingDefinition& d) {
    const vec4 accent = ConverterAccent(d);
    if (d.id == "concrete_mixer")
        return {"concrete_mixer_drum",
                [accent](ModelKit& k) {
                    // The mount at y = 1.2 is the top of the stand in the body model. The 30
                    // degree tilt is given as the part's rotation and not built into the mesh, so
                    // here the drum's long axis is still Y, the axis set for its spin.
                    k.Frustum({0, 0, 0}, 0.4f, 0.2f, 0.6f, accent, 8);
                    k.Box({0.3f, 0, 0}, {0.06f, 0.5f, 0.06f}, kDarkSteel, {0, 0, 20});
                    k.Box({-0.3f, 0, 0}, {0.06f, 0.5f, 0.06f}, kDarkSteel, {0, 0, -20});
                },
                {0.45f, 1.2f, 0}, {0, 0, 30}, WorkAnim::Spin, {0, 1, 0}, 0.6f, Puff::Smoke, {0.55f, 1.6f, 0}};
    return {"converter_drum",
            [accent](ModelKit& k) {
                // The drum is 0.6 high and centred at y = 0.3, so it stands on the ground within
                // the turntable. The two dark ribs make the turning visible, which a
                // single-coloured round body would hardly show.
                k.Cylinder({0, 0, 0}, 0.22f, 0.6f, accent, 8);
                k.Box({0, 0, 0.22f}, {0.06f, 0.62f, 0.04f}, kDarkSteel);
                k.Box({0, 0, -0.22f}, {0.06f, 0.62f, 0.04f}, kDarkSteel);
            },
            {0.55f, 0.3f, 0.5f}, {}, WorkAnim::Spin, {0, 1, 0}, 0.5f, Puff::Smoke, {0.5f, 1.85f, -0.3f}};
}

Work MarketWork() {
    return {"market_awning",
            [](ModelKit& k) {
                // Five strips of 0.3 give 1.5, the width of the stall, with red at both ends. They
                // are tilted in the mesh, so the sway is added to the slope.
                for (int s = 0; s < 5; ++s)
                    k.Box({-0.6f + 0.3f * s, 0, 0}, {0.3f, 0.08f, 0.9f}, s % 2 ? kWhite : kRed, {-12, 0, 0});
            },
            {0, 1.55f, 0.45f}, {}, WorkAnim::Sway, {0, 0, 1}, 0.7f, Puff::Glints, {0, 1.0f, 0.3f}};
}

Work ResearchWork() {
    return {"research_dish",
            [](ModelKit& k) {
                // The mast stands on the part's origin, so the spin about Y turns the dish around
                // it. At 0.25 this is the slowest speed among the work recipes.
                k.Cylinder({0, 0.15f, 0}, 0.04f, 0.3f, kDarkSteel, 5);
                k.Frustum({0, 0.38f, 0.05f}, 0.05f, 0.22f, 0.1f, kWhite, 8, {-30, 0, 0});
                k.Sphere({0, 0.42f, 0.12f}, 0.035f, kRed);
            },
            {0.35f, 1.3f, 0.2f}, {}, WorkAnim::Spin, {0, 1, 0}, 0.25f, Puff::Tech, {0, 1.1f, 0}};
}

void AttachWork(ProducerBuilding& b, engine::Transform& visual, const Work& w) {
    // The object is new for this building, but its mesh comes from the cache and is shared with
    // others of the same key.
    engine::GameObject* part = Part(visual, "Animated", Cached(w.key, w.mesh), w.at, w.euler);
    b.animated = &part->transform();
    b.workAnim = w.anim;
    b.spinAxis = w.axis;
    b.animSpeed = w.speed;
    // The emitter hangs on the visual and not on the moving part, so it stays in place while the
    // blade or drum turns.
    b.workParticles = Particles(visual, w.puff, w.puffAt);
}

// --- Support buildings ------------------------------------------------------------------

struct Motion {
    // Filled by position like Work, so the order of the fields must be kept. The recipes below use
    // either spin or bob and leave the other at 0.
    const char* key;
    std::function<void(ModelKit&)> mesh;
    vec3 at;
    vec3 axis{0, 1, 0};
    float spin = 0;  // degrees per second
    float bob = 0;   // metres
};

// The ids follow Support in BuildingModels.cpp, and an unknown one gets a vane for the roof of the
// plain hut.
Motion SupportMotion(const BuildingDefinition& d) {
    if (d.id == "kitchen")
        return {"kitchen_lid",
                [](ModelKit& k) {
                    // Half of the 0.04 thickness below the mount at 0.37 puts the lid on the pot's
                    // rim at 0.35. It is 0.01 wider than the pot in radius and covers the edge.
                    k.Cylinder({0, 0, 0}, 0.21f, 0.04f, kSteel, 8);
                    k.Sphere({0, 0.05f, 0}, 0.04f, kDarkSteel);
                },
                {0.6f, 0.37f, 0.6f}, {0, 1, 0}, 0, 0.06f};
    if (d.id == "clinic")
        return {"clinic_sign",
                [](ModelKit& k) {
                    k.Cylinder({0, -0.1f, 0}, 0.03f, 0.2f, kDarkSteel, 4);
                    k.Box({0, 0.15f, 0}, {0.36f, 0.12f, 0.06f}, kRed);
                    k.Box({0, 0.15f, 0}, {0.12f, 0.36f, 0.06f}, kRed);
                    // The white plate is thinner than the red bars, 0.04 against 0.06, so the
                    // cross stands out by 0.01 on both faces and can be read from either side as
                    // the sign turns once in 8 seconds.
                    k.Box({0, 0.15f, 0}, {0.4f, 0.4f, 0.04f}, kWhite);
                },
                {0, 1.2f, 0}, {0, 1, 0}, 45, 0};
    if (d.id == "watchtower")
        return {"watchtower_lamp",
                [](ModelKit& k) {
                    // Mounted at y = 2.66, the 0.16 high socket begins at 2.58 and so covers the
                    // roof's tip at 2.6.
                    k.Cylinder({0, 0, 0}, 0.12f, 0.16f, kDarkSteel, 6);
                    k.Box({0, 0.02f, 0.16f}, {0.16f, 0.12f, 0.2f}, kLamp);
                    k.Cylinder({0, 0.25f, 0}, 0.02f, 0.35f, kDarkWood, 4);
                    k.Box({0.12f, 0.35f, 0}, {0.22f, 0.12f, 0.01f}, kRed);
                },
                {0, 2.66f, 0}, {0, 1, 0}, 40, 0};
    if (d.id == "wind_turbine")
        return {"wind_turbine_rotor",
                [](ModelKit& k) {
                    for (int b = 0; b < 3; ++b) {
                        const float deg = 120.0f * static_cast<float>(b);
                        const float a = glm::radians(deg);
                        // The centre is moved half a blade length, 0.45, along the direction the
                        // blade is turned to, so its inner end meets the hub. At 120 degrees the
                        // centre is at x = -0.39, y = -0.225. The spin of 120 degrees per second
                        // makes one turn in 3 seconds.
                        k.Box({-std::sin(a) * 0.45f, std::cos(a) * 0.45f, 0}, {0.12f, 0.9f, 0.03f}, kWhite,
                              {0, 0, deg});
                    }
                    k.Sphere({0, 0, 0.03f}, 0.09f, kRed);
                },
                {0, 2.2f, 0.3f}, {0, 0, 1}, 120, 0};
    if (d.id == "flower_bed")
        return {"flower_bed_flowers",
                [](ModelKit& k) {
                    const vec4 petals[] = {kRed, kGold, kPurple, kWhite, kOrange};
                    for (int i = 0; i < 5; ++i) {
                        const vec3 at{-0.5f + 0.25f * i, 0, (i % 2) * 0.3f - 0.15f};
                        // The stem is 0.2 long and centred 0.1 below the bloom, so it ends inside
                        // the bloom and moves with it.
                        k.Cylinder(at - vec3(0, 0.1f, 0), 0.015f, 0.2f, kLeaf, 4);
                        k.Sphere(at, 0.13f, petals[i]);
                    }
                },
                {0, 0.4f, 0}, {0, 1, 0}, 0, 0.05f};
    if (d.id == "lantern")
        return {"lantern_lamp",
                [](ModelKit& k) {
                    k.Box({0, 0, 0}, {0.3f, 0.35f, 0.3f}, kLamp);
                    k.Cone({0, 0.28f, 0}, 0.24f, 0.2f, kDarkSteel, 4, {0, 45, 0});
                },
                {0, 1.5f, 0}, {0, 1, 0}, 0, 0.05f};
    if (d.id == "statue")
        return {"statue_figure",
                [](ModelKit& k) {
                    k.Sphere({0, 0, 0}, 0.25f, kStone, {}, {1, 1.8f, 1});
                    k.Sphere({0, 0.55f, 0}, 0.18f, kStone);
                    k.Box({0.22f, 0.45f, 0}, {0.09f, 0.45f, 0.09f}, kStone, {0, 0, -25});  // a raised arm
                },
                {0, 1.0f, 0}, {0, 1, 0}, 15, 0};
    if (d.id == "sky_garden")
        return {"sky_garden_crown",
                [](ModelKit& k) {
                    k.Sphere({0, 0, 0}, 0.55f, kLeaf);
                    k.Sphere({0.3f, 0.25f, 0.2f}, 0.08f, kRed);
                    k.Sphere({-0.25f, 0.3f, -0.1f}, 0.08f, kGold);
                },
                {0, 1.3f, 0}, {0, 1, 0}, 0, 0.04f};
    return {"support_vane",
            [](ModelKit& k) {
                // Centred at y = 1.65, the rod starts at 1.45 and is rooted in the plain hut's
                // roof, whose tip is at 1.55.
                k.Cylinder({0, 0, 0}, 0.02f, 0.4f, kDarkSteel, 4);
                k.Box({0.12f, 0.15f, 0}, {0.24f, 0.1f, 0.01f}, kRed);
            },
            {0, 1.65f, 0}, {0, 1, 0}, 60, 0};
}

// --- Net, tower, turret, dock -------------------------------------------------------------

void AttachNet(NetBuilding& net, engine::Transform& visual) {
    // The panel hangs from the top bar, so its swing pivots there.
    const engine::MeshPtr mesh = Cached("net_panel", [](ModelKit& k) {
        // The panel starts 0.05 below the pivot and ends 0.95 below it. Centring it on the origin
        // would make it turn about its middle instead of hanging.
        k.Box({0, -0.5f, 0}, {1.5f, 0.9f, 0.03f}, kNet);
        for (int i = 0; i < 5; ++i)
            k.Box({-0.6f + 0.3f * static_cast<float>(i), -0.5f, 0.02f}, {0.02f, 0.9f, 0.01f}, kDarkWood);
        for (int i = 0; i < 3; ++i)
            k.Box({0, -0.2f - 0.3f * static_cast<float>(i), 0.02f}, {1.5f, 0.02f, 0.01f}, kDarkWood);
        // The floats are centred on the panel's lower edge at -0.95, spaced 0.4 from x = -0.6 to
        // 0.6.
        for (int i = 0; i < 4; ++i) k.Sphere({-0.6f + 0.4f * static_cast<float>(i), -0.95f, 0.03f}, 0.08f, kOrange);
    });
    net.netVisual = &Part(visual, "NetPanel", mesh, {0, 1.15f, 0.72f})->transform();
}

void AttachTower(TowerBuilding& tower, engine::Transform& visual, const BuildingDefinition& d) {
    const float storey = RaftLinks::I().Config().layerHeight;
    // Storeys are made up to the highest level at once, so an upgrade needs no new objects. The
    // lower bound keeps one storey even when the maximum level is 0.
    const int count = std::max(d.maxLevel, 1);
    for (int f = 0; f < count; ++f) {
        // Both values the mesh depends on are in the key: the floor sets width and colour, the
        // storey height all vertical sizes. A change in the configured height thus leads to new
        // meshes.
        const std::string key = "tower_storey_" + std::to_string(f) + "_" + std::to_string(storey);
        const engine::MeshPtr mesh = Cached(key, [f, storey](ModelKit& k) {
            // Storeys narrow upwards by 0.06: 1.3 on the ground floor and 1.06 on the fifth.
            const float w = 1.3f - 0.06f * static_cast<float>(f);
            k.Box({0, storey * 0.5f, 0}, {w, storey, w}, f % 2 ? kStone : kLightWood);
            k.Box({0, storey - 0.05f, 0}, {w + 0.15f, 0.12f, w + 0.15f}, kDarkWood);
            for (int side = 0; side < 4; ++side) {
                const float a = glm::radians(90.0f * static_cast<float>(side));
                // Sine and cosine put a window in the middle of each wall, and the equal turn
                // about Y makes it lie flat there. Side 1, at 90 degrees, lands at x = w / 2, z =
                // 0.
                k.Box({std::sin(a) * w * 0.5f, storey * 0.55f, std::cos(a) * w * 0.5f}, {0.3f, 0.45f, 0.04f},
                      kGlass, {0, 90.0f * static_cast<float>(side), 0});
            }
        });
        engine::GameObject* seg = Part(visual, "Storey", mesh, {0, storey * static_cast<float>(f), 0});
        // Storeys start hidden, since the level isn't known here. They are stored from the ground
        // up, so index f in the list is floor f and the order must be kept.
        seg->SetActive(false);
        tower.storeys.push_back(seg);
    }
    // The roof with its lamp and pennant, kept on top of the highest storey.
    const engine::MeshPtr beacon = Cached("tower_beacon", [](ModelKit& k) {
        k.Cone({0, 0, 0}, 0.95f, 0.8f, kBlue, 4, {0, 45, 0});
        k.Sphere({0, 0.45f, 0}, 0.14f, kLamp);
        k.Cylinder({0, 0.6f, 0}, 0.03f, 0.6f, kDarkWood, 4);
        k.Box({0.15f, 0.8f, 0}, {0.3f, 0.18f, 0.02f}, kRed);
    });
    // The roof is 0.8 high around its own origin, so 0.4 above a storey puts its edge on that
    // storey's top. This starting place fits a tower of one storey.
    tower.beacon = &Part(visual, "Beacon", beacon, {0, storey + 0.4f, 0})->transform();
}

void AttachTurret(TurretBuilding& turret, engine::Transform& visual) {
    const bool cannon = turret.isCannon;
    // The two heads have separate keys, as the flag changes the shapes as well as the colours.
    const engine::MeshPtr head = Cached(cannon ? "cannon_head" : "harpoon_head", [cannon](ModelKit& k) {
        k.Cylinder({0, 0, 0}, 0.4f, 0.3f, cannon ? kDarkSteel : kDarkWood, 8);
        if (cannon) {
            // Turned 80 degrees about X, the barrel points forward and 10 degrees up. From its
            // centre at y = 0.2, z = 0.4, half its length leads to a mouth at about y = 0.29, z =
            // 0.89.
            k.Cylinder({0, 0.2f, 0.4f}, 0.16f, 1.0f, {0.15f, 0.15f, 0.17f, 1}, 8, {80, 0, 0});
        } else {
            k.Box({0, 0.2f, 0.3f}, {0.14f, 0.14f, 0.9f}, kWood);
            k.Box({0, 0.25f, 0.55f}, {1.0f, 0.08f, 0.08f}, kDarkWood);
            k.Cone({0, 0.2f, 0.85f}, 0.08f, 0.25f, kSteel, 4, {90, 0, 0});
        }
    });
    engine::GameObject* h = Part(visual, "Head", head, {0, 0.65f, 0});
    turret.turret = &h->transform();
    // A child of the head, so the point follows wherever the head turns. It lies just beyond the
    // cannon's mouth, or close to the harpoon's tip at z = 0.975, and has to be moved when either
    // is reshaped.
    turret.muzzle = &Part(h->transform(), "Muzzle", nullptr, {0, cannon ? 0.28f : 0.2f, 0.95f})->transform();
}

engine::MeshPtr VesselMesh(VehicleType v) {
    // Bows point along −Z, the way the vessel sails out.
    switch (v) {
        case VehicleType::Submarine:
            return Cached("vessel_submarine", [](ModelKit& k) {
                // A unit sphere scaled per axis gives a hull 0.72 wide, 0.68 high and 1.6 long.
                k.Sphere({0, 0, 0}, 1.0f, {1.0f, 0.78f, 0.18f, 1}, {}, {0.36f, 0.34f, 0.8f});
                k.Box({0, 0.36f, -0.05f}, {0.2f, 0.3f, 0.4f}, {1.0f, 0.7f, 0.15f, 1});
                k.Cylinder({0.04f, 0.62f, -0.1f}, 0.025f, 0.25f, kDarkSteel, 4);
                k.Box({0.04f, 0.74f, -0.14f}, {0.04f, 0.04f, 0.1f}, kDarkSteel);
                for (int i = 0; i < 3; ++i)
                    for (int s = -1; s <= 1; s += 2)
                        k.Sphere({0.33f * static_cast<float>(s), 0.05f, -0.35f + 0.3f * static_cast<float>(i)},
                                 0.06f, kGlass);
                // Two crossed bars at positive z, the stern, since the bow points the other way.
                k.Box({0, 0, 0.82f}, {0.5f, 0.04f, 0.1f}, kDarkSteel);  // propeller
                k.Box({0, 0, 0.82f}, {0.04f, 0.5f, 0.1f}, kDarkSteel);
            });
        case VehicleType::GiantShip:
            return Cached("vessel_ship", [](ModelKit& k) {
                k.Box({0, 0, 0.15f}, {0.8f, 0.45f, 1.5f}, kDarkSteel);
                k.Box({0, -0.15f, 0.15f}, {0.82f, 0.15f, 1.52f}, kRed);
                // A box turned by 45 degrees shows a corner to the front. Half its diagonal is
                // 0.396, nearly the hull's half-width of 0.4, so the sides run on smoothly to a
                // point at about z = -1.15.
                k.Box({0, 0, -0.75f}, {0.56f, 0.45f, 0.56f}, kDarkSteel, {0, 45, 0});  // the bow
                k.Box({0, 0.2f, 0.15f}, {0.84f, 0.06f, 1.54f}, kWhite);
                k.Box({0, 0.45f, 0.45f}, {0.6f, 0.45f, 0.5f}, kWhite);
                for (int s = -1; s <= 1; s += 2)
                    k.Box({0.31f * static_cast<float>(s), 0.5f, 0.45f}, {0.01f, 0.1f, 0.4f}, kGlass);
                k.Cylinder({0, 0.85f, 0.5f}, 0.12f, 0.4f, kRed, 8);
                // The dark ring is slightly wider than the funnel, 0.125 against 0.12, so its
                // sides don't coincide with the red ones.
                k.Cylinder({0, 1.07f, 0.5f}, 0.125f, 0.06f, {0.15f, 0.15f, 0.17f, 1}, 8);
                for (int i = 0; i < 3; ++i)
                    k.Box({0, 0.33f, -0.45f + 0.25f * static_cast<float>(i)}, {0.4f, 0.2f, 0.2f},
                          i % 2 ? kOrange : kBlue);  // containers
            });
        // Sailboat and default share one mesh, so a vehicle without a case of its own still gets a
        // vessel.
        case VehicleType::Sailboat:
        default:
            return Cached("vessel_sailboat", [](ModelKit& k) {
                // The same stretched sphere as the submarine's, but flatter; the deck laid near
                // its top makes it read as an open boat.
                k.Sphere({0, 0, 0}, 1.0f, kWood, {}, {0.36f, 0.24f, 0.8f});
                k.Box({0, 0.12f, 0.05f}, {0.5f, 0.04f, 1.1f}, kLightWood);
                k.Cylinder({0, 0.8f, -0.05f}, 0.035f, 1.4f, kDarkWood, 4);
                k.Box({0, 0.85f, 0.25f}, {0.02f, 1.0f, 0.55f}, kCanvas);
                k.Box({0, 0.6f, -0.4f}, {0.02f, 0.6f, 0.3f}, kCanvas, {-20, 0, 0});  // the jib
                k.Box({0, 1.52f, -0.02f}, {0.01f, 0.1f, 0.18f}, kRed);
            });
    }
}

void AttachDock(DockBuilding& dock, const BuildingDefinition& d) {
    // Without a vessel there is nothing to dress, and the dock keeps its landing stage alone.
    if (!dock.vessel) return;
    auto* r = dock.vessel->gameObject().GetComponent<engine::MeshRenderer>();
    // An existing renderer is reused, so a repeated call swaps the mesh instead of adding a second
    // renderer to the vessel.
    if (!r) r = dock.vessel->gameObject().AddComponent<engine::MeshRenderer>(nullptr, RaftModels::Material());
    r->SetMesh(VesselMesh(d.vehicle));
}

}  // namespace

void BuildingParts::Attach(Building& b, const BuildingDefinition& def) {
    engine::Transform* visual = b.visual;
    // Docks come before the check of visual because they work on the vessel's own object and don't
    // need one.
    if (auto* dock = dynamic_cast<DockBuilding*>(&b)) {
        AttachDock(*dock, def);
        return;
    }
    // The branches below dereference visual, so a building without one is left with its part
    // pointers untouched.
    if (!visual) return;
    if (auto* p = dynamic_cast<ProducerBuilding*>(&b)) {
        // One cast serves several kinds, so the definition's kind picks the recipe. Anything that
        // isn't a converter, market or research building is looked up by id in ProducerWork.
        switch (def.kind) {
            case BuildingKind::Converter: AttachWork(*p, *visual, ConverterWork(def)); break;
            case BuildingKind::Market: AttachWork(*p, *visual, MarketWork()); break;
            case BuildingKind::Research: AttachWork(*p, *visual, ResearchWork()); break;
            default: AttachWork(*p, *visual, ProducerWork(def)); break;
        }
    } else if (auto* s = dynamic_cast<SupportBuilding*>(&b)) {
        // The recipe is a local copy. Its mesh function is used at most once, inside Cached, and
        // just the plain values go on to the component.
        const Motion m = SupportMotion(def);
        s->animated = &Part(*visual, "Animated", Cached(m.key, m.mesh), m.at)->transform();
        s->spinAxis = m.axis;
        s->spinSpeed = m.spin;
        s->bobAmount = m.bob;
    } else if (auto* n = dynamic_cast<NetBuilding*>(&b)) {
        AttachNet(*n, *visual);
    } else if (auto* t = dynamic_cast<TowerBuilding*>(&b)) {
        AttachTower(*t, *visual, def);
    } else if (auto* tu = dynamic_cast<TurretBuilding*>(&b)) {
        AttachTurret(*tu, *visual);
    }
}

}  // namespace game
