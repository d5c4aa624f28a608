#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// Windows error codes used by the core.
inline constexpr uint32_t kErrorSuccess = 0;
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorInvalidHandle = 6;
inline constexpr uint32_t kErrorInvalidData = 13;
inline constexpr uint32_t kErrorWriteFault = 29;
inline constexpr uint32_t kErrorSharingViolation = 32;
inline constexpr uint32_t kErrorFileExists = 80;
inline constexpr uint32_t kErrorInvalidParameter = 87;
inline constexpr uint32_t kErrorDiskFull = 112;
inline constexpr uint32_t kErrorInsufficientBuffer = 122;
inline constexpr uint32_t kErrorAlreadyExists = 183;

// The calling thread's last error code and the system's message texts.
class SystemErrors {
 public:
  virtual ~SystemErrors() = default;
  virtual uint32_t LastError() = 0;
  virtual void SetLastError(uint32_t code) = 0;
  // The system's message text for the code in the user's default language,
  // inserts ignored, as the system gives it (usually ending in "\r\n");
  // empty when the system has none.
  virtual std::wstring MessageText(uint32_t code) = 0;
};

}  // namespace quorvel
