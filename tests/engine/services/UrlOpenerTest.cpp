/*
 * Checks which addresses a LocalUrlOpener agrees to open and how it hands them to a program. The
 * first two tests pass false as the second constructor argument and read the outcome from the
 * return value, the engine log and the ServiceJournal, which lists opened URLs until they are
 * taken. The last test passes true and the path of a small shell script in place of a browser,
 * then looks at the files that script leaves. The log is shared by all openers, so it is cleared
 * before each step that inspects it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/LocalUrlOpener.h"

namespace {

using engine::LocalUrlOpener;

TEST(UrlOpener, OnlyTheStorePageOfAValidApplicationIdIsOpened) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // The row with a zero byte passes its length, 22, because a plain literal would stop at the
    // NUL: the prefix has 20 characters, then come 'a' and the NUL itself. The last row refuses an
    // id of 256 characters.
    const Case cases[] = {
        {"market://details?id=com.bannerroad.game", true},
        {"market://details?id=Com_Banner.Road9", true},
        {"market://details?id=", false},
        {"market://details?id=com.x;rm -rf ~", false},
        {"market://details?id=com.x$(reboot)", false},
        {"market://details?id=`id`", false},
        {"market://details?id=a|b", false},
        {"market://details?id=a&&b", false},
        {"market://details?id=a b", false},
        {"market://details?id=a'b", false},
        {"market://details?id=a\"b", false},
        {"market://details?id=a>out", false},
        {"market://details?id=a\nb", false},
        {std::string("market://details?id=a\0b", 22), false},
        {"market://details?id=a&referrer=x", false},
        {"market://details?id=a#x", false},
        {"market://details?id=../../etc", false},
        {"market://search?q=com.bannerroad.game", false},
        {"MARKET://details?id=com.bannerroad.game", false},
        {" market://details?id=com.bannerroad.game", false},
        {"https://example.com/", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"", false},
        {"market://details?id=" + std::string(256, 'a'), false},
    };
    engine::ServiceJournal journal;
    LocalUrlOpener opener(journal, false);
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        engine::Log::clear();
        EXPECT_EQ(opener.open(c.url), c.allowed);
        auto log = engine::Log::take();
        if (c.allowed) {
            EXPECT_TRUE(log.empty());
            // Taking the URLs also empties the journal, so each row sees only its own.
            EXPECT_EQ(journal.takeUrls(), (std::vector<std::string>{c.url}));
        } else {
            // Fatal on purpose: log[0] below needs an entry to exist.
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("refused"), std::string::npos);
            EXPECT_EQ(log[0].find('\n'), std::string::npos) << "a URL cannot break the log line";
            EXPECT_TRUE(journal.takeUrls().empty());
        }
    }
}

TEST(UrlOpener, TheApplicationsOwnPageIsOpenedExactlyAndOnlyAsAPlainHttpsAddress) {
    struct Case {
        std::string page;
        bool valid;
    };
    const Case pages[] = {
        {"https://bannerroad.example/rate", true},
        {"https://bannerroad.example/rate?from=game#stars", true},
        {"http://bannerroad.example/rate", false},
        {"https://", false},
        {"https://a b", false},
        {"https://a\"b", false},
        {"https://a'b", false},
        {"https://a`id`", false},
        {"https://a\nb", false},
        {"https://a<b>", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    engine::ServiceJournal journal;
    for (const Case& c : pages) {
        SCOPED_TRACE(c.page);
        // A new opener for each row, so a page allowed by one row cannot count for the next.
        LocalUrlOpener opener(journal, false);
        EXPECT_EQ(opener.allowPage(c.page), c.valid);
        engine::Log::clear();
        EXPECT_EQ(opener.open(c.page), c.valid);
        EXPECT_FALSE(opener.open(c.page + "x")) << "only that page";
        EXPECT_FALSE(opener.open("https://other.example/")) << "no other https page";
        (void)journal.takeUrls();
    }
}

// The opener program gets the URL as its one argument, not through a shell.
TEST(UrlOpener, TheDesktopStartsTheOpenerWithTheUrlAsOneArgument) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a page starts no programs";
#endif
    TempDir dir;
    const auto script = dir.path / "fake-open";
    const auto out = dir.path / "args";
    {
        std::ofstream s(script);
        // The script writes to args.part and renames it afterwards, so args appears with its full
        // content and the polling below cannot read half of it.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".part' && mv '" << out.string() << ".part' '"
          << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::ServiceJournal journal;
    LocalUrlOpener opener(journal, true, script.string());
    ASSERT_TRUE(opener.open("market://details?id=com.bannerroad.game"));
    // open may return before the script has finished, so this waits up to 5 seconds (500 times 10
    // ms).
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string args((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(args, "1|market://details?id=com.bannerroad.game");

    // What the opener prints (a missing browser, a refused scheme) stays out of the game's output.
    const auto noisy = dir.path / "noisy-open";
    const auto done = dir.path / "done";
    {
        std::ofstream s(noisy);
        s << "#!/bin/sh\necho complaint >&2\necho chatter\ntouch '" << done.string() << "'\n";
    }
    std::filesystem::permissions(noisy, std::filesystem::perms::owner_all);
    const auto captured = dir.path / "stderr";
    // Text still buffered from earlier output would otherwise be flushed into the captured file
    // and break the check that it is empty.
    std::fflush(stderr);
    std::fflush(stdout);
    const int savedErr = ::dup(2), savedOut = ::dup(1);
    const int sink = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(sink, 2);
    ::dup2(sink, 1);
    LocalUrlOpener loud(journal, true, noisy.string());
    const bool opened = loud.open("market://details?id=com.bannerroad.game");
    // The script touches done after both echo commands, so once it exists any stray output has
    // already been written.
    for (int i = 0; i < 500 && !std::filesystem::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::dup2(savedErr, 2);
    ::dup2(savedOut, 1);
    ::close(sink);
    ::close(savedErr);
    ::close(savedOut);
    // The checks wait until the real descriptors are back, or a failure message would land in the
    // captured file.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(std::filesystem::exists(done));
    EXPECT_EQ(std::filesystem::file_size(captured), 0u);

    // A program that cannot be started must show in the return value of open itself, with one line
    // in the log.
    LocalUrlOpener missing(journal, true, (dir.path / "no-such-opener").string());
    engine::Log::clear();
    EXPECT_FALSE(missing.open("market://details?id=com.bannerroad.game"));
    EXPECT_EQ(engine::Log::take().size(), 1u);
}

} // namespace
