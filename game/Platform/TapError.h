#pragma once
// TapError: a failed platform request.

#include <string>

namespace game {

struct TapError {
    // Cancelled: the player closed the platform's screen.
    enum class Kind { Failed, Cancelled };
    Kind kind = Kind::Failed;
    // The platform's own text; may carry personal data, so log lines only
    // use it through LogRedactor.
    std::string message;

    static TapError Cancelled(std::string m = "task cancelled") { return {Kind::Cancelled, std::move(m)}; }
    static TapError Failed(std::string m) { return {Kind::Failed, std::move(m)}; }
};

}  // namespace game
