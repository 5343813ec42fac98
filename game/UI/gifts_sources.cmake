# The reward popups (offline earnings, level-up gift) and the upgrade and
# supply panels, built into the `game` library.
list(APPEND GAME_SOURCES
  UI/GiftPoint.cpp
  UI/OfflinePopup.cpp
  UI/LevelUpGiftPopup.cpp
  UI/UpgradeRow.cpp
  UI/UpgradePanel.cpp
  UI/SupplyPanel.cpp
)
