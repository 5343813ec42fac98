#pragma once
// LayerCell: an integer raft cell with its storey (x, y, z = layer), saved
// as {"x","y","z"}.

namespace game {

struct LayerCell {
    int x = 0;
    int y = 0;
    int z = 0;

    bool operator==(const LayerCell&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

}  // namespace game
