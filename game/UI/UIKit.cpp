/*
 * Assembles styled widgets on top of the engine's UIBuild helpers and draws one sprite in code.
 * Larger pieces reuse the smaller ones: chips and badges start from Panel, and captions and titles
 * go through Label, so a change to either spreads to them. Panel switches pointer hits off, which
 * is why the pieces meant to be tapped call UIBuild directly. The builders keep no state; the
 * caller gets pointers into the tree it passed in.
 */
#include "UI/UIKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "UI/ButtonFeedback.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

engine::RectTransform& UIKit::Element(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                      glm::vec2 pos, glm::vec2 size) {
    engine::RectTransform& rt = engine::UIBuild::CreateElement(parent, name);
    rt.Place(anchor, pos, size);
    return rt;
}

engine::Image* UIKit::Panel(engine::GameObject& parent, const std::string& name, const glm::vec4& color, float radius) {
    engine::Image* img = engine::UIBuild::CreatePanel(parent, name, color, radius);
    img->SetRaycastTarget(false);
    return img;
}

engine::TextLabel* UIKit::Label(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                                const glm::vec4& color, engine::TextAnchor align, bool bold) {
    engine::TextLabel* t = engine::UIBuild::CreateLabel(parent, name, text, size, color, align);
    t->SetWrap(false);
    t->SetBold(bold);
    // Brightness is the plain sum of the channels: white gives 3 and gets a shadow, while InkColor
    // gives 0.68 and stays flat.
    if (color.x + color.y + color.z > 2.0f) t->SetShadow({0, 0, 0, 0.35f}, {0, -2});
    return t;
}

engine::Image* UIKit::Chip(engine::GameObject& parent, const std::string& name) {
    // The radius is far larger than a chip's half height, so the ends stay round whatever size the
    // caller sets.
    engine::Image* img = Panel(parent, name, ChipColor(), 1000);
    img->SetOutline({1, 1, 1, 0.08f}, 2);
    return img;
}

engine::Image* UIKit::Icon(engine::GameObject& parent, const std::string& name, const std::string& sprite, float size,
                           glm::vec2 anchor, glm::vec2 pos) {
    engine::RectTransform& rt = engine::UIBuild::CreateElement(parent, name);
    // The pivot stays at the centre whatever the anchor, unlike Place, so pos locates the icon's
    // middle and not its edge.
    rt.SetAnchor(anchor).SetPivot({0.5f, 0.5f}).SetAnchoredPosition(pos).SetSizeDelta({size, size});
    auto* img = rt.gameObject().AddComponent<engine::Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

engine::Button* UIKit::CardButton(engine::GameObject& parent, const std::string& name, const std::string& icon,
                                  const std::string& caption, const glm::vec4& face, const glm::vec4& ink) {
    engine::Image* img = engine::UIBuild::CreatePanel(parent, name, face, 26);
    // Only the colour is scaled to 90%; alpha is kept, so a translucent face stays evenly
    // translucent.
    img->SetGradient({face.x * 0.9f, face.y * 0.9f, face.z * 0.9f, face.w});
    img->SetShadow({0, 0, 0, 0.3f}, {0, -5}, 12);
    img->SetOutline({1, 1, 1, 0.35f}, 2);
    auto* b = img->gameObject().AddComponent<engine::Button>();
    img->gameObject().AddComponent<ButtonFeedback>();
    // The icon's centre lies 46 below the top edge, so its 60 units span 16 to 76 below that edge.
    Icon(img->gameObject(), "Icon", icon, 60, {0.5f, 1}, {0, -46});
    engine::TextLabel* t = Label(img->gameObject(), "Label", caption, 26, ink, engine::TextAnchor::MiddleCenter, true);
    t->Rect()->Place({0.5f, 0}, {0, 12}, {200, 34});
    return b;
}

engine::Button* UIKit::TextButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                  const glm::vec4& face) {
    engine::Button* b = engine::UIBuild::CreateButton(parent, name, caption, face);
    b->gameObject().AddComponent<ButtonFeedback>();
    // The caption is looked up by child name; if no such child or text component is found, the
    // built font size stays.
    if (auto* l = b->transform().Find("Label"))
        if (auto* t = l->gameObject().GetComponent<engine::TextLabel>()) t->SetFontSize(36);
    return b;
}

engine::GameObject* UIKit::Badge(engine::GameObject& owner, const std::string& text, float width,
                                 engine::TextLabel** label) {
    engine::Image* dot = Panel(owner, "Badge", Red(), 1000);
    // Anchored by its own top-right corner and pushed 10 units out, so it overhangs the owner. The
    // default width of 36 equals the height and gives a circle; a larger width gives a pill.
    dot->Rect()->Place({1, 1}, {10, 10}, {width, 36});
    dot->SetOutline({1, 1, 1, 1}, 3);
    dot->SetShadow({0, 0, 0, 0.3f}, {0, -2}, 6);
    engine::TextLabel* t = Label(dot->gameObject(), "Text", text, 22, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);
    if (label) *label = t;
    dot->gameObject().SetActive(false);
    return &dot->gameObject();
}

void UIKit::Prefer(engine::GameObject& go, float width, float height) {
    // An existing layout element is reused, so repeated calls update the size instead of adding
    // components.
    auto* le = go.GetComponent<engine::LayoutElement>();
    if (!le) le = go.AddComponent<engine::LayoutElement>();
    le->preferredWidth = width;
    le->preferredHeight = height;
}

UIKit::Shell UIKit::PopupShell(engine::GameObject& parent, const std::string& name, glm::vec2 size) {
    Shell s;
    engine::RectTransform& root = engine::UIBuild::CreateElement(parent, name);
    s.root = &root.gameObject();
    s.group = s.root->AddComponent<engine::CanvasGroup>();
    // The backdrop dims the game and swallows taps meant for it.
    engine::Image* dim = engine::UIBuild::CreatePanel(*s.root, "Backdrop", {0.02f, 0.04f, 0.1f, 0.55f}, 0);
    (void)dim;
    // Created after the backdrop so that it is the later sibling and draws over it.
    engine::Image* win = engine::UIBuild::CreatePanel(*s.root, "Window", CardColor(), 36);
    win->Rect()->Place({0.5f, 0.5f}, {0, 0}, size);
    win->SetShadow({0, 0, 0, 0.35f}, {0, -10}, 28);
    win->SetOutline({1, 1, 1, 0.9f}, 3);
    s.window = win->Rect();
    s.title = Label(win->gameObject(), "Title", "", 46, InkColor(), engine::TextAnchor::MiddleCenter, true);
    // The title is 80 narrower than the window, leaving 40 on each side: a 900-wide window gets an
    // 820-wide title. Its text starts empty for the caller to fill.
    s.title->Rect()->Place({0.5f, 1}, {0, -26}, {size.x - 80, 64});
    return s;
}

void UIKit::EnsureSprites() {
    // Registration happens once; later calls find the sprite and skip the pixel work.
    if (!engine::Sprites::Get("ui/rays")) {
        const int n = 256;
        std::vector<uint8_t> px(n * n * 4, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1, so with n = 256 the outermost ones land at about
                // ±0.996 and none falls exactly on the centre.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                uint8_t* p = &px[(y * n + x) * 4];
                // Clear pixels are white too, so that filtering at the edges does not blend in
                // black.
                p[0] = p[1] = p[2] = 255;
                if (r >= 1) continue;  // past the rim: clear (and no trigonometry at start-up)
                float a = std::atan2(dy, dx);
                // Twelve soft rays fading out towards the rim.
                float ray = 0.5f + 0.5f * std::cos(a * 12);
                // Cubing narrows the rays: halfway between a peak and a gap, 0.5 drops to 0.125.
                ray = std::pow(ray, 3.0f);
                // Opacity rises from 0 at the centre to a peak at r = 0.25, then falls to 0 at the
                // rim.
                float fade = (1 - r) * std::min(1.0f, r * 4);
                // The clamp must come before the byte cast: on a ray's axis at r = 0.25 the
                // product is 0.75 * 1.6 = 1.2, which would exceed 255. At r = 0.5 it is 0.8.
                p[3] = static_cast<uint8_t>(std::clamp(ray * fade * 1.6f, 0.0f, 1.0f) * 255);
            }
        engine::Sprites::Register("ui/rays", n, n, px.data());
    }
}

}  // namespace game
