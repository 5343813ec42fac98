#pragma once
// Canvas: the root of a tree of UI elements drawn as a screen-space overlay.
//
// Root canvases draw after the 3D frame in ascending SortingOrder (equal
// orders in the order they were enabled); a higher order also takes pointer
// input first. A canvas below another canvas is part of its parent's
// drawing unless it sets OverrideSorting, in which case it is drawn and hit
// with its own order (a popup layer inside a panel tree).
//
// Enabled canvases register themselves so the UI system finds them without
// walking the scene.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // No canvas above it in the hierarchy.
    bool IsRootCanvas() const;
    // Drawn as its own layer: a root canvas or one with OverrideSorting.
    bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting_; }
    // The topmost canvas this one belongs to.
    Canvas* RootCanvas();
    // Canvas units to pixels: from the CanvasScaler of the root canvas, 1
    // without one.
    float ScaleFactor() const;

    // Every enabled canvas of every scene, in enabling order.
    static const std::vector<Canvas*>& Registered() { return registry_; }

    ~Canvas() override { Unregister(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    static inline std::vector<Canvas*> registry_;
};

}  // namespace engine
