#pragma once
// UIPopup: base of every window that opens over the game.
//
// Open fades the group in (0.15 s) and springs the window from 0.7 to full
// size (0.35 s, OutBack); Close fades out (0.15 s) while the window shrinks
// to 0.8 (InBack) and deactivates the object at the end of the fade unless
// the popup was reopened meanwhile. All animation runs on unscaled time.
// The open and close sounds play only while a game hub exists.
//
// OpenCount is one count for the whole process (it survives scene
// reloads): Open on a closed popup adds 1, Close on an open popup or the
// destruction of an open popup takes 1, never below 0. Open on an open
// popup changes nothing but calls OnOpened again (callers refresh a popup
// that way).
//
// The set-up hook (Awake) hides a popup that is not open, so every popup is
// hidden after scene start; a popup first activated by Open sees IsOpen
// already true and stays visible. Derived popups call the base Awake first
// and then wire their buttons.
//
// `group` is required; `window` may be absent (only the fade runs).

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class GameManager;

class UIPopup : public engine::Component {
public:
    // --- Authored references -----------------------------------------------
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* window = nullptr;

    // --- State ---------------------------------------------------------------
    static int OpenCount() { return openCount_; }
    // Tests and reload repair; negative values store 0.
    static void SetOpenCount(int n) { openCount_ = n < 0 ? 0 : n; }
    bool IsOpen() const { return isOpen_; }
    static GameManager* GM();

    // --- Operations ----------------------------------------------------------
    void Awake() override;
    virtual void Open();
    virtual void Close();
    // Whether the back key (Escape) may close this popup. The reveal, offline,
    // catch and escaped-fish popups answer false: they need an answer.
    virtual bool ClosesOnBack() const { return true; }
    void OnDestroy() override;

protected:
    virtual void OnOpened() {}
    virtual void OnClosed() {}

private:
    bool isOpen_ = false;
    static inline int openCount_ = 0;
};

}  // namespace game
