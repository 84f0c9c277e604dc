/*
 * Holds registered entries in one process-wide list, which resetAll walks in registration order.
 */
#include "engine/core/KeptStatic.h"

namespace engine {

namespace {

struct List {
    std::vector<KeptStatic*> entries;
    std::vector<std::unique_ptr<KeptStatic>> owned;
};

List& list() {
    static List l;
    return l;
}

} // namespace

void KeptStatics::add(KeptStatic* s) noexcept { list().entries.push_back(s); }

void KeptStatics::own(std::unique_ptr<KeptStatic> s) noexcept {
    // The raw pointer is taken before the move empties `s`; `owned` then keeps the object alive
    // behind it.
    list().entries.push_back(s.get());
    list().owned.push_back(std::move(s));
}

void KeptStatics::resetAll() {
    for (KeptStatic* s : list().entries) s->reset();
}

const std::vector<KeptStatic*>& KeptStatics::all() { return list().entries; }

} // namespace engine
