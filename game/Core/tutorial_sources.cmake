# The tutorial: its director and the overlay it draws with.
list(APPEND GAME_SOURCES
  Core/TutorialController.cpp
  Core/TutorialTargets.cpp
  UI/TutorialMask.cpp
  UI/TutorialOverlay.cpp
  UI/TutorialView.cpp
)
