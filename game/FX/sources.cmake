list(APPEND GAME_SOURCES
  FX/FXAutoRelease.cpp
  FX/FXManager.cpp
  FX/EffectTemplates.cpp
  FX/Billboard.cpp
  FX/GullFlight.cpp
  FX/ProceduralMotion.cpp
)
