/*
 * Builds common UI elements by creating scene objects, adding components and setting their
 * starting values. CreateElement is the base of everything but the canvas: it parents a new object
 * and stretches it, and the other helpers add their components to the result. Buttons and bars are
 * composed from panels and labels in the same way. Nothing is stored between calls; the returned
 * pointers and references belong to the new scene objects.
 */
#include "engine/ui/UIBuild.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

GameObject* UIBuild::CreateCanvas(Scene& scene, const std::string& name, int sortingOrder, float match) {
    GameObject* go = scene.CreateObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    go->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
    return go;
}

RectTransform& UIBuild::CreateElement(GameObject& parent, const std::string& name) {
    GameObject* go = parent.scene().CreateObject(name, &parent.transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    return *rt;
}

Image* UIBuild::CreatePanel(GameObject& parent, const std::string& name, const glm::vec4& color, float radius) {
    RectTransform& rt = CreateElement(parent, name);
    auto* img = rt.gameObject().AddComponent<Image>();
    img->SetColor(color);
    img->SetCornerRadius(radius);
    return img;
}

TextLabel* UIBuild::CreateLabel(GameObject& parent, const std::string& name, const std::string& text, float size, const glm::vec4& color,
                                TextAnchor align) {
    RectTransform& rt = CreateElement(parent, name);
    auto* t = rt.gameObject().AddComponent<TextLabel>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    // A text longer than its box shrinks rather than spill out of it.
    t->SetShrinkToFit(kLabelShrink);
    return t;
}

Image* UIBuild::CreateIcon(GameObject& parent, const std::string& name, const std::string& sprite, float size) {
    RectTransform& rt = CreateElement(parent, name);
    // Replaces the stretch from CreateElement with a fixed square; preserving the aspect then
    // keeps a sprite that is not square undistorted inside it.
    rt.Place({0.5f, 0.5f}, {0, 0}, {size, size});
    auto* img = rt.gameObject().AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

Button* UIBuild::CreateButton(GameObject& parent, const std::string& name, const std::string& label, const glm::vec4& color,
                              std::function<void()> onClick) {
    Image* img = CreatePanel(parent, name, color, 24);
    // The second gradient colour is 80% of the first with the same alpha: (0.3, 0.6, 1, 1) gives
    // (0.24, 0.48, 0.8, 1).
    img->SetGradient({color.x * 0.8f, color.y * 0.8f, color.z * 0.8f, color.w});
    img->SetShadow({0, 0, 0, 0.28f}, {0, -5}, 12);
    auto* b = img->gameObject().AddComponent<Button>();
    // An empty function is left out, so a button made without a handler starts with no listeners
    // from here.
    if (onClick) b->OnClick().AddListener(std::move(onClick));
    TextLabel* t = CreateLabel(img->gameObject(), "Label", label, 40, {1, 1, 1, 1});
    t->SetBold(true);
    // Without wrapping, a long text has to shrink instead: kLabelShrink lets size 40 go down to
    // 24.
    t->SetWrap(false);
    t->SetShadow({0, 0, 0, 0.25f}, {0, -2});
    return b;
}

Image* UIBuild::CreateBar(GameObject& parent, const std::string& name, const glm::vec4& track, const glm::vec4& fill, float value) {
    // The radius is meant to exceed the bar. UIShapes clamps radii to half the shorter side, so a
    // 200 x 20 box gets 10 and fully round ends.
    Image* bg = CreatePanel(parent, name, track, 1000);
    bg->SetRaycastTarget(false);
    Image* f = CreatePanel(bg->gameObject(), "Fill", fill, 1000);
    f->SetGradient({fill.x * 0.78f, fill.y * 0.78f, fill.z * 0.78f, fill.w});
    f->SetRaycastTarget(false);
    // Has to come after the child is made, because it finds "Fill" by name.
    SetBarValue(*bg, value);
    return bg;
}

// Finds the fill by its child name, so renaming that child makes this return without doing
// anything.
void UIBuild::SetBarValue(Image& track, float value) {
    Transform* t = track.transform().Find("Fill");
    if (!t) return;
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    value = std::clamp(value, 0.0f, 1.0f);
    // With both offsets at zero the fill's edges sit on its anchors: 0.25 on a track 400 wide
    // covers 100, and it follows later changes of the track's size.
    rt->SetAnchors({0, 0}, {value, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    // A sliver of 1.5% or less is hidden, up to 6 units on a track 400 wide. Only the Image is
    // switched, so a larger value shows it again.
    if (auto* img = t->gameObject().GetComponent<Image>()) img->SetEnabled(value > 0.015f);
}

ScrollRect* UIBuild::CreateScrollView(GameObject& parent, const std::string& name, float spacing) {
    RectTransform& view = CreateElement(parent, name);
    GameObject& go = view.gameObject();
    // A nearly invisible image makes the whole viewport catch drags and wheels.
    auto* hit = go.AddComponent<Image>();
    hit->SetColor({1, 1, 1, 0.001f});
    go.AddComponent<RectMask>();
    auto* scroll = go.AddComponent<ScrollRect>();
    RectTransform& content = CreateElement(go, "Content");
    // Anchored to the viewport's top edge with the pivot at the top, so added height extends
    // downwards. The zero size delta keeps it as wide as the viewport.
    content.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetAnchoredPosition({0, 0}).SetSizeDelta({0, 0});
    auto* vlg = content.gameObject().AddComponent<VerticalLayoutGroup>();
    vlg->spacing = spacing;
    // Must share the object with the layout group: UILayout measures a fitted object through the
    // group found on that same object.
    content.gameObject().AddComponent<ContentSizeFitter>();
    scroll->SetContent(&content);
    return scroll;
}

}  // namespace engine
