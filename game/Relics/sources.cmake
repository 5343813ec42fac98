# Relics: owned levels and bonuses, relic finds, relic crates and the timed
# relic effects.
list(APPEND GAME_SOURCES
  Relics/RelicCrate.cpp
  Relics/RelicManager.cpp
)
