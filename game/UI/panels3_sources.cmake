# The survivor panel with its rows and job assignment, and the relic panel
# with its slots and the relic reveal popup, built into the `game` library.
list(APPEND GAME_SOURCES
  UI/SurvivorRow.cpp
  UI/AssignPopup.cpp
  UI/SurvivorPanel.cpp
  UI/RelicSlot.cpp
  UI/RelicPanel.cpp
  UI/RelicRevealPopup.cpp
  UI/SparkleBurst.cpp
)
