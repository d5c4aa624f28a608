// How an application's DWORD "Version" value stands for a catalog version of
// three parts a.b.c: either packed as hexadecimal fields (0xAABBCCCC) or with
// the decimal digits of the parts written as hexadecimal digits, so that
// 6.1.7600 is found as 0x06011DB0 or as 0x06017600.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// True when the catalog version has exactly three parts and the value equals
// one of its two numbers. A number that does not fit 32 bits matches nothing.
bool MatchesVersionNumberRule(const std::wstring& catalogVersion, uint32_t value);

}  // namespace quorvel
