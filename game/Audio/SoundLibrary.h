#pragma once
// SoundLibrary: every clip of the game, one field per role.
//
// The game ships no recorded audio: the clips are synthesised (or read from
// the sound cache) into engine::SoundBank under role names; a clip may still
// be in the making when the library takes it and plays once it is ready.
// FromBank fills each field from the role of the same name. A role the bank
// lacks leaves its field null; AudioManager skips null clips silently, and
// callers of optional clips choose a fixed replacement with Or(clip,
// fallback).

#include <string>
#include <vector>

#include "Data/Enums.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class SoundBank;
}

namespace game {

class SoundLibrary {
public:
    using Clip = engine::AudioClipPtr;

    // Music and ambience.
    Clip musicMain, musicBattle, ambienceOcean, ambienceRain, musicDeep, ambienceUnderwater;
    // Interface.
    Clip click, open, close, error, upgrade, levelUp, coin;
    // Hooks and salvage.
    Clip hookThrow, hookReel, splashSmall, splashBig, collectPop, collectWood, collectScrap, bottle, chestOpen,
        rescue;
    // Building.
    Clip build, expand;
    // Combat and weather.
    Clip sharkBite, sharkWarning, hit, enemyDie, cannon, explosion, harpoon, pirateHorn, thunder;
    // Relics by quality (see RelicSound).
    Clip relicRare, relicEpic, relicLegend, relicMythic;
    // Diving.
    Clip diveIn, diveOut, bubble, zap, oxygenWarning;
    // Story, raft life and research.
    Clip musicStory, typeBlip, meow, researchDone, shipHorn, shopBell, wallBuild;
    // Fishing and voyages.
    Clip musicFishing, musicVoyage, castWhoosh, lureSplash, reelLoop, biteTug, lineSnap, fishSplash, catchFanfare,
        catchLegend;

    // The library over a bank: each field takes the bank's clip of the same
    // role name (null when the bank has none).
    static SoundLibrary FromBank(const engine::SoundBank& bank);
    // The role names, in field order.
    static const std::vector<std::string>& RoleNames();
    // For a bank made in the background: the roles heard first (the sea
    // under the title screen and its start press), made before all others,
    // and those heard soon after (the music play begins with, the rain),
    // made right after the short effects.
    static const std::vector<std::string>& FirstHeard();
    static const std::vector<std::string>& HeardSoon();
    // The field of a role name, nullptr for an unknown name.
    Clip* Field(const std::string& role);
    const Clip* Field(const std::string& role) const;

    // The sound of a relic quality: Blue -> relicRare, Purple -> relicEpic,
    // Gold -> relicLegend, any other -> relicMythic.
    const Clip& RelicSound(RelicQuality q) const;
    // An optional clip or, when it is absent, its fixed replacement.
    static const Clip& Or(const Clip& clip, const Clip& fallback) { return clip ? clip : fallback; }
    // True when no field holds a clip.
    bool Empty() const;
};

}  // namespace game
