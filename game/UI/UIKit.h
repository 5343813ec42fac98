#pragma once
// UIKit: the game's look, and short-hands that build its recurring pieces
// (dark HUD chips, icon buttons, badges, popup shells) from code.
//
// Every size is in canvas units of the 1920 × 1080 reference layout. Pieces
// that only decorate never take pointer hits, so taps pass through to the
// sea; buttons and popup backdrops do.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class UIKit {
public:
    // --- Palette -----------------------------------------------------------------
    static glm::vec4 ChipColor() { return {0.05f, 0.09f, 0.17f, 0.78f}; }
    static glm::vec4 CardColor() { return {0.99f, 0.97f, 0.92f, 1}; }
    static glm::vec4 InkColor() { return {0.17f, 0.21f, 0.3f, 1}; }
    static glm::vec4 SoftInkColor() { return {0.42f, 0.46f, 0.55f, 1}; }
    static glm::vec4 Green() { return {0.3f, 0.78f, 0.38f, 1}; }
    static glm::vec4 Orange() { return {1.0f, 0.6f, 0.18f, 1}; }
    static glm::vec4 Blue() { return {0.27f, 0.58f, 0.95f, 1}; }
    static glm::vec4 Grey() { return {0.6f, 0.64f, 0.7f, 1}; }
    static glm::vec4 Red() { return {0.93f, 0.27f, 0.24f, 1}; }
    static glm::vec4 PaleBlue() { return {0.78f, 0.87f, 1.0f, 1}; }

    // --- Pieces --------------------------------------------------------------------
    // An element placed by anchor-and-pivot, position and size.
    static engine::RectTransform& Element(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                          glm::vec2 pos, glm::vec2 size);
    // A rounded panel that takes no hits.
    static engine::Image* Panel(engine::GameObject& parent, const std::string& name, const glm::vec4& color,
                                float radius);
    // A label (no wrap unless asked), optionally bold, with a soft shadow on
    // light text.
    static engine::TextLabel* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                                    float size, const glm::vec4& color,
                                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft, bool bold = false);
    // A dark translucent pill of the HUD.
    static engine::Image* Chip(engine::GameObject& parent, const std::string& name);
    // An icon that takes no hits, centred at `pos` from the anchor point.
    static engine::Image* Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               float size, glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pos = {0, 0});
    // A card button: rounded face, icon above a bold caption, press squash.
    static engine::Button* CardButton(engine::GameObject& parent, const std::string& name, const std::string& icon,
                                      const std::string& caption, const glm::vec4& face, const glm::vec4& ink);
    // A plain text button (dialogs).
    static engine::Button* TextButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                      const glm::vec4& face);
    // A red notification dot at the top-right corner of `owner`, hidden.
    // `label` (if given) receives its text label.
    static engine::GameObject* Badge(engine::GameObject& owner, const std::string& text, float width = 36,
                                     engine::TextLabel** label = nullptr);
    // Sets the preferred size of an element inside a layout group.
    static void Prefer(engine::GameObject& go, float width, float height);

    // A popup shell under `parent`: a full-screen root with a canvas group
    // and a dimmed backdrop that catches taps, and a centred card window of
    // the given size with a title. The popup component is added by the caller.
    struct Shell {
        engine::GameObject* root = nullptr;
        engine::CanvasGroup* group = nullptr;
        engine::RectTransform* window = nullptr;
        engine::TextLabel* title = nullptr;
    };
    static Shell PopupShell(engine::GameObject& parent, const std::string& name, glm::vec2 size);

    // The feedback layer's procedural sprite ("ui/rays"), registered on
    // first use.
    static void EnsureSprites();
};

}  // namespace game
