#pragma once
#include <string>

namespace engine {

// Opens a web or store page outside the game. Only the application's store
// page scheme is allowed; anything else is refused.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (with a log line) when refused or when it could not be started.
    virtual bool open(const std::string& url) = 0;
};

} // namespace engine
