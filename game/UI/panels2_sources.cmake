# The achievement and research panels with their rows and tree nodes,
# built into the `game` library.
list(APPEND GAME_SOURCES
  UI/AchievementRow.cpp
  UI/AchievementPanel.cpp
  UI/TechNode.cpp
  UI/ResearchPanel.cpp
)
