// SPDX-License-Identifier: Apache-2.0
// Encoding, explaining and rendering from many threads at once, each
// result the same as the same work done alone.
//
// The library builds some tables on first use (the placement of each size,
// the Reed-Solomon powers of each degree, cairo's functions) and keeps
// per-thread workspaces; the C interface explains a symbol once for every
// thread that asks. So the threads here start together in a fresh process
// and are the first to use every size: the work done alone comes after
// them, or it would build the tables before they race for them. Run under
// ThreadSanitizer (scripts/test.sh), a first use that is not safe is
// reported even when the bytes come out right.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <latch>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ECC200.h"
#include "Render.h"
#include "ecc200_c.h"
#include "ecc200_render.h"

namespace ecc200 {
namespace {

constexpr int kThreads = 8;

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::size_t Print(std::string_view s) { return std::hash<std::string_view>{}(s); }
std::size_t Print(std::span<const std::uint8_t> s) {
  return Print(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

// Something to encode: bytes, or UTF-8 text for the ECI of the options.
struct Job {
  std::string name;
  std::string data;
  EncodeOptions options;
  bool text = false;
};

EncodeOptions Sized(const TSymbolInfo& s) {
  EncodeOptions o;
  o.rows = s.rows;
  o.cols = s.cols;
  return o;
}

// Every size of both tables, with data of every kind filling about a third
// of it; then options that take other paths: GS1, an ECI's character set,
// each scheme forced, the compatible order of 144 x 144, the automatic
// choice among rectangles.
std::vector<Job> Jobs() {
  std::vector<Job> jobs;
  const std::string mix = "0123456789ABCDEFGHIJ klmnop\xe9\x01";
  const auto add = [&](const TSymbolInfo& s) {
    std::string data;
    for (int i = 0; i < std::max(1, s.dataCW / 3); ++i) data += mix[i % mix.size()];
    jobs.push_back({std::to_string(s.rows) + "x" + std::to_string(s.cols), data, Sized(s)});
  };
  for (const TSymbolInfo& s : SymbolTable) add(s);
  for (const TSymbolInfo& s : DmreTable) add(s);

  EncodeOptions gs1;
  gs1.gs1 = true;
  jobs.push_back({"GS1", "(01)09521234543213(17)251231(10)ABC123(21)X", gs1});
  EncodeOptions sjis;
  sjis.eci = 20;
  jobs.push_back({"Shift JIS", "\xe6\x97\xa5\xe6\x9c\xac 123 ABC", sjis, true});
  jobs.push_back({"UTF-8 chosen", "\xce\xb1\xce\xb2 M\xc3\xbcller", {}, true});
  for (Scheme scheme : {Scheme::C40, Scheme::Text, Scheme::X12, Scheme::Edifact, Scheme::Base256}) {
    EncodeOptions o;
    o.scheme = scheme;
    jobs.push_back({SchemeName(scheme), "ABC*123>DEF ghi 456", o});
  }
  EncodeOptions compat = Sized(SymbolTable[24]);
  compat.order144 = Order144::Compat;
  compat.pads = Pads::Plain;
  jobs.push_back({"144x144 compatible", std::string(900, 'Q'), compat});
  EncodeOptions rectangle;
  rectangle.shape = Shape::Rectangle;
  rectangle.dmre = true;
  jobs.push_back({"DMRE chosen", "Rectangle 0123456789", rectangle});
  return jobs;
}

// What a job gives, each output as a fingerprint of its bytes (equal bytes,
// equal prints; the outputs themselves, kept for every thread, would come to
// many megabytes), or the failure it threw.
constexpr std::array<const char*, 13> kOutputs = {
    "modules", "codewords", "plan", "notes",         "module roles", "meanings", "PNG",
    "SVG",     "PDF",       "EPS",  "explained SVG", "label PDF",    "label PNG"};
struct Result {
  std::array<std::size_t, kOutputs.size()> prints{};
  std::string failure;
};

Result Work(const Job& job) {
  Result r;
  try {
    EncodeOptions options = job.options;
    std::string bytes = job.data;
    if (job.text) {
      TextBytes converted = TextToBytes(job.data, options.eci);
      bytes = std::move(converted.bytes);
      options.eci = converted.eci;
    }
    const Symbol symbol = Encode(Bytes(bytes), options);
    const ExplainedSymbol e = Explain(Bytes(bytes), options);
    std::string plan, notes, roles, meanings;
    for (const Segment& s : symbol.plan()) {
      plan += std::to_string(static_cast<int>(s.scheme)) + " " + std::to_string(s.begin) + " " +
              std::to_string(s.end) + " " + std::to_string(s.firstCodeword) + " " +
              std::to_string(s.endCodeword) + ";";
    }
    for (std::size_t k = 0; k < e.notes.size(); ++k) {
      const CodewordNote& n = e.notes[k];
      for (std::size_t v : {static_cast<std::size_t>(n.role), static_cast<std::size_t>(n.kind),
                            static_cast<std::size_t>(n.scheme), n.begin, n.end,
                            static_cast<std::size_t>(n.block), n.charBegin, n.charEnd}) {
        notes += std::to_string(v) + " ";
      }
      meanings += Meaning(e, k, Bytes(bytes)) + "\n";
    }
    for (const ModuleRole& m : e.modules) {
      roles += std::to_string(m.kind) + " " + std::to_string(m.codeword) + " " +
               std::to_string(m.bit) + ";";
    }
    r.prints = {
        Print(symbol.modules()), Print(symbol.codewords()), Print(plan), Print(notes), Print(roles),
        Print(meanings)};
    std::size_t i = 6;
    for (Format f : {Format::PNG, Format::SVG, Format::PDF, Format::EPS}) {
      r.prints[i++] = Print(Render(symbol, {.format = f}));
    }
    // The picture's code is the same for every size, and slow under
    // ThreadSanitizer for the large ones.
    if (symbol.rows() * symbol.cols() <= 32 * 32) {
      r.prints[i] = Print(RenderExplained(e, Bytes(bytes), {.format = Format::SVG, .module = 12}));
      // A label with its text: the font, its outlines and its glyphs filled.
      RenderOptions label{.format = Format::PDF, .xdim = 0.5, .hri = Hri::Right};
      label.captions = {"Lot 42"};
      r.prints[i + 1] = Print(Render(symbol, label));
      label.format = Format::PNG;
      label.dpi = 300;
      r.prints[i + 2] = Print(Render(symbol, label));
    }
  } catch (const std::exception& error) {
    r.failure = error.what();
  }
  return r;
}

// The symbol all threads share, made by the C interface, explained by its
// first thread to ask (the others wait for that explanation) and drawn by
// every one; and the explanation of the same data as a picture from cairo.
struct Shared {
  std::size_t notes = 0;
  std::size_t png = 0;
  std::size_t picture = 0;
  std::string failure;
  friend bool operator==(const Shared&, const Shared&) = default;
};

constexpr std::string_view kSharedData =
    "Explained by every thread: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";

Shared UseShared(const ecc200_symbol* symbol, const ExplainedSymbol& explained) {
  Shared r;
  const ecc200_note* notes = nullptr;
  std::size_t count = 0;
  ecc200_error error{};
  if (ecc200_symbol_explain(symbol, &notes, &count, &error) != ECC200_OK) {
    r.failure = error.message;
    return r;
  }
  std::string all;
  for (std::size_t k = 0; k < count; ++k) {
    const ecc200_note& n = notes[k];
    all += std::to_string(n.role) + " " + std::to_string(n.kind) + " " + std::to_string(n.scheme) +
           " " + std::to_string(n.block) + " " + std::to_string(n.begin) + " " +
           std::to_string(n.end) + " " + n.meaning + "\n";
  }
  r.notes = Print(all);
  unsigned char* png = nullptr;
  std::size_t size = 0;
  if (ecc200_render(symbol, nullptr, &png, &size, &error) != ECC200_OK) {
    r.failure = error.message;
    return r;
  }
  r.png = Print(std::span<const std::uint8_t>(png, size));
  ecc200_free(png);
  try {
    r.picture = Print(RenderExplained(explained, Bytes(kSharedData), {.module = 12}));
  } catch (const std::exception& e) {
    r.failure = e.what();
  }
  return r;
}

ecc200_symbol* EncodeShared() {
  ecc200_symbol* symbol = nullptr;
  ecc200_error error{};
  EXPECT_EQ(ecc200_encode(kSharedData.data(), kSharedData.size(), nullptr, &symbol, &error),
            ECC200_OK)
      << error.message;
  return symbol;
}

TEST(Threads, EncodeExplainAndRenderAsAlone) {
  const std::vector<Job> jobs = Jobs();
  ecc200_symbol* shared = EncodeShared();
  ASSERT_NE(shared, nullptr);
  const ExplainedSymbol sharedExplained = Explain(kSharedData);

  // Each thread goes through every job, from a place of its own, so that
  // the first use of most sizes meets other threads coming to them.
  std::vector<std::vector<Result>> results(kThreads, std::vector<Result>(jobs.size()));
  std::vector<Shared> sharedResults(kThreads);
  {
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        sharedResults[t] = UseShared(shared, sharedExplained);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
          const std::size_t j =
              (i + static_cast<std::size_t>(t) * jobs.size() / kThreads) % jobs.size();
          results[t][j] = Work(jobs[j]);
        }
      });
    }
  }

  // The same work alone, afterwards.
  ecc200_symbol* alone = EncodeShared();
  ASSERT_NE(alone, nullptr);
  const Shared sharedAlone = UseShared(alone, Explain(kSharedData));
  ecc200_symbol_free(alone);
  ecc200_symbol_free(shared);
  EXPECT_EQ(sharedAlone.failure, "");
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(sharedResults[t], sharedAlone) << "thread " << t;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const Result want = Work(jobs[j]);
    EXPECT_EQ(want.failure, "") << jobs[j].name;
    for (int t = 0; t < kThreads; ++t) {
      const Result& got = results[t][j];
      EXPECT_EQ(got.failure, want.failure) << jobs[j].name << ", thread " << t;
      for (std::size_t o = 0; o < kOutputs.size(); ++o) {
        EXPECT_EQ(got.prints[o], want.prints[o])
            << jobs[j].name << ", thread " << t << ": " << kOutputs[o] << " differ";
      }
    }
  }
}

}  // namespace
}  // namespace ecc200
