/*
 * Turns a stored variant into a whole number, a real, a text or a truth value. Each conversion
 * tests the alternatives in turn and falls through to a default when the value is absent. Text is
 * read as far as it looks like a number and the rest is ignored; whole numbers beyond range stop
 * at the nearest limit. Real numbers in text go through readReal, which has two builds with one
 * contract, chosen by whether the standard library has floating-point character conversion.
 */
#include "Value.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace eng {

namespace {

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    return s;
}

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. Infinities end at the limits.
std::int64_t truncate(double d) {
    if (std::isnan(d)) return 0;
    // Casting an out-of-range double is undefined; clamp first.
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    // The largest int64, 2^63 - 1, has no exact double and rounds up to 2^63. A d equal to hi is
    // thus already out of range, so the test below needs >= rather than >.
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (d <= lo) return std::numeric_limits<std::int64_t>::min();
    if (d >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(d);
}

// Leading whole number of a text, as a loose reader would take it: "12.7" is 12, "abc" is 0.
std::int64_t parseWhole(std::string_view s) {
    s = trimLeft(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Gathered unsigned, because the lowest int64 has a magnitude of 2^63, one more than the
    // largest positive value.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying: unsigned arithmetic would wrap silently to a small number.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            overflow = true;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    constexpr auto maxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (overflow || magnitude > maxPos + 1) return std::numeric_limits<std::int64_t>::min();
        // A magnitude of 2^63 cannot be negated as an int64, so the lowest value is returned
        // directly.
        return magnitude == maxPos + 1 ? std::numeric_limits<std::int64_t>::min()
                                       : -static_cast<std::int64_t>(magnitude);
    }
    if (overflow || magnitude > maxPos) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(magnitude);
}

double parseReal(std::string_view s) {
    s = trimLeft(s);
    // from_chars refuses a leading plus, so it is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    return readReal(s, d) ? d : 0.0;
}

std::string formatReal(double d) {
    // Shortest text that reads back to the same double: 3.0 gives "3", 0.1 gives "0.1".
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
#else
    // The fewest significant digits that read back the same.
    for (int digits = 1; digits < 17; ++digits) {
        // Tries one digit more each round: 0.1 stops at the first, one third needs sixteen.
        std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        if (std::strtod(buf, nullptr) == d) return buf;
    }
    // Seventeen significant digits identify any double. NaN also ends here, since it never equals
    // itself.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
#endif
}

bool isFalseText(std::string_view s) {
    if (s.empty() || s == "0") return true;
    if (s.size() != 5) return false;
    const char* f = "false";
    // Setting bit 0x20 makes an ASCII capital small, so "FALSE" and "False" match too.
    for (size_t i = 0; i < 5; ++i)
        if ((s[i] | 0x20) != f[i]) return false;
    return true;
}

}  // namespace

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t toInt(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) return truncate(*d);
    if (auto s = std::get_if<std::string>(&v)) return parseWhole(*s);
    return 0;
}

double toReal(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) return parseReal(*s);
    return 0.0;
}

std::string toText(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) return formatReal(*d);
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return "";
}

bool toBool(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<std::int64_t>(&v)) return *i != 0;
    // NaN differs from 0.0, so without the second test it would count as true.
    if (auto d = std::get_if<double>(&v)) return *d != 0.0 && !std::isnan(*d);
    if (auto s = std::get_if<std::string>(&v)) return !isFalseText(*s);
    return false;
}

const char* typeName(const Value& v) {
    // The numbers follow the order of the alternatives in Value; reordering them there means
    // changing these cases.
    switch (v.index()) {
        case 1: return "boolean";
        case 2: return "integer";
        case 3: return "real";
        case 4: return "text";
        default: return "absent";
    }
}

std::size_t readReal(std::string_view s, double& out) {
#if defined(__cpp_lib_to_chars)
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() ? static_cast<std::size_t>(ptr - s.data()) : 0;
#else
    // A standard library without floating-point from_chars (the browser build's). The
    // C library's reader also takes what from_chars refuses: a sign, space, hex.
    if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front()))) return 0;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string text(s);
    if (text.find_first_of("xX") != std::string::npos) return 0;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so a stale ERANGE would reject a
    // good number.
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE) return 0;
    out = d;
    return static_cast<std::size_t>(end - text.c_str());
#endif
}

}  // namespace eng
