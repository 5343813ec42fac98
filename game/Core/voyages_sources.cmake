# Expeditions: the manager of voyages to the sea regions, the dock
# buildings that berth the vessels, and the expedition map and result popups.
list(APPEND GAME_SOURCES
  Core/ExpeditionManager.cpp
  Buildings/DockBuilding.cpp
  UI/ExpeditionRow.cpp
  UI/ExpeditionPanel.cpp
  UI/ExpeditionResultPopup.cpp
)
