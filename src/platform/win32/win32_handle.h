// Owns one kernel handle and closes it when the owner goes out of scope, so
// that every early return of a file operation still closes what it opened.
#pragma once

#include <windows.h>

namespace quorvel::win32 {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, other calls with
  // nullptr; both count as "no handle".
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.Release();
    }
    return *this;
  }

  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }

  // Closing must not disturb the error code a failed operation left for its
  // caller, so the last error is kept across CloseHandle.
  void Reset() {
    if (Valid()) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(handle_);
      ::SetLastError(error);
    }
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace quorvel::win32
