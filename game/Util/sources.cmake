list(APPEND GAME_UTIL_SOURCES
  Util/Ease.cpp
  Util/Tween.cpp
  Util/TweenRunner.cpp
  Util/PrefabPool.cpp
)
