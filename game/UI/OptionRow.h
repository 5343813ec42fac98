#pragma once
// OptionRow: a settings row "label   ‹ value ›".
//
// The arrows call Step(−1) and Step(+1). Bind sets the label text and the
// two functions (the reader gives the value text, the stepper changes the
// option) and refreshes. Step calls the stepper and clicks; it does not
// refresh: the owner refreshes all rows, since one option may change
// another.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace game {

class OptionRow : public engine::Component {
public:
    engine::TextLabel* label = nullptr;
    engine::TextLabel* value = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;

    void Awake() override;
    void Bind(const std::string& text, std::function<std::string()> reader, std::function<void(int)> stepper);
    void Refresh();
    void Step(int d);

private:
    std::function<std::string()> read_;
    std::function<void(int)> step_;
};

}  // namespace game
