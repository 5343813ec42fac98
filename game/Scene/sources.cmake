list(APPEND GAME_SOURCES
  Scene/GameScene.cpp
)
