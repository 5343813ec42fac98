# Diving: the dive mini-game, its seabed set and its interface.
list(APPEND GAME_SOURCES
    Diving/DiveController.cpp
    Diving/DiveScene.cpp
    Diving/DiveZone.cpp
    Diving/Diver.cpp
    Diving/FishSchool.cpp
    Diving/Jellyfish.cpp
    Diving/Seabed.cpp
    Diving/SeabedLoot.cpp
)
# The dive's interface.
list(APPEND GAME_SOURCES
    UI/DiveHud.cpp
    UI/DiveSummary.cpp
)
