# Research and achievements: scene managers of the `game` library (they
# reach the hub, the raft and the audio).
list(APPEND GAME_SOURCES
  Core/ResearchManager.cpp
  Core/AchievementManager.cpp
)
