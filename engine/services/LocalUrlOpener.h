#pragma once
#include <string>
#include <string_view>

#include "engine/services/ServiceJournal.h"
#include "engine/services/UrlOpener.h"

namespace engine {

// Opens only the application's store page, "market://details?id=" followed by
// an application id of letters, digits, dots and underscores, or the one
// https page the application names (exactly that URL). Every URL
// opened is journaled; with launching on (the desktop) the opener program
// (xdg-open) is started directly with the URL as its one argument — never
// through a shell, so nothing in a URL can run as a command.
class LocalUrlOpener : public UrlOpener {
public:
    static constexpr std::string_view kStoreScheme = "market://details?id=";

    LocalUrlOpener(ServiceJournal& journal, bool launch, std::string program = "xdg-open");

    bool open(const std::string& url) override;

    static bool isValidApplicationId(std::string_view id);
    static bool isAllowed(std::string_view url);
    // An https URL of plain printable characters, no spaces, quotes or escapes.
    static bool isValidPage(std::string_view url);
    // Also opens exactly this page; false (and nothing allowed) when it is not valid.
    bool allowPage(const std::string& url);

    bool launches() const { return m_launch; }
    // The pid of the last program started, for tests; 0 when none.
    int lastChild() const { return m_lastChild; }

private:
    ServiceJournal& m_journal;
    bool m_launch;
    std::string m_program;
    std::string m_page;
    int m_lastChild = 0;
};

} // namespace engine
