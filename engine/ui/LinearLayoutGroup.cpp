/*
 * Lays out children one after another along one axis, chosen once at construction. Both entry
 * points first run Measure, which refills the shared sizes_ with one entry per participating
 * child, in child order. Arrange then enlarges those entries if there is room to spare and writes
 * each one to its child, while PreferredSize only adds them up and moves nothing. sizes_ holds
 * just the latest measurement, so it must be refilled before each use.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {

float Flexible(RectTransform& rt, bool vertical) {
    if (auto* le = rt.gameObject().GetComponent<LayoutElement>()) return vertical ? le->flexibleHeight : le->flexibleWidth;
    return -1;
}

}  // namespace

// Entries carry no link to their child. The loops in Arrange find theirs by counting, so they must
// skip exactly the children skipped here, or sizes would go to the wrong elements.
void LinearLayoutGroup::Measure(RectTransform& self, float innerW, float innerH) {
    sizes_.clear();
    for (Transform* t : self.transform().Children()) {
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt || !UILayout::Participates(*rt)) continue;
        UIRect cur = rt->Rect();
        float w, h;
        if (vertical_) {
            // The width is settled before the height because the preferred height is asked for
            // that width. Without forced expansion the width is capped at the inner width, and the
            // cap never drops below 0 when padding exceeds the group.
            w = controlChildWidth ? (childForceExpandWidth ? innerW : std::min(UILayout::PreferredWidth(*rt), std::max(innerW, 0.0f))) : cur.width;
            h = controlChildHeight ? UILayout::PreferredHeight(*rt, w) : cur.height;
        } else {
            w = controlChildWidth ? UILayout::PreferredWidth(*rt) : cur.width;
            h = controlChildHeight ? (childForceExpandHeight ? innerH : UILayout::PreferredHeight(*rt, w)) : cur.height;
        }
        sizes_.push_back({w, h});
    }
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
    UIRect r = self.Rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    Measure(self, innerW, innerH);
    const int axis = vertical_ ? 1 : 0;
    const float inner = vertical_ ? innerH : innerW;
    float total = 0;
    for (const glm::vec2& s : sizes_) total += s[axis];
    // n children have n - 1 gaps. The check matters because size() is unsigned, so 0 - 1 would
    // wrap to a huge number.
    if (!sizes_.empty()) total += spacing * static_cast<float>(sizes_.size() - 1);

    // Spread spare room over flexible children.
    bool control = vertical_ ? controlChildHeight : controlChildWidth;
    bool expand = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    // Sizes are only ever enlarged here; when the children need more than the inner length they
    // keep their measured sizes.
    if (control && inner > total) {
        float weights = 0;
        size_t k = 0;
        for (Transform* t : self.transform().Children()) {
            auto* rt = t->gameObject().GetComponent<RectTransform>();
            if (!rt || !UILayout::Participates(*rt)) continue;
            float f = Flexible(*rt, vertical_);
            // An unset share is -1, so it counts as 1 under forced expansion and as 0 otherwise.
            weights += expand ? std::max(f, 1.0f) : std::max(f, 0.0f);
            ++k;
        }
        if (weights > 0) {
            float spare = inner - total;
            k = 0;
            for (Transform* t : self.transform().Children()) {
                auto* rt = t->gameObject().GetComponent<RectTransform>();
                if (!rt || !UILayout::Participates(*rt)) continue;
                float f = Flexible(*rt, vertical_);
                float wgt = expand ? std::max(f, 1.0f) : std::max(f, 0.0f);
                // With 300 inside, two children of 100 and spacing 20, the spare room is 80;
                // shares 1 and 3 add 20 and 60, giving 120 + 20 + 160 = 300.
                sizes_[k][axis] += spare * wgt / weights;
                ++k;
            }
            // The block now fills the group, so the alignment offset below becomes 0.
            total = inner;
        }
    }

    float along = (vertical_ ? padding.top : padding.left) +
                  (inner - total) * (vertical_ ? AnchorYFromTop(childAlignment) : AnchorX(childAlignment));
    size_t k = 0;
    for (Transform* t : self.transform().Children()) {
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt || !UILayout::Participates(*rt)) continue;
        glm::vec2 s = sizes_[k++];
        if (vertical_) {
            float x = padding.left + (innerW - s.x) * AnchorX(childAlignment);
            Place(*rt, x, along, s.x, s.y);
            along += s.y + spacing;
        } else {
            float y = padding.top + (innerH - s.y) * AnchorYFromTop(childAlignment);
            Place(*rt, along, y, s.x, s.y);
            along += s.x + spacing;
        }
    }
}

glm::vec2 LinearLayoutGroup::PreferredSize(RectTransform& self, float widthHint) {
    float w = widthHint >= 0 ? widthHint : self.Rect().width;
    float innerW = w - padding.left - padding.right;
    float innerH = self.Rect().height - padding.top - padding.bottom;
    Measure(self, innerW, innerH);
    // Main-axis sizes add up and the cross axis takes the largest. A cross axis under control and
    // forced expansion was measured as the inner size, so it reports the available size rather
    // than the children's own.
    glm::vec2 out{0.0f};
    for (const glm::vec2& s : sizes_) {
        if (vertical_) {
            out.x = std::max(out.x, s.x);
            out.y += s.y;
        } else {
            out.x += s.x;
            out.y = std::max(out.y, s.y);
        }
    }
    if (!sizes_.empty()) (vertical_ ? out.y : out.x) += spacing * static_cast<float>(sizes_.size() - 1);
    out.x += padding.left + padding.right;
    out.y += padding.top + padding.bottom;
    return out;
}

}  // namespace engine
