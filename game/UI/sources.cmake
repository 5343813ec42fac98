# The interface: the UI hub, popups, feedback widgets, common widgets and
# the HUD, built into the `game` library (they reach the hub and the managers).
list(APPEND GAME_SOURCES
  UI/UILinks.cpp
  UI/UISound.cpp
  UI/UIPopup.cpp
  UI/UIBar.cpp
  UI/SafeArea.cpp
  UI/AdaptiveCanvasScaler.cpp
  UI/ButtonFeedback.cpp
  UI/HoldButton.cpp
  UI/DragPad.cpp
  UI/ItemCell.cpp
  UI/OptionRow.cpp
  UI/ScreenBubble.cpp
  UI/ConfirmDialog.cpp
  UI/AdOfferPopup.cpp
  UI/Toast.cpp
  UI/Banner.cpp
  UI/FloatingText.cpp
  UI/FlyingIcon.cpp
  UI/ResourceCounter.cpp
  UI/HUD.cpp
  UI/UIManager.cpp
  UI/UIKit.cpp
  UI/UISceneBuilder.cpp
)
