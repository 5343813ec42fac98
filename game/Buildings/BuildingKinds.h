#pragma once
// RegisterBuildingKinds: gives every building kind with behaviour of its
// own its class in BuildingFactory, with the parts its class animates
// (wall links, the lighthouse beam, the net's landing point). The game
// scene calls it at the start of every build; calling it again is harmless.
//
//   Producer → ProducerBuilding     Converter → ConverterBuilding
//   Market → MarketBuilding         Research → ResearchBuilding
//   Turret → TurretBuilding         Wall → WallBuilding
//   Tower → TowerBuilding           Lighthouse → LighthouseBuilding
//   Net → NetBuilding               Support → SupportBuilding
//
// Tents stay the base Building; display stands and docks get their classes
// from their own areas.

namespace game {

void RegisterBuildingKinds();

}  // namespace game
