#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

LayoutGroup* GroupOf(GameObject& go) {
    auto* g = go.GetComponent<LayoutGroup>();
    return g && g->Enabled() ? g : nullptr;
}

}  // namespace

bool UILayout::Participates(RectTransform& child) {
    GameObject& go = child.gameObject();
    if (!go.ActiveSelf()) return false;
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) return false;
    return true;
}

float UILayout::PreferredWidth(RectTransform& rt) {
    GameObject& go = rt.gameObject();
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->preferredWidth >= 0) return le->preferredWidth;
    float w;
    if (LayoutGroup* g = GroupOf(go))
        w = g->PreferredSize(rt, -1).x;
    else if (auto* t = go.GetComponent<TextLabel>(); t && t->Enabled())
        w = t->PreferredWidth();
    else
        w = rt.Rect().width;
    if (auto* le = go.GetComponent<LayoutElement>(); le && le->Enabled() && le->minWidth >= 0 && w < le->minWidth) w = le->minWidth;
    return w;
}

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

void UILayout::LayoutTree(RectTransform& root) {
    GameObject& go = root.gameObject();
    if (!go.ActiveInHierarchy()) return;
    if (auto* f = go.GetComponent<ContentSizeFitter>(); f && f->Enabled()) {
        if (f->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) root.SetSizeAxis(0, PreferredWidth(root));
        if (f->verticalFit == ContentSizeFitter::FitMode::PreferredSize) root.SetSizeAxis(1, PreferredHeight(root, root.Rect().width));
    }
    if (LayoutGroup* g = GroupOf(go)) g->Arrange(root);
    for (Transform* t : root.transform().Children())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) LayoutTree(*rt);
}

}  // namespace engine
