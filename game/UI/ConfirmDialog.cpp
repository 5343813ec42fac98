/*
 * Awake leads the two buttons to Confirm and Cancel, and onYes_ is the state they share: Show
 * fills it and each way out empties it.
 */
#include "UI/ConfirmDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace game {

void ConfirmDialog::Awake() {
    UIPopup::Awake();
    engine::Weak<ConfirmDialog> self(this);
    if (yesButton)
        yesButton->OnClick().AddListener([self] {
            if (ConfirmDialog* d = self.Get()) d->Confirm();
        });
    if (noButton)
        noButton->OnClick().AddListener([self] {
            if (ConfirmDialog* d = self.Get()) d->Cancel();
        });
}

void ConfirmDialog::Show(const std::string& title, const std::string& body, const std::string& yes,
                         std::function<void()> confirmed) {
    if (titleText) titleText->SetText(title);
    if (bodyText) bodyText->SetText(body);
    if (yesText) yesText->SetText(yes);
    onYes_ = std::move(confirmed);
    Open();
}

void ConfirmDialog::Confirm() {
    // The callback moves to a local because closing clears onYes_, and because run may call Show
    // and store a new callback that must survive.
    std::function<void()> run = std::move(onYes_);
    // A moved-from std::function has an unspecified value, so HasPending needs this explicit
    // reset.
    onYes_ = nullptr;
    Close();
    if (run) run();
}

void ConfirmDialog::Cancel() {
    onYes_ = nullptr;
    Close();
}

}  // namespace game
