# The camera: built into the `game` library (it reads the hub for the raft).
list(APPEND GAME_SOURCES
  Core/CameraController.cpp
)
