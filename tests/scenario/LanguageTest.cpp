// Choosing the language in the game: the settings panel switches every text
// on the screen at once and the choice outlives the session; --lang and a
// saved choice decide the start.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "InProcessGame.h"
#include "app/Language.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSize.h"
#include "engine/ui/VisibleTexts.h"

namespace {

class Language : public InProcessGame {
protected:
    engine::Localization& loc() { return w().system<engine::Localization>(); }
    void toMainScreen() {
        seconds(1.0);
        if (engine::GameObject* daily = w().find("Canvas/PanelDaily"); daily && daily->activeInHierarchy())
            click("Canvas/PanelDaily/Frame/BtnClose", 1.0);
    }
    // Visible texts that come from the tables, by path.
    std::map<std::string, std::string> tableTexts() {
        std::map<std::string, std::string> out;
        for (const engine::VisibleText& v : engine::visibleTexts(w())) {
            const engine::Text* t = v.object ? v.object->getComponent<engine::Text>() : nullptr;
            if (t && !t->textId.empty()) out[v.path] = v.text;
        }
        return out;
    }
};

TEST_F(Language, TheSettingsPanelSwitchesEveryVisibleTextAtOnceAndTheChoiceIsKept) {
    toMainScreen();
    click("Canvas/PanelMain/TopBar/BtnSettings", 1.2);
    const auto english = tableTexts();
    ASSERT_TRUE(english.count("Canvas/PanelSettings/Frame/Ribbon/Title")) << "the panel is open";
    ASSERT_GE(english.size(), 8u) << "the main screen's labels are there too";

    click("Canvas/PanelSettings/Frame/Languages/Lang_de");
    w().step(0); // the snapshot reads what the last frame laid out
    const auto german = tableTexts();
    EXPECT_EQ(loc().language(), "de");
    EXPECT_EQ(engine::Prefs::getString("language"), "de");
    ASSERT_EQ(german.size(), english.size()) << "the same labels are shown";
    for (const auto& [path, text] : german) {
        engine::GameObject* o = w().find(path);
        ASSERT_NE(o, nullptr) << path;
        const engine::Text* t = o->getComponent<engine::Text>();
        EXPECT_EQ(text, loc().text(t->textId.name, t->args().empty() ? engine::TextArgs{} : t->args()))
            << path << " still shows the old language";
    }
    EXPECT_EQ(german.at("Canvas/PanelSettings/Frame/Ribbon/Title"), "EINSTELLUNGEN");

    // The next session starts in German without being told.
    app.reset();
    start();
    EXPECT_EQ(loc().language(), "de");
    toMainScreen();
    engine::GameObject* tagline = w().find("Canvas/PanelMain/Tagline/Text");
    ASSERT_NE(tagline, nullptr);
    EXPECT_EQ(tagline->getComponent<engine::Text>()->text, "Lass die Menge wachsen. Erobere die Burg.");
}

// The settings' text size row sizes the texts from the next frame, and the
// next session starts at the size chosen.
TEST_F(Language, TheTextSizeRowAppliesAtOnceAndIsKept) {
    toMainScreen();
    click("Canvas/PanelMain/TopBar/BtnSettings", 1.2);
    EXPECT_EQ(w().system<engine::TextSize>().percent(), 100);
    click("Canvas/PanelSettings/Frame/Rows/TextSize/Btn");
    EXPECT_EQ(w().system<engine::TextSize>().percent(), 125);
    click("Canvas/PanelSettings/Frame/Rows/TextSize/Btn");
    EXPECT_EQ(w().system<engine::TextSize>().percent(), 150);
    app.reset();
    start();
    EXPECT_EQ(w().system<engine::TextSize>().percent(), 150);
}

TEST(StartLanguage, CommandLineThenSavedChoiceThenSystemThenEnglish) {
    const std::vector<std::string> available = {"en", "de", "ja"};
    struct Case {
        std::optional<std::string> commandLine;
        const char* saved;
        const char* system;
        const char* expected; // empty: an error
    } cases[] = {
        {"ja", "de", "de", "ja"},
        {std::nullopt, "de", "ja", "de"},
        {std::nullopt, "", "ja", "ja"},
        {std::nullopt, "xx", "ja", "ja"}, // a damaged saved choice is passed over
        {std::nullopt, "", "", "en"},
        {"xx", "de", "de", ""},
    };
    for (const Case& c : cases) {
        const LanguageChoice got = chooseStartLanguage(c.commandLine, c.saved, c.system, available);
        EXPECT_EQ(got.language, c.expected) << c.commandLine.value_or("-") << " " << c.saved << " " << c.system;
        if (!*c.expected) {
            EXPECT_NE(got.error.find("--lang xx: no such language (the game speaks en, de, ja)"), std::string::npos)
                << got.error;
        }
    }
}

} // namespace
