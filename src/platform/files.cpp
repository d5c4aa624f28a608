#include "platform/files.h"

namespace quorvel {

bool Files::AppendMarked(const std::wstring& path, std::string_view mark, std::string_view bytes,
                         Unmarked unmarked) {
  std::string head;
  if (unmarked == Unmarked::kRefuse) {
    if (!Exists(path) || !ReadHead(path, mark.size(), head)) return false;
    if (head.empty()) {
      if (!Append(path, mark)) return false;
    } else if (head != mark) {
      return false;
    }
    return Append(path, bytes);
  }
  // A head that could not be read belongs to a missing file only when the file
  // is not there: a mark in the middle of the log would be a stray character.
  const bool needsMark = ReadHead(path, mark.size(), head) ? head.empty() : !Exists(path);
  if (!needsMark) return Append(path, bytes);
  std::string marked(mark);
  marked.append(bytes);
  return Append(path, marked);
}

bool Files::BytesToAppend(std::string_view head, std::string_view mark, std::string_view bytes, Unmarked unmarked,
                          std::string& scratch, std::string_view& out) {
  if (!head.empty() && head != mark && unmarked == Unmarked::kRefuse) return false;
  out = bytes;
  if (head.empty()) {
    scratch.reserve(mark.size() + bytes.size());
    scratch.assign(mark).append(bytes);
    out = scratch;
  }
  return true;
}

}  // namespace quorvel
