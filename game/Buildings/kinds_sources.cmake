# Building kinds with behaviour of their own (producers, converters,
# markets, research, turrets, walls, the tower, lighthouses, nets and
# support buildings), their floating feedback and their registration with
# the factory (RegisterBuildingKinds).
list(APPEND GAME_SOURCES
  Buildings/BuildingFeedback.cpp
  Buildings/BuildingKinds.cpp
  Buildings/BuildingParts.cpp
  Buildings/ProducerBuilding.cpp
  Buildings/ConverterBuilding.cpp
  Buildings/MarketBuilding.cpp
  Buildings/ResearchBuilding.cpp
  Buildings/TurretBuilding.cpp
  Buildings/WallBuilding.cpp
  Buildings/TowerBuilding.cpp
  Buildings/LighthouseBuilding.cpp
  Buildings/NetBuilding.cpp
  Buildings/SupportBuilding.cpp
)
