#include "selection/selection_rules.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr long long kPerMegabyte = 1024;
constexpr long long kPerGigabyte = 1024 * 1024;

int AsInt(long long value) { return static_cast<int>(value); }

}  // namespace

// Integer arithmetic throughout, every division truncating, so the figure
// shown never rounds up past what is really needed.
FormattedSize FormatSize(long long kilobytes) {
  const long long v = kilobytes;
  const long long megabytes = v / kPerMegabyte;
  if (megabytes < 10) {
    const long long hundredths = (v * 100) / kPerMegabyte - megabytes * 100;
    return {FormatW(L"%d.%02d", AsInt(megabytes), AsInt(hundredths)), L"MB"};
  }
  if (megabytes < 100) {
    const long long tenths = (v * 10) / kPerMegabyte - megabytes * 10;
    return {FormatW(L"%d.%d", AsInt(megabytes), AsInt(tenths)), L"MB"};
  }
  if (megabytes < 1000) return {FormatW(L"%d", AsInt(megabytes)), L"MB"};

  const long long gigabytes = v / kPerGigabyte;
  if (gigabytes < 10) {
    const long long hundredths = (megabytes * 100) / kPerMegabyte - gigabytes * 100;
    return {FormatW(L"%d.%02d", AsInt(gigabytes), AsInt(hundredths)), L"GB"};
  }
  if (gigabytes < 100) {
    const long long tenths = (megabytes * 10) / kPerMegabyte - gigabytes * 10;
    return {FormatW(L"%d.%d", AsInt(gigabytes), AsInt(tenths)), L"GB"};
  }
  return {FormatW(L"%d", AsInt(gigabytes)), L"GB"};
}

}  // namespace quorvel
