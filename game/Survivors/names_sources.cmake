# Survivor names (the roster and figures join this folder later).
list(APPEND GAME_SOURCES
  Survivors/SurvivorNames.cpp
)
