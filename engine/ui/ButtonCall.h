#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// One bound operation of a button's onClick: the named operation of a
// component on the target object, called through the component registry.
// The target is `target`, or the object found by `targetPath` when the
// reference is empty (inactive objects count). `component` picks the type
// (its registered name) when several components have the operation; empty:
// the first that has it. The argument comes from the field that matches the
// operation's kind (intArgument for an int operation, and so on).
// The operation "setActive" with no component of that name shows or hides
// the target object itself (boolArgument).
struct ButtonCall {
    Ref<GameObject> target;
    std::string targetPath;
    std::string component;
    std::string operation;
    int intArgument = 0;
    float floatArgument = 0.0f;
    bool boolArgument = false;
    std::string textArgument;
    Ref<GameObject> objectArgument;

    static void describe(TypeBuilder<ButtonCall>& t) {
        t.field("target", &ButtonCall::target)
            .field("targetPath", &ButtonCall::targetPath)
            .field("component", &ButtonCall::component)
            .field("operation", &ButtonCall::operation)
            .field("intArgument", &ButtonCall::intArgument)
            .field("floatArgument", &ButtonCall::floatArgument)
            .field("boolArgument", &ButtonCall::boolArgument)
            .field("textArgument", &ButtonCall::textArgument)
            .field("objectArgument", &ButtonCall::objectArgument);
    }
};

} // namespace engine
