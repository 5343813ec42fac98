#pragma once
// SettingsIcons: the procedural sprites of the settings panel and the view
// tools (and the mode bar's tabs) — a loudspeaker with sound waves ("ui/sound_on"), a crossed-out
// loudspeaker ("ui/sound_off"), a four-way pan cross ("ui/view_pan") and a
// circling arrow ("ui/view_orbit"). White, so images tint them.
//
// Ensure() registers the ones not yet registered (idempotent, main thread).

namespace game {

class SettingsIcons {
public:
    static constexpr const char* kSoundOn = "ui/sound_on";
    static constexpr const char* kSoundOff = "ui/sound_off";
    static constexpr const char* kPan = "ui/view_pan";
    static constexpr const char* kOrbit = "ui/view_orbit";
    // Nine-slice tab faces: the selected tab (warm orange) and the others
    // (slate), drawn in their own colours (tint white).
    static constexpr const char* kTabOn = "ui/tab_on";
    static constexpr const char* kTabOff = "ui/tab_off";

    static void Ensure();
};

}  // namespace game
