# The building info panel (a tapped building's stats, upgrade, demolish and
# its kind's extra action) and the slots it asks other areas through.
list(APPEND GAME_SOURCES
  UI/BuildingInfoLinks.cpp
  UI/BuildingInfoPanel.cpp
)
