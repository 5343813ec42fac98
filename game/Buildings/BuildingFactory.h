#pragma once
// BuildingFactory: makes the object of a placed building — the component
// class that serves the definition's kind, the per-kind, per-level
// low-poly model (BuildingModels) with the parts of it that move on their
// own (BuildingParts), the worker's stand point and the "needs a worker"
// marker.
//
// Object tree of a building (all positions local to the tile):
//   "<id>"             the Building component (subclass by kind)
//     "Visual"         MeshRenderer with the level's model; scaled by level
//       "Animated" …   the kind's moving parts and work particles
//     "WorkPoint"      where the worker stands, 0.9 m behind the centre
//     "NeedWorker"     the marker above the building, hidden at first
//
// Kinds without a registered class get GenericBuilding. The classes of the
// kinds with behaviour of their own register themselves here:
//   BuildingFactory::Register(BuildingKind::Wall,
//       [](engine::GameObject& g) -> Building* { return g.AddComponent<WallBuilding>(); });

#include <functional>

#include "Data/BuildingDefinition.h"
#include "Data/Enums.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class Building;

class BuildingFactory {
public:
    // Adds the kind's Building component to the object and returns it.
    using Maker = std::function<Building*(engine::GameObject& obj)>;

    // Sets (or, with an empty maker, clears) the class of a kind.
    static void Register(BuildingKind kind, Maker maker);
    // Back to GenericBuilding for every kind (tests).
    static void ResetRegistry();
    // True when a class other than the fallback serves the kind.
    static bool HasClass(BuildingKind kind);

    // Makes the building's object under `parent` at local position zero
    // with identity rotation; never nullptr. Init is the caller's.
    static Building* Create(engine::Scene& scene, const BuildingDefinition& def, engine::Transform* parent);
};

}  // namespace game
