/*
 * Show queues an entry and Next plays the head of the queue; a delayed tween then fades the banner
 * out and calls Next again, until the queue is empty and the object is switched off. While a story
 * plays nothing is taken from the queue, and Update polls for its end. current_ keeps the entry on
 * show so that an interrupted banner can be queued again.
 */
#include "UI/Banner.h"

#include "UI/UILinks.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

bool Banner::StyleColors(BannerStyle style, Colors& out) {
    switch (style) {
    case BannerStyle::LevelUp: out = {{1, 0.72f, 0.15f, 1}, {1, 0.92f, 0.5f, 0.9f}}; return true;
    case BannerStyle::Danger: out = {{0.9f, 0.25f, 0.2f, 1}, {1, 0.4f, 0.3f, 0.7f}}; return true;
    case BannerStyle::Storm: out = {{0.35f, 0.45f, 0.75f, 1}, {0.6f, 0.8f, 1, 0.7f}}; return true;
    }
    return false;
}

void Banner::Awake() {
    // showing_ may already be true if Next was what first activated the object; switching it off
    // then would hide that banner.
    if (!showing_) gameObject().SetActive(false);
}

void Banner::Show(const std::string& title, const std::string& subtitle, BannerStyle style) {
    queue_.push_back({title, subtitle, style});
    if (!showing_) Next();
}

void Banner::Next() {
    if (queue_.empty()) {
        showing_ = false;
        gameObject().SetActive(false);
        return;
    }
    showing_ = true;
    // Also done when about to wait, since Update is what notices the story's end. With showing_
    // set, further Show calls only queue.
    gameObject().SetActive(true);
    if (UILinks::Ask(UILinks::I().storyPlaying)) {
        waiting_ = true;
        if (group) group->SetAlpha(0);
        return;
    }
    waiting_ = false;
    Entry e = std::move(queue_.front());
    queue_.pop_front();
    current_ = e;
    transform().SetAsLastSibling();
    if (titleText) titleText->SetText(e.title);
    if (subtitleText) subtitleText->SetText(e.subtitle);
    Colors c;
    if (StyleColors(e.style, c)) {
        if (ribbon) ribbon->SetColor(c.ribbon);
        if (raysImage) raysImage->SetColor(c.rays);
    }
    if (group) {
        group->SetAlpha(0);
        Tween::Fade(group, 1.0f, 0.2f);
    }
    if (content) Tween::Scale(&content->transform(), {1.6f, 0.2f, 1}, glm::vec3(1.0f), 0.45f, Ease::OutBack, {}, 0, true);
    engine::Weak<Banner> self(this);
    // Animates nothing: it is a timer delayed by holdSeconds, owned by the banner so it can be
    // cancelled. With the default 2.6 the next entry starts after about 2.6 + 0.01 + 0.35 = 2.96
    // s.
    Tween::Run(
        0.01f, [](float) {}, Ease::Linear,
        [self] {
            Banner* b = self.Get();
            if (!b) return;
            auto next = [self] {
                if (Banner* b2 = self.Get()) b2->Next();
            };
            if (b->group)
                Tween::Fade(b->group, 0.0f, 0.35f, next);
            else
                next();
        },
        holdSeconds, true, this);
}

void Banner::HoldForCutscene() {
    // A hold timer or fade-out left running could call Next and cut the replay short, and a
    // leftover spring would overwrite the scale reset below.
    Tween::KillOwner(this);
    if (group) Tween::KillOwner(group);
    if (content) {
        Tween::KillOwner(&content->transform());
        content->transform().SetLocalScale(glm::vec3(1.0f));
    }
    // The entry replays from its start with the full hold, even if it was already fading out.
    queue_.push_front(current_);
    waiting_ = true;
    if (group) group->SetAlpha(0);
}

void Banner::Update() {
    const bool story = UILinks::Ask(UILinks::I().storyPlaying);
    if (showing_ && !waiting_ && story) HoldForCutscene();
    if (waiting_) {
        if (!story) Next();
        return;
    }
    if (!rays) return;
    glm::vec3 e = rays->transform().LocalEulerAngles();
    e.z += kRaysDegreesPerSecond * engine::Time::UnscaledDeltaTime();
    rays->transform().SetLocalEulerAngles(e);
}

}  // namespace game
