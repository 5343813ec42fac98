/*
 * Plays queued notices one at a time through a chain of tweens. Show adds to the queue and calls
 * Next only when idle; Next starts a toast, and the end of its fade-out calls Next again until the
 * queue is empty and the object switches off. Meanwhile LateUpdate shifts the box off the
 * kept-clear rectangle, sharing the panel position with the slide through avoid_.
 */
#include "UI/Toast.h"

#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace game {

void Toast::Awake() {
    if (panel) basePos_ = panel->AnchoredPosition();
    // Next sets showing_ before it activates the object, so an Awake triggered by that activation
    // does not hide the toast again.
    if (!showing_) gameObject().SetActive(false);
}

void Toast::LateUpdate() {
    if (!showing_ || !panel) return;
    std::optional<engine::UIRect> hole = keepClear ? keepClear() : std::nullopt;
    float avoid = 0;
    // Pixels per canvas unit, kept above zero because the shift is divided by it.
    const float scale = std::max(1e-4f, std::abs(panel->WorldMatrix()[1][1]));
    if (hole) {
        // Where the toast would sit unshifted, in pixels.
        engine::UIRect at = panel->ScreenRect();
        const float shiftNow = (panel->AnchoredPosition().y - basePos_.y) * scale;
        at.y -= shiftNow;
        const float gap = kClearGap * scale;
        const bool overlaps = at.x < hole->XMax() + gap && hole->x - gap < at.XMax() && at.y < hole->YMax() + gap &&
                              hole->y - gap < at.YMax();
        if (overlaps) {
            // Below the hole when there is room above the buttons, else above.
            const float down = (hole->y - gap) - at.YMax();
            const float up = (hole->YMax() + gap) - at.y;
            // Example at scale 1: hole 500 to 600, toast 560 to 640. Down is 486 - 640 = -154,
            // leaving the bottom at 406, above 170, so the toast moves down.
            avoid = (at.y + down >= kLowest * scale ? down : up) / scale;
        }
    }
    if (avoid == avoid_) return;
    const float delta = avoid - avoid_;
    avoid_ = avoid;
    // Only the change is added, so a slide in progress keeps its own offset.
    panel->SetAnchoredPosition(panel->AnchoredPosition() + glm::vec2(0, delta));
}

void Toast::Show(const std::string& message, float duration) {
    // current_ lasts until the fade-out ends, so a repeat is refused during that fade too.
    if (showing_ && current_ && *current_ == message) return;
    for (const auto& q : queue_)
        if (q.first == message) return;
    queue_.emplace_back(message, duration);
    if (!showing_) Next();
}

void Toast::Next() {
    if (queue_.empty()) {
        showing_ = false;
        current_.reset();
        gameObject().SetActive(false);
        return;
    }
    auto [message, duration] = std::move(queue_.front());
    queue_.pop_front();
    showing_ = true;
    current_ = message;
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    if (label) label->SetText(message);
    if (group) {
        group->SetAlpha(0);
        Tween::Fade(group, 1.0f, kFadeIn);
    }
    if (panel) {
        engine::Weak<Toast> me(this);
        avoid_ = 0;
        panel->SetAnchoredPosition(basePos_ + glm::vec2(0, -kRise));
        Tween::Run(
            kSlide,
            [me](float e) {
                Toast* t = me.Get();
                if (t && t->panel) t->panel->SetAnchoredPosition(t->basePos_ + glm::vec2(0, t->avoid_ - kRise * (1 - e)));
            },
            Ease::OutBack, {}, 0, true, this);
    }
    // Decided once, here: 2 s becomes 1.7 s if another toast is already waiting, while one queued
    // later shortens nothing.
    hold_ = queue_.empty() ? duration : duration - kSlide;
    engine::Weak<Toast> self(this);
    // An empty tween used as a timer: its delay is the hold, counted from the start of the slide.
    Tween::Run(
        0.01f, [](float) {}, Ease::Linear,
        [self] {
            Toast* t = self.Get();
            if (!t) return;
            auto next = [self] {
                if (Toast* t2 = self.Get()) t2->Next();
            };
            if (t->group)
                Tween::Fade(t->group, 0.0f, kFadeOut, next);
            else
                next();
        },
        hold_, true, this);
}

}  // namespace game
