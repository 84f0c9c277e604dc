/*
 * Appends a JSON line to a file for each key the store reports through its saved observer. attach
 * opens the file and installs the observer, which reads the value back from the store by its type;
 * detach undoes both. The store must stay alive until detach or the destructor has run, because
 * both reach it through a kept pointer.
 */
#include "app/SaveTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"
#include "engine/store/KeyValueStore.h"

SaveTrace::~SaveTrace() { detach(); }

bool SaveTrace::attach(engine::KeyValueStore& store, const std::string& file, std::string& error) {
    // Lets go of an earlier store and descriptor first, so a failed attach leaves nothing
    // attached.
    detach();
    std::string why;
    m_fd = engine::OwnedFile::openAppend(file, why);
    if (m_fd < 0) {
        error = "--trace-saves: " + why;
        return false;
    }
    m_file = file;
    m_failed = false;
    m_store = &store;
    store.setSavedObserver([this](std::string_view key) {
        nlohmann::ordered_json j;
        j["key"] = key;
        switch (m_store->typeOf(key)) {
        case engine::KeyValueStore::Type::Int: j["type"] = "int", j["value"] = m_store->getInt(key); break;
        case engine::KeyValueStore::Type::Float: j["type"] = "float", j["value"] = m_store->getFloat(key); break;
        default: j["type"] = "text", j["value"] = m_store->getString(key); break;
        }
        // One write of the whole line: O_APPEND keeps lines whole and in order.
        const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // A short write goes on where it stopped: if 25 of 40 bytes were taken, the next call
        // offers the last 15.
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(m_fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Said once: a trace that stops is not silence.
                if (!m_failed)
                    engine::Log::error("--trace-saves: '" + m_file + "' cannot be written: " +
                                       (n < 0 ? std::strerror(errno) : "nothing was written") + "; the trace is incomplete");
                m_failed = true;
                break;
            }
            done += static_cast<size_t>(n);
        }
    });
    return true;
}

// The observer goes before the descriptor is closed, so no callback can write to a closed one.
// Calling it twice is harmless.
void SaveTrace::detach() {
    if (m_store) m_store->setSavedObserver(nullptr);
    m_store = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}
