# The hero, the hooks and the controller of the player's taps on the sea.
list(APPEND GAME_SOURCES
  Player/Hero.cpp
  Player/Hook.cpp
  Player/HookController.cpp
  Player/PlayerRig.cpp
  Player/SeaSetup.cpp
)
