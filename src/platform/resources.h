// Resources carried in the program's own file, by type name and numeric id
// (the resume stub is one, of type "EXE").
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

class Resources {
 public:
  virtual ~Resources() = default;
  // The resource's bytes, exactly as embedded. False when it is missing or
  // cannot be loaded; the thread's last error says why (ERROR_RESOURCE_TYPE_NOT_FOUND
  // 1813, ERROR_RESOURCE_NAME_NOT_FOUND 1814, ...).
  virtual bool Read(const std::wstring& type, uint16_t id, std::string* bytes) = 0;
};

}  // namespace quorvel
