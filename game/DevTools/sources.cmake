# Developer tools: the automation runner and the cheat keys.
option(BRINEVALE_DEV_BUILD "Development build: the cheat keys are live" OFF)
list(APPEND GAME_SOURCES
  DevTools/AutoPlayer.cpp
  DevTools/AutoPlayerTour.cpp
  DevTools/AutoPlayerTrailer.cpp
  DevTools/CityBuilder.cpp
  DevTools/DebugCheats.cpp
)
if(BRINEVALE_DEV_BUILD)
  set_source_files_properties(DevTools/DebugCheats.cpp PROPERTIES COMPILE_DEFINITIONS BRINEVALE_DEV_BUILD=1)
endif()
