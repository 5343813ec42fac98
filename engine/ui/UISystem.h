#pragma once
// UISystem: the per-frame entry points of the UI.
//
// The app loop calls, each frame:
//   UISystem::ProcessInput(scene);              before Scene::Tick
//   UISystem::Render(scene, draw, w, h);         after the 3D frame
// ProcessInput lays the canvases out and turns engine::Input (the mouse,
// or the first touch when any touch is down) into pointer events: enter,
// exit, press, release, click, drag begin / drag / drag end and wheel (see
// PointerHandlers.h). A drag starts once the pointer has moved
// DragThreshold pixels from the press; if the drag goes to another element
// than the press (a scroll view under a button), the press is released and
// will not click. Render lays out, builds one draw list for all canvases in
// sorting order (usually one draw call per canvas or fewer), uploads new
// atlas pixels and submits the list.
//
// Raycasts test every active, enabled raycast-target graphic by its
// rectangle, clipped by RectMasks, skipping subtrees under a CanvasGroup
// that does not block raycasts; higher canvases first, then later siblings
// above earlier ones, children above their parent. None of the queries
// allocate once their scratch storage has grown.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"

namespace engine {

class Scene;
class GameObject;
class Graphic;
class Canvas;

struct UIRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the sorting canvas that was hit
};

class UISystem {
public:
    // Per-frame entry points.
    static void ProcessInput(Scene& scene);
    static void Render(Scene& scene, IDraw2D& draw, int width, int height);
    // Fitters and layout groups of every canvas (both entry points do it).
    static void UpdateLayout(Scene& scene);

    // Queries.
    // Every hit under a screen point, topmost first; returns the count.
    static int Raycast(Scene& scene, glm::vec2 screen, std::vector<UIRaycastHit>& out);
    // The topmost hit object, or nullptr.
    static GameObject* RaycastTop(Scene& scene, glm::vec2 screen);
    static bool IsPointerOverUI(Scene& scene, glm::vec2 screen);
    // Against Scene::Current(); false without a scene.
    static bool IsPointerOverUI(glm::vec2 screen);

    // Tuning and state.
    static float DragThreshold() { return dragThreshold_; }
    static void SetDragThreshold(float px) { dragThreshold_ = px; }
    // Forgets the pointer's press, drag and hover (scene reload, tests).
    static void ResetPointer();
    // The list last submitted, and its draw calls.
    static const DrawList2D& LastDrawList();
    static int LastDrawCalls();

private:
    static inline float dragThreshold_ = 10.0f;
};

}  // namespace engine
