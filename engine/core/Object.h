#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class Object;
struct ObjectSlot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};

// Base of everything a weak reference can point at (game objects and
// components). Each live object owns one slot of a process-wide table; the
// slot's generation changes when the object dies, which is how a Ref tells a
// live target from a dead one without ever touching freed memory.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t slotIndex() const { return m_slot; }
    uint32_t slotGeneration() const;

    // Resolves a (slot, generation) pair to the live object, or nullptr.
    // Inline: every Ref read comes through here. Slot 0 holds no object.
    static Object* resolve(uint32_t slot, uint32_t generation) {
        if (slot >= s_slotCount) return nullptr;
        const ObjectSlot& s = s_slots[slot];
        return s.generation == generation ? s.ptr : nullptr;
    }
    // Number of live objects in the process (tests use it to spot leaks).
    static size_t liveCount();

private:
    uint32_t m_slot;
    // The table's storage, set again whenever the table grows.
    static inline const ObjectSlot* s_slots = nullptr;
    static inline uint32_t s_slotCount = 0;
};

// Reading through a Ref whose target died.
class DeadReference : public std::logic_error {
public:
    explicit DeadReference(const std::string& what) : std::logic_error(what) {}
};

} // namespace engine
