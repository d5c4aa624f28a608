// The baseboard product through WMI, and COM left as the attempt found it.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/win32/win32_wmi.h"
#include "port_test_support.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

constexpr int32_t kSOk = 0;
constexpr int32_t kSFalse = 1;

// Set where the tests run with a board name of our own (tests/wine/tools/with-board-name.sh).
// Wine's server opens files for the program, outside the test's private mount,
// so the program cannot read the made-up file itself: the name comes along.
std::optional<std::wstring> FakedBoardName() {
  const char* name = std::getenv("QUORVEL_FAKED_BOARD_NAME");
  if (name == nullptr) return std::nullopt;
  return FromUtf8(name);
}

// What Wine answers: the host's board name as the file gives it, without its
// line end (blanks kept: trimming is the caller's business), when Wine can
// read it; Wine 8 takes it only when the board's vendor is readable too.
// Otherwise "Base Board".
std::wstring ExpectedProduct() {
  if (const auto faked = FakedBoardName()) return *faked;
  std::wstring board = FromUtf8(ReadFileBytes(L"Z:\\sys\\class\\dmi\\id\\board_name"));
  const std::string vendor = ReadFileBytes(L"Z:\\sys\\class\\dmi\\id\\board_vendor");
  while (!board.empty() && (board.back() == L'\n' || board.back() == L'\r')) board.pop_back();
  return board.empty() || vendor.empty() ? L"Base Board" : board;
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
