#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
class Text;
} // namespace engine

// The crowd's live count, floating over the crowd while it runs and over the
// battle line in the siege: it follows the members' middle, and pops when
// the count changes. On a world-space canvas of its own (the object this is on).
class crowdCounter : public engine::Component {
public:
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::GameObject> pill; // shown while there is a crowd to count
    float height = 2.6f;                  // world units over the highest member
    float popScale = 1.35f;               // the size a change starts from
    float popSeconds = 0.25f;

    static void describe(engine::TypeBuilder<crowdCounter>& t);

    void start() override;
    void lateUpdate() override;

    // The number shown, -1 while hidden.
    int shown() const { return m_shown; }

private:
    int m_shown = -1;
};
