// Raycasts, pointer events, buttons and scroll views.
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

// The higher canvas order wins first; within one canvas the later sibling lies on top. The point
// (200, 200) is inside Under and Over, while (120, 120) is inside Under and Sibling only.
TEST_F(UITest, RaycastRespectsCanvasOrderSiblingsAndFlags) {
    GameObject* low = MakeCanvas(0);
    GameObject* high = MakeCanvas(5);
    Image* under = MakeBox(*low, "Under", 100, 100, 200, 200);
    Image* over = MakeBox(*high, "Over", 150, 150, 200, 200);
    Image* sibling = MakeBox(*low, "Sibling", 100, 100, 50, 50);

    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &over->gameObject());
    EXPECT_EQ(UISystem::RaycastTop(scene, {120, 120}), &sibling->gameObject());
    // The first sibling is drawn first and so lies at the back, which lets Under cover it at the
    // same point.
    sibling->Rect()->SetAsFirstSibling();
    EXPECT_EQ(UISystem::RaycastTop(scene, {120, 120}), &under->gameObject());
    EXPECT_EQ(UISystem::RaycastTop(scene, {10, 10}), nullptr);

    std::vector<UIRaycastHit> hits;
    // The full raycast returns the hit count and lists hits from front to back, so the first entry
    // agrees with RaycastTop.
    EXPECT_EQ(UISystem::Raycast(scene, {200, 200}, hits), 2);
    EXPECT_EQ(hits[0].gameObject, &over->gameObject());
    EXPECT_EQ(hits[1].gameObject, &under->gameObject());

    // Hits are by rectangle: a nearly invisible image still takes taps.
    over->SetColor({1, 1, 1, 0.001f});
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &over->gameObject());
    // Clearing the target flag, deactivating the object and disabling the component each let the
    // tap through to Under. Each one is undone before the next, so every check tests a single
    // cause.
    over->SetRaycastTarget(false);
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &under->gameObject());
    over->SetRaycastTarget(true);
    over->gameObject().SetActive(false);
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &under->gameObject());
    over->gameObject().SetActive(true);
    over->SetEnabled(false);
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &under->gameObject());
    over->SetEnabled(true);

    // Raising the low canvas above the high one swaps the answer.
    low->GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &under->gameObject());
    // Over no longer matters for this query; it asks only whether something is hit, and (1500,
    // 900) lies outside each box.
    EXPECT_TRUE(UISystem::IsPointerOverUI(scene, {200, 200}));
    EXPECT_FALSE(UISystem::IsPointerOverUI(scene, {1500, 900}));
}

// The group sits on the popup and governs the button inside it. Its two flags are separate: one
// decides whether controls respond, the other whether the subtree catches the pointer.
TEST_F(UITest, CanvasGroupsStopHitsAndButtonsIndependently) {
    GameObject* canvas = MakeCanvas();
    Image* back = MakeBox(*canvas, "Back", 0, 0, 500, 500);
    Image* popup = MakeBox(*canvas, "Popup", 100, 100, 300, 300);
    auto* group = popup->gameObject().AddComponent<CanvasGroup>();
    Button* button = UIBuild::CreateButton(popup->gameObject(), "Ok", "OK", {0.2f, 0.6f, 1, 1});
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &button->gameObject());
    EXPECT_TRUE(button->IsInteractable());

    // The button's own flag stays on; IsInteractable also has to take the groups above it into
    // account.
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &button->gameObject());  // still blocks
    group->SetInteractable(true);

    // This takes the popup's own image out of the raycast along with the button, so the hit falls
    // through to Back and not to the popup.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &back->gameObject());
    group->SetBlocksRaycasts(true);

    // Alpha fades the drawing, not the hits.
    group->SetAlpha(0.0f);
    EXPECT_EQ(UISystem::RaycastTop(scene, {200, 200}), &button->gameObject());
}

TEST_F(UITest, ClickRequiresPressAndReleaseOverTheSameButton) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* a = UIBuild::CreateButton(*canvas, "A", "A", {1, 0.5f, 0, 1}, [&] { ++clicks; });
    a->gameObject().GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {200, 100});
    // B has no listener, so the counter moves only when A is clicked.
    Button* b = UIBuild::CreateButton(*canvas, "B", "B", {1, 0.5f, 0, 1});
    b->gameObject().GetComponent<RectTransform>()->Place({0, 0}, {400, 0}, {200, 100});

    Pointer({50, 50}, true);
    // The pressed state is set on the way down, but the click waits for the release.
    EXPECT_TRUE(a->IsPressed());
    Pointer({50, 50}, false);
    EXPECT_EQ(clicks, 1);

    // A press is tied to the button it began on. Ending it over B gives A no click, and the total
    // stays at 1.
    Pointer({50, 50}, true);
    Pointer({450, 50}, true);   // slides onto B
    Pointer({450, 50}, false);  // released over B: no click for A
    EXPECT_EQ(clicks, 1);

    // The press and release land squarely on A, so only the disabled state can be holding back the
    // second click.
    a->SetInteractable(false);
    Pointer({50, 50}, true);
    Pointer({50, 50}, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, PointerHandlersSeePressDragReleaseAndExit) {
    GameObject* canvas = MakeCanvas();
    Image* pad = MakeBox(*canvas, "Pad", 0, 0, 400, 400);
    auto* pe = pad->gameObject().AddComponent<PointerEvents>();
    std::vector<std::string> log;
    glm::vec2 lastDelta{0.0f};
    pe->onDown = [&](PointerEventData&) { log.push_back("down"); };
    pe->onUp = [&](PointerEventData&) { log.push_back("up"); };
    pe->onClick = [&](PointerEventData&) { log.push_back("click"); };
    pe->onExit = [&](PointerEventData&) { log.push_back("exit"); };
    pe->onBeginDrag = [&](PointerEventData&) { log.push_back("begin"); };
    // The comma joins both actions into one statement, so each drag is logged and its delta saved,
    // leaving the delta of the last one for the final check.
    pe->onDrag = [&](PointerEventData& e) { log.push_back("drag"), lastDelta = e.delta; };
    pe->onEndDrag = [&](PointerEventData&) { log.push_back("end"); };

    Pointer({100, 100}, true);
    Pointer({104, 100}, true);  // below the drag threshold
    Pointer({130, 100}, true);
    Pointer({500, 100}, true);  // leaves the pad while dragging
    Pointer({500, 100}, false);
    // Moving 4 pixels logs nothing; at 30 pixels the drag begins and reports its first movement in
    // the same step. Past the pad's edge at 400 it gets an exit but keeps receiving drags, because
    // the press started there. Release gives up before end, and no click.
    const std::vector<std::string> expected = {"down", "begin", "drag", "exit", "drag", "up", "end"};
    EXPECT_EQ(log, expected);
    // The delta is measured from the previous pointer position, 500 - 130 = 370, not from where
    // the press began.
    EXPECT_EQ(lastDelta, glm::vec2(370, 0));
}

TEST_F(UITest, TouchDrivesTheSamePointerAndExitsOnLift) {
    GameObject* canvas = MakeCanvas();
    Image* pad = MakeBox(*canvas, "Pad", 0, 0, 400, 400);
    auto* pe = pad->gameObject().AddComponent<PointerEvents>();
    int clicks = 0, exits = 0;
    // A click not marked as touch would add 100, so a final count of 1 proves exactly one click,
    // and that it came from the finger.
    pe->onClick = [&](PointerEventData& e) { clicks += e.touch ? 1 : 100; };
    pe->onExit = [&](PointerEventData&) { ++exits; };
    glm::vec2 t{50, 50};
    // Fed input is taken up by BeginFrame and then dispatched by ProcessInput, so the three calls
    // must keep this order for each simulated frame.
    Input::FeedTouches(1, &t);
    Input::BeginFrame();
    UISystem::ProcessInput(scene);
    // An empty touch list means the finger was lifted. The release counts at its last position,
    // and the exit follows because a lifted finger does not hover.
    Input::FeedTouches(0, nullptr);
    Input::BeginFrame();
    UISystem::ProcessInput(scene);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(UITest, ButtonListenersMayReplaceListenersWhileBeingCalled) {
    GameObject* canvas = MakeCanvas();
    Button* b = UIBuild::CreateButton(*canvas, "B", "B", {1, 1, 1, 1});
    std::vector<std::string> calls;
    // The listener removes itself while it is still running, so the event must keep the running
    // callable alive until it returns.
    b->OnClick().AddListener([&] {
        calls.push_back("first");
        b->OnClick().RemoveAllListeners();
        b->OnClick().AddListener([&] { calls.push_back("replacement"); });
    });
    b->OnClick().AddListener([&] { calls.push_back("second"); });
    // One call runs the listeners that were present when it started: second still runs although it
    // has been removed, and the replacement waits for the next call.
    b->OnClick().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    b->OnClick().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"replacement"}));

    // A listener that clicks again re-enters safely.
    UIEvent<> ev;
    int depth = 0;
    // Each nested call raises depth by one, and the third stops the recursion, so a single outer
    // Invoke ends at 3.
    ev.AddListener([&] {
        if (++depth < 3) ev.Invoke();
    });
    ev.Invoke();
    EXPECT_EQ(depth, 3);
    // If removal by id failed, this listener would add 100 on every nested call; a depth of
    // exactly 3 shows that it is gone and that the first listener is still attached.
    int id = ev.AddListener([&] { depth += 100; });
    ev.RemoveListener(id);
    depth = 0;
    ev.Invoke();
    EXPECT_EQ(depth, 3);
}

// The rows are buttons inside the scroll view, so a press lands on a row while the drag has to
// reach the scroll view above it. Ten rows of 100 in a 300 high view leave 700 units to scroll.
TEST_F(UITest, ScrollViewScrollsByWheelAndDragAndCancelsClicksOnDrag) {
    GameObject* canvas = MakeCanvas();
    ScrollRect* scroll = UIBuild::CreateScrollView(*canvas, "Scroll", 0);
    scroll->gameObject().GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {400, 300});
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        // The rows share one counter, so a click on whichever row happens to be under the pointer
        // is noticed.
        Button* row = UIBuild::CreateButton(scroll->Content()->gameObject(), "Row" + std::to_string(i), "row", {1, 1, 1, 1}, [&] { ++clicks; });
        row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 100;
    }
    // Layout must run before Clamp, because the content has its full height of 1000 only once the
    // rows are stacked.
    UISystem::UpdateLayout(scene);
    scroll->Clamp();
    EXPECT_NEAR(scroll->Content()->Size().y, 1000, 1e-3f);
    // A normalized position of 1 is the top of the list and 0 the bottom.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);

    // Wheel towards the user shows later rows.
    Input::FeedPointer({200, 150});
    Input::FeedWheel(-2);
    Input::BeginFrame();
    UISystem::ProcessInput(scene);
    // Two wheel steps move the content up by 120, so one step is 60 units.
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 120, 1e-3f);
    // The request far exceeds the range and is cut to its end, leaving the last row in view.
    scroll->ScrollBy(10000);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetToTop();
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 0, 1e-3f);

    // Dragging up over a row scrolls and does not click it.
    scroll->SetInertia(false);
    Pointer({200, 100}, true);
    Pointer({200, 180}, true);
    Pointer({200, 180}, false);
    EXPECT_EQ(clicks, 0);
    // The content follows the pointer for the whole 80 pixels, so the distance used up by the drag
    // threshold is not lost.
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 80, 1e-3f);
    // A plain tap still clicks.
    Pointer({200, 100}, true);
    Pointer({200, 100}, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, OverrideSortingCanvasInsideATreeDrawsAndHitsByItsOwnOrder) {
    GameObject* low = MakeCanvas(0);
    GameObject* high = MakeCanvas(5);
    Image* cover = MakeBox(*high, "Cover", 0, 0, 400, 400);
    Image* layerRoot = MakeBox(*low, "Layer", 0, 0, 400, 400);
    // Keeps Layer itself out of the raycast, so a hit on the nested canvas can come only from Tip.
    layerRoot->SetRaycastTarget(false);
    auto* nested = layerRoot->gameObject().AddComponent<Canvas>();
    Image* tip = MakeBox(layerRoot->gameObject(), "Tip", 100, 100, 50, 50);
    // Until it overrides sorting, the nested canvas shares its parent's order of 0, and Cover on
    // order 5 wins.
    EXPECT_EQ(UISystem::RaycastTop(scene, {120, 120}), &cover->gameObject());
    // With the override on, the nested canvas competes with its own order, and 9 beats 5 even
    // though its parent canvas stays below Cover.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    EXPECT_EQ(UISystem::RaycastTop(scene, {120, 120}), &tip->gameObject());
}
