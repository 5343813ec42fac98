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
