/*
 * Compares two module runs list by list and builds up a text report. firstDifference hands each
 * pair of lists to compare, which finds the first mismatch and prints both entries. Doubles are
 * matched by bit pattern, so agreement means identical results rather than close ones.
 */
#include "tests/equality/firstDifference.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <type_traits>

namespace equality {
namespace {

std::string describe(double x) {
  char text[64];
  // 17 significant digits identify a finite double; the bits also tell apart values that print
  // alike, such as NaNs with different payloads.
  std::snprintf(text, sizeof text, "%.17g (0x%016" PRIx64 ")", x, std::bit_cast<uint64_t>(x));
  return text;
}

template <class T>
std::string describe(const std::vector<T>& list, size_t i) {
  if (i >= list.size()) return "<none, " + std::to_string(list.size()) + " entries>";
  if constexpr (std::is_same_v<T, double>) {
    return describe(list[i]);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "\"" + list[i] + "\"";
  } else {
    return std::to_string(list[i]);
  }
}

template <class T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>) {
    // With ==, 0.0 and -0.0 would count as equal and a NaN as different from itself.
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  } else {
    return a == b;
  }
}

// The first index at which two lists differ, or past both ends.
template <class T>
size_t firstMismatch(const std::vector<T>& a, const std::vector<T>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (!same(a[i], b[i])) return i;
  }
  // Lists of 3 and 5 entries with equal starts give 3, so compare reports the first missing entry;
  // two equal lists of 4 give 4, which compare reads as no difference.
  return a.size() == b.size() ? std::max(a.size(), b.size()) : common;
}

template <class T>
void compare(const std::string& what, const std::vector<T>& fast, const std::vector<T>& reference,
             std::string& report) {
  const size_t i = firstMismatch(fast, reference);
  if (i >= std::max(fast.size(), reference.size())) return;
  report +=
      what + " [" + std::to_string(i) + "]: fast " + describe(fast, i) + ", reference " + describe(reference, i) + "\n";
}

}  // namespace

std::string firstDifference(const ModuleRun& fast, const ModuleRun& reference) {
  std::string report;
  if (fast.error != reference.error) {
    report += "setup: fast \"" + fast.error + "\", reference \"" + reference.error + "\"\n";
  }
  compare("evaluation status", fast.statuses, reference.statuses, report);
  compare("transcript line", fast.lines, reference.lines, report);
  for (size_t k = 0; k < kStoredArrays.size(); ++k) {
    compare(std::string(kStoredArrays[k]) + " logical index", fast.arrays[k].logical, reference.arrays[k].logical,
            report);
    compare(std::string(kStoredArrays[k]) + " value", fast.arrays[k].values, reference.arrays[k].values, report);
  }
  const size_t evaluations = std::max(fast.outputs.size(), reference.outputs.size());
  for (size_t e = 0; e < evaluations; ++e) {
    static const std::vector<double> kNone;
    // An evaluation that one run lacks is compared as the empty kNone, so its first coordinate is
    // reported as missing instead of being read out of range.
    compare("evaluation " + std::to_string(e) + " output coordinate (3 per vertex)",
            e < fast.outputs.size() ? fast.outputs[e] : kNone,
            e < reference.outputs.size() ? reference.outputs[e] : kNone, report);
  }
  return report;
}

}  // namespace equality
