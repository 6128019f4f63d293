// SPDX-License-Identifier: Apache-2.0
// The planner's states and edges, what it knows of each character, and the
// arrays it searches in (see PlannerSearch.cpp).
//
// States: ASCII; C40, Text and X12 with 0, 1 or 2 values waiting for their
// codeword pair; EDIFACT with 0 to 3 values of the current group. A pair or
// group is paid for when it is complete, so a state's cost is the number of
// codewords written so far, and two paths into the same state compare
// directly. Base256 needs no states of its own: a run from s to e costs
// latch, length field and e - s bytes, so the cheapest run ending at e is a
// sliding-window minimum over the ASCII costs of its possible starts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ECC200.h"
#include "Encodation.h"

// The search's small steps, inlined into its loop: clang leaves the lambdas
// as calls otherwise, which costs WebAssembly most of its speed here; and a
// rare step kept out of the loop it would swell.
#if defined(__GNUC__)
#define ECC200_INLINE __attribute__((always_inline))
#define ECC200_NOINLINE __attribute__((noinline))
#else
#define ECC200_INLINE
#define ECC200_NOINLINE
#endif

namespace ecc200::internal::planner {

enum State : std::uint8_t {
  kAscii = 0,
  kC40 = 1,       // + values waiting, 0 to 2
  kText = 4,      // + values waiting
  kX12 = 7,       // + values waiting
  kEdifact = 10,  // + values of the group so far, 0 to 3
  kStates = 14,
};

enum Edge : std::uint8_t {
  kStartEdge,
  kAsciiByteEdge,
  kAsciiPairEdge,
  kLatchEdge,
  kUnlatchEdge,
  kByteEdge,
  kBase256Edge
};

// How the data end, after the last state.
enum class Ending : std::uint8_t { Plain, ShiftPad, Base256ToEnd };

// Above any cost; bytes of 0x3F, so that memset fills arrays with it.
inline constexpr std::int32_t kInfinity = 0x3F3F3F3F;
// Codeword counts live in the low 16 bits of a cost, penalties above.
inline constexpr std::int32_t kPenalty = 1 << 16;
constexpr std::int32_t Codewords(std::int32_t cost) { return cost & (kPenalty - 1); }

// Where a decoder returns to ASCII by itself, `written` codewords of a
// symbol of `cap` data codewords standing before (ISO/IEC 16022, 5.2.5.2,
// 5.2.7, 5.2.8.2): one codeword or none left after a C40, Text or X12 pair,
// at most two at the start of an EDIFACT group. No EDIFACT group starts
// there either.
constexpr bool TripletEndsByItself(std::int64_t written, int cap) { return written >= cap - 1; }
constexpr bool EdifactEndsByItself(std::int64_t written, int cap) { return written >= cap - 2; }

// The codewords of the return to ASCII there: 254 after a whole pair unless
// the decoder returns by itself; EDIFACT's unlatch value after p values of
// the group, 6 bits each, to whole codewords (none at a group's start where
// the decoder returns by itself).
constexpr int TripletUnlatch(std::int64_t written, int cap) {
  return TripletEndsByItself(written, cap) ? 0 : 1;
}
constexpr int EdifactUnlatch(int p, std::int64_t written, int cap) {
  return p == 0 ? (EdifactEndsByItself(written, cap) ? 0 : 1) : (6 * (p + 1) + 7) / 8;
}

// The longest Base256 run with a one-codeword length field.
inline constexpr std::size_t kShortBase256 = 249;

// The edge into a state: the position it comes from (the bits above 8, no
// input being near 2^24 characters), that position's state and the edge, in
// one word that the search stores with one write.
struct Back {
  std::uint32_t packed;
  std::size_t pos() const { return packed >> 8; }
  std::uint8_t state() const { return static_cast<std::uint8_t>((packed >> 3) & 15); }
  Edge edge() const { return static_cast<Edge>(packed & 7); }
};

constexpr Back MakeBack(std::size_t pos, int state, Edge edge) {
  return {static_cast<std::uint32_t>(pos << 8 | static_cast<unsigned>(state) << 3 | edge)};
}

struct Result {
  std::int32_t key = kInfinity;  // penalty and codewords used, pads aside
  std::uint8_t state = kAscii;
  Ending ending = Ending::Plain;
  std::int32_t base256Start = -1;
};

inline Scheme SchemeOf(int state) {
  if (state == kAscii) return Scheme::Ascii;
  if (state < kText) return Scheme::C40;
  if (state < kX12) return Scheme::Text;
  if (state < kEdifact) return Scheme::X12;
  return Scheme::Edifact;
}

// The first state of a state's scheme, from a table: the plan's every step
// asks.
inline constexpr auto kBases = [] {
  std::array<std::uint8_t, kStates> bases{};
  for (int state = 0; state < kStates; ++state) {
    bases[static_cast<std::size_t>(state)] = state < kC40       ? kAscii
                                             : state < kText    ? kC40
                                             : state < kX12     ? kText
                                             : state < kEdifact ? kX12
                                                                : kEdifact;
  }
  return bases;
}();
inline int BaseOf(int state) { return kBases[static_cast<std::size_t>(state)]; }

// One edge of the plan, from one state to the next.
struct Step {
  std::size_t from, to;
  std::uint8_t fromState, toState;
  Edge edge;
};

// What the search needs of one input character, looked up once.
struct CharInfo {
  std::uint8_t c40 = 0;   // C40 values
  std::uint8_t text = 0;  // Text values
  bool x12 = false;       // X12 holds it
  bool edifact = false;   // EDIFACT holds it
  bool digit = false;
  std::uint8_t ascii = 1;    // ASCII codewords on its own
  std::uint8_t classes = 0;  // kHighByte, kX12Only, kLowerCase
  std::int32_t penalty = 0;  // for ASCII, when the forced scheme holds it
};

// What makes Base256, X12 and Text worth searching (see Search).
enum : std::uint8_t {
  kHighByte = 1,   // 128 to 255
  kX12Only = 2,    // CR, '*', '>': one X12 value, two C40 values
  kLowerCase = 4,  // a to z, or an upper shift's byte less 128 one: one Text value
};

// The search's arrays, kept from call to call on each thread so that
// planning allocates only when an input is longer than any before.
struct Workspace {
  std::vector<CharInfo> info;
  std::vector<std::int32_t> cost;
  std::vector<Back> back;
  std::vector<std::int32_t> startKey;  // ASCII cost at s less s: Base256 runs from s
  std::vector<std::int32_t> window;    // starts of short runs, keys increasing
  std::vector<Step> steps;             // the plan's edges, for Emit
};

// What every character is to the schemes, in a table made once.
const std::array<CharInfo, 257>& CharTable();

// A character's C40 (text false) or Text values, from tables made once.
const Values& ValuesOf(Char b, bool text);

}  // namespace ecc200::internal::planner
