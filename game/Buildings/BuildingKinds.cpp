/*
 * Supplies the makers that give each special kind its component class and registers them with
 * BuildingFactory. Kinds that need nothing more share the Make template, while walls, lighthouses,
 * nets and turrets have makers that also add child parts or choose a weapon. Makers run inside
 * BuildingFactory::Create before the Visual object exists, so their parts hang from the building
 * itself and do not take on its level scale. Small meshes are built on first use and then shared
 * by all buildings.
 */
#include "Buildings/BuildingKinds.h"

#include <array>

#include <glm/vec4.hpp>

#include "Buildings/BuildingFactory.h"
#include "Buildings/ConverterBuilding.h"
#include "Buildings/LighthouseBuilding.h"
#include "Buildings/MarketBuilding.h"
#include "Buildings/NetBuilding.h"
#include "Buildings/ProducerBuilding.h"
#include "Buildings/ResearchBuilding.h"
#include "Buildings/SupportBuilding.h"
#include "Buildings/TowerBuilding.h"
#include "Buildings/TurretBuilding.h"
#include "Buildings/WallBuilding.h"
#include "Combat/CombatTemplates.h"
#include "Raft/ModelKit.h"
#include "Raft/RaftModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

const glm::vec4 kRail{0.42f, 0.27f, 0.15f, 1};
const glm::vec4 kPost{0.62f, 0.42f, 0.24f, 1};
const glm::vec4 kBeam{1.0f, 0.95f, 0.65f, 1};

// A child of `parent` showing `mesh` (none: an empty marker).
engine::GameObject* Part(engine::GameObject& parent, const char* name, const engine::MeshPtr& mesh,
                         const glm::vec3& local = glm::vec3(0.0f)) {
    engine::GameObject* obj = parent.scene().CreateObject(name, &parent.transform());
    obj->transform().SetLocalPosition(local);
    if (mesh) obj->AddComponent<engine::MeshRenderer>(mesh, RaftModels::Material());
    return obj;
}

// A low rail from the wall's centre to the edge shared with the neighbour.
const engine::MeshPtr& WallLinkMesh(size_t dir) {
    // One mesh per direction, kept for the life of the program. The index is not checked, so dir
    // must stay below 4.
    static std::array<engine::MeshPtr, 4> meshes;
    if (!meshes[dir]) {
        const glm::ivec2 d = WallBuilding::Dirs[dir];
        const glm::vec3 size = d.x != 0 ? glm::vec3(1.0f, 0.12f, 0.12f) : glm::vec3(0.12f, 0.12f, 1.0f);
        ModelKit k;
        // The cell's y runs along the model's z axis. For direction (1, 0) the upper rail is
        // centred at x = 0.5 with size 1 along x, and the lower one is the same shape at 0.8 of
        // its size.
        k.Box({0.5f * static_cast<float>(d.x), 0.5f, 0.5f * static_cast<float>(d.y)}, size, kRail);
        k.Box({0.5f * static_cast<float>(d.x), 0.25f, 0.5f * static_cast<float>(d.y)}, size * 0.8f, kRail);
        meshes[dir] = k.Build();
    }
    return meshes[dir];
}

const engine::MeshPtr& WallSingleMesh() {
    static engine::MeshPtr mesh;
    if (!mesh) {
        ModelKit k;
        k.Cylinder({0, 0.45f, 0}, 0.14f, 0.9f, kPost, 6);
        mesh = k.Build();
    }
    return mesh;
}

const engine::MeshPtr& BeamMesh() {
    static engine::MeshPtr mesh;
    if (!mesh) {
        ModelKit k;
        // Two arms lie on opposite sides of the origin along z, each centred at half its 1.1
        // length, so the mesh stays centred on its transform.
        k.Box({0, 0, 0.55f}, {0.1f, 0.1f, 1.1f}, kBeam);
        k.Box({0, 0, -0.55f}, {0.1f, 0.1f, 1.1f}, kBeam);
        mesh = k.Build();
    }
    return mesh;
}

Building* MakeWall(engine::GameObject& g) {
    auto* wall = g.AddComponent<WallBuilding>();
    for (size_t i = 0; i < wall->links.size(); ++i) {
        // WallLinkMesh(i) reads WallBuilding::Dirs[i], so links[i] always points in that
        // direction; reordering Dirs reorders the links too. The links start hidden, while the
        // single post starts visible.
        wall->links[i] = Part(g, "Link", WallLinkMesh(i));
        wall->links[i]->SetActive(false);
    }
    wall->single = Part(g, "Single", WallSingleMesh());
    return wall;
}

Building* MakeLighthouse(engine::GameObject& g) {
    auto* lighthouse = g.AddComponent<LighthouseBuilding>();
    lighthouse->beam = &Part(g, "Beam", BeamMesh(), {0.0f, 2.0f, 0.0f})->transform();
    return lighthouse;
}

Building* MakeNet(engine::GameObject& g) {
    auto* net = g.AddComponent<NetBuilding>();
    // The marker sits at +0.9 on z, the opposite side from the WorkPoint that Create places at
    // -0.9.
    net->pullPoint = &Part(g, "PullPoint", nullptr, {0.0f, 0.4f, 0.9f})->transform();
    return net;
}

// The cannon reaches pirate ships; harpoon throwers keep to sharks.
Building* MakeTurret(engine::GameObject& g) {
    auto* turret = g.AddComponent<TurretBuilding>();
    // Create names the object after the definition's id, so only the exact id "cannon" gives a
    // cannon. Any other turret id gets harpoons and does not target pirates.
    turret->isCannon = g.Name() == "cannon";
    turret->targetsPirates = turret->isCannon;
    const CombatTemplates& shots = CombatTemplates::I();
    // The turret takes the address of a template inside the shared CombatTemplates rather than one
    // of its own.
    turret->projectilePrefab = turret->isCannon ? &shots.turretCannonball : &shots.turretHarpoon;
    return turret;
}

// Turns a component class into a plain function that fits Maker. T must derive from Building for
// the returned pointer to convert.
template <class T>
Building* Make(engine::GameObject& g) {
    return g.AddComponent<T>();
}

}  // namespace

// Must run before the first BuildingFactory::Create, since buildings made earlier keep the
// GenericBuilding fallback. Calling it again only overwrites the same entries, and it is needed
// again after ResetRegistry.
void RegisterBuildingKinds() {
    BuildingFactory::Register(BuildingKind::Producer, &Make<ProducerBuilding>);
    BuildingFactory::Register(BuildingKind::Converter, &Make<ConverterBuilding>);
    BuildingFactory::Register(BuildingKind::Market, &Make<MarketBuilding>);
    BuildingFactory::Register(BuildingKind::Research, &Make<ResearchBuilding>);
    BuildingFactory::Register(BuildingKind::Turret, &MakeTurret);
    BuildingFactory::Register(BuildingKind::Wall, &MakeWall);
    BuildingFactory::Register(BuildingKind::Tower, &Make<TowerBuilding>);
    BuildingFactory::Register(BuildingKind::Lighthouse, &MakeLighthouse);
    BuildingFactory::Register(BuildingKind::Net, &MakeNet);
    BuildingFactory::Register(BuildingKind::Support, &Make<SupportBuilding>);
}

}  // namespace game
