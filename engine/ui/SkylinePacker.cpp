/*
 * Packs rectangles by tracking how deep each run of columns is filled. Place tries the left edge
 * of each span as a position, takes the best, then rewrites sky_ so its spans stay sorted and
 * cover the width without gaps or overlaps. A failed Place leaves the outputs unset.
 */
#include "engine/ui/SkylinePacker.h"

#include <algorithm>
#include <cstddef>

namespace engine {

bool SkylinePacker::Place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    if (sky_.empty()) sky_.push_back({0, 0, width_});
    size_t best = sky_.size();
    int bestY = 0, bestBottom = height_ + 1;
    for (size_t i = 0; i < sky_.size(); ++i) {
        // Spans are sorted by x, so the later ones would overshoot too.
        if (sky_[i].x + w > width_) break;
        int top = 0;
        for (size_t j = i; j < sky_.size() && sky_[j].x < sky_[i].x + w; ++j) top = std::max(top, sky_[j].y);
        // The strict comparison keeps the leftmost spot on ties.
        if (top + h <= height_ && top + h < bestBottom) {
            best = i;
            bestY = top;
            bestBottom = top + h;
        }
    }
    if (best == sky_.size()) return false;
    x = sky_[best].x;
    y = bestY;
    // The new span covers [x, x + w); the spans it reaches are cut back.
    const int end = x + w;
    size_t j = best;
    while (j < sky_.size() && sky_[j].x + sky_[j].width <= end) ++j;
    // A 4 x 3 rectangle in an empty bin 10 wide cuts {0, 0, 10} to {4, 0, 6} and inserts {0, 3, 4}
    // before it.
    if (j < sky_.size() && sky_[j].x < end) {
        sky_[j].width -= end - sky_[j].x;
        sky_[j].x = end;
    }
    sky_.erase(sky_.begin() + static_cast<std::ptrdiff_t>(best), sky_.begin() + static_cast<std::ptrdiff_t>(j));
    sky_.insert(sky_.begin() + static_cast<std::ptrdiff_t>(best), {x, bestBottom, w});
    // Neighbours at the same height become one span.
    for (size_t k = best > 0 ? best - 1 : 0; k + 1 < sky_.size() && k <= best + 1;) {
        if (sky_[k].y == sky_[k + 1].y) {
            sky_[k].width += sky_[k + 1].width;
            sky_.erase(sky_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        } else {
            // Advances only without a merge, so a widened span is compared with its next neighbour
            // too.
            ++k;
        }
    }
    return true;
}

}  // namespace engine
