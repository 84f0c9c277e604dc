/*
 * Writes a float or double as the shortest text that reads back as the same value, and parses such
 * text strictly, whatever the locale. A compile-time switch at the end picks to_chars and
 * from_chars where the standard library offers them for floating point, else a fallback built on
 * string streams. The fallback tries more and more significant digits, reads each attempt back
 * with its own parser, and lays out the first match in the shorter of fixed and scientific form.
 * Parsing takes the whole text or fails and leaves the output unchanged.
 */
#include "engine/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

namespace engine {
namespace floattext {
namespace {

template <class T>
std::string nonFinite(T v) {
    // The sign bit is read because a NaN compares false with any number, so v < 0 could not tell.
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    return v < 0 ? "-inf" : "inf";
}

// Scientific digits of v with `digits` significant digits, "C" locale.
template <class T>
std::string scientific(T v, int digits) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    // Precision counts the digits after the point: 3 significant digits of 1234 give "1.23e+03".
    s.precision(digits - 1);
    s << std::scientific << v;
    return s.str();
}


// Prints the value itself instead of padding its shortest digits with zeros. The float 134217728
// has the shortest digits 13421773, which padded would show 134217730.
template <class T>
std::string exactWhole(T v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(0);
    s << std::fixed << v;
    return s.str();
}

// Rewrites "-d.ddde+XX" (the shortest digits of v) as to_chars would: fixed
// or scientific, whichever is shorter, fixed on a tie; a whole number in
// fixed form shows its exact value.
template <class T>
std::string shortestForm(const std::string& sci, T v) {
    // Both forms are built and their lengths compared: 0.001 ties with 1e-03 at five characters
    // and stays fixed, while 100000 loses to 1e+05.
    std::size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    int exponent = std::stoi(sci.substr(e + 1));
    bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string sign = negative ? "-" : "";
    std::string sciText = sign + digits.substr(0, 1);
    if (digits.size() > 1) sciText += "." + digits.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    sciText += expText;

    std::string fixed = sign;
    int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        // Exponent -3 puts two zeros after the point: digits 15 give 0.0015.
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= n) {
        fixed = exactWhole(v);
    } else {
        // The point falls inside the digits: 125 with exponent 1 gives 12.5.
        fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                 digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return fixed.size() <= sciText.size() ? fixed : sciText;
}

// Declared ahead of its definition because readsBackAs() calls it, and the call would not find it
// for a plain float or double otherwise.
template <class T>
bool parse(std::string_view text, T& out);

// Whether the text reads back as exactly v (an overflow does not).
template <class T>
bool readsBackAs(const std::string& text, T v) {
    // Rounding to few digits can pass the largest value: the greatest double at one digit is
    // 2e+308, which parse() refuses, so the search goes on.
    T back{};
    return parse(text, back) && back == v;
}

template <class T>
std::string shortest(T v) {
    if (!std::isfinite(v)) return nonFinite(v);
    // Zero is handled apart to keep its sign, which == ignores.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    const int most = std::numeric_limits<T>::max_digits10;
    // max_digits10 digits (9 for float, 17 for double) are enough to read back exactly, so the
    // last attempt needs no check.
    for (int digits = 1; digits < most; ++digits) {
        std::string s = scientific(v, digits);
        if (readsBackAs(s, v)) return shortestForm(s, v);
    }
    return shortestForm(scientific(v, most), v);
}

// Folds the ASCII letters of a alone, so b must be given in lower case.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

template <class T>
bool parse(std::string_view text, T& out) {
    std::size_t i = 0;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::string_view rest = text.substr(i);
    if (iequals(rest, "inf") || iequals(rest, "infinity")) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (iequals(rest.substr(0, 3), "nan")) {
        std::string_view tail = rest.substr(3);
        bool ok = tail.empty();
        // Accepts nan(...) with letters, digits, underscores or nothing between the brackets; that
        // content is dropped.
        if (!ok && tail.front() == '(' && tail.back() == ')') {
            ok = true;
            for (char c : tail.substr(1, tail.size() - 2))
                ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_');
        }
        if (!ok) return false;
        out = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    // Digits, an optional fraction, an optional exponent: nothing else.
    std::size_t digits = 0;
    auto run = [&] {
        std::size_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++n;
        return n;
    };
    // Digits may stand on either side of the point: "5." and ".5" pass, while "." alone fails for
    // want of a digit.
    digits += run();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += run();
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (run() == 0) return false;
    }
    if (i != text.size()) return false;

    // The grammar is checked first because the stream would skip leading spaces, accept a plus
    // sign and stop quietly at trailing characters.
    std::istringstream s{std::string(text)};
    s.imbue(std::locale::classic());
    T v{};
    s >> v;
    // Out of range: an infinity from finite digits, or a failed read, except
    // that libc++ fails a subnormal result (strtod's ERANGE) it has read.
    const bool subnormal = std::isfinite(v) && v != 0 && std::fabs(v) < std::numeric_limits<T>::min();
    if ((s.fail() && !subnormal) || !std::isfinite(v)) return false;
    // Digits of the exponent do not count: "0e5" is a plain zero, while "1e-999" is refused.
    if (v == 0) {
        // Underflow to zero from digits that are not all zeros is out of range too.
        for (char c : text.substr(0, text.find_first_of("eE")))
            if (c >= '1' && c <= '9') return false;
    }
    out = v;
    return true;
}

} // namespace

// Compiled in both configurations, whichever branch the switch below picks.
std::string fallbackText(float v) { return shortest(v); }
std::string fallbackText(double v) { return shortest(v); }
bool fallbackParse(std::string_view text, float& out) { return parse(text, out); }
bool fallbackParse(std::string_view text, double& out) { return parse(text, out); }

} // namespace floattext

#if defined(__cpp_lib_to_chars)
namespace {
template <class T>
std::string libraryText(T v) {
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back exactly, well under 64
    // characters.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
template <class T>
bool libraryParse(std::string_view text, T& out) {
    T v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer is compared to
    // reject text such as "1.5x".
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}
} // namespace
std::string floatText(float v) { return libraryText(v); }
std::string doubleText(double v) { return libraryText(v); }
bool parseFloat(std::string_view text, float& out) { return libraryParse(text, out); }
bool parseDouble(std::string_view text, double& out) { return libraryParse(text, out); }
#else
// Same four signatures as in the other branch, so callers do not depend on which one was compiled.
std::string floatText(float v) { return floattext::fallbackText(v); }
std::string doubleText(double v) { return floattext::fallbackText(v); }
bool parseFloat(std::string_view text, float& out) { return floattext::fallbackParse(text, out); }
bool parseDouble(std::string_view text, double& out) { return floattext::fallbackParse(text, out); }
#endif

} // namespace engine
