// Every panel that asks for a rewarded video: one video at a time, the closed
// line for each answer, and nothing for a panel destroyed while its video plays.
#include "game/RunFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/LocalAdService.h"
#include "game/core/RewardedVideo.h"
#include "game/meta/eventDaily.h"
#include "game/meta/eventGiftKey.h"
#include "game/meta/eventItemShop.h"
#include "game/meta/eventPanelGiftBox.h"
#include "game/meta/eventSpin.h"
#include "game/meta/eventUpgrade.h"
#include "game/ui/eventPanelLose.h"
#include "game/ui/eventPanelWin.h"

namespace {

// The video stays on screen until the test ends it.
struct HeldVideos : engine::AdPresenter {
    // Belongs to the fixture, so a test can reach the callbacks although the ad service owns this
    // presenter.
    std::vector<std::function<void(bool)>>* open;
    explicit HeldVideos(std::vector<std::function<void(bool)>>* o) : open(o) {}
    // Keeps the callback without calling it, which is what holds the video open. Callbacks are
    // stored in the order the videos begin, so their index is the video's number.
    void begin(engine::AdKind, double, std::function<void(bool)> done) override { open->push_back(std::move(done)); }
};

struct Asker {
    const char* name;
    const char* prefab;
    // A plain function pointer, so the lambdas in the table can't capture anything and must find
    // the panel component from the object they are given.
    void (*tap)(engine::GameObject& panel);
};

template <class Panel>
Panel& on(engine::GameObject& o) {
    Panel* p = o.getComponent<Panel>();
    // A prefab without the component stops the test with a clear message instead of a null
    // dereference inside a tap.
    if (!p) throw std::logic_error("the prefab lacks its panel");
    return *p;
}

const Asker kAskers[] = {
    {"lose: multiplied payout", "Prefabs/UI/PanelLose", [](engine::GameObject& o) { on<eventPanelLose>(o).eventClaimX(); }},
    {"win: multiplied payout", "Prefabs/UI/PanelWin", [](engine::GameObject& o) { on<eventPanelWin>(o).eventClaimX(); }},
    {"win: progress gift", "Prefabs/UI/PanelWin", [](engine::GameObject& o) { on<eventPanelWin>(o).claimGiftProcess(); }},
    {"shop card", "Prefabs/UI/ItemShop", [](engine::GameObject& o) { on<eventItemShop>(o).eventBuyWithVideo(); }},
    {"gift box", "Prefabs/UI/PanelGiftBox", [](engine::GameObject& o) { on<eventPanelGiftBox>(o).eventClickGetIt(); }},
    {"spin", "Prefabs/UI/PanelSpin",
     [](engine::GameObject& o) {
         auto& s = on<eventSpin>(o);
         // Set by hand so that clickSpin takes its video path, whatever state the fresh panel
         // starts in.
         s.isSpinWithVideo = true;
         s.clickSpin();
     }},
    {"key chests", "Prefabs/UI/PanelGiftKey", [](engine::GameObject& o) { on<eventGiftKey>(o).getKeyVideo(); }},
    {"upgrade", "Prefabs/UI/MainMeta",
     [](engine::GameObject& o) {
         auto& u = on<eventUpgrade>(o);
         u.isUpCointDame = false; // too dear in coins: the card asks for a video
         u.upgradeDame();
     }},
    {"daily", "Prefabs/UI/PanelDaily", [](engine::GameObject& o) { on<eventDaily>(o).getGift(true); }},
};

// The whole line is compared, so this text must match the logged one exactly, spaces included.
const std::string kClosedTrue = std::string("Closed rewarded from: ") + AppInfo::kAdvertiser + " -> Completed True";
const std::string kClosedFalse = std::string("Closed rewarded from: ") + AppInfo::kAdvertiser + " -> Completed False";

class PanelVideos : public RunFixture {
public:
    std::vector<std::function<void(bool)>> open;

    void SetUp() override {
        RunFixture::SetUp();
        // restart calls SetUp again on the same fixture, and callbacks kept from the previous row
        // would shift the video numbers.
        open.clear();
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        buildProfile();
        buildSound();
        engine::LocalAdService* ads = w().system<engine::Services>().localAds();
        // Interactive leaves the outcome to the presenter, which must be replaced after each new
        // world because the ad service belongs to it.
        ads->setOutcome(engine::AdOutcome::Interactive);
        ads->setPresenter(std::make_unique<HeldVideos>(&open));
    }
    // A fresh world, store and statics, for one row of the table.
    void restart() {
        TearDown();
        // Replaced between TearDown and SetUp: the old world is finished with the old store, and
        // the new one loads its profile from an empty store. Otherwise coins or gifts earned in
        // one row would leak into the next.
        store = engine::KeyValueStore::inMemory();
        SetUp();
    }

    engine::GameObject* show(const Asker& a) {
        engine::GameObject* o = w().system<engine::Content>().instantiate(a.prefab);
        if (!o) return nullptr;
        o->setActive(true);
        // Lets the panel start up before the log is cleared, so that count sees only lines caused
        // by the taps and answers.
        frames(2);
        engine::Log::clear();
        return o;
    }
    static int count(const std::string& line) {
        int n = 0;
        for (const auto& l : engine::Log::lines()) n += l == line;
        return n;
    }
    // The pump delivers an answer on the frame after it is decided.
    void answer(size_t video, bool completed) {
        // at throws if that video was never asked for, so a missing request can't turn into a call
        // through a bad index.
        open.at(video)(completed);
        frames(2);
    }
};

TEST_F(PanelVideos, OneVideoAtATimeAndTheClosedLineForEachAnswer) {
    for (const Asker& a : kAskers) {
        restart();
        engine::GameObject* panel = show(a);
        ASSERT_NE(panel, nullptr) << a.name;
        a.tap(*panel);
        // The second tap comes in the same frame and the third after a frame has run, so the guard
        // has to hold both before and during the video.
        a.tap(*panel);
        frames(1);
        a.tap(*panel);
        ASSERT_EQ(open.size(), 1u) << a.name << ": taps while the video plays ask for no other";

        answer(0, false);
        EXPECT_EQ(count(kClosedFalse), 1) << a.name;
        a.tap(*panel);
        // The refused video keeps index 0 in the list, so the new request is number 1 and is
        // answered as such below.
        ASSERT_EQ(open.size(), 2u) << a.name << ": a closed video lets the button ask again";
        answer(1, true);
        EXPECT_EQ(count(kClosedTrue), 1) << a.name;
        // Still 1: the second answer must not write the line of the first one again.
        EXPECT_EQ(count(kClosedFalse), 1) << a.name;
    }
}

TEST_F(PanelVideos, APanelDestroyedWhileItsVideoPlaysHearsNothing) {
    for (const Asker& a : kAskers) {
        restart();
        engine::GameObject* panel = show(a);
        ASSERT_NE(panel, nullptr) << a.name;
        // Taken before the tap, so a payout at any later moment shows up as a difference.
        const int coins = infoPlayer::cointPlayer;
        a.tap(*panel);
        ASSERT_EQ(open.size(), 1u) << a.name;
        w().destroy(panel);
        frames(1);
        // The callback is called after its panel is gone, and with success, the answer that would
        // otherwise pay out.
        answer(0, true);
        EXPECT_EQ(count(kClosedTrue), 0) << a.name << ": the answer reached a destroyed panel";
        EXPECT_EQ(infoPlayer::cointPlayer, coins) << a.name;
        // An answer that reached the dead panel might fail inside the world without changing coins
        // or the log, so recorded failures are checked too.
        EXPECT_EQ(w().failureCount(), 0) << a.name << ": " << w().firstFailure();
    }
}

// Asks and hears, nothing more.
struct Asks : engine::Component {
    // Has the parameters that ask expects of an answer method; the body is empty because the
    // request is refused before any answer.
    void closed(bool, std::string) {}
};

TEST_F(PanelVideos, AVideoKeptOutsideItsPanelIsRefused) {
    // Its answer could not tell whether the object holding it still lives.
    auto* panel = w().createObject("asker")->addComponent<Asks>();
    // A local variable, not a member of the component passed to ask, which is the condition being
    // tested.
    RewardedVideo loose;
    EXPECT_THROW(loose.ask(*panel, &Asks::closed), std::logic_error);
    // The refusal comes before the ad service is asked, so no video is left open with nobody to
    // answer.
    EXPECT_TRUE(open.empty());
}

} // namespace
