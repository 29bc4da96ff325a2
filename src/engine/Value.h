#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// A typed stored value; monostate means absent.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

inline bool isAbsent(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// The callers' conversions: never throw, odd types give sensible defaults.
std::int64_t toInt(const Value& v);
// A stored whole number as an int, held to int's range rather than wrapped.
int clampToInt(std::int64_t v);
double toReal(const Value& v);
// Reads a number from the start of `s` as std::from_chars does; returns how many
// characters it took, 0 when there is none (then `out` is unchanged).
std::size_t readReal(std::string_view s, double& out);
std::string toText(const Value& v);
bool toBool(const Value& v);
const char* typeName(const Value& v);

}  // namespace eng
