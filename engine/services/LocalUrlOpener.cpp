/*
 * Decides whether a URL may leave the game and, when launching is on, hands it to an external
 * program. open() accepts a store page address or the single page stored earlier by allowPage(),
 * journals it, then spawns the program and returns without waiting for it to finish. A detached
 * thread collects the child's exit status. Refused URLs are logged through printable() and are not
 * journaled.
 */
#include "engine/services/LocalUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// A URL in a log line, with anything unprintable shown as an escape, so a
// hostile URL cannot forge log lines.
std::string printable(std::string_view s) {
    std::string out;
    // Unsigned, so a byte from 0x80 up stays positive and c >> 4 stays within 0 to 15; a newline,
    // 0x0a, becomes \x0a.
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        // Tested after a whole character, so an escape is not cut: 200 characters plus one escape
        // make 204, then the dots.
        if (out.size() > 200) {
            out += "...";
            break;
        }
    }
    return out;
}

} // namespace

LocalUrlOpener::LocalUrlOpener(ServiceJournal& journal, bool launch, std::string program)
    : m_journal(journal), m_launch(launch), m_program(std::move(program)) {}

bool LocalUrlOpener::isValidApplicationId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            return false;
    return true;
}

bool LocalUrlOpener::isAllowed(std::string_view url) {
    // The prefix test must come first: substr throws when its start lies past the end, as it would
    // for a URL shorter than the scheme.
    return url.substr(0, kStoreScheme.size()) == kStoreScheme && isValidApplicationId(url.substr(kStoreScheme.size()));
}

bool LocalUrlOpener::isValidPage(std::string_view url) {
    constexpr std::string_view kHttps = "https://";
    if (url.size() <= kHttps.size() || url.size() > 2000 || url.substr(0, kHttps.size()) != kHttps) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return false;
    return true;
}

bool LocalUrlOpener::allowPage(const std::string& url) {
    // Cleared before the check, so a rejected page also withdraws the one allowed before it.
    m_page.clear();
    if (!isValidPage(url)) return false;
    m_page = url;
    return true;
}

bool LocalUrlOpener::open(const std::string& url) {
    // Without the empty() test an empty URL would equal an unset m_page and pass.
    if (!isAllowed(url) && (m_page.empty() || url != m_page)) {
        Log::warning("url: refused \"" + printable(url) + "\": only " + std::string(kStoreScheme) +
                     "<application id> may be opened");
        return false;
    }
    m_journal.url(url);
    if (!m_launch) return true;

#if defined(__EMSCRIPTEN__)
    // A page starts no programs; the browser's opener is the web shell's.
    Log::warning("url: cannot start " + m_program + " in the browser");
    return false;
#else
    std::string program = m_program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The opener's own complaints (no browser, no handler) are not the game's output.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawnp(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    // posix_spawnp returns the error number rather than setting errno; zero says the child was
    // created, not that a page opened.
    if (rc != 0) {
        Log::warning("url: cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    m_lastChild = pid;
    // Reap the opener when it exits so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

} // namespace engine
