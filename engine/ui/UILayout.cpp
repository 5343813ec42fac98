/*
 * Measures UI elements and lays out a subtree from the top down. LayoutTree checks that the root
 * is active, then LayoutActive sizes each element with its fitter, lets its layout group arrange
 * the children and descends into them. Parents go first because children are laid out within the
 * rectangles their parents gave them. Measurements are not cached here, so each call works from
 * the current components.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

// A disabled group counts as none, so measuring falls through to the label or the current
// rectangle.
LayoutGroup* GroupOf(GameObject& go) {
    auto* g = go.GetComponent<LayoutGroup>();
    return g && g->Enabled() ? g : nullptr;
}

}  // namespace

// Tests the child's own active flag, not its ancestors', so the answer does not change when a
// parent is hidden. A disabled LayoutElement cannot exclude its object.
bool UILayout::Participates(RectTransform& child) {
    GameObject& go = child.gameObject();
    if (!go.ActiveSelf()) return false;
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) return false;
    return true;
}

float UILayout::PreferredWidth(RectTransform& rt) {
    GameObject& go = rt.gameObject();
    // Zero counts as a set value; only negatives mean unset. Returning here also skips the
    // minimum: preferred 50 with minimum 80 gives 50.
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->preferredWidth >= 0) return le->preferredWidth;
    float w;
    if (LayoutGroup* g = GroupOf(go))
        w = g->PreferredSize(rt, -1).x;
    else if (auto* t = go.GetComponent<TextLabel>(); t && t->Enabled())
        w = t->PreferredWidth();
    else
        w = rt.Rect().width;
    // The minimum raises measured widths only: a text 30 wide with minimum 80 gives 80.
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->minWidth >= 0 && w < le->minWidth) w = le->minWidth;
    return w;
}

// Same order of sources as PreferredWidth. The width matters only to groups and labels, where it
// can change how content wraps.
float UILayout::PreferredHeight(RectTransform& rt, float width) {
    GameObject& go = rt.gameObject();
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->preferredHeight >= 0) return le->preferredHeight;
    float h;
    if (LayoutGroup* g = GroupOf(go))
        h = g->PreferredSize(rt, width).y;
    else if (auto* t = go.GetComponent<TextLabel>(); t && t->Enabled())
        h = t->PreferredHeight(width);
    else
        h = rt.Rect().height;
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->minHeight >= 0 && h < le->minHeight) h = le->minHeight;
    return h;
}

namespace {

// One walk over an active subtree, looking at each object's components
// once for both the fitter and the layout group.
void LayoutActive(RectTransform& root) {
    GameObject& go = root.gameObject();
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    for (const auto& c : go.Components()) {
        // A component awaiting destruction can still be in the list and must not affect layout.
        if (c->IsDestroyRequested()) continue;
        if (!fitter)
            if (auto* f = ComponentCast<ContentSizeFitter>(c.get())) {
                fitter = f;
                continue;
            }
        if (!group)
            if (auto* g = ComponentCast<LayoutGroup>(c.get())) group = g;
    }
    if (fitter && fitter->Enabled()) {
        // Width goes first, because the height below is measured at the width just set.
        if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) root.SetSizeAxis(0, UILayout::PreferredWidth(root));
        if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
            root.SetSizeAxis(1, UILayout::PreferredHeight(root, root.Rect().width));
    }
    // Runs after the fitter so that the children are arranged within the final size.
    if (group && group->Enabled()) group->Arrange(root);
    for (Transform* t : root.transform().Children()) {
        GameObject& child = t->gameObject();
        if (!child.ActiveInHierarchy()) continue;
        // A child without a RectTransform ends the walk, so elements beneath it are not laid out.
        if (auto* rt = child.GetComponent<RectTransform>()) LayoutActive(*rt);
    }
}

}  // namespace

void UILayout::LayoutTree(RectTransform& root) {
    // LayoutActive checks only the children it descends into, so the root's own state is tested
    // here.
    if (!root.gameObject().ActiveInHierarchy()) return;
    LayoutActive(root);
}

}  // namespace engine
