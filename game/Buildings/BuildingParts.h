#pragma once
// BuildingParts: the parts of a building's look that move on their own,
// made in code and given to the building's class when it is created.
//
//   producers, converters,   the moving part (`animated`: a saw blade, a
//   markets, research        mixer drum, an awning, a radar dish …), its
//                            motion and the work particles (sawdust,
//                            smoke, sparks, leaves, glints)
//   support buildings        the spinning or bobbing part (turbine rotor,
//                            turning sign, pot lid, lamp …)
//   net                      the net panel, swinging from its top bar
//   tower                    one segment per level and the beacon on top
//   dock                     the vessel, its own model under `vessel`
//
// Each part is a small mesh of its own under the building's visual (the
// vessel under the dock itself, since it sails away), so motion only moves
// a transform and never rebuilds a mesh. The fixed rest of the look stays
// in BuildingModels. Meshes are built once per definition id and shared.
// BuildingFactory calls Attach after the kind's class is made; classes it
// does not know (test stand-ins) are left as they are.

namespace game {

class Building;
class BuildingDefinition;

class BuildingParts {
public:
    static void Attach(Building& building, const BuildingDefinition& def);
};

}  // namespace game
