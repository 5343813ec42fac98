# Drifting salvage, its templates, the loot grant and the sea's links to
# the managers around it.
list(APPEND GAME_SOURCES
  Floating/FloatingItem.cpp
  Floating/FloatingSpawner.cpp
  Floating/Loot.cpp
  Floating/SalvageModels.cpp
  Floating/SeaLinks.cpp
)
