# Reward offers (granted at once while ads are off) and ad wording.
list(APPEND GAME_SOURCES
  Ads/AdButton.cpp
  Ads/AdService.cpp
  Ads/AdText.cpp
  Ads/MockAdProvider.cpp
)
