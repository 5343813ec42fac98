# Buildings: the base class, the fallback class, the factory that maps a
# definition's kind to its class, and the per-kind, per-level models.
list(APPEND GAME_SOURCES
  Buildings/Building.cpp
  Buildings/BuildingFactory.cpp
  Buildings/BuildingModels.cpp
)
