list(APPEND GAME_SOURCES
  Scene/GameScene.cpp
  Scene/SceneWiring.cpp
  Scene/WiringCheck.cpp
)
