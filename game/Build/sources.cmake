# Build mode and the build panel: built into the `game` library (they reach
# the hub, the raft and the UI).
list(APPEND GAME_SOURCES
  Build/BuildLinks.cpp
  Build/BuildController.cpp
  Build/RaftBuildSite.cpp
  UI/BuildCard.cpp
  UI/BuildPanel.cpp
)
