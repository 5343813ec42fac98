/*
 * Connects two arrow buttons to a stepper function and a value label to a reader function, so the
 * row itself stores no option value.
 */
#include "UI/OptionRow.h"

#include "UI/UISound.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace game {

void OptionRow::Awake() {
    engine::Weak<OptionRow> self(this);
    if (left)
        left->OnClick().AddListener([self] {
            if (OptionRow* r = self.Get()) r->Step(-1);
        });
    if (right)
        right->OnClick().AddListener([self] {
            if (OptionRow* r = self.Get()) r->Step(+1);
        });
}

void OptionRow::Bind(const std::string& text, std::function<std::string()> reader, std::function<void(int)> stepper) {
    if (label) label->SetText(text);
    read_ = std::move(reader);
    step_ = std::move(stepper);
    Refresh();
}

void OptionRow::Refresh() {
    if (read_ && value) value->SetText(read_());
}

void OptionRow::Step(int d) {
    // A press before Bind has supplied a stepper does nothing and makes no sound.
    if (!step_) return;
    step_(d);
    UISound::Play("click", 0.7f, 0.05f);
}

}  // namespace game
