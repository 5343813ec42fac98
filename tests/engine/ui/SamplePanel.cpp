/*
 * Builds a complete popup from fixed numbers and texts, so that repeated calls ask for the same
 * picture. BuildSample makes two canvases in the given scene, a backdrop and a window, then hangs
 * the header, texts, bar and button on the window's panel. Parents are made before their children,
 * because each child is created on its parent's object. The returned struct holds plain pointers
 * to the parts a test may want to change or inspect, and the other parts stay reachable only
 * through the scene.
 */
#include "SamplePanel.h"

#include "engine/ui/UIBuild.h"

using namespace engine;

// The look the game's popups share: a rounded card with a soft shadow, a
// coloured header, rich body text with an inline icon, a bar and a button.
SamplePanel BuildSample(Scene& scene) {
    SamplePanel s;
    // Order -10 against the popup's 10 keeps the sea behind the card.
    GameObject* backdrop = UIBuild::CreateCanvas(scene, "Backdrop", -10);
    Image* sea = UIBuild::CreatePanel(*backdrop, "Sea", {0.33f, 0.72f, 0.86f, 1});
    sea->SetGradient({0.07f, 0.32f, 0.52f, 1});
    sea->SetRaycastTarget(false);
    GameObject* canvas = UIBuild::CreateCanvas(scene, "Popup", 10);
    s.panel = UIBuild::CreatePanel(*canvas, "Window", {0.98f, 0.97f, 0.94f, 1}, 40);
    s.panel->Rect()->Place({0.5f, 0.5f}, {0, -10}, {980, 680});
    s.panel->SetShadow({0.02f, 0.08f, 0.18f, 0.45f}, {0, -14}, 48);

    Image* header = UIBuild::CreatePanel(s.panel->gameObject(), "Header", {1.0f, 0.66f, 0.22f, 1}, 40);
    header->SetGradient({0.96f, 0.45f, 0.12f, 1});
    // The header has the card's width of 980 and radius of 40, so its rounded corners follow the
    // card's outline. The other two stay square where the strip meets the body.
    header->SetRoundedCorners(true, true, false, false);
    header->Rect()->Place({0.5f, 1}, {0, 0}, {980, 130});
    s.title = UIBuild::CreateLabel(header->gameObject(), "Title", "粮食告急！", 60, {1, 1, 1, 1});
    s.title->SetBold(true);
    s.title->SetShadow({0.45f, 0.18f, 0.02f, 0.6f}, {0, -3});
    s.icon = UIBuild::CreateIcon(header->gameObject(), "Icon", "food", 96);
    s.icon->Rect()->Place({0, 0.5f}, {40, 0}, {96, 96});
    Image* close = UIBuild::CreateIcon(header->gameObject(), "Close", "close", 72);
    close->Rect()->Place({1, 0.5f}, {-30, 0}, {72, 72});

    TextLabel* body = UIBuild::CreateLabel(s.panel->gameObject(), "Body",
                                           "大家饿着肚子干不动活了……\n看一段广告，空投 <sprite name=\"food\"> <color=#E8731A><b>120</b></color> 粮食",
                                           40, {0.22f, 0.25f, 0.32f, 1});
    body->SetLineSpacing(1.25f);
    // The rows hang from the card's top edge, so y runs negative. This one covers 160 to 310 and
    // the next starts at 320; changing a height means moving the rows below it.
    body->Rect()->Place({0.5f, 1}, {0, -160}, {860, 150});

    TextLabel* res = UIBuild::CreateLabel(s.panel->gameObject(), "Resources",
                                          "<sprite name=\"wood\"> 1.2K   <sprite name=\"scrap\"> 860   <sprite name=\"gold\"> 3.4万   "
                                          "<sprite name=\"tech\"> 12",
                                          34, {0.3f, 0.33f, 0.4f, 1});
    res->Rect()->Place({0.5f, 1}, {0, -320}, {860, 60});

    TextLabel* progress = UIBuild::CreateLabel(s.panel->gameObject(), "Progress", "建造进度 <b>65%</b>", 30, {0.4f, 0.43f, 0.5f, 1},
                                               TextAnchor::MiddleLeft);
    progress->Rect()->Place({0.5f, 1}, {0, -395}, {760, 44});
    // The fill of 0.65 and the 65% in the label above are separate literals, so they have to be
    // changed together.
    s.bar = UIBuild::CreateBar(s.panel->gameObject(), "Bar", {0.87f, 0.89f, 0.93f, 1}, {0.36f, 0.82f, 0.42f, 1}, 0.65f);
    s.bar->Rect()->Place({0.5f, 1}, {0, -450}, {760, 40});

    s.button = UIBuild::CreateButton(s.panel->gameObject(), "Claim", "<sprite name=\"play\"> 领取补给", {0.3f, 0.76f, 0.38f, 1});
    // Placed from the bottom edge, the button covers 44 to 160. The bar ends 490 below the top of
    // the 680 card, which is 190 from the bottom, so 30 remain between them.
    s.button->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 44}, {420, 116});
    return s;
}

