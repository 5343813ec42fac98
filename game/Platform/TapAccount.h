#pragma once
// TapAccount: the platform's record of a signed-in player.
//
// The open id identifies the player to the compliance service; it is
// personal data and never goes into a log line.

#include <optional>
#include <string>

namespace game {

struct TapAccount {
    std::string openId;
    // Display name; none when the platform gave no name.
    std::optional<std::string> name;
};

}  // namespace game
