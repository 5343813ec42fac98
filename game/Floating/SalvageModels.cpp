/*
 * Builds low-poly salvage meshes from coloured primitives and wraps them in cached templates. A
 * definition is first sorted into a shape, which then decides its mesh, grab radius and material.
 * The first request for an id builds a near mesh and, where it saves triangles, a simpler far one,
 * then stores a template whose callback assembles each copy. Later requests for that id return the
 * stored template, so copies share mesh and material while having their own objects.
 */
#include "Floating/SalvageModels.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "Floating/FloatingItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

using engine::MeshBuilder;
using Part = engine::MeshBuilder::Part;

// A new shape needs its own case in BuildMesh, which has no default and would otherwise combine an
// empty part list. RadiusFor gives 0.6 to shapes it doesn't name.
enum class Shape { Plank, Scrap, Coconut, Barrel, Driftwood, Wreckage, Crate, Bottle, Chest, Relic, Castaway };

// Flags are tested before ids and in this order, so a rare survivor is a castaway and a rare item
// with the id "barrel" is a chest. An id that matches none of the names falls through to the
// reward test.
Shape ShapeOf(const FloatingItemDefinition& d) {
    if (d.isSurvivor) return Shape::Castaway;
    if (d.isRelic) return Shape::Relic;
    if (d.isRare) return Shape::Chest;
    if (d.id == "plank") return Shape::Plank;
    if (d.id == "scrap_bits") return Shape::Scrap;
    if (d.id == "coconut") return Shape::Coconut;
    if (d.id == "barrel") return Shape::Barrel;
    if (d.id == "driftwood") return Shape::Driftwood;
    if (d.id == "wreckage") return Shape::Wreckage;
    if (d.id == "coin_bottle") return Shape::Bottle;
    // The reward decides for authored items without a model of their own.
    if (d.reward.scrap > d.reward.wood) return Shape::Scrap;
    // A tie lands here too: scrap 2 and wood 2 give a crate, while scrap 3 and wood 2 give scrap.
    return Shape::Crate;
}

// Part colours as RGBA. Both materials below have a white base, which leaves the tint to the
// parts.
const glm::vec4 kWood{0.62f, 0.42f, 0.24f, 1};
const glm::vec4 kDarkWood{0.45f, 0.29f, 0.16f, 1};
const glm::vec4 kMetal{0.58f, 0.6f, 0.63f, 1};
const glm::vec4 kRust{0.6f, 0.36f, 0.22f, 1};
const glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1};
const glm::vec4 kRelic{0.55f, 0.3f, 0.85f, 1};

// far: the look drawn while the item is a few pixels across, with round
// parts of fewer facets.
engine::MeshPtr BuildMesh(Shape s, bool far) {
    // Caps the count rather than scaling it: a 10-facet barrel drops to 6, while parts already at
    // 6 are unchanged.
    auto n = [far](int facets) { return far ? std::min(facets, 6) : facets; };
    auto rings = [far](int r) { return far ? std::min(r, 3) : r; };
    // A Part holds a raw mesh pointer, so keep owns the primitives until Combine has read them.
    std::vector<engine::MeshPtr> keep;
    std::vector<Part> parts;
    auto add = [&](engine::MeshPtr m, const glm::mat4& tr, const glm::vec4& c) {
        // The raw pointer has to be taken before the move on the next line, which leaves m empty.
        parts.push_back({m.get(), tr, c});
        keep.push_back(std::move(m));
    };
    using engine::MeshBuilder;
    switch (s) {
    case Shape::Plank:
        add(MeshBuilder::Box({1.4f, 0.12f, 0.34f}), MeshBuilder::TRS({0, 0, 0}), kWood);
        add(MeshBuilder::Box({1.1f, 0.1f, 0.28f}), MeshBuilder::TRS({0.1f, 0.1f, 0.05f}, {0, 18, 0}), kDarkWood);
        break;
    case Shape::Scrap:
        add(MeshBuilder::Box({0.6f, 0.1f, 0.45f}), MeshBuilder::TRS({0, 0, 0}, {0, 10, 4}), kMetal);
        add(MeshBuilder::Box({0.4f, 0.18f, 0.3f}), MeshBuilder::TRS({0.2f, 0.1f, -0.1f}, {8, 40, 0}), kRust);
        add(MeshBuilder::Cylinder(0.07f, 0.6f, n(6)), MeshBuilder::TRS({-0.2f, 0.08f, 0.15f}, {0, 0, 90}), kMetal);
        break;
    case Shape::Coconut:
        add(MeshBuilder::Sphere(0.28f, n(8), rings(6)), MeshBuilder::TRS({0, 0.05f, 0}), kDarkWood);
        add(MeshBuilder::Sphere(0.22f, n(8), rings(6)), MeshBuilder::TRS({0.3f, 0.02f, 0.1f}), kWood);
        break;
    case Shape::Barrel:
        add(MeshBuilder::Cylinder(0.32f, 0.36f, 0.8f, n(10)), MeshBuilder::TRS({0, 0.1f, 0}, {0, 0, 90}), kWood);
        add(MeshBuilder::Cylinder(0.37f, 0.06f, n(10)), MeshBuilder::TRS({0.22f, 0.1f, 0}, {0, 0, 90}), kMetal);
        add(MeshBuilder::Cylinder(0.37f, 0.06f, n(10)), MeshBuilder::TRS({-0.22f, 0.1f, 0}, {0, 0, 90}), kMetal);
        break;
    case Shape::Driftwood:
        // The middle log (i = 1) sits 0.06 higher: heights run 0.05, 0.11, 0.05, z runs -0.25, 0,
        // 0.25 and the second angle 0, 5, 10.
        for (int i = 0; i < 3; ++i)
            add(MeshBuilder::Cylinder(0.12f, 1.5f, n(6)),
                MeshBuilder::TRS({0, 0.05f + 0.06f * (i == 1), -0.25f + 0.25f * i}, {0, 5.0f * i, 90}),
                i == 1 ? kDarkWood : kWood);
        add(MeshBuilder::Box({0.08f, 0.1f, 0.8f}), MeshBuilder::TRS({0.4f, 0.16f, 0}), kRust);
        break;
    case Shape::Wreckage:
        add(MeshBuilder::Box({0.9f, 0.14f, 0.6f}), MeshBuilder::TRS({0, 0, 0}, {0, 0, 6}), kMetal);
        add(MeshBuilder::Box({0.5f, 0.4f, 0.08f}), MeshBuilder::TRS({0.15f, 0.22f, 0.2f}, {0, 20, 10}), kRust);
        add(MeshBuilder::Cylinder(0.1f, 0.7f, n(6)), MeshBuilder::TRS({-0.25f, 0.15f, -0.1f}, {70, 0, 0}), kMetal);
        break;
    case Shape::Crate:
        add(MeshBuilder::Box({0.7f, 0.6f, 0.7f}), MeshBuilder::TRS({0, 0.12f, 0}), kWood);
        add(MeshBuilder::Box({0.74f, 0.1f, 0.1f}), MeshBuilder::TRS({0, 0.3f, 0.31f}), kDarkWood);
        add(MeshBuilder::Box({0.74f, 0.1f, 0.1f}), MeshBuilder::TRS({0, 0.3f, -0.31f}), kDarkWood);
        break;
    case Shape::Bottle:
        add(MeshBuilder::Cylinder(0.14f, 0.5f, n(8)), MeshBuilder::TRS({0, 0.05f, 0}, {0, 0, 80}), {0.3f, 0.7f, 0.45f, 1});
        add(MeshBuilder::Cylinder(0.05f, 0.2f, n(6)), MeshBuilder::TRS({0.33f, 0.1f, 0}, {0, 0, 80}), {0.3f, 0.7f, 0.45f, 1});
        add(MeshBuilder::Box({0.12f, 0.1f, 0.12f}), MeshBuilder::TRS({0.46f, 0.12f, 0}), kWood);
        break;
    case Shape::Chest:
        add(MeshBuilder::Box({0.8f, 0.45f, 0.55f}), MeshBuilder::TRS({0, 0.1f, 0}), kDarkWood);
        add(MeshBuilder::Cylinder(0.28f, 0.8f, n(8)), MeshBuilder::TRS({0, 0.33f, 0}, {0, 0, 90}, {1, 1, 1}), kDarkWood);
        add(MeshBuilder::Box({0.84f, 0.08f, 0.6f}), MeshBuilder::TRS({0, 0.32f, 0}), kGold);
        add(MeshBuilder::Box({0.14f, 0.18f, 0.06f}), MeshBuilder::TRS({0, 0.28f, 0.3f}), kGold);
        break;
    case Shape::Relic:
        add(MeshBuilder::Box({0.75f, 0.55f, 0.75f}), MeshBuilder::TRS({0, 0.15f, 0}, {0, 45, 0}), kRelic);
        add(MeshBuilder::Box({0.8f, 0.1f, 0.8f}), MeshBuilder::TRS({0, 0.45f, 0}, {0, 45, 0}), kGold);
        add(MeshBuilder::Sphere(0.16f, n(8), rings(6)), MeshBuilder::TRS({0, 0.6f, 0}), {0.8f, 0.9f, 1.0f, 1});
        break;
    case Shape::Castaway:
        // A ring buoy with a person holding on.
        add(MeshBuilder::Cylinder(0.55f, 0.16f, n(12)), MeshBuilder::TRS({0, 0, 0}), {1.0f, 0.45f, 0.2f, 1});
        add(MeshBuilder::Cylinder(0.56f, 0.08f, n(12)), MeshBuilder::TRS({0, 0.05f, 0}, {0, 15, 0}), {1, 1, 1, 1});
        add(MeshBuilder::Capsule(0.2f, 0.7f, n(8), rings(4)), MeshBuilder::TRS({0, 0.25f, 0}), {0.25f, 0.45f, 0.75f, 1});
        add(MeshBuilder::Sphere(0.17f, n(8), rings(6)), MeshBuilder::TRS({0, 0.72f, 0}), {0.95f, 0.78f, 0.62f, 1});
        add(MeshBuilder::Capsule(0.06f, 0.5f, n(6), rings(3)), MeshBuilder::TRS({0.22f, 0.65f, 0}, {0, 0, -30}),
            {0.95f, 0.78f, 0.62f, 1});
        break;
    }
    // Merging the parts into one mesh lets each item draw with a single renderer.
    engine::MeshPtr combined = MeshBuilder::Combine(parts);
    return MeshBuilder::Flatten(*combined);
}

// Created on the first call and returned by reference afterwards, so a change to it shows on all
// items that aren't relic crates.
const engine::MaterialPtr& SharedMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(glm::vec4(1.0f));
        mat->name = "salvage";
        mat->glossiness = 0.2f;
        return mat;
    }();
    return m;
}

// Kept apart from the shared material so that the purple glow stays on relic crates.
const engine::MaterialPtr& RelicMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(glm::vec4(1.0f));
        mat->name = "salvage_relic";
        mat->emission = {0.25f, 0.12f, 0.4f};
        return mat;
    }();
    return m;
}

}  // namespace

// Goes through ShapeOf as the mesh does, so an authored item with an unknown id gets the radius of
// its fallback shape, 0.6 for both scrap and crate.
float SalvageModels::RadiusFor(const FloatingItemDefinition& d) {
    switch (ShapeOf(d)) {
    case Shape::Plank:
    case Shape::Driftwood: return 0.75f;
    case Shape::Coconut:
    case Shape::Bottle: return 0.45f;
    case Shape::Castaway: return 0.65f;
    default: return 0.6f;
    }
}

// The id alone is the cache key: a second definition with the same id, or one edited after its
// first use, gets the template built first. Returned pointers stay valid because entries are never
// erased and the map holds each template through a unique_ptr. The map has no lock, so calls must
// not overlap between threads.
const engine::Template* SalvageModels::For(const FloatingItemDefinition& d) {
    // Kept to the end of the process (never destroyed): a mesh going away
    // at exit would report itself to the renderer's release list, which may
    // already be gone.
    static auto& made = *new std::map<std::string, std::unique_ptr<engine::Template>>();
    auto found = made.find(d.id);
    if (found != made.end()) return found->second.get();

    const Shape shape = ShapeOf(d);
    const float radius = RadiusFor(d);
    // The far mesh is attached only when it has fewer triangles. Planks and crates are all boxes
    // and scrap's one cylinder already has 6 facets, so their far build saves nothing and is
    // dropped; a barrel goes from 10 facets to 6 and keeps it.
    auto mesh = std::make_shared<engine::MeshPtr>(BuildMesh(shape, false));
    // Most salvage floats far out, a few pixels across.
    if (engine::MeshPtr far = BuildMesh(shape, true); far->TriangleCount() < (*mesh)->TriangleCount()) (*mesh)->farLook = far;
    const engine::MaterialPtr& mat = shape == Shape::Relic ? RelicMaterial() : SharedMaterial();
    // The callback can run long after this function has returned, so it captures by value: the
    // handles keep mesh and material alive, and the copies share them.
    auto tmpl = std::make_unique<engine::Template>("Salvage_" + d.id, [mesh, mat, radius](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("Salvage");
        engine::GameObject* vis = scene.CreateObject("Visual", &root->transform());
        vis->AddComponent<engine::MeshRenderer>(*mesh, mat);
        auto* item = root->AddComponent<FloatingItem>();
        // Each copy must point at its own child, since the item holds a plain pointer to that
        // transform.
        item->visual = &vis->transform();
        item->radius = radius;
        return root;
    });
    // Read before the move below, which leaves tmpl null.
    const engine::Template* out = tmpl.get();
    made.emplace(d.id, std::move(tmpl));
    return out;
}

}  // namespace game
