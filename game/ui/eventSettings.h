#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One language button of the settings panel.
struct rowLanguage {
    std::string code; // a string table's language ("de", "pt-BR")
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> label; // shows the language's own name

    static void describe(engine::TypeBuilder<rowLanguage>& t);
};

// The settings panel, opened from the main screen. The language rows switch
// every text at once and save the choice with the progress; the rows under
// `parentRows` change the accessibility settings, each button showing its
// value, and open the keys panel.
class eventSettings : public engine::Component {
public:
    std::vector<rowLanguage> listLanguage;
    engine::Color colorChosen{1, 0.78f, 0.2f, 1};
    engine::Color colorOther{0.21f, 0.65f, 0.91f, 1};
    engine::Ref<engine::GameObject> parentRows;
    engine::Ref<engine::Text> txtTapToRun;
    engine::Ref<engine::Text> txtPalette;
    engine::Ref<engine::Text> txtReducedMotion;
    engine::Ref<engine::Text> txtTextSize;
    engine::Ref<engine::GameObject> panelKeys; // found as Canvas/PanelKeys when empty

    static void describe(engine::TypeBuilder<eventSettings>& t);

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    void eventOpenClose(bool isOpen);
    // Shows the game in `code` and saves it; an unknown code changes nothing.
    void chooseLanguage(std::string code);
    // The language buttons' names and which one is lit.
    void showLanguages();

    void toggleTapToRun();
    void cyclePalette();
    void toggleReducedMotion();
    void cycleTextSize();
    void openKeys();
    // Each row's button shows the setting's value now.
    void showSettings();
};
