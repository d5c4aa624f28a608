#include "session/message_box.h"

#include "platform/platform.h"

namespace quorvel {

int ShowWindowMessage(const std::wstring& text, uint32_t type) {
  return Sys().view->ShowMessageBox(text, kMessageBoxCaption, type);
}

}  // namespace quorvel
