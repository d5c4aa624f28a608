// Test entry for the Windows-layer tests. The C runtime writes "\r\n" for
// every "\n" in text mode; ctest reads the test list from this output under
// Wine, and a "\r" would end up in every discovered test name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
