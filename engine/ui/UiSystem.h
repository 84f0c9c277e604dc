#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Button;
class Canvas;
class FaceCamera;
class Graphic;
class GridLayoutGroup;
class RectTransform;
class Input;
class Screen;
class World;

// Lays out the canvases, routes the primary pointer to UI objects, turns
// world-space canvases to their cameras and hands the renderer its lists.
//
// Each frame, right after Input: layout, then the press and the release of
// this frame (they never fall in the same frame, see Input). A press goes to
// the topmost raycast target under the pointer, and from it up to the first
// object with a pointer handler; a button there that is not interactable
// swallows it. Topmost: screen-space canvases over world-space ones, a
// higher sorting order over a lower one, then later in the hierarchy over
// earlier (children over their parent). Inactive objects, disabled
// graphics and canvases, and canvas groups that do not block raycasts are
// never hit. The release goes to the pressed object wherever it lands; the
// click only when it lands on the same object. At the end of the frame
// FaceCamera objects turn and the layout runs again, so what is drawn and
// reported is current. The UI follows the primary pointer only.
class UiSystem : public Subsystem {
public:
    explicit UiSystem(World& world);
    int order() const override { return -900; }
    void beginFrame(double dt) override;
    void endFrame() override;

    // Layout of every canvas, or of one object and what is below it (from
    // its parent's current rect).
    void layout();
    void layoutSubtree(GameObject& o);

    // The object of the topmost raycast target at a screen point, or null.
    GameObject* hitTest(Vec2 screenPx);
    // Whether the primary pointer is over a raycast target now.
    bool isPointerOverUi();
    // The object holding the current press, or null.
    GameObject* pressedObject() const { return m_press.get(); }

    // Press and release at the centre of a UI object, routed as a finger's
    // would be (Input is not touched). False, with the reason in `error`,
    // when the object is hidden, not on a canvas, not interactable, off
    // screen, or covered at its centre by something else; nothing is sent then.
    bool clickObject(GameObject& target, std::string& error);
    // Whether clickObject would press it, with its centre in screen pixels;
    // sends nothing.
    bool reachable(GameObject& target, Vec2& centre, std::string& error);
    const std::vector<Button*>& buttons() const { return m_buttons; }
    // A button a finger can press now (interactable or not: a greyed one is
    // still aimed at) and the screen bounds, in pixels from the top-left, of
    // what takes its presses: its own raycast targets and those below it that
    // no other handler claims. Left out: hidden, off screen, of no size, or
    // covered at the centre of that area.
    struct PressTarget {
        GameObject* object = nullptr;
        UiRect screen;
        bool interactable = true;
    };
    std::vector<PressTarget> pressTargets();
    // The bounds of a UI object's rect on the screen, pixels from the top-left.
    static UiRect screenRectOf(const GameObject& o);
    // Told of every clickObject and click from outside the frame's routing,
    // with the target's path before the click and whether it clicked (a recorder).
    std::function<void(const std::string& path, bool clicked)> clickObserver;
    // The same for an object found by name or path (inactive objects too).
    bool click(std::string_view path, std::string& error);

    // What the renderer draws: canvases back to front (world-space ones
    // first, then screen-space ones by sorting order), each with its visible
    // graphics back to front, as laid out at the end of the last frame (call
    // layout() first after moving things outside a frame). Built on each call.
    const std::vector<UiCanvasDraw>& drawLists();

    // Registration (by the components themselves).
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addButton(Button& b);
    void removeButton(Button& b);
    void addFaceCamera(FaceCamera& f);
    void removeFaceCamera(FaceCamera& f);

    // The outermost canvas above (or on) an object, or null.
    static Canvas* rootCanvasOf(const GameObject& o);
    // A point in the world space of a UI object's canvas to screen pixels
    // (origin top-left): y-up pixel space on screen, the canvas camera's
    // projection for world-space canvases.
    static Vec2 uiWorldToScreen(const GameObject& o, const Vec3& p);
    // The rect of any object of a UI tree in its own units.
    static UiRect localRectOf(const GameObject& o);

private:
    bool clickNow(GameObject& target, std::string& error);
    struct Handler {
        GameObject* object = nullptr;
        bool refused = false; // a button that is not interactable took it
    };
    struct HitRay {
        Vec3 origin;
        Vec3 direction;
        bool both = true; // screen-space: the plane may lie on either side
    };

    // A root canvas's tree in depth-first order, kept while the hierarchy's
    // shape is unchanged (Transform::structureCounter), so a layout pass is
    // one walk of a list with no component lookups.
    //
    // Each node also keeps what the last layout of its rect transform read
    // and left. While all of it holds bit for bit (the parent's rect, the
    // five fields, the rect, and the Transform's pose stamp), laying it out
    // again would write the same values, so the walk skips it. Fields are
    // public and written directly, hence a comparison and not a dirty flag.
    // While no pose anywhere changed since the canvas's last walk, the
    // stamps need no look.
    // An inactive object's subtree is skipped: nothing draws or hits it,
    // and its rect transforms lay themselves out when enabled again.
    struct LayoutNode {
        RectTransform* rect = nullptr;    // the object's first rect transform
        const GameObject* object = nullptr;
        uint32_t end = 0;                 // index just past this node's subtree
        GridLayoutGroup* grid = nullptr;  // its first grid, when it has children
        int32_t parent = -1;              // index of the parent node; -1: the canvas
        bool steady = false;              // the last layout placed the Transform from the fields
        uint64_t stamp = 0;               // the Transform's pose stamp after it
        UiRect parentRect, rectOut;
        Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f}, anchoredPosition{0.0f};
    };
    struct CanvasLayout {
        Canvas* canvas = nullptr;
        uint64_t structure = 0;
        uint64_t poses = 0; // Transform::poseCounter() when the last walk ended
        GridLayoutGroup* rootGrid = nullptr;
        std::vector<LayoutNode> nodes;
        std::vector<UiRect> rects; // scratch: the rect each node hands its children
    };
    CanvasLayout& layoutOf(Canvas& c);
    void collectNodes(CanvasLayout& l, GameObject& o, int32_t parent);

    static bool layoutUnchanged(const LayoutNode& n, const RectTransform& rt, const UiRect& parentRect, bool posesHeld);
    void layoutCanvas(Canvas& c);
    void layoutNode(GameObject& o, const UiRect& parentRect);
    void layoutChildren(GameObject& o, const UiRect& rect);
    const std::vector<Canvas*>& orderedCanvases(); // bottom to top
    GameObject* hitInTree(GameObject& o, const UiRect& parentRect, const HitRay& ray, bool isRoot);
    bool hitsGraphic(const GameObject& o, const UiRect& rect, const HitRay& ray) const;
    static Handler handlerFor(GameObject* hit);
    void addPressArea(GameObject& o, const GameObject& handler, UiRect& area, bool& any) const;
    void send(GameObject& target, int kind, const PointerEvent& e);
    void press(Vec2 p);
    void drag(Vec2 p, Vec2 delta);
    void release(Vec2 p);
    void refreshTints();
    void collectDraws(UiCanvasDraw& out, GameObject& o, const Mat4& parentToWorld, const UiRect& parentRect, float alpha,
                      bool isRoot);

    World& m_world;
    Input* m_input;
    Screen* m_screen;
    std::vector<Canvas*> m_canvases;
    std::vector<CanvasLayout> m_layouts;
    std::vector<Canvas*> m_ordered;
    std::vector<Button*> m_buttons;
    std::vector<FaceCamera*> m_faceCameras;
    std::vector<UiCanvasDraw> m_draws;
    Ref<GameObject> m_press;
    Vec2 m_pressPosition{0.0f};
};

} // namespace engine
