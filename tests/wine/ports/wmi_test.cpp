// The baseboard product through WMI, and COM left as the attempt found it.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <thread>

#include "platform/win32/win32_wmi.h"
#include "port_test_support.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

constexpr int32_t kSOk = 0;
constexpr int32_t kSFalse = 1;

// What Wine answers: the host's board name when it can read it, else "Base Board".
std::wstring ExpectedProduct() {
  const std::wstring board = TrimWhite(FromUtf8(ReadFileBytes(L"Z:\\sys\\class\\dmi\\id\\board_name")));
  return board.empty() ? L"Base Board" : board;
}

// Runs the attempt in a thread of its own, so that the thread's COM state is
// known: untouched, or initialised beforehand when comUp is set. Also tells
// whether COM was still up in the thread after the attempt.
BaseBoardQuery QueryInFreshThread(bool comUp, bool* comLeftUp) {
  BaseBoardQuery query;
  std::thread([&] {
    if (comUp) ::CoInitialize(nullptr);
    query = win32::Win32Wmi().QueryBaseBoardProduct();
    const HRESULT again = ::CoInitialize(nullptr);  // S_FALSE: COM was still up
    *comLeftUp = again == S_FALSE;
    if (SUCCEEDED(again)) ::CoUninitialize();
    if (comUp) ::CoUninitialize();
  }).join();
  return query;
}

TEST(Win32WmiTest, TheProductIsTheBoardNameTheSystemKnows) {
  bool comLeftUp = true;
  const BaseBoardQuery query = QueryInFreshThread(false, &comLeftUp);
  EXPECT_EQ(query.failedStep, WmiStep::kNone) << std::hex << query.failure;
  EXPECT_EQ(query.product, ExpectedProduct());
  EXPECT_EQ(query.coInitialize, kSOk);
  EXPECT_FALSE(comLeftUp) << "an attempt that brought COM up must take it down again";
}

TEST(Win32WmiTest, AnAttemptInAThreadWithComUpLeavesComUpAndStillReadsTheProduct) {
  bool comLeftUp = false;
  const BaseBoardQuery query = QueryInFreshThread(true, &comLeftUp);
  EXPECT_EQ(query.failedStep, WmiStep::kNone) << std::hex << query.failure;
  EXPECT_EQ(query.product, ExpectedProduct());
  EXPECT_EQ(query.coInitialize, kSFalse);
  // Windows refuses a second CoInitializeSecurity (RPC_E_TOO_LATE); Wine's
  // accepts every call, so its result is not checked here.
  EXPECT_TRUE(comLeftUp);
}

}  // namespace
}  // namespace quorvel::wine_tests
