#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak generational handle to a game object or component. Zero is null.
// `get()` yields nullptr for a dead target; `->` and `*` throw DeadReference,
// which the world catches around every callback.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    void reset(T* p = nullptr) {
        if (p) {
            const Object* o = p;
            m_slot = o->slotIndex();
            m_generation = o->slotGeneration();
        } else {
            m_slot = 0;
            m_generation = 0;
        }
    }

    T* get() const {
        if (m_slot == 0) return nullptr;
        // Only ever built from a T*, so the cast back is exact.
        return static_cast<T*>(Object::resolve(m_slot, m_generation));
    }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }

    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    // Casts to a derived type; null when the target is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    bool operator==(const Ref& o) const { return m_slot == o.m_slot && m_generation == o.m_generation; }
    bool operator==(const T* p) const { return get() == p; }
    bool isNull() const { return m_slot == 0; }
    uint32_t slot() const { return m_slot; }
    uint32_t generation() const { return m_generation; }

private:
    T* checked() const {
        T* p = get();
        if (!p) throw DeadReference(m_slot == 0 ? "null reference read" : "reference to a destroyed object read");
        return p;
    }
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

} // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        // 64 bits, then the library's hash of them: a 32-bit size_t (wasm)
        // must not lose the slot to the shift.
        return std::hash<uint64_t>{}((static_cast<uint64_t>(r.slot()) << 32) ^ r.generation());
    }
};
