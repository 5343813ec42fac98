# The survivor roster and the figures of the people on the raft, with
# their built-in looks.
list(APPEND GAME_SOURCES
  Survivors/Survivor.cpp
  Survivors/SurvivorFigures.cpp
  Survivors/SurvivorManager.cpp
)
