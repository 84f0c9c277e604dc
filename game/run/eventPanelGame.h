#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"
#include "game/run/panel.h"

// The panel switcher of the run scene: exactly the screens of one type show.
class eventPanelGame : public engine::Component {
public:
    static inline engine::InstanceSlot<eventPanelGame> instance{engine::ClaimStep::WhenCreated};

    std::vector<panel> listPanel;
    engine::Ref<engine::GameObject> btnStart; // the start area; its first child is the start hint
    engine::Ref<engine::Text> txtCoint;
    engine::Ref<engine::Text> txtItemBuild;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Makes the screens of that type active and every other screen inactive.
    // A type with no row hides every screen.
    void showHidePanel(panelType type);
    // Bindable form: the panel type's value (see panelType).
    void showHidePanel(int type) { showHidePanel(static_cast<panelType>(type)); }
    void updateCointText();
    void updateItemBuild();

    // Whether a screen of that type is shown now.
    bool isShown(panelType type) const;

    static void describe(engine::TypeBuilder<eventPanelGame>& t);
};
