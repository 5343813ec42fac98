# The game hub: built into the `game` library (it reaches every manager),
# not into game_core with the records it stands on.
list(APPEND GAME_SOURCES
  Core/GameManager.cpp
)
