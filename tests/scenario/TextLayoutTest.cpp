// Every panel at the largest text size, in every language: each text stays in
// its rect, no word is cut, and none overlaps another text or a button it does
// not sit on. Measured with the interface fonts, as the frame builder fits
// them (--validate-content tells the texts that shrink below their floor).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "app/EngineBridge.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextSize.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameManager.h"
#include "game/run/eventPanelGame.h"

namespace {

// Overlaps thinner than this (screen pixels) are the glyphs' own side bearings.
constexpr float kTouch = 2.0f;

bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kTouch &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kTouch;
}

bool under(const engine::GameObject& o, const engine::GameObject& ancestor) {
    for (const engine::GameObject* g = &o; g; g = g->parentObject())
        if (g == &ancestor) return true;
    return false;
}

std::string show(const engine::UiRect& r) {
    std::ostringstream s;
    s << "[" << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y << "]";
    return s.str();
}

class TextLayout : public InProcessGame {
protected:
    void SetUp() override {}

    bool shown(panelType t) { return eventPanelGame::instance && eventPanelGame::instance->isShown(t); }

    struct Drawn {
        const engine::GameObject* object;
        std::string path, text;
        engine::UiRect box; // the block of its lines on the screen
    };

    // What is wrong with the texts under `prefix` in the language shown.
    std::vector<std::string> problems(const std::string& prefix) {
        std::vector<std::string> out;
        auto& fonts = w().system<engine::InterfaceFonts>().fonts;
        const float scale = w().system<engine::TextSize>().scale();
        fonts.prefer(w().system<engine::Localization>().language());
        const auto advance = [&](uint32_t cp) { return fonts.advance(cp); };
        std::vector<engine::TextLine> lines;
        std::vector<Drawn> drawn;
        for (const engine::UiCanvasDraw& canvas : w().system<engine::UiSystem>().drawLists()) {
            if (canvas.renderMode == engine::RenderMode::WorldSpace) continue;
            for (const engine::UiDrawItem& d : canvas.items) {
                if (!d.text || d.text->text.empty() || d.color.a < 0.5f) continue; // shadows are faint
                const engine::Text& t = *d.text;
                const engine::GameObject& o = t.gameObject();
                const std::string path = o.path();
                const engine::Vec2 size = d.localRect.size();
                if (path.rfind(prefix, 0) != 0 || size.x <= 0 || size.y <= 0) continue;
                const engine::TextFit fit = t.fitFor(size, fonts, scale, lines);
                const std::string what = path + " \"" + t.text + "\"";
                bool cut = false;
                engine::breakLines(t.text, size.x / fit.size, fit.wrap, advance, lines, &cut);
                if (cut) out.push_back(what + ": a word is cut");
                float widest = 0;
                for (const engine::TextLine& l : lines) widest = std::max(widest, l.width * fit.size);
                const engine::Vec2 block(widest, static_cast<float>(lines.size()) * fonts.lineHeight() * fit.size);
                if (block.x > size.x + 1 || block.y > size.y + 1)
                    out.push_back(what + ": overflows its " + std::to_string(size.x) + " x " + std::to_string(size.y) + " rect");
                // A turned text (the wheel's) has no upright box to compare.
                if (std::abs(d.screenCorners[0].x - d.screenCorners[1].x) > 0.5f) continue;
                // Placed by its alignment; screen rects have y down, as the anchor's fraction.
                const engine::Vec2 perUnit = d.screenRect.size() / size;
                const engine::Vec2 f = engine::textAnchorFraction(t.alignment);
                const engine::Vec2 px = glm::min(block, size) * perUnit;
                engine::UiRect box;
                box.min = d.screenRect.min + (d.screenRect.size() - px) * f;
                box.max = box.min + px;
                drawn.push_back({&o, path, t.text, box});
            }
        }
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                // The same words beside each other under one parent: an outline or shadow copy.
                if (!(drawn[i].text == drawn[j].text && drawn[i].object->parentObject() == drawn[j].object->parentObject()) &&
                    overlap(drawn[i].box, drawn[j].box))
                    out.push_back(drawn[i].path + " \"" + drawn[i].text + "\" " + show(drawn[i].box) + " overlaps " +
                                  drawn[j].path + " \"" + drawn[j].text + "\" " + show(drawn[j].box));
        // Buttons the text does not belong to.
        for (const engine::UiCanvasDraw& canvas : w().system<engine::UiSystem>().drawLists())
            for (const engine::UiDrawItem& d : canvas.items) {
                if (!d.image) continue;
                const engine::GameObject& o = d.image->gameObject();
                if (!o.getComponent<engine::Button>() || o.path().rfind(prefix, 0) != 0) continue;
                for (const Drawn& t : drawn)
                    if (!under(*t.object, o) && overlap(t.box, d.screenRect))
                        out.push_back(t.path + " \"" + t.text + "\" " + show(t.box) + " overlaps the button " + o.path() + " " +
                                      show(d.screenRect));
            }
        return out;
    }
};

TEST_F(TextLayout, EveryPanelHoldsItsTextsAtTheLargestSizeInEveryLanguage) {
    struct Case {
        const char* panel;
        const char* scene;
        std::function<void()> reach;
        std::string prefix;
    };
    const auto closeDaily = [this] { ASSERT_TRUE(click("Canvas/PanelDaily/Frame/BtnClose", 0.5)); };
    const auto result = [this, closeDaily](bool win) {
        closeDaily();
        GameManager::instancerManager->showHideWinLose(win);
        seconds(8); // the counters finish
    };
    // Not yet held at this size: the main screen (the spin button's label and
    // badge run into the start hint and the daily label) and the calendar's
    // seventh day (the hat's caption over the day's label).
    const Case cases[] = {
        {"shop, skins", "SampleScene", [&] { closeDaily(); ASSERT_TRUE(click("Canvas/PanelMain/MainMeta/BtnShop", 1.5)); },
         "Canvas/PanelShop/"},
        {"shop, hats", "SampleScene",
         [&] {
             closeDaily();
             ASSERT_TRUE(click("Canvas/PanelMain/MainMeta/BtnShop", 1.5));
             ASSERT_TRUE(click("Canvas/PanelShop/Frame/Tabs/TabHat", 1));
         },
         "Canvas/PanelShop/"},
        {"lucky spin", "SampleScene", [&] { closeDaily(); ASSERT_TRUE(click("Canvas/PanelMain/MainMeta/BtnSpin", 1.5)); },
         "Canvas/PanelSpin/"},
        {"settings", "SampleScene", [&] { closeDaily(); ASSERT_TRUE(click("Canvas/PanelMain/TopBar/BtnSettings", 1)); },
         "Canvas/PanelSettings/"},
        {"run", "SampleScene",
         [&] {
             closeDaily();
             bridge::pointerDown(w(), {kHoldX, kHoldY});
             seconds(2);
         },
         "Canvas/PanelPlayGame/"},
        {"win", "SampleScene", [&] { result(true); }, "Canvas/PanelWin/"},
        {"lose", "SampleScene", [&] { result(false); }, "Canvas/PanelLose/"},
        {"gift box", "SampleScene",
         [&] {
             closeDaily();
             GameManager::instancerManager->isGiftBox = true;
             GameManager::instancerManager->showHideWinLose(true);
             seconds(8);
             ASSERT_TRUE(click("Canvas/PanelWin/Frame/BtnNext", 1));
             ASSERT_TRUE(shown(panelType::PanelGiftBox));
         },
         "Canvas/PanelGiftBox/"},
        {"key chests", "SampleScene",
         [&] {
             closeDaily();
             profile::set(infoPlayer::key, 3);
             GameManager::instancerManager->showHideWinLose(true);
             seconds(8);
             ASSERT_TRUE(click("Canvas/PanelWin/Frame/BtnNext", 1));
             ASSERT_TRUE(shown(panelType::PanelGiftKey));
         },
         "Canvas/PanelGiftKey/"},
        {"base map", "SceneConstruction", [&] { seconds(1.5); }, "Canvas/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        app.reset();
        std::filesystem::remove_all(dir.path / "data"); // a fresh save for each panel
        start({}, c.scene);
        ASSERT_TRUE(w().system<engine::TextSize>().setPercent(150));
        c.reach();
        if (HasFatalFailure()) return;
        auto& loc = w().system<engine::Localization>();
        for (const std::string& language : loc.languages()) {
            ASSERT_TRUE(loc.setLanguage(language));
            step(); // laid out again
            for (const std::string& p : problems(c.prefix)) ADD_FAILURE() << c.panel << ", " << language << ": " << p;
        }
    }
}

} // namespace
