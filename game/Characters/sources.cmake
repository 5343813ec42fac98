# Animated figures: the clip player, procedural clips, the act-driven
# animator and the low-poly figure builder.
list(APPEND GAME_SOURCES
  Characters/CharacterAnimator.cpp
  Characters/ClipPlayer.cpp
  Characters/FigureBuilder.cpp
  Characters/ProceduralClips.cpp
)
