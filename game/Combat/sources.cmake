list(APPEND GAME_SOURCES
  Combat/CombatFx.cpp
  Combat/CombatLinks.cpp
  Combat/CombatTemplates.cpp
  Combat/Enemy.cpp
  Combat/EnemyDirector.cpp
  Combat/HealthBar.cpp
  Combat/HitCollider.cpp
  Combat/PirateShip.cpp
  Combat/Projectile.cpp
  Combat/Shark.cpp
)
