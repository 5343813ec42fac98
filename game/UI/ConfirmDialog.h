#pragma once
// ConfirmDialog: "are you sure?" with a confirm and a cancel button.
//
// Show sets the title, body and confirm texts, keeps the callback and
// opens. Confirm takes the callback, clears it, closes and then runs it (so
// it may open another popup); cancel, the back key or any other close
// discards it: a dialog closed without confirming never runs the callback,
// even when reopened later.

#include <functional>
#include <string>

#include "UI/UIPopup.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace game {

class ConfirmDialog : public UIPopup {
public:
    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* bodyText = nullptr;
    engine::Button* yesButton = nullptr;
    engine::TextLabel* yesText = nullptr;
    engine::Button* noButton = nullptr;

    void Awake() override;
    void Show(const std::string& title, const std::string& body, const std::string& yes, std::function<void()> confirmed);
    void Confirm();
    void Cancel();
    bool HasPending() const { return static_cast<bool>(onYes_); }

protected:
    void OnClosed() override { onYes_ = nullptr; }

private:
    std::function<void()> onYes_;
};

}  // namespace game
