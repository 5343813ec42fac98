#pragma once
// TitleLayout: builds the title screen's elements from code (we have no
// editor) and wires them into a TitleScreen.
//
// Laid out on the 1920 x 1080 reference canvas, so it reads the same at
// every 16:9 size and keeps its corners on wider or taller screens:
//   "Backdrop"      a sea-blue gradient over the whole screen (the sea shows
//                   through near the bottom), with soft light bands
//   "StartButton"   invisible, covering the screen (start anywhere)
//   "Logo"          the game's name and its Latin subtitle, centred high
//   "TapHint"       the big start badge with the pulsing "点击开始游戏"
//   "LoginButton"   the big sign-in button in the same place
//   "LoginText"     the status line under it
//   "AccountText" / "SwitchButton"  the signed-in account, top right
//   "Version"       the build's version, bottom left
//   "Advice"        the health advisory, bottom centre
// The privacy link is added by the screen itself when it is first shown.
// Everything starts hidden; TitleScreen::Show reveals it.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class TitleScreen;

class TitleLayout {
public:
    // The build's version as shown ("v0.1").
    static const char* VersionText();

    // The screen on its own canvas (TitleScreen::kCanvasOrder).
    static TitleScreen* Build(engine::Scene& scene);
    // The screen stretched over `parent` (an element of a canvas).
    static TitleScreen* Build(engine::GameObject& parent);
};

}  // namespace game
