list(APPEND GAME_CORE_SOURCES
  Core/Placeholder.cpp
)
