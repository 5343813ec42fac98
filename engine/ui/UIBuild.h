#pragma once
// UIBuild: short-hands for building UI from code.
//
//   GameObject* canvas = UIBuild::CreateCanvas(scene, "HUD", 10);
//   Image* panel = UIBuild::CreatePanel(*canvas, "Window", {1, 1, 1, 1}, 32);
//   panel->Rect()->Place({0.5f, 0.5f}, {0, 0}, {900, 600});
//   UIBuild::CreateLabel(panel->gameObject(), "Title", "仓库", 48, {0.2f, 0.2f, 0.3f, 1})
//       ->Rect()->Place({0.5f, 1}, {0, -30}, {800, 64});
//   UIBuild::CreateButton(panel->gameObject(), "Close", "关闭", {0.3f, 0.6f, 1, 1}, [] { ... })
//       ->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 40}, {300, 96});
//
// Every created element has a RectTransform; new elements stretch over
// their parent until placed.

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Button;
class Image;
class ScrollRect;
class TextLabel;

class UIBuild {
public:
    // A root object with RectTransform, Canvas (sorting order) and a
    // CanvasScaler for 1920 x 1080 with the given width/height match.
    static GameObject* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder = 0, float match = 0.5f);
    // An empty element under parent, stretched over it.
    static RectTransform& CreateElement(GameObject& parent, const std::string& name);
    // A rounded panel (radius 0 for a plain rectangle).
    static Image* CreatePanel(GameObject& parent, const std::string& name, const glm::vec4& color, float radius = 0);
    // Labels made here shrink to fit their box, down to this share of
    // their font size.
    static constexpr float kLabelShrink = 0.6f;
    // A label filling its parent.
    static TextLabel* CreateLabel(GameObject& parent, const std::string& name, const std::string& text, float size, const glm::vec4& color,
                                  TextAnchor align = TextAnchor::MiddleCenter);
    // An icon sprite by name, size x size, centred on the parent.
    static Image* CreateIcon(GameObject& parent, const std::string& name, const std::string& sprite, float size);
    // A rounded, shaded button with a centred white label (child "Label").
    static Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label, const glm::vec4& color,
                                std::function<void()> onClick = {});
    // A progress bar: rounded track with a child "Fill" whose horizontal
    // anchors span [0, value]. Returns the track.
    static Image* CreateBar(GameObject& parent, const std::string& name, const glm::vec4& track, const glm::vec4& fill, float value);
    // Sets a CreateBar bar's fraction (clamped to [0, 1]).
    static void SetBarValue(Image& track, float value);
    // A vertical scroll view with a RectMask; its child "Content" has a
    // VerticalLayoutGroup (spacing) and grows with its rows.
    static ScrollRect* CreateScrollView(GameObject& parent, const std::string& name, float spacing = 12);
};

}  // namespace engine
