/*
 * Keeps the pending reminders in m_pending and mirrors them to a JSON file. The constructor loads
 * the file; initialize then removes reminders that have come due, and on request the rest;
 * schedule adds one. Both changes end in save, which rewrites the whole list, so the file follows
 * memory. Loading is all or nothing: one bad entry sets the whole file aside and the list starts
 * empty.
 */
#include "engine/services/LocalNotificationService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Throws on a missing key as well as on a wrong type; load turns the exception into its report of
// a damaged file.
std::string text(const json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return j[key].get<std::string>();
}

DateTime dateTime(const json& j, const char* key) {
    auto t = DateTime::parse(text(j, key));
    if (!t) throw std::runtime_error(std::string("\"") + key + "\" is not a date and time");
    return *t;
}

} // namespace

LocalNotificationService::LocalNotificationService(ServiceJournal& journal, std::filesystem::path file,
                                                   std::function<DateTime()> now)
    : m_journal(journal), m_file(std::move(file)), m_now(std::move(now)) {
    // An empty clock function is replaced by the system clock, so the other methods can call m_now
    // unchecked.
    if (!m_now) m_now = [] { return SystemClock().now(); };
    load();
}

void LocalNotificationService::load() {
    std::error_code ec;
    if (m_file.empty()) return;
    std::string content, error;
    const OwnedFile::Read got = OwnedFile::read(m_file, content, JsonReader::kMaxBytes, error);
    // No file is the normal first start, so nothing is logged.
    if (got == OwnedFile::Read::Missing) return;
    if (got == OwnedFile::Read::Refused && !std::filesystem::is_regular_file(m_file, ec)) {
        // Not a file of ours (a device, a pipe, a folder): left where it is.
        Log::error("notifications: " + error + "; starting with no pending reminders");
        return;
    }
    // Entries collect in a local list, and m_pending is touched only after all of them were read.
    std::vector<Notification> read;
    try {
        // A regular file that was refused is treated like one that doesn't parse, and is moved
        // aside too.
        if (got == OwnedFile::Read::Refused) throw std::runtime_error(error);
        json doc;
        ContentProblems problems;
        if (!JsonReader(m_file.string(), problems).parse(content, doc)) throw std::runtime_error(problems.front().rule);
        if (!doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array())
            throw std::runtime_error("no \"pending\" list");
        for (size_t i = 0; i < doc["pending"].size(); ++i) {
            const json& e = doc["pending"][i];
            try {
                if (!e.is_object()) throw std::runtime_error("not an object");
                Notification n;
                if (!e.contains("id") || !e["id"].is_number_integer()) throw std::runtime_error("\"id\" is not a whole number");
                // Ids only tell reminders apart: one out of range gets a fresh number below.
                const bool fits = e["id"].is_number_unsigned() ? e["id"].get<unsigned long long>() < kMaxId
                                                               : e["id"].get<long long>() >= 1 && e["id"].get<long long>() < kMaxId;
                // The range is tested before narrowing to int, so a huge id can't wrap into a
                // valid one. 0 marks an entry for renumbering: an id of -5 becomes 0, and a stored
                // 0 passes the test and ends up the same.
                n.id = fits ? e["id"].get<int>() : 0;
                n.title = text(e, "title");
                n.body = text(e, "body");
                if (!e.contains("delaySeconds") || !e["delaySeconds"].is_number())
                    throw std::runtime_error("\"delaySeconds\" is not a number");
                n.delaySeconds = e["delaySeconds"].get<double>();
                n.smallIcon = text(e, "smallIcon");
                n.largeIcon = text(e, "largeIcon");
                n.customData = text(e, "customData");
                n.scheduledAt = dateTime(e, "scheduledAt");
                n.dueAt = dateTime(e, "dueAt");
                read.push_back(std::move(n));
            } catch (const std::exception& why) {
                // Adds the entry's position for the log, then passes the failure on to the outer
                // handler.
                throw std::runtime_error("pending[" + std::to_string(i) + "]: " + why.what());
            }
        }
    } catch (const std::exception& why) {
        // Keep the damaged file for a look, out of the way of the next save.
        const std::filesystem::path aside = m_file.string() + ".damaged";
        // The error code overload keeps a failed rename from throwing out of the constructor. An
        // older ".damaged" file is replaced.
        std::filesystem::rename(m_file, aside, ec);
        Log::error("notifications: " + m_file.string() + " is damaged (" + why.what() + "); moved to " + aside.string() +
                   ", starting with no pending reminders");
        return;
    }
    m_pending = std::move(read);
    // This pass over all ids must finish before any renumbering, or a fresh number could match an
    // id further down the list. With ids 4, 0 and 9, the next id becomes 10 and the middle entry
    // gets it.
    for (auto& n : m_pending) m_nextId = std::max(m_nextId, n.id + 1);
    for (auto& n : m_pending)
        if (n.id == 0) {
            // The new number reaches the file with the next save; load itself doesn't write.
            n.id = nextId();
            Log::warning("notifications: " + m_file.string() + ": a reminder id out of range was renumbered " +
                         std::to_string(n.id));
        }
}

int LocalNotificationService::nextId() {
    // Near the end of the range, start again at the lowest free number rather than wrap.
    if (m_nextId >= kMaxId) {
        m_nextId = 1;
        // Counts up from 1 past the ids in use and breaks before the increment, so m_nextId rests
        // on the free number: with 1 and 2 pending, it stops at 3.
        for (bool taken = true; taken; ++m_nextId) {
            taken = false;
            for (auto& n : m_pending) taken = taken || n.id == m_nextId;
            if (!taken) break;
        }
    }
    return m_nextId++;
}

// The keys and types must match what load requires, as an entry lacking one of them makes the
// whole file count as damaged. "version" is written but not read back. If writing fails, the error
// is logged and the list in memory stays as it is.
void LocalNotificationService::save() {
    if (m_file.empty()) return;
    json doc;
    doc["version"] = 1;
    doc["pending"] = json::array();
    for (auto& n : m_pending)
        doc["pending"].push_back({{"id", n.id},
                                  {"title", n.title},
                                  {"body", n.body},
                                  {"delaySeconds", n.delaySeconds},
                                  {"smallIcon", n.smallIcon},
                                  {"largeIcon", n.largeIcon},
                                  {"customData", n.customData},
                                  {"scheduledAt", n.scheduledAt.toText()},
                                  {"dueAt", n.dueAt.toText()}});
    std::string why;
    // Texts with invalid UTF-8 are saved with replacement characters; the default handler would
    // throw here.
    if (!OwnedFile::write(m_file, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", why))
        Log::error("notifications: " + why);
}

void LocalNotificationService::initialize(bool cancelPending) {
    m_initialized = true;
    const DateTime now = m_now();
    bool changed = false;
    std::vector<Notification> keep;
    for (auto& n : m_pending) {
        // The due test comes before the cancel test. At 12:00 with cancelPending set, a reminder
        // due at 11:59 or exactly 12:00 is logged as shown, while one due at 12:30 is journaled as
        // cancelled.
        if (n.dueAt <= now) {
            Log::info("notification shown: " + n.title);
            changed = true;
        } else if (cancelPending) {
            m_journal.notification(NotificationRecord{"cancel", n.title, n.body, n.delaySeconds});
            changed = true;
        } else {
            keep.push_back(n);
        }
    }
    m_pending = std::move(keep);
    // An unchanged list is not written again.
    if (changed) save();
}

int LocalNotificationService::schedule(const std::string& title, const std::string& body, double delaySeconds,
                                       const std::string& smallIcon, const std::string& largeIcon,
                                       const std::string& customData) {
    // NaN compares false with 0, so it needs the isfinite test. JSON has no form for NaN or
    // infinity either: they would be written as null, which load rejects.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) {
        Log::warning("notifications: a delay of " + std::to_string(delaySeconds) + " s is not possible; showing it now");
        delaySeconds = 0;
    }
    Notification n;
    n.id = nextId();
    n.title = title;
    n.body = body;
    n.delaySeconds = delaySeconds;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.customData = customData;
    n.scheduledAt = m_now();
    // Counted from the stored scheduledAt, not a second clock reading, so the two times differ by
    // just the delay.
    n.dueAt = n.scheduledAt.addSeconds(delaySeconds);
    m_pending.push_back(n);
    // The journal gets the corrected delay, the same one that is saved.
    m_journal.notification(NotificationRecord{"schedule", title, body, delaySeconds});
    save();
    return n.id;
}

} // namespace engine
