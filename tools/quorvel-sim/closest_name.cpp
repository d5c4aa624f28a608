/*
 * Suggests a known name for a misspelt one by measuring its edit distance to each candidate and
 * keeping the nearest within a limit.
 */
#include "closest_name.h"

#include <algorithm>

#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

// Two rows are enough: previous[j] holds the cost of turning the first i-1 letters of a into the
// first j of b.
size_t EditDistance(const std::wstring& a, const std::wstring& b) {
  std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({change, previous[j] + 1, current[j - 1] + 1});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::wstring ClosestName(const std::wstring& name, const std::vector<std::wstring>& known) {
  const std::wstring upper = ToUpper(name);
  // Up to 5 letters allow 1 change, 9 allow 3, and 12 or more allow 4.
  const size_t limit = std::min<size_t>(4, std::max<size_t>(1, upper.size() / 3));
  std::wstring best;
  size_t bestDistance = limit + 1;
  for (const std::wstring& candidate : known) {
    const size_t distance = EditDistance(upper, ToUpper(candidate));
    // Of equally close names the first in known wins.
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace quorvel::sim_tool
