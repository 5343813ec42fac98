/*
 * Ties the sound bank's role names to the library's clip fields through one table of names and
 * member pointers. Filling the library, finding a field by name, listing the roles and testing for
 * emptiness all walk that table, so a clip field without an entry would stay unfilled and be
 * overlooked by each of them. The early-role lists and the choice of relic sound are written out
 * separately.
 */
#include "Audio/SoundLibrary.h"

#include <utility>

#include "engine/audio/SoundBank.h"

namespace game {
namespace {

using Member = SoundLibrary::Clip SoundLibrary::*;

// Role name -> field, in field order. The names are the bank's roles.
const std::vector<std::pair<std::string, Member>>& Table() {
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid. Member pointers name a field rather than an address, which lets one table serve
    // every library object.
    static const std::vector<std::pair<std::string, Member>> table = {
        {"musicMain", &SoundLibrary::musicMain},
        {"musicBattle", &SoundLibrary::musicBattle},
        {"ambienceOcean", &SoundLibrary::ambienceOcean},
        {"ambienceRain", &SoundLibrary::ambienceRain},
        {"musicDeep", &SoundLibrary::musicDeep},
        {"ambienceUnderwater", &SoundLibrary::ambienceUnderwater},
        {"click", &SoundLibrary::click},
        {"open", &SoundLibrary::open},
        {"close", &SoundLibrary::close},
        {"error", &SoundLibrary::error},
        {"upgrade", &SoundLibrary::upgrade},
        {"levelUp", &SoundLibrary::levelUp},
        {"coin", &SoundLibrary::coin},
        {"hookThrow", &SoundLibrary::hookThrow},
        {"hookReel", &SoundLibrary::hookReel},
        {"splashSmall", &SoundLibrary::splashSmall},
        {"splashBig", &SoundLibrary::splashBig},
        {"collectPop", &SoundLibrary::collectPop},
        {"collectWood", &SoundLibrary::collectWood},
        {"collectScrap", &SoundLibrary::collectScrap},
        {"bottle", &SoundLibrary::bottle},
        {"chestOpen", &SoundLibrary::chestOpen},
        {"rescue", &SoundLibrary::rescue},
        {"build", &SoundLibrary::build},
        {"expand", &SoundLibrary::expand},
        {"sharkBite", &SoundLibrary::sharkBite},
        {"sharkWarning", &SoundLibrary::sharkWarning},
        {"hit", &SoundLibrary::hit},
        {"enemyDie", &SoundLibrary::enemyDie},
        {"cannon", &SoundLibrary::cannon},
        {"explosion", &SoundLibrary::explosion},
        {"harpoon", &SoundLibrary::harpoon},
        {"pirateHorn", &SoundLibrary::pirateHorn},
        {"thunder", &SoundLibrary::thunder},
        {"relicRare", &SoundLibrary::relicRare},
        {"relicEpic", &SoundLibrary::relicEpic},
        {"relicLegend", &SoundLibrary::relicLegend},
        {"relicMythic", &SoundLibrary::relicMythic},
        {"diveIn", &SoundLibrary::diveIn},
        {"diveOut", &SoundLibrary::diveOut},
        {"bubble", &SoundLibrary::bubble},
        {"zap", &SoundLibrary::zap},
        {"oxygenWarning", &SoundLibrary::oxygenWarning},
        {"musicStory", &SoundLibrary::musicStory},
        {"typeBlip", &SoundLibrary::typeBlip},
        {"meow", &SoundLibrary::meow},
        {"researchDone", &SoundLibrary::researchDone},
        {"shipHorn", &SoundLibrary::shipHorn},
        {"shopBell", &SoundLibrary::shopBell},
        {"wallBuild", &SoundLibrary::wallBuild},
        {"musicFishing", &SoundLibrary::musicFishing},
        {"musicVoyage", &SoundLibrary::musicVoyage},
        {"castWhoosh", &SoundLibrary::castWhoosh},
        {"lureSplash", &SoundLibrary::lureSplash},
        {"reelLoop", &SoundLibrary::reelLoop},
        {"biteTug", &SoundLibrary::biteTug},
        {"lineSnap", &SoundLibrary::lineSnap},
        {"fishSplash", &SoundLibrary::fishSplash},
        {"catchFanfare", &SoundLibrary::catchFanfare},
        {"catchLegend", &SoundLibrary::catchLegend},
    };
    return table;
}

}  // namespace

SoundLibrary SoundLibrary::FromBank(const engine::SoundBank& bank) {
    SoundLibrary lib;
    // Each pair writes one field: the entry "coin" stores the bank's clip for that name in
    // lib.coin.
    for (const auto& [name, member] : Table()) lib.*member = bank.Get(name);
    return lib;
}

const std::vector<std::string>& SoundLibrary::RoleNames() {
    // Derived from the table on the first call, so the names cannot drift from the fields or their
    // order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Table()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

const std::vector<std::string>& SoundLibrary::FirstHeard() {
    // These strings must match table names exactly; the compiler cannot catch a misspelt role.
    static const std::vector<std::string> roles = {"ambienceOcean", "click", "splashBig"};
    return roles;
}

const std::vector<std::string>& SoundLibrary::HeardSoon() {
    static const std::vector<std::string> roles = {"musicMain", "ambienceRain"};
    return roles;
}

SoundLibrary::Clip* SoundLibrary::Field(const std::string& role) {
    // The match is exact and case-sensitive. A known role whose clip is absent still gives a
    // non-null pointer to an empty field, so callers must test the pointer and the clip
    // separately. The pointer refers into this object and must not outlive it.
    for (const auto& [name, member] : Table())
        if (name == role) return &(this->*member);
    return nullptr;
}

const SoundLibrary::Clip* SoundLibrary::Field(const std::string& role) const {
    // Casting const away is sound here because the other overload changes nothing and the result
    // is made const again.
    return const_cast<SoundLibrary*>(this)->Field(role);
}

const SoundLibrary::Clip& SoundLibrary::RelicSound(RelicQuality q) const {
    switch (q) {
    case RelicQuality::Blue: return relicRare;
    case RelicQuality::Purple: return relicEpic;
    case RelicQuality::Gold: return relicLegend;
    default: return relicMythic;
    }
}

bool SoundLibrary::Empty() const {
    // One clip is enough to count as filled. AudioManager::Awake relies on this: a library in
    // which the scene builder set even a single field is kept as it is and not replaced from the
    // bank.
    for (const auto& entry : Table())
        if (this->*entry.second) return false;
    return true;
}

}  // namespace game
