#pragma once
// CutsceneView: the film frame of a cutscene, part of the interface: two
// letterbox bars, the dialogue box (portrait in a coloured frame, the
// speaker's name and the typed line), a narration label for lines without
// a speaker, the continue mark, the skip button and a full-screen black
// image for fades.
//
// The story player drives it: Open slides the bars in (0.5 s OutCubic),
// Close slides them out (0.4 s InQuad) and then hides the view unless a
// cutscene plays again; FadeTo eases the black image's opacity and lets it
// block input only while it is mostly opaque; SetLine prepares a line with
// no characters shown and Reveal types it, with a soft blip on every third
// character. All of its animation runs on unscaled time.
//
// HideText (trailer capture) keeps the skip button, the dialogue box, the
// narration and the continue mark hidden without changing any timing. Create builds the
// widgets under a UI parent; the view starts inactive.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class StoryManager;
struct Speaker;

class CutsceneView : public engine::Component {
public:
    // Bar height and slide distance, in canvas units.
    static constexpr float kBarHeight = 130.0f;
    static constexpr const char* kSkipCaption = "跳过";

    // --- Authored widgets ----------------------------------------------------
    engine::RectTransform* topBar = nullptr;
    engine::RectTransform* bottomBar = nullptr;
    engine::GameObject* dialogue = nullptr;
    engine::Image* portrait = nullptr;
    engine::Image* portraitFrame = nullptr;
    // The speaker's first character, shown in the frame when there is no
    // portrait sprite (may be absent).
    engine::TextLabel* portraitInitial = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* lineText = nullptr;
    engine::TextLabel* narration = nullptr;
    engine::GameObject* continueMark = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Image* fade = nullptr;
    // The story manager whose skip the button sets.
    engine::Weak<StoryManager> story;

    // Trailer capture: no skip button, dialogue box or narration.
    static inline bool HideText = false;

    // Builds the view's widgets under `parent` (a stretched UI element).
    static CutsceneView* Create(engine::GameObject& parent);

    // --- Operations ------------------------------------------------------------
    void Open();
    void Close();
    // Eases the fade image from its opacity to `alpha` over `seconds` of
    // unscaled time; the image then blocks input exactly when alpha > 0.5.
    engine::Task<> FadeTo(float alpha, float seconds);
    // Prepares a line (speaker nullptr: narration) with nothing shown yet.
    void SetLine(const Speaker* speaker, const std::string& text);
    // Shows min(count, characters) characters of the current line; true
    // once count covers the whole line (at once when there is no line).
    bool Reveal(int count);
    void ShowContinue(bool on);
    bool IsOverSkip(glm::vec2 screen) const;

    // --- State (read-only) ---------------------------------------------------------
    engine::TextLabel* Current() const { return current_; }
    float FadeAlpha() const;

    void Awake() override;

private:
    engine::TextLabel* current_ = nullptr;
    bool wired_ = false;
};

}  // namespace game
