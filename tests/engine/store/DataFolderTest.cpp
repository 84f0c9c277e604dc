/*
 * Checks how the data folder is chosen from an explicit override, XDG_DATA_HOME and HOME, in that
 * order. Each table row sets both variables through a guard, resolves the folder, then checks the
 * path, that the directory exists by then, and the store file's name inside it. The guard lives
 * for one row, so no row sees the variables of another.
 */
#include "engine/store/DataFolder.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using engine::DataFolder;
namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and puts them back.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        // Only the first set of a name records the old value; a second would save the test's own
        // value as the original.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(DataFolder, ChoosesOverrideThenXdgThenHome) {
    TempDir tmp;
    // Named strings, because the table keeps their c_str() pointers and they must outlive it.
    const std::string xdg = (tmp / "xdg").string(), home = (tmp / "home").string();
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        const char* xdg;
        const char* home;
        fs::path want;
    };
    const Case cases[] = {
        {"override wins", tmp / "mine", xdg.c_str(), home.c_str(), tmp / "mine"},
        {"xdg", std::nullopt, xdg.c_str(), home.c_str(), tmp / "xdg/someapp"},
        {"empty xdg", std::nullopt, "", home.c_str(), tmp / "home/.local/share/someapp"},
        {"relative xdg is ignored", std::nullopt, "rel/dir", home.c_str(), tmp / "home/.local/share/someapp"},
        {"no xdg", std::nullopt, nullptr, home.c_str(), tmp / "home/.local/share/someapp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard env;
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        const fs::path got = DataFolder::resolve("someapp", c.override);
        EXPECT_EQ(got, c.want);
        EXPECT_TRUE(fs::is_directory(got));
        EXPECT_EQ(DataFolder::storeFile(got), c.want / "progress.db");
    }
}

} // namespace
