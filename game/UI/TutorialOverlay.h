#pragma once
// TutorialOverlay: builds the tutorial's two overlay widgets under the UI
// canvas, as the game draws them.
//
// The mask (four dark blocks and a ring, hidden) and above it the view (an
// instruction panel hanging from the top edge, a pointing hand, its own
// canvas for forced steps, hidden) are placed right above the popup layer
// when the canvas has one ("Popups"), else on top. Both stretch over the
// whole canvas, like the feedback layer the hand's targets are given in.

namespace engine {
class GameObject;
}

namespace game {

class TutorialMask;
class TutorialView;
class UIManager;

class TutorialOverlay {
public:
    struct Parts {
        TutorialView* view = nullptr;
        TutorialMask* mask = nullptr;
    };
    // Size of the instruction panel, canvas units.
    static constexpr float kPanelWidth = 1100;
    static constexpr float kPanelHeight = 150;
    // Hangs below the HUD's top rows (level card, counters, status chips).
    static constexpr float kPanelTop = -228;

    static Parts Build(engine::GameObject& canvas, UIManager* ui);

private:
    static TutorialMask* BuildMask(engine::GameObject& canvas);
    static TutorialView* BuildView(engine::GameObject& canvas, UIManager* ui);
};

}  // namespace game
