#pragma once
#include <string>

namespace engine {
class KeyValueStore;
}

// --trace-saves: one JSON line per value the store has committed,
// {"key": ..., "type": "int"|"float"|"text", "value": ...}, appended with a
// single write right after the commit. A test that kills the game compares
// the store it finds with the last line it reads: whatever a line names had
// reached the file.
class SaveTrace {
public:
    SaveTrace() = default;
    ~SaveTrace();
    SaveTrace(const SaveTrace&) = delete;
    SaveTrace& operator=(const SaveTrace&) = delete;

    // False with `error` when the file cannot be opened for appending.
    bool attach(engine::KeyValueStore& store, const std::string& file, std::string& error);
    void detach();

private:
    engine::KeyValueStore* m_store = nullptr;
    int m_fd = -1;
    std::string m_file;
    bool m_failed = false;
};
