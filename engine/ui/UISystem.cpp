/*
 * Lays out, draws and sends pointer events to the UI object trees under a scene's canvases. Every
 * pass starts by collecting the sorting canvases in drawing order. Render walks them forward and
 * turns graphics into one draw list, while hit testing walks the same trees backward so that what
 * was drawn last is found first. ProcessInput compares the current pointer with the state kept
 * from its previous call and derives hover, press, drag, click and scroll events from the
 * difference. Both the scratch buffers and the pointer state are single process-wide instances, so
 * passes must not overlap.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UIShapes.h"

namespace engine {

namespace {

// Scratch storage kept for the whole process so frames do not allocate.
struct Frame {
    // Refilled by layout, raycast and render alike, so its contents last only until the next
    // CollectCanvases call.
    std::vector<Canvas*> canvases;
    std::vector<UIRaycastHit> hits;
    DrawList2D list;
    UIMeshBuilder builder;
    int drawCalls = 0;
};

Frame& F() {
    static Frame f;
    return f;
}

// What one ProcessInput call must remember for the next. The targets are held weakly because
// objects may go away between frames, so each Get() result is checked for null before use.
struct Pointer {
    Weak<GameObject> hovered, pressed, clickTarget, dragTarget;
    bool down = false, dragging = false, eligibleForClick = false, wasTouch = false;
    glm::vec2 pressPos{0.0f}, lastPos{0.0f};
    bool hasLast = false;
};

Pointer& P() {
    static Pointer p;
    return p;
}

// Sorting canvases of a scene in drawing order (ascending sorting order,
// ties in enabling order).
void CollectCanvases(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::Registered()) {
        if (&c->scene() != &scene || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
        if (!c->IsSortingRoot()) continue;
        if (!c->gameObject().GetComponent<RectTransform>()) continue;
        out.push_back(c);
    }
    // The strict comparison leaves equal orders alone: orders 1, 0, 1 become 0, 1, 1 with the two
    // 1s still in enabling order.
    for (size_t i = 1; i < out.size(); ++i)  // insertion sort: stable, no allocation
        for (size_t j = i; j > 0 && out[j - 1]->SortingOrder() > out[j]->SortingOrder(); --j) std::swap(out[j - 1], out[j]);
}

// The tree walks stop at such a child, because it is sorted as a canvas of its own and not as part
// of its parent.
bool IsNestedSortingCanvas(GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->Enabled() && c->OverrideSorting() && !c->IsRootCanvas();
}

// Group alphas multiply down the tree: 0.5 from the parent and 0.4 here give 0.2. A group that
// ignores its parents restarts at its own 0.4, and a missing or disabled group passes the parent's
// value through.
float GroupAlpha(GameObject& go, float parentAlpha) {
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->Enabled()) return g->IgnoreParentGroups() ? g->Alpha() : parentAlpha * g->Alpha();
    return parentAlpha;
}

// Only an enabled group with blocking turned off lets the pointer through; no group at all counts
// as blocking.
bool GroupBlocks(GameObject& go) {
    auto* g = go.GetComponent<CanvasGroup>();
    return !(g && g->Enabled() && !g->BlocksRaycasts());
}

bool HasMask(GameObject& go) {
    auto* m = go.GetComponent<RectMask>();
    return m && m->Enabled();
}

// Axis-aligned box around the four transformed corners. For a rotated rectangle it is larger than
// the shape itself: a 2 by 2 square turned 45 degrees gives a box about 2.83 wide, so a rotated
// mask clips to that box.
UIRect ScreenBounds(const UIRect& r, const glm::mat3& world) {
    glm::vec2 c[4] = {uimath::Apply(world, {r.XMin(), r.YMin()}), uimath::Apply(world, {r.XMin(), r.YMax()}),
                      uimath::Apply(world, {r.XMax(), r.YMax()}), uimath::Apply(world, {r.XMax(), r.YMin()})};
    glm::vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) lo = glm::min(lo, c[i]), hi = glm::max(hi, c[i]);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Starting state of a sorting canvas: its rectangle, matrix, inherited
// alpha and hit blocking.
void CanvasStart(Canvas& c, UIRect& rect, glm::mat3& world, float& alpha, bool& blocks) {
    // Not checked for null: CollectCanvases only lets through canvases that have a RectTransform.
    RectTransform* rt = c.gameObject().GetComponent<RectTransform>();
    rt->ComputeWorld(rect, world);
    alpha = 1.0f;
    blocks = true;
    // Resolving starts at the parent, so the canvas's own group is not included. Callers must
    // apply it themselves, as Render does with GroupAlpha and RunRaycast with GroupBlocks.
    if (Transform* p = c.transform().Parent()) {
        CanvasGroup::State s = CanvasGroup::Resolve(p->gameObject());
        alpha = s.alpha;
        blocks = s.blocksRaycasts;
    }
}

// Drawing.
void DrawNode(GameObject& go, const UIRect& rect, const glm::mat3& world, float alpha, const UIRect* clip, float pixelScale, UIMeshBuilder& mb) {
    // The object's own graphics come first and its children after, so children paint over their
    // parent. `alpha` already includes this object's group.
    UIDrawContext ctx{rect, world, alpha, pixelScale};
    // Set again for every node, because the builder is shared and the previous node left its own
    // clip and matrix in it.
    mb.SetClip(clip);
    mb.SetMatrix(world);
    for (const auto& comp : go.Components()) {
        auto* g = ComponentCast<Graphic>(comp.get());
        if (!g || !g->Enabled() || g->IsDestroyRequested()) continue;
        g->Populate(mb, ctx);
    }
    UIRect clipped;
    const UIRect* childClip = clip;
    // The mask limits the children only; this object's own graphics were drawn above with the
    // inherited clip.
    if (HasMask(go)) {
        UIRect b = ScreenBounds(rect, world);
        clipped = clip ? UIRect::Intersect(*clip, b) : b;
        // Points at a local, which stays alive for as long as the recursion below uses it.
        childClip = &clipped;
    }
    for (Transform* t : go.transform().Children()) {
        GameObject& child = t->gameObject();
        if (!child.ActiveSelf() || IsNestedSortingCanvas(child)) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        float a = GroupAlpha(child, alpha);
        // A practically invisible child is skipped together with its whole subtree.
        if (a <= 0.0005f) continue;
        UIRect cr;
        glm::mat3 local;
        rt->ComputeLocal(rect, cr, local);
        DrawNode(child, cr, world * local, a, childClip, pixelScale, mb);
    }
}

// Hit testing: appends hits under `p` topmost first; stops at the first
// when firstOnly. Returns true when it stopped.
bool HitNode(GameObject& go, const UIRect& rect, const glm::mat3& world, const UIRect* clip, glm::vec2 p, Canvas* canvas, bool firstOnly,
             std::vector<UIRaycastHit>* out, GameObject** top) {
    UIRect clipped;
    const UIRect* childClip = clip;
    if (HasMask(go)) {
        UIRect b = ScreenBounds(rect, world);
        clipped = clip ? UIRect::Intersect(*clip, b) : b;
        childClip = &clipped;
    }
    const auto& children = go.transform().Children();
    // Children go before the object itself and last before first, the exact reverse of DrawNode,
    // so the topmost hit comes first.
    for (size_t i = children.size(); i-- > 0;) {
        GameObject& child = children[i]->gameObject();
        if (!child.ActiveSelf() || IsNestedSortingCanvas(child) || !GroupBlocks(child)) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        UIRect cr;
        glm::mat3 local;
        rt->ComputeLocal(rect, cr, local);
        if (HitNode(child, cr, world * local, childClip, p, canvas, firstOnly, out, top)) return true;
    }
    // Tests the inherited clip, not this object's own mask, to match how its graphics are drawn.
    if (clip && !clip->Contains(p)) return false;
    const auto& comps = go.Components();
    bool inverted = false;
    glm::vec2 local{0.0f};
    for (size_t i = comps.size(); i-- > 0;) {
        auto* g = ComponentCast<Graphic>(comps[i].get());
        if (!g || !g->Enabled() || !g->RaycastTarget() || g->IsDestroyRequested()) continue;
        // The inverse is computed only once a graphic that takes raycasts turns up, so plain
        // container nodes cost no matrix work.
        if (!inverted) {
            float det = world[0][0] * world[1][1] - world[1][0] * world[0][1];
            // A matrix flattened to zero area, such as a scale of 0 on one axis, has no inverse
            // and cannot be hit.
            if (std::fabs(det) < 1e-12f) return false;
            local = uimath::Apply(glm::inverse(world), p);
            inverted = true;
        }
        // All graphics of an object share its rectangle, so one miss settles the node.
        if (!rect.Contains(local)) return false;
        if (top && !*top) *top = &go;
        if (out) out->push_back({&go, g, canvas});
        // One hit per object is enough. True unwinds the whole recursion; false lets the walk go
        // on to collect what lies beneath.
        return firstOnly;
    }
    return false;
}

bool RunRaycast(Scene& scene, glm::vec2 p, bool firstOnly, std::vector<UIRaycastHit>* out, GameObject** top) {
    Frame& f = F();
    CollectCanvases(scene, f.canvases);
    for (size_t i = f.canvases.size(); i-- > 0;) {
        Canvas* c = f.canvases[i];
        UIRect rect;
        glm::mat3 world;
        float alpha;
        bool blocks;
        CanvasStart(*c, rect, world, alpha, blocks);
        if (!blocks || !GroupBlocks(c->gameObject())) continue;
        if (HitNode(c->gameObject(), rect, world, nullptr, p, c, firstOnly, out, top)) return true;
    }
    // With a null `top` this is false even when hits were appended, which is why Raycast counts
    // `out` instead.
    return top && *top;
}

// Handler dispatch: the nearest object at or above `go` with an enabled
// component implementing H.
template <class H>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components())
            if (!c->IsDestroyRequested() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &t->gameObject();
    }
    return nullptr;
}

// Reaches every active component of this one object that implements H, without climbing to
// parents; FindHandler does the climbing.
template <class H, class Fn>
void Send(GameObject* go, Fn fn) {
    if (!go) return;
    const auto& comps = go->Components();
    for (size_t i = 0; i < comps.size(); ++i) {  // by index: a handler may add components
        Component* c = comps[i].get();
        if (c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) fn(h);
    }
}

// A null `of` gives false, so UpdateHover then runs through the entire chain up to the root.
bool IsAncestorOrSelf(GameObject* a, GameObject* of) {
    for (Transform* t = of ? &of->transform() : nullptr; t; t = t->Parent())
        if (&t->gameObject() == a) return true;
    return false;
}

// Moving from B to its sibling C under a shared parent A sends exit to B and enter to C, while A
// hears nothing. Both walks run from the innermost object outward.
void UpdateHover(GameObject* now, PointerEventData& e) {
    Pointer& p = P();
    GameObject* old = p.hovered.Get();
    if (old == now) return;
    // Exit the old chain up to the common ancestor, then enter the new one.
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->Parent()) {
        GameObject* g = &t->gameObject();
        if (IsAncestorOrSelf(g, now)) break;
        Send<IPointerExitHandler>(g, [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
    }
    p.hovered.Reset(now);
    for (Transform* t = now ? &now->transform() : nullptr; t; t = t->Parent()) {
        GameObject* g = &t->gameObject();
        if (IsAncestorOrSelf(g, old)) break;
        Send<IPointerEnterHandler>(g, [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
    }
}

}  // namespace

void UISystem::UpdateLayout(Scene& scene) {
    Frame& f = F();
    CollectCanvases(scene, f.canvases);
    for (Canvas* c : f.canvases)
        if (c->IsRootCanvas()) UILayout::LayoutTree(*c->gameObject().GetComponent<RectTransform>());
}

int UISystem::Raycast(Scene& scene, glm::vec2 screen, std::vector<UIRaycastHit>& out) {
    out.clear();
    RunRaycast(scene, screen, false, &out, nullptr);
    return static_cast<int>(out.size());
}

GameObject* UISystem::RaycastTop(Scene& scene, glm::vec2 screen) {
    GameObject* top = nullptr;
    RunRaycast(scene, screen, true, nullptr, &top);
    return top;
}

bool UISystem::IsPointerOverUI(Scene& scene, glm::vec2 screen) { return RaycastTop(scene, screen) != nullptr; }

bool UISystem::IsPointerOverUI(glm::vec2 screen) {
    Scene* s = Scene::Current();
    return s && IsPointerOverUI(*s, screen);
}

// Drops the state silently: no exit, up or end-drag events are sent.
void UISystem::ResetPointer() { P() = Pointer{}; }

// Refers to the shared buffer, which the next Render rebuilds.
const DrawList2D& UISystem::LastDrawList() { return F().list; }

int UISystem::LastDrawCalls() { return F().drawCalls; }

void UISystem::ProcessInput(Scene& scene) {
    // Layout runs first so that the hit test below sees current rectangles.
    UpdateLayout(scene);
    Pointer& p = P();
    const bool touch = Input::TouchCount() > 0;
    glm::vec2 pos = touch ? Input::TouchPosition(0) : Input::PointerPosition();
    bool held = touch || Input::GetMouseButton(MouseButton::Left);
    // A lifted touch has no position of its own: it ends where it was.
    if (!touch && p.wasTouch && p.hasLast) pos = p.lastPos;
    // `p.down` still holds the previous call's state, so each of these is true for a single call
    // per press.
    const bool pressedNow = held && !p.down;
    const bool releasedNow = !held && p.down;

    GameObject* hit = RaycastTop(scene, pos);
    PointerEventData e;
    e.position = pos;
    e.delta = p.hasLast ? pos - p.lastPos : glm::vec2(0.0f);
    e.pressPosition = p.pressPos;
    e.touch = touch || p.wasTouch;
    e.hovered = hit;

    // A touch only hovers while it is down.
    const bool touchDriven = touch || p.wasTouch;
    // When a touch lifts, hover is cleared, but `hit` keeps its value because the click check
    // below needs it.
    UpdateHover(touchDriven && !held ? nullptr : hit, e);

    if (pressedNow) {
        p.down = true;
        p.dragging = false;
        p.pressPos = pos;
        e.pressPosition = pos;
        GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
        GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
        // An object that handles clicks but not presses still becomes the pressed one.
        p.pressed.Reset(downTarget ? downTarget : clickTarget);
        p.clickTarget.Reset(clickTarget);
        p.dragTarget.Reset(FindHandler<IDragHandler>(hit));
        p.eligibleForClick = true;
        e.pressed = p.pressed.Get();
        Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    }

    if (p.down && held && !pressedNow) {
        e.pressed = p.pressed.Get();
        GameObject* drag = p.dragTarget.Get();
        // Measured from the press point, not from the last frame, so slow movement adds up: with a
        // threshold of 10, steps of 4 start the drag on the third, at 12.
        if (drag && !p.dragging && glm::length(pos - p.pressPos) >= dragThreshold_) {
            p.dragging = true;
            e.dragging = true;
            Send<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
            GameObject* pressed = p.pressed.Get();
            // An object that drags itself keeps its press and stays eligible for a click on
            // release.
            if (pressed && pressed != drag) {
                // The drag belongs to someone else (a scroll view): the press
                // ends here and will not click.
                Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
                p.pressed.Reset();
                p.eligibleForClick = false;
            }
        }
        // Also runs in the call that began the drag, so OnBeginDrag is followed at once by the
        // first OnDrag if the pointer moved.
        if (p.dragging && drag && e.delta != glm::vec2(0.0f)) {
            e.dragging = true;
            Send<IDragHandler>(drag, [&](IDragHandler* h) { h->OnDrag(e); });
        }
    }

    if (releasedNow) {
        e.pressed = p.pressed.Get();
        e.dragging = p.dragging;
        if (GameObject* pressed = p.pressed.Get()) Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        GameObject* click = p.clickTarget.Get();
        // Compares handlers, not hit objects: pressing a button's label and releasing over its
        // icon still clicks the button.
        if (p.eligibleForClick && click && FindHandler<IPointerClickHandler>(hit) == click)
            Send<IPointerClickHandler>(click, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
        if (p.dragging)
            if (GameObject* drag = p.dragTarget.Get()) Send<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
        // Cleared only after the up, click and end-drag events, which read these fields.
        p.down = false;
        p.dragging = false;
        p.eligibleForClick = false;
        p.pressed.Reset();
        p.clickTarget.Reset();
        p.dragTarget.Reset();
    }

    if (float wheel = Input::MouseWheel(); wheel != 0.0f && hit) {
        e.scrollDelta = wheel;
        Send<IScrollHandler>(FindHandler<IScrollHandler>(hit), [&](IScrollHandler* h) { h->OnScroll(e); });
    }

    // Saved last, since everything above compares against the previous call's values.
    p.wasTouch = touch;
    p.lastPos = pos;
    p.hasLast = true;
}

void UISystem::Render(Scene& scene, IDraw2D& draw, int width, int height) {
    Frame& f = F();
    // Set before layout, so that layout code reading UIScreen gets this frame's size.
    UIScreen::SetSize({static_cast<float>(width), static_cast<float>(height)});
    UpdateLayout(scene);
    CollectCanvases(scene, f.canvases);
    UIShapes::BeginFrame();
    f.builder.Begin(f.list);
    for (Canvas* c : f.canvases) {
        UIRect rect;
        glm::mat3 world;
        float alpha;
        bool blocks;
        CanvasStart(*c, rect, world, alpha, blocks);
        alpha = GroupAlpha(c->gameObject(), alpha);
        if (alpha <= 0.0005f) continue;
        DrawNode(c->gameObject(), rect, world, alpha, nullptr, c->ScaleFactor(), f.builder);
    }
    // Runs after the last Populate, since shapes may add atlas tiles while being built, and before
    // the list that uses them is submitted.
    UIAtlas::I().Flush(draw);
    f.builder.End();
    // Drop empty commands left by state changes.
    auto& cmds = f.list.commands;
    // remove_if keeps the remaining commands in order, which preserves the painting order.
    cmds.erase(std::remove_if(cmds.begin(), cmds.end(), [](const DrawCmd2D& c) { return c.indexCount == 0; }), cmds.end());
    f.drawCalls = static_cast<int>(cmds.size());
    if (!cmds.empty()) draw.SubmitDrawList(f.list);
}

}  // namespace engine
