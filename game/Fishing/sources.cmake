# The fishing mini-game and its interface (seated HUD, catch and escape popups).
list(APPEND GAME_SOURCES
    Fishing/FishingController.cpp
    Fishing/FishingRig.cpp
    Fishing/FishModels.cpp
    Fishing/RodModels.cpp
    UI/FishingHud.cpp
    UI/CatchPopup.cpp
    UI/FishEscapedPopup.cpp
)
