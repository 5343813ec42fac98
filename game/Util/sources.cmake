list(APPEND GAME_UTIL_SOURCES
  Util/Placeholder.cpp
)
