# Lighting, weather and graphics options: built into the `game` library
# (they read the hub for the managers, the level and the save).
list(APPEND GAME_SOURCES
  Core/LightingController.cpp
  Core/WeatherDirector.cpp
  Core/GraphicsOptions.cpp
  Core/GraphicsBoot.cpp
)
