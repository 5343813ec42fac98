# The settings panel, the view tools, the mode bar and the free supply
# button (and their procedural icons), built into the `game` library.
list(APPEND GAME_SOURCES
  UI/SettingsIcons.cpp
  UI/SettingsPanel.cpp
  UI/ViewTools.cpp
  UI/ModeBar.cpp
  UI/FreeSupplyButton.cpp
)
