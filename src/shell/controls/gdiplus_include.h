// GDI+'s C++ wrappers as the mingw-w64 headers give them: they need objidl.h,
// which the lean Windows headers leave out, and the min and max that NOMINMAX
// turns off.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
