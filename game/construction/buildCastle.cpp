/*
 * Fills a castle with coins over a timed cycle and pays them out when it is tapped. The state is
 * the seconds left, the coins so far and a stored full flag; rate and cap come from buildManager,
 * and without it nothing is produced. start() rebuilds this state from the saved leaving time,
 * countTime() advances it once a second, and collect() pays the wallet and begins a new cycle.
 * Time spent in the background is settled by leave() and comeBack() against a UTC mark that
 * records up to which moment time has been counted.
 */
#include "game/construction/buildCastle.h"
#include "engine/core/SingleInstance.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/construction/buildManager.h"
#include "game/core/Profile.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/ui/eventAniCoint.h"

namespace {

constexpr const char* kDateQuit = storeKey::DateQuit;
constexpr const char* kTimeQuit = storeKey::TimeQuit;
constexpr const char* kIsCollect = storeKey::isCollect;

// A float's ceiling as an int, saturating instead of overflowing.
int ceilToInt(double v) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(v > 0)) return 0;
    const double c = std::ceil(v);
    // Compared as a double before the cast, because converting a value outside int's range is
    // undefined.
    return c >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                      : static_cast<int>(c);
}

std::string capText(float cap) {
    char buf[48];
    // Whole caps print without decimals, 250 as "250" and 12.5 as "12.5". The size limit keeps the
    // cast to long long in range.
    if (std::floor(cap) == cap && std::fabs(cap) < 1e9f)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(cap));
    else
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(cap));
    return buf;
}

} // namespace

void buildCastle::describe(engine::TypeBuilder<buildCastle>& t) {
    t.field("type", &buildCastle::type)
        .field("txtTime", &buildCastle::txtTime)
        .field("txtCoin", &buildCastle::txtCoin)
        .field("imgBar", &buildCastle::imgBar)
        .field("minutesGiveOneCoin", &buildCastle::minutesGiveOneCoin)
        .field("iconNotiCoin", &buildCastle::iconNotiCoin)
        .field("tapSlop", &buildCastle::tapSlop);
    t.rule([](const buildCastle& c, engine::RuleReport& r) {
        if (c.minutesGiveOneCoin < 1) r.fail("minutesGiveOneCoin", "must be at least 1 (a step of no time never ends)");
    });
}

// Days appear only when there are any: 3725 gives "01:02:05" and 90061 gives "1.01:01:01".
// Negative input shows as zero.
std::string buildCastle::durationText(int s) {
    if (s < 0) s = 0;
    const int days = s / 86400;
    char buf[48];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%d.%02d:%02d:%02d", days, s / 3600 % 24, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// Cap divided by rate is taken as minutes, then turned into hours and seconds: a cap of 120 at
// rate 2 takes 60 minutes, so 3600. A cap or rate that is not positive gives 0, which producing()
// reads as no cycle.
int buildCastle::cycleSeconds(float cap, float rate) {
    if (!(rate > 0) || !(cap > 0)) return 0;
    const float hours = cap / rate / 60.0f;
    return ceilToInt(static_cast<double>(hours * 3600.0f));
}

float buildCastle::rate() const {
    const buildManager* m = buildManager::instance.get();
    return m ? m->coinPlus : 0.0f;
}

float buildCastle::cap() const {
    const buildManager* m = buildManager::instance.get();
    return m ? m->coinMax : 0.0f;
}

// Guards the divisions by allSecondsGiveOneCoin in start(), countTime() and comeBack(); keep the
// check ahead of them.
bool buildCastle::producing() const { return allSeconds > 0 && allSecondsGiveOneCoin > 0; }

void buildCastle::showNoCycle() {
    if (engine::Text* t = txtTime.get()) t->setText(kNoCycle);
}

void buildCastle::startCountTime() {
    // Cancelled first, so a restart never leaves two timers each taking off a second.
    cancelInvoke("countTime");
    if (!producing()) {
        showNoCycle();
        return;
    }
    invokeRepeating("countTime", 0.0, 1.0, [this] { countTime(); });
}

void buildCastle::start() {
    engine::claimInstance(instance, this);
    const std::string dateQuitUtc = engine::Prefs::getString(storeKey::DateQuitUtc);
    const std::string dateQuit = engine::Prefs::getString(kDateQuit);

    const float c = cap(), r = rate();
    allHour = r > 0 ? c / r / 60.0f : 0.0f;
    allSeconds = cycleSeconds(c, r);
    allSecondsGiveOneCoin = minutesGiveOneCoin > 0 ? minutesGiveOneCoin * 60 : 0;
    isCollect = engine::Prefs::getInt(kIsCollect);

    // Time away counts in UTC, so a daylight-saving change neither pays nor
    // costs an hour; a save from before the UTC key has only local time.
    // A leaving time that does not read back credits nothing and starts the
    // countdown afresh; one ahead of now (the clock was set back) credits
    // nothing but keeps the countdown where it was.
    const engine::DateTime nowUtc = world().clock().utcNow();
    markAt(nowUtc);
    timeSpan = 0;
    // With no leaving time stored at all there is nothing to doubt, so the saved seconds left may
    // be used as they are.
    bool trusted = dateQuit.empty() && dateQuitUtc.empty();
    std::optional<engine::DateTime> then = engine::DateTime::parse(dateQuitUtc);
    const std::string& shown = dateQuitUtc.empty() ? dateQuit : dateQuitUtc;
    // Local time is also the fallback when the UTC text exists but does not parse. With local time
    // two hours ahead of UTC the shift is -7200 s, so 14:00 becomes 12:00.
    if (!then && !dateQuit.empty()) {
        // Local to UTC at today's offset.
        if (auto local = engine::DateTime::parse(dateQuit))
            then = local->addSeconds(nowUtc.secondsSince(world().clock().now()));
    }
    if (!trusted) {
        if (!then) {
            engine::Log::warning("buildCastle: the leaving time does not read as a date (\"" + shown +
                                 "\"); no coins for the time away");
        } else if (nowUtc >= *then) {
            timeSpan = nowUtc.secondsSince(*then);
            trusted = true;
        } else {
            engine::Log::warning("buildCastle: the leaving time lies in the future; no coins for the time away");
            // Moving the mark ahead to the saved time means no second before it is credited later,
            // and leave() will not store an earlier time.
            markAt(*then);
            trusted = true;
        }
    }

    if (!producing()) {
        allSecondsNow = 0;
        coinNow = isCollect == 1 ? static_cast<int>(c) : 0;
        if (isCollect == 1 && txtTime) txtTime->showText(kCollectNow);
        else showNoCycle();
    } else if (isCollect == 1) {
        // Full and waiting for a tap: no countdown is started, and the coins are set to the cap
        // below.
        allSecondsNow = 0;
    } else {
        int left = trusted ? engine::Prefs::getInt(kTimeQuit) : 0;
        // Zero, or more than the present cycle holds, cannot be a valid rest, so the cycle starts
        // whole. With 1000 s left, 400 s away leaves 600, and 1000 s away fills the castle.
        if (left <= 0 || left > allSeconds) left = allSeconds;
        // Away at least as long as was left: full, and it stays full.
        if (timeSpan >= static_cast<double>(left)) {
            markFull();
        } else {
            allSecondsNow = left - static_cast<int>(timeSpan);
            startCountTime();
        }
    }

    if (producing()) {
        // Wide: a long cycle and a long time away must not overflow; the cap bounds the result.
        const long long spent = static_cast<long long>(allSeconds) - allSecondsNow;
        // Dividing first pays only for completed steps. In a 3600 s cycle with 600 s left, 3000 s
        // are spent; at 60 s a step and rate 2 that makes 50 steps and 100 coins. The cast drops
        // any fraction of the rate.
        const long long coins = (spent > 0 ? spent / allSecondsGiveOneCoin : 0) * static_cast<long long>(r);
        coinNow = coins > static_cast<long long>(c) ? static_cast<int>(c) : static_cast<int>(coins);
    }
    // The flag overrides the computed count, also when markFull() has set it a moment ago in this
    // method.
    if (isCollect == 1) {
        coinNow = static_cast<int>(c);
        if (engine::Text* t = txtTime.get()) t->showText(kCollectNow);
    }
    if (c < static_cast<float>(coinNow)) coinNow = static_cast<int>(c);
    if (coinNow < 0) coinNow = 0;
    if (coinNow >= 1)
        if (engine::GameObject* icon = iconNotiCoin.get()) icon->setActive(true);
    setTextCoinMax();
    // Remembered so that updateTimeCoin() can tell whether the castle was full under this cap.
    saveCoinMax = c;
}

void buildCastle::onDestroy() {
    // The slot is cleared only if it still holds this castle, so another one that has claimed it
    // stays registered.
    if (instance.get() == this) instance = nullptr;
}

void buildCastle::setTextCoinMax() {
    const float c = cap();
    if (engine::Text* t = txtCoin.get()) t->setText(std::to_string(coinNow) + " / " + capText(c));
    // A cap of zero shows an empty bar instead of dividing by it.
    fillOne = c > 0 ? static_cast<float>(coinNow) / c : 0.0f;
    if (engine::Image* img = imgBar.get()) img->setFillAmount(fillOne);
}

// Sets the flag, stops the countdown and changes the time text, but leaves coinNow and the counter
// alone; the callers bring those up to date.
void buildCastle::markFull() {
    engine::Prefs::setInt(kIsCollect, 1);
    isCollect = 1;
    allSecondsNow = 0;
    cancelInvoke("countTime");
    if (engine::Text* t = txtTime.get()) t->showText(kCollectNow);
}

void buildCastle::countTime() {
    const float c = cap();
    if (!(c > static_cast<float>(coinNow))) return;
    if (!producing()) return;
    allSecondsNow -= 1;
    if (allSecondsNow > 0) {
        if (engine::Text* t = txtTime.get()) t->setText(durationText(allSecondsNow));
        // Coins arrive when the elapsed time is a whole number of steps: with 3600 s and 60 s
        // steps, the first come at 3540 s left.
        if ((allSeconds - allSecondsNow) % allSecondsGiveOneCoin == 0) {
            coinNow += static_cast<int>(rate());
            if (engine::GameObject* icon = iconNotiCoin.get()) icon->setActive(true);
            setTextCoinMax();
        }
    } else {
        engine::Prefs::setInt(kIsCollect, 1);
        isCollect = 1;
        // Set to the cap rather than added to, which makes up what whole steps cannot reach: at
        // rate 2 and a cap of 125, 62 steps give 124 and the end of the cycle brings 125.
        coinNow = static_cast<int>(c);
        setTextCoinMax();
        cancelInvoke("countTime");
        if (engine::Text* t = txtTime.get()) t->showText(kCollectNow);
    }
}

void buildCastle::update() {
    engine::Input* in = world().findSystem<engine::Input>();
    if (!in || !in->getMouseButtonUp(0)) return;
    const engine::Vec2 up = in->releasePosition();
    const engine::Vec2 down = in->pressPosition();
    // A drag of the map that ends over the castle is a pan, not a tap.
    if (std::hypot(up.x - down.x, up.y - down.y) > tapSlop) return;
    const buildManager* m = buildManager::instance.get();
    if (m && m->isOpenPupupUpgrade) return;
    // A press on a button of the interface is the button's, not the castle's.
    if (engine::UiSystem* ui = world().findSystem<engine::UiSystem>(); ui && (ui->hitTest(down) || ui->hitTest(up))) return;
    engine::Camera* cam = engine::Camera::main(world());
    engine::PhysicsSystem* physics = world().findSystem<engine::PhysicsSystem>();
    if (!cam || !physics) return;
    const engine::Vec3 p = cam->screenToWorldPoint(engine::Vec3(up.x, up.y, 0.0f));
    for (engine::Collider* col : physics->overlapPoint2D(engine::Vec2(p.x, p.y))) {
        engine::GameObject& hit = col->gameObject();
        // The first matching collider ends the search, so overlapping ones cannot collect twice.
        // An empty castle ignores the tap.
        if (hit.tag() == "getCoinCastle" && coinNow > 0) {
            collect(hit);
            return;
        }
    }
}

// Collecting is allowed before the castle is full, but the cycle then starts over from its whole
// length, and progress towards the next step is given up.
void buildCastle::collect(engine::GameObject& hit) {
    engine::Prefs::setInt(kIsCollect, 0);
    isCollect = 0;
    if (engine::GameObject* icon = iconNotiCoin.get()) icon->setActive(false);
    buildManager* m = buildManager::instance.get();
    if (m) m->runSound("getCoin");
    flyCoinsFrom(hit);
    engine::Log::info(hit.name());
    cancelInvoke("countTime");
    // Paid before the flight lands; each landing coin redraws the counter.
    wallet::credit(coinNow, eventAniCoint::instance ? wallet::Redraw::WhenCoinsLand : wallet::Redraw::Now);
    // Cleared only after the wallet call above has read it.
    coinNow = 0;
    const float c = cap();
    if (engine::Text* t = txtCoin.get()) t->setText("0 / " + capText(c));
    if (engine::Image* img = imgBar.get()) img->setFillAmount(0);
    allSecondsNow = allSeconds;
    if (engine::Text* t = txtTime.get()) t->setText(producing() ? durationText(allSeconds) : kNoCycle);
    startCountTime();
}

void buildCastle::flyCoinsFrom(engine::GameObject& hit) {
    eventAniCoint* coins = eventAniCoint::instance.get();
    engine::Camera* cam = engine::Camera::main(world());
    // Without the flight object or a camera the burst is left out; collect() still pays.
    if (!coins || !cam) return;
    // The burst starts over the collect point on screen: its screen point in
    // the units of the flight's parent (the interface canvas).
    const engine::Vec3 screen = cam->worldToScreenPoint(hit.transform().position());
    const engine::Vec3 ui = world().system<engine::Screen>().toUiSpace(engine::Vec3(screen.x, screen.y, 0.0f));
    engine::Transform* parent = coins->transform().parent();
    engine::Vec3 local = parent ? parent->inverseTransformPoint(ui) : ui;
    local.z = 0;
    coins->runAniCointInConstruction(local);
}

void buildCastle::backScene() { leave(); }

// The moment up to which time has been counted: the mark plus the whole seconds the world has run
// since. A mark of 12:00:00 and 90.7 s of running give 12:01:30.
engine::DateTime buildCastle::accounted() const {
    return m_mark.addSeconds(std::floor(world().unscaledTime() - m_markRun));
}

void buildCastle::markAt(engine::DateTime at) {
    m_mark = at;
    // Both values describe the same instant and must change together, or accounted() would count
    // running time twice or lose it.
    m_markRun = world().unscaledTime();
}

void buildCastle::leave() {
    engine::Clock& clock = world().clock();
    engine::DateTime at = accounted();
    const engine::DateTime nowUtc = clock.utcNow();
    // Already in the background, the time since it went there is still owed.
    if (nowUtc > at && !m_paused && !m_unfocused) at = nowUtc;
    markAt(at);
    engine::Prefs::setString(storeKey::DateQuitUtc, at.toText());
    // The same instant as the UTC text, written in local time by shifting the local clock by the
    // gap between the two.
    engine::Prefs::setString(kDateQuit, clock.now().addSeconds(at.secondsSince(nowUtc)).toText());
    // Belongs with the leaving time saved above: start() subtracts the time away from this number,
    // so the two must be stored together.
    engine::Prefs::setInt(kTimeQuit, allSecondsNow);
}

// Back from the background: the world stood still meanwhile (or ran, and
// its countdown already counted it), so only the rest is credited.
void buildCastle::comeBack() {
    const engine::DateTime nowUtc = world().clock().utcNow();
    // Read before markAt() moves the mark. If the app left at 12:00:00, returns at 12:05:00 and
    // the world ran 100 s meanwhile, only 200 s are credited.
    const engine::DateTime ran = accounted();
    const double away = std::floor(nowUtc.secondsSince(ran));
    markAt(nowUtc > ran ? nowUtc : ran);
    // The mark has already moved, so time spent away with a full castle or without a cycle is
    // dropped, not saved up.
    if (away <= 0 || !producing() || isCollect == 1) return;
    const float c = cap();
    if (away >= static_cast<double>(allSecondsNow)) {
        coinNow = static_cast<int>(c);
        markFull();
    } else {
        allSecondsNow -= static_cast<int>(away);
        // Coins are recomputed from the whole time spent in the cycle, not added to, so steps
        // split between running and being away still count.
        const long long spent = static_cast<long long>(allSeconds) - allSecondsNow;
        const long long coins = spent / allSecondsGiveOneCoin * static_cast<long long>(rate());
        coinNow = coins > static_cast<long long>(c) ? static_cast<int>(c) : static_cast<int>(coins);
        if (engine::Text* t = txtTime.get()) t->setText(durationText(allSecondsNow));
    }
    if (coinNow >= 1)
        if (engine::GameObject* icon = iconNotiCoin.get()) icon->setActive(true);
    setTextCoinMax();
}

void buildCastle::onApplicationPause(bool paused) {
    const bool wasAway = m_paused || m_unfocused;
    // leave() must run before the flag is set, since it moves up to the current time only while
    // both flags are clear.
    if (paused && !wasAway) leave();
    m_paused = paused;
    // Losing focus and pausing can overlap. Focus lost, paused, resumed, focus regained calls
    // leave() at the first and comeBack() only at the last, so the span is credited once.
    if (wasAway && !m_paused && !m_unfocused) comeBack();
}

void buildCastle::onApplicationFocus(bool focused) {
    const bool wasAway = m_paused || m_unfocused;
    if (!focused && !wasAway) leave();
    m_unfocused = !focused;
    if (wasAway && !m_paused && !m_unfocused) comeBack();
}

// When quitting from the background, leave() stores the counted time instead of the current one,
// and start() credits the rest next time.
void buildCastle::onApplicationQuit() { leave(); }

// Refits a running cycle to a changed rate or cap. It compares against saveCoinMax, so
// buildManager must already hold the new values while saveCoinMax still holds the cap the coins
// were filled under.
void buildCastle::updateTimeCoin() {
    cancelInvoke("countTime");
    const float c = cap(), r = rate();
    allSecondsGiveOneCoin = minutesGiveOneCoin > 0 ? minutesGiveOneCoin * 60 : 0;
    const int fresh = cycleSeconds(c, r);
    if (saveCoinMax != static_cast<float>(coinNow)) {
        allHour = r > 0 ? c / r / 60.0f : 0.0f;
        // Not full yet: the time already spent is kept and only the length changes. With 600 of
        // 3600 s left and a new cycle of 5400 s, 2400 s remain, and 3000 s are still spent.
        allSecondsNow = allSecondsNow + fresh - allSeconds;
        allSeconds = fresh;
    } else if (c <= static_cast<float>(coinNow)) {
        allHour = r > 0 ? c / r / 60.0f : 0.0f;
        allSeconds = fresh;
        // Full, and the cap has not grown beyond the coins: the castle stays full, so no countdown
        // is started.
        return;
    } else {
        engine::Prefs::setInt(kIsCollect, 0);
        isCollect = 0;
        allHour = r > 0 ? c / r / 60.0f : 0.0f;
        // Full under the old cap with room under the new one: only the added part is left to fill.
        // At rate 2, going from 120 to 180 leaves 5400 - 3600 = 1800 s. The full flag is cleared
        // because the castle is producing again.
        allSecondsNow = fresh - cycleSeconds(saveCoinMax, r);
        allSeconds = fresh;
    }
    setTextCoinMax();
    startCountTime();
}
