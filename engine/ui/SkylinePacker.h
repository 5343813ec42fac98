#pragma once
// SkylinePacker: places rectangles in a fixed-size bin along a skyline (the
// height in use over each run of columns). A rectangle goes where its
// bottom ends highest up, leftmost on ties, resting on whatever lies below
// that spot, so the bin fills from the top with few gaps. Rectangles are
// never freed one by one; Clear empties the bin.

#include <vector>

namespace engine {

class SkylinePacker {
public:
    SkylinePacker(int width, int height) : width_(width), height_(height) {}
    // Top-left corner of a w x h rectangle; false when it does not fit.
    bool Place(int w, int h, int& x, int& y);
    void Clear() { sky_.clear(); }

private:
    // Columns [x, x + width) are used down to row y (exclusive).
    struct Span {
        int x, y, width;
    };
    int width_, height_;
    std::vector<Span> sky_;  // left to right, covering the bin's width once used
};

}  // namespace engine
