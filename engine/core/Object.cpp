/*
 * Hands out and recycles the slots behind weak references. A constructor claims a slot and a
 * destructor bumps its generation before freeing it: if slot 5 dies at generation 1, its next
 * owner has generation 2 and an old (5, 1) pair resolves to null.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
using Slot = ObjectSlot;
struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is the null reference
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
SlotTable& table() {
    static SlotTable t;
    return t;
}
} // namespace

Object::Object() {
    auto& t = table();
    if (!t.freeList.empty()) {
        m_slot = t.freeList.back();
        t.freeList.pop_back();
    } else {
        m_slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // Growing may move the storage, and resolve reads through this cached pointer, so it is
        // refreshed after each push.
        s_slots = t.slots.data();
        s_slotCount = static_cast<uint32_t>(t.slots.size());
    }
    t.slots[m_slot].ptr = this;
    ++t.live;
}

Object::~Object() {
    auto& t = table();
    Slot& s = t.slots[m_slot];
    s.ptr = nullptr;
    // Generation 0 is never handed out, so a zeroed Ref never matches.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(m_slot);
    --t.live;
}

uint32_t Object::slotGeneration() const { return table().slots[m_slot].generation; }

size_t Object::liveCount() { return table().live; }

} // namespace engine
