#pragma once
// GridCell: an integer raft cell (x, y), saved as {"x","y"}.

namespace game {

struct GridCell {
    int x = 0;
    int y = 0;

    bool operator==(const GridCell&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

}  // namespace game
