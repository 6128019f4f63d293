// SPDX-License-Identifier: Apache-2.0
// The C handles that both libraries read: the options, and a symbol with
// what it was made from, so that it can be explained, mapped and drawn
// explained (ecc200_render_explain, in the renderer's library) when asked.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Encode.h"
#include "Explain.h"
#include "ecc200_c.h"

struct ecc200_options {
  ecc200::EncodeOptions options;
};

namespace ecc200::capi {

// What symbols were made from, to explain them when asked: the input (bytes,
// or UTF-8 text), the options and whether they were a sequence; the
// explanation made once for all its symbols.
struct Source {
  std::string input;
  bool text = false;
  EncodeOptions options;
  bool sequence = false;
  std::once_flag once;
  std::string bytes;                            // what was explained: the input as encoded
  std::vector<ExplainedSymbol> explained;       // one a symbol
  std::vector<std::vector<ecc200_note>> notes;  // one list a symbol
  std::vector<std::string> meanings;            // what the notes point into
  // The symbols made from it, and their maker while it makes them: the
  // last to let go deletes it.
  std::atomic<int> holders{1};

  Source* Hold() {
    holders.fetch_add(1, std::memory_order_relaxed);
    return this;
  }
  static void Release(Source* source) {
    if (source->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete source;
  }

  // The bytes to encode, and the options with the text's ECI; eciChosen
  // when the text needed UTF-8 under ECI 26.
  std::string Bytes(EncodeOptions& o, bool* eciChosen = nullptr) const {
    return Bytes(input, o, eciChosen);
  }
  std::string Bytes(std::string_view data, EncodeOptions& o, bool* eciChosen = nullptr) const {
    o = options;
    if (!text) return std::string(data);
    TextBytes converted = TextToBytes(data, options.eci);
    o.eci = converted.eci;
    if (eciChosen != nullptr) *eciChosen = converted.reason == TextBytes::Reason::NotLatin1;
    return std::move(converted.bytes);
  }

  // The bytes that were explained: only once ExplainOnce has returned.
  std::span<const std::uint8_t> Data() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  }

  // Explains the symbols once, whichever thread asks first; the others
  // wait. Throws as Explain does (and then the next call tries again).
  void ExplainOnce() {
    std::call_once(once, [this] { Explain(); });
  }

  void Explain() {
    EncodeOptions o;
    std::string encoded = Bytes(o);
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(encoded.data()),
                                             encoded.size());
    std::vector<ExplainedSymbol> made;
    if (sequence) {
      made = ExplainSequence(data, o);
    } else {
      made.push_back(ecc200::Explain(data, o));
    }
    std::vector<std::vector<ecc200_note>> all(made.size());
    std::vector<std::string> words;
    for (std::size_t s = 0; s < made.size(); ++s) {
      const ExplainedSymbol& e = made[s];
      for (std::size_t k = 0; k < e.notes.size(); ++k) {
        const CodewordNote& n = e.notes[k];
        words.push_back(Meaning(e, k, data));
        all[s].push_back(ecc200_note{static_cast<int>(n.role), static_cast<int>(n.kind),
                                     static_cast<int>(n.scheme), n.block, n.begin, n.end, nullptr});
      }
    }
    std::size_t w = 0;
    for (std::vector<ecc200_note>& list : all) {
      for (ecc200_note& note : list) note.meaning = words[w++].c_str();
    }
    meanings = std::move(words);  // moving a vector keeps its strings where they are
    notes = std::move(all);
    explained = std::move(made);
    bytes = std::move(encoded);  // for the hints and the picture
  }
};

}  // namespace ecc200::capi

struct ecc200_symbol {
  ecc200::Symbol symbol;
  std::vector<ecc200_segment> plan;
  ecc200_features features;
  ecc200::capi::Source* source;  // shared by the symbols of a sequence
  std::size_t index = 0;         // in the source's sequence

  ecc200_symbol(ecc200::Symbol s, bool eciChosen, ecc200::capi::Source& from, std::size_t k)
      : symbol(std::move(s)), source(from.Hold()), index(k) {
    for (const ecc200::Segment& g : symbol.plan()) {
      plan.push_back({static_cast<int>(g.scheme), g.begin, g.end, g.firstCodeword, g.endCodeword});
    }
    const ecc200::SymbolFeatures& f = symbol.features();
    features = {f.gs1 ? 1 : 0,
                f.eci,
                f.append.index,
                f.append.count,
                f.append.fileId1,
                f.append.fileId2,
                f.readerInit ? 1 : 0,
                f.macro,
                eciChosen || f.eciChosen ? 1 : 0};
  }
  ~ecc200_symbol() { ecc200::capi::Source::Release(source); }

  // The explanation of this symbol, made on the first call.
  const ecc200::ExplainedSymbol& Explained() const {
    source->ExplainOnce();
    return source->explained.at(index);
  }

  // The module map, made on the first call.
  mutable std::once_flag mapOnce;
  mutable std::vector<ecc200_module> map;
  ecc200_symbol(const ecc200_symbol&) = delete;
  ecc200_symbol& operator=(const ecc200_symbol&) = delete;
};
