/*
 * Builds the widgets of a cutscene's frame and plays their motion on unscaled time. Create adds
 * them from back to front, since later siblings draw over earlier ones, and Awake connects the
 * skip button to the story manager. A line then passes through SetLine, which picks the label kept
 * in current_ and empties it, and Reveal, which uncovers it as the caller's count grows. The bars
 * move by tweens owned by the view while the fade is a coroutine, so Open and Close replace a
 * running slide without stopping a running fade.
 */
#include "Story/CutsceneView.h"

#include <algorithm>

#include "Story/PortraitPainter.h"
#include "Story/Speaker.h"
#include "Story/StoryManager.h"
#include "UI/UIKit.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kBlack{0, 0, 0, 1};

// The first UTF-8 character of a string ("" for an empty one).
std::string FirstCharacter(const std::string& s) {
    if (s.empty()) return {};
    const unsigned char c = static_cast<unsigned char>(s[0]);
    // The lead byte tells the character's length: 0xE8 shifted right by 4 is 0xE, so three bytes
    // are taken. A byte that cannot start a character counts as one.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return s.substr(0, std::min(n, s.size()));
}

}  // namespace

CutsceneView* CutsceneView::Create(engine::GameObject& parent) {
    engine::RectTransform& rootRt = engine::UIBuild::CreateElement(parent, "CutsceneView");
    engine::GameObject& root = rootRt.gameObject();
    auto* v = root.AddComponent<CutsceneView>();

    // Letterbox bars, each kBarHeight tall, parked just outside the screen.
    engine::Image* top = UIKit::Panel(root, "TopBar", kBlack, 0);
    // The pivot is on the bar's top edge, so an offset of 0 sets it flush with the top of the
    // view. Open and Close move it between 0 and kBarHeight.
    top->Rect()->SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetSizeDelta({0, kBarHeight}).SetAnchoredPosition(
        {0, kBarHeight});
    v->topBar = top->Rect();
    engine::Image* bottom = UIKit::Panel(root, "BottomBar", kBlack, 0);
    bottom->Rect()->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSizeDelta({0, kBarHeight}).SetAnchoredPosition(
        {0, -kBarHeight});
    v->bottomBar = bottom->Rect();

    // Narration: centred over the lower part of the picture.
    v->narration = UIKit::Label(root, "Narration", "", 44, kWhite, engine::TextAnchor::MiddleCenter, false);
    v->narration->Rect()->Place({0.5f, 0}, {0, kBarHeight + 40}, {1500, 200});
    v->narration->SetWrap(true);
    v->narration->SetRichText(true);
    v->narration->SetShadow({0, 0, 0, 0.85f}, {2, -2});
    v->narration->gameObject().SetActive(false);

    // Dialogue box: portrait in its frame at the left, name above the line.
    engine::Image* box = UIKit::Panel(root, "Dialogue", {0.04f, 0.07f, 0.13f, 0.86f}, 28);
    // The offset comes to 130 - 40 = 90, less than the bar's height, so the box overlaps the lower
    // bar and has to be created after it to be drawn on top.
    box->Rect()->Place({0.5f, 0}, {0, kBarHeight - 40}, {1500, 250});
    v->dialogue = &box->gameObject();
    v->portraitFrame = UIKit::Panel(box->gameObject(), "PortraitFrame", kWhite, 24);
    v->portraitFrame->Rect()->Place({0, 0.5f}, {28, 0}, {190, 190});
    engine::Image* back = UIKit::Panel(v->portraitFrame->gameObject(), "PortraitBack", {0.08f, 0.11f, 0.18f, 1}, 18);
    back->Rect()->Stretch(8, 8, 8, 8);
    v->portraitInitial = UIKit::Label(back->gameObject(), "Initial", "", 96, kWhite, engine::TextAnchor::MiddleCenter, true);
    v->portraitInitial->Rect()->Stretch(0, 0, 0, 0);
    // The portrait has the same 8-unit inset as the backing, which leaves a rim of the frame
    // showing in the speaker's colour. As the later sibling it covers the initial whenever it is
    // enabled.
    v->portrait = UIKit::Panel(v->portraitFrame->gameObject(), "Portrait", kWhite, 18);
    v->portrait->Rect()->Stretch(8, 8, 8, 8);
    v->portrait->SetPreserveAspect(true);
    v->nameText = UIKit::Label(box->gameObject(), "Name", "", 40, kWhite, engine::TextAnchor::MiddleLeft, true);
    v->nameText->Rect()->Place({0, 1}, {250, -18}, {1100, 56});
    v->nameText->SetRichText(true);
    v->lineText = UIKit::Label(box->gameObject(), "Line", "", 38, kWhite, engine::TextAnchor::UpperLeft, false);
    v->lineText->Rect()->Place({0, 1}, {250, -82}, {1180, 150});
    v->lineText->SetWrap(true);
    v->lineText->SetRichText(true);
    box->gameObject().SetActive(false);

    // The continue mark sits at the box's lower right; it also shows under
    // narration, so it lives on the view itself.
    engine::TextLabel* mark = UIKit::Label(root, "Continue", "▼", 34, {1, 0.92f, 0.6f, 1},
                                           engine::TextAnchor::MiddleCenter, true);
    mark->Rect()->Place({0.5f, 0}, {700, kBarHeight + 6}, {60, 50});
    v->continueMark = &mark->gameObject();
    v->continueMark->SetActive(false);

    // The fade covers the picture, the bars and the dialogue.
    v->fade = UIKit::Panel(root, "Fade", {0, 0, 0, 0}, 0);
    // A transparent image can still catch taps, so it starts out of the way; FadeTo decides again
    // at the end of each fade.
    v->fade->SetRaycastTarget(false);

    // Skip, top right inside the upper bar's area. It is the view's last
    // child, so it stays visible and takes taps through every fade (a
    // player who wants out should not have to wait for a fade to open).
    v->skipButton = UIKit::TextButton(root, "Skip", kSkipCaption, {1, 1, 1, 0.22f});
    v->skipButton->gameObject().GetComponent<engine::RectTransform>()->Place({1, 1}, {-36, -28}, {170, 74});

    root.SetActive(false);
    v->wired_ = false;
    return v;
}

void CutsceneView::Awake() {
    // Without a button nothing is marked as wired, so a later call can still connect it. Once
    // connected, the flag prevents a second listener, which would call Skip twice per tap.
    if (wired_ || !skipButton) return;
    wired_ = true;
    // The listener may outlive the view or the manager, so both are looked up through weak
    // references at the tap. This also lets story be assigned after the listener is added.
    engine::Weak<CutsceneView> self(this);
    skipButton->OnClick().AddListener([self] {
        if (CutsceneView* v = self.Get())
            if (StoryManager* s = v->story.Get()) s->Skip();
    });
}

float CutsceneView::FadeAlpha() const { return fade ? fade->Color().w : 0.0f; }

void CutsceneView::Open() {
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    if (skipButton) skipButton->gameObject().SetActive(!HideText);
    if (dialogue) dialogue->SetActive(false);
    if (narration) narration->gameObject().SetActive(false);
    // A Close still sliding would write the same bar positions as the new tween, so it is stopped
    // first.
    Tween::KillOwner(this);
    engine::Weak<CutsceneView> self(this);
    Tween::Run(
        0.5f,
        [self](float k) {
            CutsceneView* v = self.Get();
            if (!v) return;
            k = std::clamp(k, 0.0f, 1.0f);
            // At k = 0.5 the top bar stands at 130 - 65 = 65 and the bottom bar at -65; at k = 1
            // both reach 0.
            if (v->topBar) v->topBar->SetAnchoredPosition({0, kBarHeight - kBarHeight * k});
            if (v->bottomBar) v->bottomBar->SetAnchoredPosition({0, kBarHeight * k - kBarHeight});
        },
        Ease::OutCubic, {}, 0.0f, true, this);
}

void CutsceneView::Close() {
    if (dialogue) dialogue->SetActive(false);
    if (narration) narration->gameObject().SetActive(false);
    if (continueMark) continueMark->SetActive(false);
    Tween::KillOwner(this);
    engine::Weak<CutsceneView> self(this);
    Tween::Run(
        0.4f,
        [self](float k) {
            CutsceneView* v = self.Get();
            if (!v) return;
            k = std::clamp(k, 0.0f, 1.0f);
            if (v->topBar) v->topBar->SetAnchoredPosition({0, kBarHeight * k});
            if (v->bottomBar) v->bottomBar->SetAnchoredPosition({0, -kBarHeight * k});
        },
        Ease::InQuad,
        [self] {
            CutsceneView* v = self.Get();
            if (!v) return;
            // Another cutscene may be playing by the time the slide ends, and hiding the view
            // would then take its frame away. With no manager left, the view is hidden.
            StoryManager* s = v->story.Get();
            if (!s || !s->Playing()) v->gameObject().SetActive(false);
        },
        0.0f, true, this);
}

engine::Task<> CutsceneView::FadeTo(float alpha, float seconds) {
    if (!fade) co_return;
    const float from = fade->Color().w;
    float t = 0.0f;
    fade->gameObject().SetActive(true);
    // Time is added before the colour is set, so the first step already moves. Fading from 1 to 0
    // over 0.5 seconds gives k = 0.5 and opacity 0.5 at t = 0.25. With zero seconds the loop is
    // skipped, so nothing is divided by zero and the target applies at once.
    while (t < seconds) {
        t += engine::Time::UnscaledDeltaTime();
        const float k = std::clamp(t / seconds, 0.0f, 1.0f);
        fade->SetColor({0, 0, 0, from + (alpha - from) * k});
        co_await engine::NextFrame();
    }
    fade->SetColor({0, 0, 0, alpha});
    // Input blocking changes only here, after the last step; during the fade the image keeps the
    // setting it had before.
    fade->SetRaycastTarget(alpha > 0.5f);
}

void CutsceneView::SetLine(const Speaker* speaker, const std::string& text) {
    if (dialogue) dialogue->SetActive(speaker != nullptr && !HideText);
    if (speaker) {
        if (narration) narration->gameObject().SetActive(false);
        current_ = lineText;
        if (nameText) {
            nameText->SetText(speaker->displayName);
            nameText->SetColor(speaker->nameColor);
        }
        if (portrait) {
            // Speakers without an authored portrait get a painted one in
            // their figure's colours.
            const std::string sprite = speaker->portrait.empty()
                                           ? PortraitPainter::Ensure(speaker->id, speaker->nameColor)
                                           : speaker->portrait;
            // The cast picks the pointer overload of SetSprite, since a bare nullptr could also
            // match the one taking a name.
            if (sprite.empty()) portrait->SetSprite(static_cast<const engine::Sprite*>(nullptr));
            else portrait->SetSprite(sprite);
            // A name that yields no sprite disables the image as well. The initial below reads
            // this state, so the portrait must be settled first.
            portrait->SetEnabled(portrait->GetSprite() != nullptr);
            Tween::Punch(&portrait->transform(), 0.12f, 0.25f, true);
        }
        if (portraitFrame) portraitFrame->SetColor(speaker->nameColor);
        if (portraitInitial) {
            // Without a portrait the frame shows the name's first character.
            const bool none = !portrait || !portrait->Enabled();
            portraitInitial->SetText(none ? FirstCharacter(speaker->displayName) : std::string());
            portraitInitial->SetColor(speaker->nameColor);
        }
    } else {
        if (narration) narration->gameObject().SetActive(!HideText);
        current_ = narration;
    }
    // The text is set even while HideText keeps the label hidden, because Reveal takes its length
    // from the label and the timing must stay the same. The count goes back to 0 so that the new
    // line does not start out readable.
    if (current_) {
        current_->SetText(text);
        current_->SetVisibleCharacters(0);
    }
    if (continueMark) continueMark->SetActive(false);
}

bool CutsceneView::Reveal(int count) {
    if (!current_) return true;
    const int total = current_->CharacterCount();
    // A negative visible count stands for the whole text, so it is turned into the total before
    // the comparison.
    const int before = current_->VisibleCharacters() < 0 ? total : current_->VisibleCharacters();
    const int shown = std::clamp(count, 0, total);
    current_->SetVisibleCharacters(shown);
    // The blip needs progress and a shown count divisible by 3: going from 2 to 3 plays it,
    // repeating 3 does not, and a jump from 2 to 7 is silent because only the count reached is
    // tested.
    if (shown > before && shown % 3 == 0) UISound::Play("typeBlip", 0.25f, 0.1f);
    return count >= total;
}

void CutsceneView::ShowContinue(bool on) {
    // A lone continue mark over a text-free trailer frame would look broken.
    on = on && !HideText;
    // The state is compared first, so repeated calls with the same value do not toggle the object
    // again.
    if (continueMark && continueMark->ActiveSelf() != on) continueMark->SetActive(on);
}

bool CutsceneView::IsOverSkip(glm::vec2 screen) const {
    // A hidden button still has a rectangle, so without this test a tap in that corner would count
    // as a skip.
    if (!skipButton || !skipButton->gameObject().ActiveInHierarchy()) return false;
    auto* rt = skipButton->gameObject().GetComponent<engine::RectTransform>();
    return rt && rt->ScreenRect().Contains(screen);
}

}  // namespace game
