/*
 * Turns pointer events into button presses and runs the calls configured for a click. While
 * enabled, the button is registered with the UiSystem; pointer down and up only change the pressed
 * state behind the tint, and a click runs the onClick list, then onClickAction. Each list entry is
 * resolved by name at click time: first its target object, then an operation that the
 * ComponentRegistry knows on one of its components. validate follows the same lookups without
 * running anything, so bad entries can be reported before a click.
 */
#include "engine/ui/Button.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick)
        .field("navigable", &Button::navigable)
        .field("back", &Button::back);
    t.op("setInteractable", &Button::setInteractable).op("click", &Button::click);
    // Needs no world, so it checks only that each entry names an operation; an empty one in the
    // second entry is reported at "onClick/1/operation". Targets are left to validate.
    t.rule([](const Button& b, RuleReport& r) {
        for (size_t i = 0; i < b.onClick.size(); ++i)
            if (b.onClick[i].operation.empty()) r.fail("onClick/" + std::to_string(i) + "/operation", "names no operation");
    });
}

bool Button::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

// Disabled wins over pressed, so a button that loses interactivity during a press shows
// disabledColor at once.
Color Button::currentTint() const {
    if (!isInteractable()) return disabledColor;
    return m_pressed ? pressedColor : normalColor;
}

void Button::awake() {
    // A graphic assigned beforehand is kept; only an empty reference falls back to one on the same
    // object.
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Button::onEnable() { world().system<UiSystem>().addButton(*this); }

void Button::onDisable() {
    // A press in progress is dropped, otherwise the button would still count as pressed when
    // enabled again.
    m_pressed = false;
    if (Graphic* g = targetGraphic.get()) g->setTint(Color{});
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeButton(*this);
}

void Button::onPointerDown(const PointerEvent&) {
    if (isInteractable()) m_pressed = true;
}

// Clears the press without asking isInteractable, so a button disabled between down and up doesn't
// stay pressed.
void Button::onPointerUp(const PointerEvent&) { m_pressed = false; }

void Button::onPointerClick(const PointerEvent&) { click(); }

// Interactivity is checked once, up front: a call that disables the button doesn't stop the
// remaining calls or onClickAction.
void Button::click() {
    if (!isInteractable()) return;
    invokeCalls();
    onClickAction.invoke();
}

// A live reference wins over the path; the path also serves when the referenced object has been
// destroyed. Inactive objects are searched too, so a click can activate a hidden one.
GameObject* Button::resolveTarget(const ButtonCall& c) const {
    if (GameObject* g = c.target.get()) return g;
    if (!c.targetPath.empty()) return world().findIncludingInactive(c.targetPath);
    return nullptr;
}

namespace {

struct FoundOp {
    Component* component = nullptr;
    const OpInfo* op = nullptr;
};

// The first component in order that offers the operation wins. An empty component name accepts any
// registered type; a given one must match exactly.
FoundOp findOp(GameObject& target, const ButtonCall& c) {
    auto& reg = ComponentRegistry::instance();
    for (auto& comp : target.components()) {
        const ComponentType* type = reg.findFor(*comp);
        if (!type || (!c.component.empty() && type->name != c.component)) continue;
        if (const OpInfo* op = type->op(c.operation)) return {comp.get(), op};
    }
    return {};
}

// setActive belongs to the object itself rather than a component. Callers ask this only after
// findOp fails, so a component's own registered setActive takes precedence.
bool isObjectSetActive(const ButtonCall& c) {
    return c.operation == "setActive" && (c.component.empty() || c.component == "GameObject");
}

// The operation's declared kind picks the field to pass; for an Int operation only intArgument is
// used and the other arguments are ignored.
OpArg argumentFor(ArgKind kind, const ButtonCall& c) {
    switch (kind) {
    case ArgKind::None: return {};
    case ArgKind::Int: return c.intArgument;
    case ArgKind::Float: return c.floatArgument;
    case ArgKind::Bool: return c.boolArgument;
    case ArgKind::Text: return c.textArgument;
    case ArgKind::Object: return c.objectArgument;
    }
    return {};
}

std::string describeTarget(const ButtonCall& c) {
    if (!c.targetPath.empty()) return "\"" + c.targetPath + "\"";
    return c.target.isNull() ? "(none)" : "(a destroyed object)";
}

} // namespace

// An entry that can't be resolved is logged and skipped, so the later ones still run.
void Button::invokeCalls() {
    for (size_t i = 0; i < onClick.size(); ++i) {
        const ButtonCall c = onClick[i]; // a call may change the list
        GameObject* target = resolveTarget(c);
        const std::string where = "button " + gameObject().path() + ", onClick " + std::to_string(i) + ": ";
        if (!target) {
            Log::error(where + "target " + describeTarget(c) + " not found");
            continue;
        }
        const FoundOp f = findOp(*target, c);
        if (f.op) {
            ComponentRegistry::instance().call(*f.component, c.operation, argumentFor(f.op->arg, c));
        } else if (isObjectSetActive(c)) {
            target->setActive(c.boolArgument);
        } else {
            Log::error(where + target->path() + " has no operation \"" + c.operation + "\"" +
                       (c.component.empty() ? "" : " on a " + c.component));
        }
    }
}

// Reports at most one problem per entry, since each check depends on the one before it.
std::vector<std::string> Button::validate() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < onClick.size(); ++i) {
        const ButtonCall& c = onClick[i];
        const std::string where = "onClick " + std::to_string(i) + ": ";
        if (c.operation.empty()) {
            problems.push_back(where + "no operation named");
            continue;
        }
        GameObject* target = resolveTarget(c);
        if (!target) {
            problems.push_back(where + "target " + describeTarget(c) + " not found");
            continue;
        }
        if (!findOp(*target, c).op && !isObjectSetActive(c))
            problems.push_back(where + target->path() + " has no operation \"" + c.operation + "\"" +
                               (c.component.empty() ? "" : " on a " + c.component));
    }
    return problems;
}

} // namespace engine
