#include "session/display_variant.h"

namespace quorvel {
namespace {

constexpr DisplayVariant kVariants[] = {
    {1, L"CQuorvelHighBigDPIDlg", 131, L"CPleaseWaitHighBigDPIDlg", 132, L"Lib\\HighImage\\", 970, 769, 40},
    {2, L"CQuorvelHighDPIDlg", 105, L"CPleaseWaitHighDPIDlg", 109, L"Lib\\HighImage\\", 970, 769, 40},
    {3, L"CQuorvelDPIDlg", 103, L"CPleaseWaitDPIDlg", 108, L"Lib\\Image\\", 734, 584, 30},
    {4, L"CQuorvelHighDlg", 104, L"CPleaseWaitHighDlg", 107, L"Lib\\HighImage\\", 970, 769, 40},
    {5, L"CQuorvelDlg", 102, L"CPleaseWaitDlg", 106, L"Lib\\Image\\", 734, 584, 30},
};

}  // namespace

const DisplayVariant& ChooseDisplayVariant(int dpiX, int dpiY, int screenWidth, int screenHeight) {
  const bool largeScreen = screenWidth >= 1366 && screenHeight >= 768;
  if (dpiX == dpiY && dpiX == 144) return kVariants[0];
  if (dpiX == dpiY && dpiX == 120) return largeScreen ? kVariants[1] : kVariants[2];
  return largeScreen ? kVariants[3] : kVariants[4];
}

}  // namespace quorvel
