#pragma once
// WarehouseCell: the built-in look of an item cell of the warehouse and the
// shop — a quality-coloured frame around a dark face with the icon, the
// name along the bottom, the count at the top right, a gold selection ring
// behind the frame and a green "equipped" tick at the top left.

#include <string>
#include <vector>

namespace engine {
class Template;
class Transform;
}

namespace game {

class ItemCell;
class ItemDefinition;

class WarehouseCell {
public:
    static constexpr float kSize = 150;

    // A template whose root carries a fully wired ItemCell.
    static const engine::Template& DefaultTemplate();
    // The item's sprite name, or a built-in icon of its category when the
    // item names none.
    static std::string IconName(const ItemDefinition& d);
    // Cell i of a panel's kept cells, shown: cells are copied from tmpl
    // (the default look when null) under parent the first time they are
    // needed and kept; nullptr when the template makes no ItemCell.
    static ItemCell* Take(std::vector<ItemCell*>& cells, int i, const engine::Template* tmpl,
                          engine::Transform& parent);
};

}  // namespace game
