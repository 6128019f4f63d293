// SPDX-License-Identifier: Apache-2.0
// The plan writer: the edges of the path that the last search found, walked
// back from its end, written out as codewords, segments and notes.
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "PlannerSearch.h"

namespace ecc200::internal::planner {

void Search::Emit(const Result& result, int cap, PlannedCodewords& planned) const {
  // The plan's edges, walked back from its end into the end of `steps`.
  // Between two edges that take characters lie at most an unlatch and a
  // latch (an unlatch after a latch at one position costs more than
  // staying), so 3 n + 4 places hold them all.
  const std::size_t n = data_.size();
  std::vector<Step>& steps = w_.steps;
  if (steps.size() < 3 * n + 4) steps.resize(3 * n + 4);
  Step* const last = steps.data() + steps.size();
  Step* first = last;
  std::size_t pos = n;
  std::uint8_t state = result.state;
  if (result.ending == Ending::Base256ToEnd) {
    *--first = {static_cast<std::size_t>(result.base256Start), n, kAscii, kAscii, kBase256Edge};
    pos = static_cast<std::size_t>(result.base256Start);
    state = kAscii;
  }
  std::size_t switches = last - first;  // latches and Base256 runs: a segment and the next
  for (;;) {
    const Back& b = w_.back[pos * kStates + state];
    if (b.edge() == kStartEdge) break;
    if (first == steps.data()) throw std::logic_error("a plan of more than 3 n + 4 edges");
    *--first = {b.pos(), pos, b.state(), state, b.edge()};
    switches += b.edge() == kLatchEdge || b.edge() == kBase256Edge ? 1 : 0;
    pos = b.pos();
    state = b.state();
  }

  std::vector<std::uint8_t>& out = planned.codewords;
  std::vector<Segment>& plan = planned.plan;
  out.reserve(static_cast<std::size_t>(cap));
  out.assign(header_.begin(), header_.end());
  plan.clear();
  plan.reserve(2 * switches + 1);
  Scheme current = Scheme::Ascii;
  Segment open{Scheme::Ascii, 0, 0, out.size(), out.size()};
  auto switchTo = [&](Scheme next, std::size_t at) {
    if (next == current) return;
    open.end = at;
    open.endCodeword = out.size();
    if (open.end > open.begin || open.endCodeword > open.firstCodeword) plan.push_back(open);
    open = {next, at, at, out.size(), out.size()};
    current = next;
  };

  // Notes, when asked for: what each codeword written since `from` stands
  // for, the characters [begin, end) in the current scheme.
  std::vector<CodewordNote>* notes = planned.notes ? &*planned.notes : nullptr;
  if (notes != nullptr) notes->assign(headerNotes_.begin(), headerNotes_.end());
  const auto addNotes = [&](std::size_t from, CodewordNote::Kind kind, std::size_t begin,
                            std::size_t end) ECC200_NOINLINE {
    for (std::size_t k = from; k < out.size(); ++k) {
      notes->push_back({CodewordNote::Role::Data, kind, current, begin, end, 0});
    }
  };
  // Without notes, nothing but a test where the codewords are written.
  const auto note = [&](std::size_t from, CodewordNote::Kind kind, std::size_t begin,
                        std::size_t end) ECC200_INLINE {
    if (notes != nullptr) addNotes(from, kind, begin, end);
  };

  std::uint8_t values[6];
  std::size_t valueChar[6];  // the character each waiting value came from
  int waiting = 0;
  EdifactPacker packer;
  std::size_t groupStart = 0;  // the character of the EDIFACT group's first value
  auto putValues = [&](const Values& v, std::size_t at) ECC200_INLINE {
    for (int k = 0; k < v.n; ++k) {
      valueChar[waiting] = at;
      values[waiting++] = v.v[k];
      if (waiting == 3) {
        const std::size_t before = out.size();
        AppendTriplet(out, values[0], values[1], values[2]);
        note(before, CodewordNote::Kind::Value, valueChar[0], valueChar[2] + 1);
        waiting = 0;
      }
    }
  };
  auto closeTriplets = [&] {
    if (TripletUnlatch(static_cast<std::int64_t>(out.size()), cap) != 0) {
      out.push_back(kUnlatch);
      note(out.size() - 1, CodewordNote::Kind::Unlatch, 0, 0);
    }
  };
  auto closeEdifact = [&](int p, std::size_t at) {
    if (EdifactUnlatch(p, static_cast<std::int64_t>(out.size()), cap) == 0) return;
    const std::size_t before = out.size();
    packer.Put(out, kEdifactUnlatch);
    packer.Flush(out);
    note(before, p == 0 ? CodewordNote::Kind::Unlatch : CodewordNote::Kind::Value,
         p == 0 ? 0 : groupStart, p == 0 ? 0 : at);
    if (notes != nullptr && p != 0) notes->back().kind = CodewordNote::Kind::Unlatch;
  };

  for (const Step* step = first; step != last; ++step) {
    const Step& s = *step;
    const Char* chars = data_.data() + s.from;
    switch (s.edge) {
      case kAsciiByteEdge:
      case kAsciiPairEdge:
        AppendAscii(data_, s.from, s.to, ecis_, out, notes);
        break;
      case kLatchEdge: {
        const int base = BaseOf(s.toState);
        switchTo(SchemeOf(base), s.from);
        out.push_back(base == kC40    ? kLatchC40
                      : base == kText ? kLatchText
                      : base == kX12  ? kLatchX12
                                      : kLatchEdifact);
        note(out.size() - 1, CodewordNote::Kind::Latch, s.from, s.from);
        break;
      }
      case kUnlatchEdge:
        if (BaseOf(s.fromState) == kEdifact) {
          closeEdifact(s.fromState - kEdifact, s.from);
        } else {
          closeTriplets();
        }
        switchTo(Scheme::Ascii, s.from);
        break;
      case kByteEdge: {
        const int base = BaseOf(s.fromState);
        if (base == kC40 || base == kText) {
          putValues(ValuesOf(*chars, base == kText), s.from);
        } else if (base == kX12) {
          putValues({{static_cast<std::uint8_t>(X12Value(*chars))}, 1}, s.from);
        } else {
          if (packer.pending() == 0) groupStart = s.from;
          const std::size_t before = out.size();
          packer.Put(out, static_cast<unsigned>(EdifactValue(*chars)));
          note(before, CodewordNote::Kind::Value, groupStart, s.to);
        }
        break;
      }
      case kBase256Edge:
        switchTo(Scheme::Base256, s.from);
        {
          // Base256 runs hold bytes only: no FNC1 lies inside one.
          const std::vector<std::uint8_t> bytes(chars, chars + (s.to - s.from));
          const std::size_t before = out.size();
          AppendBase256(out, bytes.data(), bytes.size(),
                        result.ending == Ending::Base256ToEnd && s.to == n);
          if (notes != nullptr) {
            // The latch, the length field, then a byte a codeword.
            const std::size_t field = out.size() - before - 1 - bytes.size();
            notes->push_back(
                {CodewordNote::Role::Data, CodewordNote::Kind::Latch, current, s.from, s.from, 0});
            for (std::size_t k = 0; k < field; ++k) {
              notes->push_back(
                  {CodewordNote::Role::Data, CodewordNote::Kind::Length, current, s.from, s.to, 0});
            }
            for (std::size_t k = 0; k < bytes.size(); ++k) {
              notes->push_back({CodewordNote::Role::Data, CodewordNote::Kind::Value, current,
                                s.from + k, s.from + k + 1, 0});
            }
          }
        }
        switchTo(Scheme::Ascii, s.to);
        break;
      case kStartEdge:
        break;
    }
  }

  switch (BaseOf(result.state)) {
    case kC40:
    case kText:
    case kX12:
      if (result.ending == Ending::ShiftPad) putValues({{kShift1}, 1}, n - 1);
      closeTriplets();
      break;
    case kEdifact:
      closeEdifact(result.state - kEdifact, n);
      break;
    default:
      break;
  }
  open.end = n;
  open.endCodeword = out.size();
  if (open.end > open.begin || open.endCodeword > open.firstCodeword || plan.empty()) {
    plan.push_back(open);
  }
}

}  // namespace ecc200::internal::planner
