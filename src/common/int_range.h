// Bringing 64-bit sums of host coordinates back into int range. The host may place panels anywhere in
// the int range, so sums of its coordinates are formed in 64 bits and then brought back, never left to
// overflow. Two policies, each where it is meant:
// - SaturateToInt clamps to INT_MIN..INT_MAX. The chat panel's pen, clips and spans use it: a line
//   pushed past the end of the range stays past every clip, so nothing beyond it is drawn.
// - WrapToInt keeps the low 32 bits, as 32-bit arithmetic would. The player list's rows and zone
//   payloads use it: a zone's payload must equal zoneBase + row exactly as the host computes it in
//   32 bits, so a payload handed back is recognised whatever the host's numbers are.
#pragma once

#include <climits>
#include <cstdint>

inline int SaturateToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

inline int WrapToInt(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
