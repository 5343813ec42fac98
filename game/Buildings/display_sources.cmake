# The display stand (kept fish on show: habitability and tourists' tips)
# and its panel.
list(APPEND GAME_SOURCES
  Buildings/DisplayStandBuilding.cpp
  UI/DisplayStandPanel.cpp
)
