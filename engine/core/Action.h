#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Multicast action: callbacks invoked together. Adding or removing during an
// invocation is safe: removed callbacks stop at once, added ones run from the
// next invocation.
template <class... Args>
class Action {
public:
    using Handle = uint64_t;

    Handle add(std::function<void(Args...)> fn, const void* owner = nullptr) {
        const Handle h = m_next++;
        m_entries.push_back(Entry{h, owner, std::move(fn)});
        return h;
    }
    Handle operator+=(std::function<void(Args...)> fn) { return add(std::move(fn)); }
    void remove(Handle h) {
        for (auto& e : m_entries)
            if (e.handle == h) e.fn = nullptr;
        compact();
    }
    void removeOwner(const void* owner) {
        for (auto& e : m_entries)
            if (owner && e.owner == owner) e.fn = nullptr;
        compact();
    }
    void clear() {
        for (auto& e : m_entries) e.fn = nullptr;
        compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : m_entries) n += e.fn ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    void invoke(Args... args) {
        {
            // Unwinds too when a handler throws, so removals still compact later.
            struct Depth {
                int& d;
                explicit Depth(int& depth) : d(depth) { ++d; }
                ~Depth() { --d; }
            } depth(m_depth);
            const size_t n = m_entries.size();
            for (size_t i = 0; i < n; ++i) {
                // Copy: the callback may add entries and move the vector.
                if (!m_entries[i].fn) continue;
                auto fn = m_entries[i].fn;
                fn(args...);
            }
        }
        compact();
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        Handle handle;
        const void* owner;
        std::function<void(Args...)> fn;
    };
    void compact() {
        if (m_depth > 0) return;
        std::erase_if(m_entries, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> m_entries;
    Handle m_next = 1;
    int m_depth = 0;
};

} // namespace engine
