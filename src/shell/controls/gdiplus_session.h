// Keeps GDI+ started for as long as the object lives. Every control that draws
// with GDI+ holds one, declared before its GDI+ objects so that they are gone
// before the library is shut down. GDI+ counts its start-ups itself.
#pragma once

#include <windows.h>

namespace quorvel::controls {

class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  bool Started() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

}  // namespace quorvel::controls
