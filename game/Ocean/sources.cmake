list(APPEND GAME_UTIL_SOURCES
  Ocean/OceanWaves.cpp
  Ocean/OceanFollow.cpp
)
