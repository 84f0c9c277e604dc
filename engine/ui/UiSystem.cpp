/*
 * Lays out the canvases, routes the pointer to handlers and builds the draw lists, with the same
 * rules for an object's rect in all three. A frame begins with a layout so that hit tests read
 * current rects, then turns the mouse state into press, drag and release; it ends with the
 * camera-facing objects, a second layout and the button tints. The pressed object is held in
 * m_press from press to release. Hit tests and drawLists() do no layout themselves, while clicks
 * by code and pressTargets() run one first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SameBits.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FaceCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace engine {
namespace {

// The values index the names table in send(), so both must keep the same order; kDrag is the
// switch's default case there.
enum SendKind { kDown, kUp, kClick, kDrag };

// The rect of an object without a RectTransform: as large as its parent's, but around its own
// origin. A parent from (0, 0) to (200, 100) gives (-100, -50) to (100, 50).
UiRect centredOn(const UiRect& parent) {
    const Vec2 h = parent.size() * 0.5f;
    return UiRect{-h, h};
}

// Group settings on this object alone (the walks carry them down).
bool groupBlocksHere(const GameObject& o) {
    // One enabled group with blocksRaycasts off is enough; hitInTree() then passes over the object
    // and its whole subtree.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

float groupAlphaHere(const GameObject& o) {
    // Several enabled groups on one object multiply, so 0.5 and 0.5 give 0.25. Each value is
    // clamped first, so an alpha of 2 counts as 1.
    float a = 1.0f;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) a *= std::clamp(g->alpha, 0.0f, 1.0f);
    return a;
}

// Whether a comes before b in the hierarchy (a parent before its children).
// Roots of the scene and of the kept objects compare by their own index.
bool hierarchyBefore(const GameObject* a, const GameObject* b) {
    auto depth = [](const GameObject* o) {
        int d = 0;
        for (; o->parentObject(); o = o->parentObject()) ++d;
        return d;
    };
    // The deeper object is lifted to the depth of the other, then both climb together until they
    // share a parent, where the sibling index decides. Two roots share the null parent, which ends
    // the climb.
    int da = depth(a), db = depth(b);
    const GameObject *x = a, *y = b;
    while (da > db) x = x->parentObject(), --da;
    while (db > da) y = y->parentObject(), --db;
    // Meeting here means one is an ancestor of the other, and the shallower comes first. For the
    // same object twice the answer is false, as a strict order needs.
    if (x == y) return depth(a) < depth(b); // one holds the other
    while (x->parentObject() != y->parentObject()) x = x->parentObject(), y = y->parentObject();
    return x->transform().siblingIndex() < y->transform().siblingIndex();
}

Color times(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Keeps registration order and holds an address once, so a repeated add cannot get a canvas laid
// out or a button tinted twice.
template <class T>
void addOnce(std::vector<T*>& v, T& x) {
    if (std::find(v.begin(), v.end(), &x) == v.end()) v.push_back(&x);
}

// Whole pixels for the error messages; snprintf cuts a very long number off at the end of buf
// instead of writing past it.
std::string pointText(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

} // namespace

// Input and Screen are looked up once and kept as plain pointers, so both must outlive this
// system. The reserved sizes are starting capacities, not limits.
UiSystem::UiSystem(World& world)
    : m_world(world), m_input(&world.system<Input>()), m_screen(&world.system<Screen>()) {
    m_canvases.reserve(16);
    m_ordered.reserve(16);
    m_buttons.reserve(64);
    m_draws.reserve(16);
}

// ---- registration ----------------------------------------------------------

void UiSystem::addCanvas(Canvas& c) { addOnce(m_canvases, c); }
// The cached layout goes with the canvas because it is found by address: a later canvas at the
// same address would otherwise pick up the old nodes.
void UiSystem::removeCanvas(Canvas& c) {
    std::erase(m_canvases, &c);
    std::erase_if(m_layouts, [&](const CanvasLayout& l) { return l.canvas == &c; });
}
void UiSystem::addButton(Button& b) { addOnce(m_buttons, b); }
void UiSystem::removeButton(Button& b) { std::erase(m_buttons, &b); }
void UiSystem::addFaceCamera(FaceCamera& f) { addOnce(m_faceCameras, f); }
void UiSystem::removeFaceCamera(FaceCamera& f) { std::erase(m_faceCameras, &f); }

// ---- frame -----------------------------------------------------------------

void UiSystem::beginFrame(double) {
    // Layout comes first because the hit tests read the rects it writes. Press is handled before
    // release, so a button that went down and up within one frame still gives a full click, each
    // half at its own recorded position.
    layout();
    const Input& in = *m_input;
    if (in.getMouseButtonDown(0)) press(in.pressPosition());
    if (in.getMouseButton(0) && in.pointerDelta() != Vec2(0.0f)) drag(in.mousePosition(), in.pointerDelta());
    if (in.getMouseButtonUp(0)) release(in.releasePosition());
}

void UiSystem::endFrame() {
    // Facing runs before the layout so that poses it changes are already in place. Reading size()
    // each round lets the list grow during a call.
    for (size_t i = 0; i < m_faceCameras.size(); ++i) m_faceCameras[i]->face();
    layout();
    refreshTints();
}

// ---- layout ----------------------------------------------------------------

Canvas* UiSystem::rootCanvasOf(const GameObject& o) {
    // The climb goes on after a match, so the topmost canvas wins and a nested one is never
    // returned when another is above it.
    Canvas* found = nullptr;
    for (const GameObject* p = &o; p; p = p->parentObject())
        if (auto* c = p->getComponent<Canvas>()) found = c;
    return found;
}

// Reads the rects stored by the last layout and computes none. Objects without a RectTransform
// take their size from the nearest ancestor that has a rect; with none above, the result is an
// empty rect at the origin.
UiRect UiSystem::localRectOf(const GameObject& o) {
    if (auto* c = o.getComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    if (auto* rt = o.getComponent<RectTransform>()) return rt->rect();
    const GameObject* p = o.parentObject();
    return p ? centredOn(localRectOf(*p)) : UiRect{};
}

// On a world-space canvas without a camera this gives (0, 0), which looks like a real position, so
// reachable() and pressTargets() check for the camera beforehand. On other canvases x and y are
// already y-up pixels and z is dropped.
Vec2 UiSystem::uiWorldToScreen(const GameObject& o, const Vec3& p) {
    Canvas* c = rootCanvasOf(o);
    if (c && c->renderMode == RenderMode::WorldSpace) {
        Camera* cam = c->eventCamera();
        return cam ? Vec2(cam->worldToScreenPoint(p)) : Vec2(0.0f);
    }
    return o.world().system<Screen>().fromUiSpace(Vec2(p));
}

// A nested canvas gets no walk of its own here; its object is laid out as an ordinary node of its
// root's tree.
void UiSystem::layout() {
    for (size_t i = 0; i < m_canvases.size(); ++i)
        if (m_canvases[i]->isRootCanvas()) layoutCanvas(*m_canvases[i]);
}

UiSystem::CanvasLayout& UiSystem::layoutOf(Canvas& c) {
    CanvasLayout* l = nullptr;
    for (auto& x : m_layouts)
        if (x.canvas == &c) l = &x;
    if (!l) {
        l = &m_layouts.emplace_back();
        l->canvas = &c;
    }
    // The flat node list is rebuilt when the hierarchy's counter has moved, and 0 marks a list not
    // built yet. Between rebuilds the object and component pointers in it are used as they stand,
    // so a change that would leave one dangling has to move the counter.
    if (l->structure == 0 || l->structure != Transform::structureCounter()) {
        l->nodes.clear();
        GameObject& root = c.gameObject();
        l->rootGrid = root.transform().childCount() > 0 ? root.getComponent<GridLayoutGroup>() : nullptr;
        // The root object is not a node itself. Its children get parent -1, which layoutCanvas()
        // reads as the canvas rect.
        for (auto& kid : root.transform().children()) collectNodes(*l, *kid, -1);
        l->rects.resize(l->nodes.size());
        l->structure = Transform::structureCounter();
    }
    return *l;
}

// Appends the tree parent first and notes where each subtree ends. For A with children B and C,
// and D under B, the order is A, B, D, C, with ends 4, 3, 3 and 4.
void UiSystem::collectNodes(CanvasLayout& l, GameObject& o, int32_t parent) {
    const auto at = static_cast<int32_t>(l.nodes.size());
    LayoutNode& n = l.nodes.emplace_back();
    n.rect = o.getComponent<RectTransform>();
    n.grid = o.transform().childCount() > 0 ? o.getComponent<GridLayoutGroup>() : nullptr;
    n.object = &o;
    n.parent = parent;
    for (auto& kid : o.transform().children()) collectNodes(l, *kid, at);
    // Written through the index, not through n: the recursive calls append to the vector and may
    // have moved its elements.
    l.nodes[static_cast<size_t>(at)].end = static_cast<uint32_t>(l.nodes.size());
}

// Bit for bit, so a signed zero or a NaN written anywhere lays out again.
bool UiSystem::layoutUnchanged(const LayoutNode& n, const RectTransform& rt, const UiRect& parentRect, bool posesHeld) {
    // Skips a node when its inputs and its stored rect are as the last layout left them. The pose
    // stamp notices a transform moved by other code; when no pose has changed since the last pass,
    // that lookup is spared.
    return n.steady && sameBits(parentRect, n.parentRect) &&
           sameBits(rt.anchoredPosition, n.anchoredPosition) && sameBits(rt.sizeDelta, n.sizeDelta) &&
           sameBits(rt.anchorMin, n.anchorMin) && sameBits(rt.anchorMax, n.anchorMax) &&
           sameBits(rt.pivot, n.pivot) && sameBits(rt.rect(), n.rectOut) &&
           (posesHeld || n.object->transform().poseStamp() == n.stamp);
}

// The same order as layoutNode's walk: an object, then its grid's
// arrangement of its children, then each child's tree.
void UiSystem::layoutCanvas(Canvas& c) {
    // The canvas is refreshed before its rect is read, since the rects below it derive from that
    // one.
    c.refresh(*m_screen);
    CanvasLayout& l = layoutOf(c);
    const UiRect canvasRect = c.rect();
    // An equal counter means no transform has moved since this canvas finished its last pass; 0
    // never counts as held.
    const bool posesHeld = l.poses != 0 && l.poses == Transform::poseCounter();
    if (l.rootGrid && l.rootGrid->enabled()) l.rootGrid->arrange(canvasRect);
    for (size_t i = 0; i < l.nodes.size(); ++i) {
        LayoutNode& n = l.nodes[i];
        if (!n.object->activeSelf()) {
            // Jumps over the hidden subtree; the loop's own increment then lands on end. With end
            // 3, i becomes 2 and then 3. The skipped rects keep old values, which is harmless as
            // their readers, the descendants, are skipped too.
            i = n.end - 1;
            continue;
        }
        const UiRect& parentRect = n.parent < 0 ? canvasRect : l.rects[static_cast<size_t>(n.parent)];
        if (n.rect) {
            RectTransform& rt = *n.rect;
            if (!layoutUnchanged(n, rt, parentRect, posesHeld)) {
                const bool placed = rt.layout(parentRect, true);
                const Transform& tr = n.object->transform();
                // A NaN in the pose is rewritten (and stamped) by every layout.
                n.steady = placed && tr.localPosition() == tr.localPosition();
                // Taken after layout has written the pose, so the node's own write does not look
                // like an outside change next time.
                n.stamp = tr.poseStamp();
                n.parentRect = parentRect;
                n.rectOut = rt.rect();
                n.anchorMin = rt.anchorMin;
                n.anchorMax = rt.anchorMax;
                n.pivot = rt.pivot;
                n.sizeDelta = rt.sizeDelta;
                n.anchoredPosition = rt.anchoredPosition;
            }
            // Filled in for unchanged nodes as well, because the children look their parent's rect
            // up here. Parents come earlier in the list, so the entry is ready when a child needs
            // it.
            l.rects[i] = rt.rect();
        } else {
            l.rects[i] = centredOn(parentRect);
        }
        if (n.grid && n.grid->enabled()) n.grid->arrange(l.rects[i]);
    }
    // Read after the walk, so its own moves are not counted as changes. If another canvas moves
    // poses later, the next pass falls back to comparing stamps node by node.
    l.poses = Transform::poseCounter();
}

// The uncached walk used by layoutSubtree(). The grid arranges the children before they are laid
// out, and unlike layoutCanvas() the walk also enters inactive objects.
void UiSystem::layoutChildren(GameObject& o, const UiRect& rect) {
    if (o.transform().childCount() == 0) return;
    if (auto* grid = o.getComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->arrange(rect);
    const auto& kids = o.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) layoutNode(*kids[i], rect);
}

void UiSystem::layoutNode(GameObject& o, const UiRect& parentRect) {
    if (auto* rt = o.getComponent<RectTransform>()) {
        rt->layout(parentRect, true);
        layoutChildren(o, rt->rect());
    } else {
        layoutChildren(o, centredOn(parentRect));
    }
}

void UiSystem::layoutSubtree(GameObject& o) {
    Canvas* root = rootCanvasOf(o);
    if (!root) {
        // Outside any canvas a rect transform only sizes itself.
        if (auto* rt = o.getComponent<RectTransform>()) rt->layout(UiRect{}, false);
        return;
    }
    if (&root->gameObject() == &o) {
        layoutCanvas(*root);
        return;
    }
    // There is a parent: a root canvas was found and it is not on o, so it sits on an ancestor.
    // The parent's rect is the stored one, so the ancestors must have been laid out already.
    GameObject& parent = *o.parentObject();
    const UiRect parentRect = localRectOf(parent);
    if (auto* grid = parent.getComponent<GridLayoutGroup>(); grid && grid->enabled())
        layoutChildren(parent, parentRect); // the siblings move too
    else
        layoutNode(o, parentRect);
}

// ---- ordering and hit tests ----------------------------------------------

const std::vector<Canvas*>& UiSystem::orderedCanvases() {
    // Sorts back to front: world-space canvases below overlay ones, then by sortingOrder, then by
    // hierarchy. A world-space canvas with order 10 is thus still below an overlay with order 0.
    // The list is refilled on each call, hitTest() included, so do not run a hit test while
    // walking the returned reference.
    m_ordered.clear();
    for (Canvas* c : m_canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) m_ordered.push_back(c);
    if (m_ordered.size() < 2) return m_ordered;
    auto below = [](const Canvas* a, const Canvas* b) {
        const bool aScreen = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bScreen = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aScreen != bScreen) return !aScreen;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return hierarchyBefore(&a->gameObject(), &b->gameObject());
    };
    // A handful of canvases: an insertion sort, stable and without a buffer.
    for (size_t i = 1; i < m_ordered.size(); ++i)
        for (size_t j = i; j > 0 && below(m_ordered[j], m_ordered[j - 1]); --j) std::swap(m_ordered[j], m_ordered[j - 1]);
    return m_ordered;
}

bool UiSystem::hitsGraphic(const GameObject& o, const UiRect& rect, const HitRay& ray) const {
    // The ray is taken into the object's own space, where the rect lies in the plane z = 0. The
    // direction has w = 0, so translation leaves it alone. With lo.z = -1 and ld.z = 1, t is 1 and
    // the ray meets the plane there.
    const Mat4 inv = o.transform().worldToLocalMatrix();
    const Vec3 lo(inv * Vec4(ray.origin, 1.0f));
    const Vec3 ld(inv * Vec4(ray.direction, 0.0f));
    if (!(std::fabs(ld.z) > 1e-12f)) return false; // edge-on, or scaled to nothing
    const float t = -lo.z / ld.z;
    // A camera ray must not hit what is behind its start. Overlay rays count both ways, so an
    // element's z does not matter.
    if (!ray.both && t < 0) return false;
    const Vec3 q = lo + ld * t;
    return rect.contains(Vec2(q));
}

// Goes through children last to first and before the object's own graphic, the reverse of the
// drawing order, so the first hit is the topmost. Children are tried even where they stick out of
// their parent's rect.
GameObject* UiSystem::hitInTree(GameObject& o, const UiRect& parentRect, const HitRay& ray, bool isRoot) {
    if (!o.activeSelf() || !groupBlocksHere(o)) return nullptr;
    UiRect r;
    if (isRoot) r = o.getComponent<Canvas>()->rect();
    else if (auto* rt = o.getComponent<RectTransform>()) r = rt->rect();
    else r = centredOn(parentRect);

    const auto& kids = o.transform().children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = hitInTree(*kids[i], r, ray, false)) return hit;

    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        // The first enabled graphic that takes raycasts decides for the object; later ones are not
        // asked, as they share the same rect.
        if (g && g->enabled() && g->raycastTarget) return hitsGraphic(o, r, ray) ? &o : nullptr;
    }
    return nullptr;
}

GameObject* UiSystem::hitTest(Vec2 p) {
    const auto& cs = orderedCanvases();
    // From the front canvas to the back. A world-space canvas without a camera cannot be hit and
    // is passed over.
    for (size_t i = cs.size(); i-- > 0;) {
        Canvas& c = *cs[i];
        HitRay ray;
        if (c.renderMode == RenderMode::WorldSpace) {
            Camera* cam = c.eventCamera();
            if (!cam) continue;
            const Ray r = cam->screenPointToRay(p);
            ray = HitRay{r.origin, r.direction, false};
        } else {
            ray = HitRay{Vec3(m_screen->toUiSpace(p), -1.0f), Vec3(0.0f, 0.0f, 1.0f), true};
        }
        if (GameObject* hit = hitInTree(c.gameObject(), UiRect{}, ray, true)) return hit;
    }
    return nullptr;
}

bool UiSystem::isPointerOverUi() { return hitTest(m_input->mousePosition()) != nullptr; }

// Finds the nearest object, from the hit upwards, with an active pointer handler. A button that is
// not interactable marks the result refused but still ends the search, so its press does not fall
// through to a handler further up. The root canvas is the last object looked at.
UiSystem::Handler UiSystem::handlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parentObject()) {
        bool any = false, refused = false;
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled() || !dynamic_cast<PointerHandler*>(c.get())) continue;
            any = true;
            if (auto* b = dynamic_cast<Button*>(c.get()); b && !b->isInteractable()) refused = true;
        }
        if (any) return {o, refused};
        if (auto* canvas = o->getComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return {};
}

// ---- routing ---------------------------------------------------------------

void UiSystem::send(GameObject& target, int kind, const PointerEvent& e) {
    static const char* const names[] = {"onPointerDown", "onPointerUp", "onPointerClick", "onDrag"};
    const auto& comps = target.components();
    // The size and the enabled state are read anew for each component, so one switched off by an
    // earlier handler in the same event is left out.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h) continue;
        struct Call {
            PointerHandler* h;
            int kind;
            const PointerEvent* e;
        } call{h, kind, &e};
        // One captured reference keeps the callback free of heap memory (drags come every frame).
        m_world.guarded(c, names[kind], [&call] {
            switch (call.kind) {
            case kDown: call.h->onPointerDown(*call.e); break;
            case kUp: call.h->onPointerUp(*call.e); break;
            case kClick: call.h->onPointerClick(*call.e); break;
            default: call.h->onDrag(*call.e); break;
            }
        });
    }
}

void UiSystem::press(Vec2 p) {
    // Cleared first, so a press that misses or is refused leaves no target, and the drags and the
    // release after it do nothing.
    m_press = nullptr;
    m_pressPosition = p;
    const Handler h = handlerFor(hitTest(p));
    if (!h.object || h.refused) return;
    m_press = h.object;
    send(*h.object, kDown, PointerEvent{p, p, Vec2(0.0f), h.object});
}

// Drags go to the object that took the press, wherever the pointer is now, and stop while that
// object is inactive.
void UiSystem::drag(Vec2 p, Vec2 delta) {
    GameObject* t = m_press.get();
    if (!t || !t->activeInHierarchy()) return;
    send(*t, kDrag, PointerEvent{p, m_pressPosition, delta, t});
}

void UiSystem::release(Vec2 p) {
    GameObject* t = m_press.get();
    m_press = nullptr;
    if (!t || !t->activeInHierarchy()) return;
    // Looked up before the up event is sent, so a handler that moves or hides things on release
    // cannot change whether this was a click. The up event goes out even when the pointer has left
    // the object; the click needs it back on the same one.
    const Handler under = handlerFor(hitTest(p));
    const PointerEvent e{p, m_pressPosition, Vec2(0.0f), t};
    send(*t, kUp, e);
    if (under.object == t && !under.refused && t->activeInHierarchy()) send(*t, kClick, e);
}

bool UiSystem::click(std::string_view path, std::string& error) {
    // Inactive objects are found too, so that the error can say what hides the object and not that
    // it is missing.
    GameObject* o = m_world.findIncludingInactive(path);
    if (!o) {
        error = "no UI object \"" + std::string(path) + "\"";
        return false;
    }
    return clickObject(*o, error);
}

// Says whether a press at the object's centre would get to its handler, and otherwise names the
// first obstacle found. centreOut is written only when the earlier checks have passed.
bool UiSystem::reachable(GameObject& o, Vec2& centreOut, std::string& error) {
    const std::string name = o.path();
    if (!o.activeInHierarchy()) {
        const GameObject* off = &o;
        // Ends with the topmost inactive object, so a hidden button in a closed panel is reported
        // with the panel's path.
        for (const GameObject* p = &o; p; p = p->parentObject())
            if (!p->activeSelf()) off = p;
        error = name + " is hidden" + (off == &o ? std::string(" (inactive)") : " (" + off->path() + " is inactive)");
        return false;
    }
    Canvas* canvas = rootCanvasOf(o);
    if (!canvas) {
        error = name + " is not on a canvas";
        return false;
    }
    if (!canvas->isActiveAndEnabled()) {
        error = name + " is hidden (its canvas " + canvas->gameObject().path() + " is disabled)";
        return false;
    }
    const Handler h = handlerFor(&o);
    if (!h.object) {
        error = name + " takes no presses (nothing on it or above it handles one)";
        return false;
    }
    if (h.refused) {
        error = name + (h.object == &o ? std::string() : " (button " + h.object->path() + ")") + " is not interactable";
        return false;
    }
    if (canvas->renderMode == RenderMode::WorldSpace && !canvas->eventCamera()) {
        error = name + " is on a world-space canvas that no camera sees";
        return false;
    }
    const UiRect r = localRectOf(o);
    const Vec2 centre = centreOut = uiWorldToScreen(o, o.transform().transformPoint(Vec3(r.center(), 0.0f)));
    // Written as a negated test so that a NaN coordinate also counts as off screen; the screen's
    // edges count as on it.
    if (!(centre.x >= 0 && centre.y >= 0 && centre.x <= m_screen->width() && centre.y <= m_screen->height())) {
        error = name + " is off screen (its centre is at " + pointText(centre) + ")";
        return false;
    }
    GameObject* hit = hitTest(centre);
    const Handler at = handlerFor(hit);
    // Compares handlers, not the objects hit: a label lying over the middle of its own button
    // still leads to that button.
    if (at.object != h.object) {
        error = name + (hit ? " is covered by " + hit->path() : std::string(" does not take presses at its centre")) +
                " at " + pointText(centre);
        return false;
    }
    return true;
}

UiRect UiSystem::screenRectOf(const GameObject& o) {
    const UiRect r = localRectOf(o);
    const Vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    // Starts inside out, so the first corner sets both ends. For a rotated rect the result is the
    // upright box around it.
    UiRect out{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec2& c : corners) {
        const Vec2 p = uiWorldToScreen(o, o.transform().transformPoint(Vec3(c, 0.0f)));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

// Grows area to hold the screen rects of the raycast graphics whose presses go to handler. Until
// any is true, area holds nothing of use. A child with a handler of its own is left out along with
// its subtree.
void UiSystem::addPressArea(GameObject& o, const GameObject& handler, UiRect& area, bool& any) const {
    if (!o.activeSelf()) return;
    if (&o != &handler && handlerFor(&o).object != &handler) return; // a handler of its own below
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || !g->raycastTarget) continue;
        const UiRect r = screenRectOf(o);
        area.min = any ? glm::min(area.min, r.min) : r.min;
        area.max = any ? glm::max(area.max, r.max) : r.max;
        any = true;
        break;
    }
    for (const auto& k : o.transform().children()) addPressArea(*k, handler, area, any);
}

// Lists the buttons a press can reach at the moment. Those not interactable are listed too, with
// the flag false, since handlerFor() still returns their object.
std::vector<UiSystem::PressTarget> UiSystem::pressTargets() {
    layout();
    std::vector<PressTarget> out;
    for (Button* b : m_buttons) {
        if (!b || !b->isActiveAndEnabled()) continue;
        GameObject& o = b->gameObject();
        Canvas* canvas = rootCanvasOf(o);
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (canvas->renderMode == RenderMode::WorldSpace && !canvas->eventCamera()) continue;
        UiRect area;
        bool any = false;
        addPressArea(o, o, area, any);
        // Areas of one pixel or less in either direction are left out, as is a NaN size, which
        // fails both comparisons.
        if (!any || !(area.width() > 1.0f && area.height() > 1.0f)) continue;
        const Vec2 c = area.center();
        if (!(c.x >= 0 && c.y >= 0 && c.x <= m_screen->width() && c.y <= m_screen->height())) continue;
        // The middle of the joined area must lead back to this button. An area from (10, 10) to
        // (110, 50) is tested at (60, 30), and something else covering that point drops the
        // button.
        if (handlerFor(hitTest(c)).object != &o) continue;
        out.push_back({&o, area, b->isInteractable()});
    }
    return out;
}

bool UiSystem::clickObject(GameObject& o, std::string& error) {
    if (!clickObserver) return clickNow(o, error);
    // The path is taken before the click because a handler may rename, move or remove the object.
    // The observer hears of failed clicks as well.
    const std::string name = o.path();
    const bool clicked = clickNow(o, error);
    clickObserver(name, clicked);
    return clicked;
}

// Plays down, up and click at the object's centre without touching m_press, so a real press in
// progress keeps its target. True means the press was delivered, even if the object hid itself
// before the click.
bool UiSystem::clickNow(GameObject& o, std::string& error) {
    layout();
    Vec2 centre{0.0f};
    if (!reachable(o, centre, error)) return false;
    const Handler h = handlerFor(&o);
    if (!h.object) { // reachable() found one; a press handler that went meanwhile ends the click
        error = o.path() + " takes no presses";
        return false;
    }
    const PointerEvent e{centre, centre, Vec2(0.0f), h.object};
    send(*h.object, kDown, e);
    if (!h.object->activeInHierarchy()) return true; // hidden by its own press
    send(*h.object, kUp, e);
    if (h.object->activeInHierarchy()) send(*h.object, kClick, e);
    return true;
}

// ---- drawing ---------------------------------------------------------------

void UiSystem::refreshTints() {
    // Buttons without a target graphic are passed over. If two buttons share one graphic, the
    // later registered sets its tint.
    for (Button* b : m_buttons)
        if (Graphic* g = b->targetGraphic.get()) g->setTint(b->currentTint());
}

const std::vector<UiCanvasDraw>& UiSystem::drawLists() {
    refreshTints();
    const auto& cs = orderedCanvases();
    // Entries are kept between calls and their item lists only cleared, which reuses their memory.
    // The returned reference holds until the next call refills it.
    m_draws.resize(cs.size());
    for (size_t i = 0; i < cs.size(); ++i) {
        UiCanvasDraw& d = m_draws[i];
        d.canvas = cs[i];
        d.renderMode = cs[i]->renderMode;
        d.sortingOrder = cs[i]->sortingOrder;
        d.camera = d.renderMode == RenderMode::WorldSpace ? cs[i]->eventCamera() : nullptr;
        d.items.clear();
        const Transform& tr = cs[i]->transform();
        const Transform* parent = tr.parent();
        // The walk multiplies in the canvas object's own matrix, so it starts from that of the
        // parent, or from identity for a canvas at the top.
        collectDraws(d, cs[i]->gameObject(), parent ? parent->localToWorldMatrix() : Mat4(1.0f), UiRect{}, 1.0f, true);
    }
    return m_draws;
}

// Carries the matrix, rect and group alpha down the tree and adds an object's own graphics before
// its children's, which gives the back-to-front order. An alpha of 0.5 on a panel and 0.5 on a
// child leaves the child at 0.25.
void UiSystem::collectDraws(UiCanvasDraw& out, GameObject& o, const Mat4& parentToWorld, const UiRect& parentRect,
                            float alpha, bool isRoot) {
    if (!o.activeSelf()) return;
    const Mat4 toWorld = parentToWorld * o.transform().localMatrix();
    UiRect r;
    if (isRoot) r = out.canvas->rect();
    else if (auto* rt = o.getComponent<RectTransform>()) r = rt->rect();
    else r = centredOn(parentRect);
    alpha *= groupAlphaHere(o);

    for (auto& c : o.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        UiDrawItem it;
        it.graphic = g;
        it.image = dynamic_cast<const Image*>(g);
        it.text = dynamic_cast<const Text*>(g);
        if (!it.image && !it.text) continue;
        it.color = times(g->color, g->tint());
        it.color.a *= alpha;
        // Nothing invisible gets into the list: zero alpha, empty text and an unfilled image are
        // dropped, and the negated test catches NaN as well.
        if (!(it.color.a > 0)) continue;
        if (it.text && it.text->text.empty()) continue;
        if (it.image && it.image->fillMethod != FillMethod::None && !(it.image->fillAmount() > 0)) continue;

        it.localRect = r;
        it.localToWorld = toWorld;
        const Vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
        it.screenRect = UiRect{Vec2(1e30f), Vec2(-1e30f)};
        for (int k = 0; k < 4; ++k) {
            it.worldCorners[k] = Vec3(it.localToWorld * Vec4(corners[k], 0.0f, 1.0f));
            if (out.renderMode == RenderMode::WorldSpace)
                it.screenCorners[k] = out.camera ? Vec2(out.camera->worldToScreenPoint(it.worldCorners[k])) : Vec2(0.0f);
            else
                it.screenCorners[k] = m_screen->fromUiSpace(Vec2(it.worldCorners[k]));
            it.screenRect.min = glm::min(it.screenRect.min, it.screenCorners[k]);
            it.screenRect.max = glm::max(it.screenRect.max, it.screenCorners[k]);
        }
        // The left edge's length in pixels over the rect's height in units: 50 units across 100
        // pixels give 2, and a font size of 14 becomes 28. This relies on corners 0 and 1 being
        // bottom-left and top-left. A rect without height uses the canvas scale.
        it.pixelsPerUnit = r.height() > 0 ? glm::length(it.screenCorners[1] - it.screenCorners[0]) / r.height()
                                          : out.canvas->scaleFactor();
        if (it.text) it.fontSizePx = static_cast<float>(it.text->fontSize) * it.pixelsPerUnit;
        out.items.push_back(it);
    }

    const auto& kids = o.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) collectDraws(out, *kids[i], toWorld, r, alpha, false);
}

} // namespace engine
