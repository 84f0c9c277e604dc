/*
 * Builds a full-screen countdown panel in code and runs it to its end. build makes the objects,
 * hands the component its length, callback and the two widgets it keeps changing, and draws the
 * first state. After that update adds up time and redraws until the length is reached, when finish
 * destroys the whole tree and reports the outcome through the callback.
 */
#include "engine/platform/SponsoredVideoOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

RectTransform* rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position, Vec2 pivot = {0.5f, 0.5f}) {
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    r->pivot = pivot;
    return r;
}

// Presses pass through unless asked for: here the shade and the close button take them, while the
// pictures and texts do not.
Image* image(GameObject* o, const char* sprite, Color c, bool raycast = false) {
    auto* i = o->addComponent<Image>();
    i->sprite.name = sprite;
    i->color = c;
    i->raycastTarget = raycast;
    return i;
}

Text* text(GameObject* o, std::string s, int size, Color c) {
    auto* t = o->addComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->color = c;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

constexpr Vec2 kCentre{0.5f, 0.5f};

} // namespace

GameObject* SponsoredVideoOverlay::build(World& world, AdKind kind, double seconds, std::function<void(bool)> done) {
    const Color white{1, 1, 1, 1};
    GameObject* root = world.createObject("SponsoredVideo");
    // A scene change during the countdown must not remove the panel, or the callback would not be
    // reached through finish.
    world.dontDestroyOnLoad(root);
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // A full-screen shade that takes every press, so nothing of the game underneath reacts.
    GameObject* shade = world.createObject("Shade", &root->transform());
    rect(shade, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    image(shade, "", Color{0.03f, 0.04f, 0.08f, 0.94f}, true);

    GameObject* title = world.createObject("Title", &root->transform());
    rect(title, kCentre, kCentre, {960, 110}, {0, 520});
    Text* titleText = text(title, "", 72, white);
    titleText->alsoShows = {"ads.title"};
    titleText->showText("ads.title");

    GameObject* video = world.createObject("Video", &root->transform());
    rect(video, kCentre, kCentre, {920, 518}, {0, 120});
    image(video, "panel", Color{0.15f, 0.18f, 0.26f, 1});
    GameObject* play = world.createObject("Play", &video->transform());
    rect(play, kCentre, kCentre, {180, 180}, {0, 10});
    image(play, "iconPlay", Color{1, 1, 1, 0.55f});
    GameObject* bar = world.createObject("Bar", &video->transform());
    rect(bar, {0.5f, 0}, {0.5f, 0}, {840, 22}, {0, 40});
    image(bar, "bar", Color{1, 1, 1, 0.18f});
    // A child of the bar stretched over it, so the filled part lines up with the track; it starts
    // empty.
    GameObject* fill = world.createObject("Fill", &bar->transform());
    rect(fill, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* progress = image(fill, "bar", Color{1.0f, 0.80f, 0.20f, 1});
    progress->fillMethod = FillMethod::Horizontal;
    progress->setFillAmount(0);

    GameObject* count = world.createObject("Countdown", &root->transform());
    rect(count, kCentre, kCentre, {960, 100}, {0, -250});
    Text* countdown = text(count, "", 56, Color{1, 1, 1, 0.9f});
    countdown->alsoShows = {"ads.rewardIn", "ads.endsIn"};

    GameObject* close = world.createObject("BtnClose", &root->transform());
    rect(close, {1, 1}, {1, 1}, {130, 130}, {-40, -70}, {1, 1});
    image(close, "buttonRound", Color{1, 1, 1, 0.22f}, true);
    auto* button = close->addComponent<Button>();
    GameObject* cross = world.createObject("Icon", &close->transform());
    rect(cross, {0, 0}, {1, 1}, {-44, -44}, {0, 0});
    image(cross, "iconClose", white);

    auto* overlay = root->addComponent<SponsoredVideoOverlay>();
    overlay->m_kind = kind;
    // A negative length or NaN becomes 0, and such an overlay finishes as completed on its first
    // update.
    overlay->m_seconds = seconds > 0 ? seconds : 0;
    overlay->m_done = std::move(done);
    overlay->m_countdown = countdown;
    overlay->m_progress = progress;
    // The listener holds a Ref and not the bare pointer, so a click that comes after the overlay
    // is gone does nothing.
    Ref<SponsoredVideoOverlay> self(overlay);
    button->addListener([self] {
        if (auto* o = self.get()) o->close();
    });
    // Needs the fields set above; it gives the countdown its text before the first update.
    overlay->refresh();
    return root;
}

void SponsoredVideoOverlay::update() {
    if (m_finished) return;
    // Unscaled time keeps the countdown in real seconds when the game's time scale is changed.
    m_elapsed += world().unscaledDeltaTime();
    if (m_elapsed >= m_seconds) {
        finish(true);
        return;
    }
    refresh();
}

void SponsoredVideoOverlay::refresh() {
    // Rounded up: with 5 seconds and 1.2 elapsed, 3.8 are left and 4 is shown, so the last second
    // reads 1 and not 0.
    const int left = static_cast<int>(std::ceil(std::max(0.0, m_seconds - m_elapsed)));
    const std::string n = std::to_string(left);
    m_countdown->showText(m_kind == AdKind::Rewarded ? "ads.rewardIn" : "ads.endsIn", {{"n", n}});
    // After 1.5 of 6 seconds the bar is at 0.25; a zero length shows it full instead of dividing
    // by zero.
    m_progress->setFillAmount(m_seconds > 0 ? static_cast<float>(m_elapsed / m_seconds) : 1.0f);
}

void SponsoredVideoOverlay::finish(bool completed) {
    // The outcome is reported once: whichever end comes first wins, and a later call returns here.
    if (m_finished) return;
    m_finished = true;
    // Moved to a local before the destroy, so that the callback does not depend on the overlay
    // still being there when it runs.
    auto done = std::move(m_done);
    world().destroy(&gameObject());
    if (done) done(completed);
}

} // namespace engine
