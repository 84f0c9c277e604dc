#pragma once
// Statics a class keeps between frames (instance slots, counters, flags) put
// themselves on one list where they are declared, so a new run in the same
// process resets every one of them by walking that list, and a test can walk
// the same list. Define them `inline` in the header, so whichever unit
// includes one also runs its registration: a registrar alone in a static library's
// object file could be dropped by the linker.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class KeptStatic {
public:
    virtual ~KeptStatic() = default;
    virtual std::string name() const = 0;
    // Sets the static back to the value it started the process with.
    virtual void reset() = 0;
    virtual bool isFirst() const = 0;
};

// The one list. It lives in a function-local static, so a static of any unit
// may register before or after any other, in whatever order initialisation runs.
class KeptStatics {
public:
    // A static that is itself the entry (an instance slot).
    static void add(KeptStatic* s) noexcept;
    // An entry that stands for a plain static; the list keeps it.
    static void own(std::unique_ptr<KeptStatic> s) noexcept;
    static void resetAll();
    static const std::vector<KeptStatic*>& all();
};

// A plain static value (a counter, a flag, a callback, a list of listeners).
class KeptValueBase : public KeptStatic {
public:
    // Moves the value off its first one, so a test can see a reset reach it.
    virtual void disturb() = 0;
};

template <class T>
class KeptValue final : public KeptValueBase {
public:
    KeptValue(T& where, T first, const char* name) : m_where(where), m_first(std::move(first)), m_name(name) {}
    std::string name() const override { return m_name; }
    void reset() override { m_where = m_first; }
    bool isFirst() const override {
        if constexpr (requires { m_where.empty(); }) return m_where.empty() == m_first.empty();
        else if constexpr (requires { m_where == m_first; }) return m_where == m_first;
        else return !m_where == !m_first; // a callback: set or not
    }
    void disturb() override {
        if constexpr (std::is_same_v<T, bool>) m_where = !m_first;
        else if constexpr (std::is_arithmetic_v<T>) m_where = m_first + T(1);
        else if constexpr (requires { m_where.add([](auto&&...) {}); }) m_where.add([](auto&&...) {});
        else m_where = m_first ? T() : T([](auto&&...) { return typename T::result_type(); });
    }

private:
    T& m_where;
    T m_first;
    const char* m_name;
};

// Registers `where` with the value it starts from and returns that value, for
// use as the static's own initialiser:
//   class pageViewShop { static int countPage; ... };
//   inline int pageViewShop::countPage = engine::keep(pageViewShop::countPage, 0, "pageViewShop::countPage");
// (a definition after the class: inside it the static cannot name itself)
// Runs in static initialisation, where nothing could catch a throw: running
// out of memory there ends the program, as it would anyway.
template <class T>
T keep(T& where, std::type_identity_t<T> first, const char* name) noexcept {
    KeptStatics::own(std::make_unique<KeptValue<T>>(where, first, name));
    return first;
}

} // namespace engine
