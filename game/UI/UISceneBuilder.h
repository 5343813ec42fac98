#pragma once
// UISceneBuilder: the interface of the game scene, built in code.
//
// Build makes one overlay canvas ("UI", 1920 × 1080 reference, adaptive
// width/height matching) carrying the UIManager, with its children in draw
// order: the HUD inside the safe area, the speech-bubble layer, the storm
// vignette, the popups (confirm dialog, reward offer; later panels join
// here), the feedback layer (floating texts, flying icons, combo text), the
// banner, the toast and the screen flash. Popups sit in hierarchy order,
// which is the order the back key tries them in. Returns the hub.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class UIManager;

class UISceneBuilder {
public:
    static constexpr int kSortingOrder = 10;
    // The feedback bands, in reference units (1920 × 1080): hints hang
    // below the HUD's top rows (228 to 378 down), the banner's ribbon and
    // subtitle fill the middle (384 to 607 down, its content raised this
    // much above the centre) and toasts sit this high above the bottom edge,
    // over the action, dive and fishing buttons and the title's sign-in.
    static constexpr float kToastBandBottom = 384;
    static constexpr float kBannerRise = 45;

    static UIManager* Build(engine::Scene& scene);

private:
    static void BuildHud(UIManager& ui, engine::GameObject& safe);
    static void BuildFeedback(UIManager& ui, engine::GameObject& root);
    static void BuildToast(UIManager& ui, engine::GameObject& root);
    static void BuildBanner(UIManager& ui, engine::GameObject& root);
    static void BuildPopups(UIManager& ui, engine::GameObject& layer);
    static void BuildTemplates(UIManager& ui);
};

}  // namespace game
