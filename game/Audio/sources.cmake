list(APPEND GAME_SOURCES
  Audio/SoundLibrary.cpp
  Audio/AudioManager.cpp
)
