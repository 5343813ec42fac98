# The title screen and its layout.
list(APPEND GAME_SOURCES
  UI/TitleLayout.cpp
  UI/TitleScreen.cpp
)
set_source_files_properties(UI/TitleLayout.cpp PROPERTIES COMPILE_DEFINITIONS BRINEVALE_VERSION="${PROJECT_VERSION}")
