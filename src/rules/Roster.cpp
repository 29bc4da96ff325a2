/*
 * Answers both the listing and the membership test from one constant table, so the two cannot
 * disagree.
 */
#include "rules/Roster.h"

#include <algorithm>
#include <iterator>

namespace rules {

namespace {
// Must stay ascending: isId halves this range, so an id out of order could be missed. Gaps such as
// 3 to 5 and 24 are rejected.
constexpr int kIds[] = {0,  1,  2,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
                        46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
                        67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 100, 101, 150};
}  // namespace

std::span<const int> Roster::ids() { return kIds; }

bool Roster::isId(int id) { return std::binary_search(std::begin(kIds), std::end(kIds), id); }

}  // namespace rules
