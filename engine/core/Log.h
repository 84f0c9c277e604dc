#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The diagnostic log. Lines carry no behaviour; they are kept for reports
// (each snapshot lists the lines since the previous one) and echoed to stderr
// when echo is on.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(Level level, std::string_view line);

    // Lines written since the last call, in order; clears the buffer.
    static std::vector<std::string> take();
    // All lines still buffered, without clearing.
    static std::vector<std::string> lines();
    static void clear();
    static void setEcho(bool on);
    static bool echo();
};

} // namespace engine
