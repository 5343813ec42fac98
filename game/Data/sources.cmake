list(APPEND GAME_CORE_SOURCES
  Data/AchCategoryInfo.cpp
  Data/AchievementCatalog.cpp
  Data/BuildCategoryInfo.cpp
  Data/ConfigLoader.cpp
  Data/DataCheck.cpp
  Data/GameConfig.cpp
  Data/IconCheck.cpp
  Data/ItemCategoryInfo.cpp
  Data/ItemListUtil.cpp
  Data/QualityInfo.cpp
  Data/RelicDefinition.cpp
  Data/RelicInfo.cpp
  Data/ResourceInfo.cpp
  Data/SpecialtyInfo.cpp
  Data/UpgradeDefinition.cpp
  Data/VehicleInfo.cpp
)
