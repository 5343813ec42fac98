#pragma once
// LinkSlot: one named slot of a links object (SeaLinks, RaftLinks, UILinks,
// BuildLinks, CombatLinks, BuildingInfoLinks) or of a component's hooks,
// as the scene's wiring check sees it.
//
// Each links object lists all of its slots through Slots() and declares
// their number in kSlotCount; a static assertion on the class's size fails
// the build when a slot is added without raising the count, and the wiring
// test fails when the list and the count differ, so a new slot cannot
// escape the check. A slot
// the assembled game leaves empty on purpose is marked optional in the
// list and says why in its declaration.

#include <functional>
#include <string>
#include <vector>

namespace game {

struct LinkSlot {
    std::string name;  // "SeaLinks.modalOpen"
    bool filled = false;
    bool optional = false;
};

// Builds a slot list: Add (or Required) for a slot the game must fill,
// Optional for one it may leave empty.
class LinkSlotList {
public:
    explicit LinkSlotList(std::string owner) : owner_(std::move(owner)) {}

    template <class Sig>
    LinkSlotList& Add(const char* name, const std::function<Sig>& slot) {
        return Required(name, static_cast<bool>(slot));
    }
    LinkSlotList& Required(const char* name, bool filled) {
        slots_.push_back({owner_ + "." + name, filled, false});
        return *this;
    }
    LinkSlotList& Optional(const char* name, bool filled) {
        slots_.push_back({owner_ + "." + name, filled, true});
        return *this;
    }
    std::vector<LinkSlot> Take() { return std::move(slots_); }

private:
    std::string owner_;
    std::vector<LinkSlot> slots_;
};

}  // namespace game
