/*
 * Builds the object tree of a building and picks its component class from a registry keyed by
 * kind. Create runs the registered maker first, then adds the visual, moving parts, stand point
 * and marker and stores them in the component's public pointers. The caller must still call Init,
 * which applies the real level.
 */
#include "Buildings/BuildingFactory.h"

#include <map>
#include <utility>

#include "Buildings/Building.h"
#include "Buildings/BuildingModels.h"
#include "Buildings/BuildingParts.h"
#include "Buildings/GenericBuilding.h"
#include "Raft/RaftModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// A function-local static is built on first use, so registration works even during static
// initialisation of other files.
std::map<BuildingKind, BuildingFactory::Maker>& Registry() {
    static std::map<BuildingKind, BuildingFactory::Maker> makers;
    return makers;
}

}  // namespace

void BuildingFactory::Register(BuildingKind kind, Maker maker) {
    if (maker)
        Registry()[kind] = std::move(maker);
    else
        Registry().erase(kind);
}

void BuildingFactory::ResetRegistry() { Registry().clear(); }

bool BuildingFactory::HasClass(BuildingKind kind) { return Registry().count(kind) != 0; }

Building* BuildingFactory::Create(engine::Scene& scene, const BuildingDefinition& def, engine::Transform* parent) {
    scene.BeginBatch();
    // The name must be set before the maker runs, because MakeTurret reads it to choose the
    // weapon.
    engine::GameObject* obj = scene.CreateObject(def.id.empty() ? "Building" : def.id, parent);
    obj->transform().SetLocalPosition(glm::vec3(0.0f));
    obj->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));

    Building* b = nullptr;
    auto it = Registry().find(def.kind);
    if (it != Registry().end()) b = it->second(*obj);
    // Covers both an unregistered kind and a maker that returned null.
    if (!b) b = obj->AddComponent<GenericBuilding>();

    engine::GameObject* visual = scene.CreateObject("Visual", &obj->transform());
    auto* renderer =
        visual->AddComponent<engine::MeshRenderer>(BuildingModels::Model(def, 1), RaftModels::Material());
    b->visual = &visual->transform();
    b->levelModel = renderer;
    // The parts that move on their own (saw blades, rotors, the dock's
    // vessel …) go to the kind's class before Init remembers their rest pose.
    BuildingParts::Attach(*b, def);

    // The stand point hangs from the building's object rather than from Visual, so level scaling
    // and animations do not move it.
    engine::GameObject* work = scene.CreateObject("WorkPoint", &obj->transform());
    work->transform().SetLocalPosition({0.0f, 0.0f, -0.9f});
    b->workPoint = &work->transform();

    if (def.needsWorker) {
        engine::GameObject* icon = scene.CreateObject("NeedWorker", &obj->transform());
        icon->transform().SetLocalPosition({0.0f, BuildingModels::TopHeight(def) + 0.5f, 0.0f});
        icon->AddComponent<engine::MeshRenderer>(BuildingModels::NeedWorkerIcon(), RaftModels::Material());
        icon->SetActive(false);
        b->needWorkerIcon = icon;
    }
    scene.EndBatch();
    return b;
}

}  // namespace game
