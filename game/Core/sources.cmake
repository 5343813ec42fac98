list(APPEND GAME_CORE_SOURCES
  Core/Cost.cpp
  Core/GameEvents.cpp
  Core/Inventory.cpp
  Core/NumberFormat.cpp
  Core/ResourceBank.cpp
  Core/SaveData.cpp
  Core/SaveSystem.cpp
)
