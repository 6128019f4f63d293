// SPDX-License-Identifier: Apache-2.0
// libFuzzer target for text: UTF-8 (or not) converted for an ECI and
// encoded in segments. Every input either is refused with an EncoderError
// (not UTF-8, a character the set lacks, too long) or gives a symbol whose
// codewords the codeword decoder of the tests reads back as the converted
// bytes, with each segment's ECI where the segment starts; text converted
// to a Unicode encoding or to Latin-1 converts back to itself.
//
// Input: one byte a segment header (its ECI from a short list), then its
// text up to the next 0xFF byte; at most four segments.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CodewordDecoder.h"
#include "ECC200.h"

namespace {

using namespace ecc200;

constexpr std::array<int, 12> kEcis = {-1, 3, 4, 9, 20, 22, 25, 26, 28, 32, 35, 170};

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "fuzz_text: %s\n", what.c_str());
  std::abort();
}

// The bytes of text in charset converted back to UTF-8 by iconv.
std::string BackToUtf8(const std::string& bytes, const char* charset) {
  iconv_t cd = iconv_open("UTF-8", charset);
  // (iconv_t)-1 is how iconv_open fails.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (cd == reinterpret_cast<iconv_t>(-1)) Finding(std::string("no converter from ") + charset);
  std::string out(4 * bytes.size() + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  if (iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
    Finding(std::string("the bytes do not convert back from ") + charset);
  }
  iconv_close(cd);
  out.resize(out.size() - toLeft);
  return out;
}

const char* RoundTripCharset(int eci) {
  switch (eci) {
    case -1:
    case 3:
      return "ISO-8859-1";
    case 25:
      return "UTF-16BE";
    case 26:
      return "UTF-8";
    case 35:
      return "UTF-32LE";
    default:
      return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::vector<TextSegment> segments;
  for (std::size_t at = 0; at < input.size() && segments.size() < 4;) {
    const int eci = kEcis[static_cast<std::uint8_t>(input[at]) % kEcis.size()];
    const std::size_t end = std::min(input.find('\xFF', at + 1), input.size());
    segments.push_back({eci, input.substr(at + 1, end - at - 1)});
    at = end + 1;
  }
  if (segments.empty()) return 0;

  // One segment: TextToBytes alone, and back.
  const TextSegment& first = segments.front();
  try {
    const TextBytes text = TextToBytes(first.text, first.eci);
    if (const char* charset = RoundTripCharset(text.eci < 0 ? -1 : first.eci)) {
      if (first.eci < 0 && text.eci == 26) charset = "UTF-8";
      if (BackToUtf8(text.bytes, charset) != first.text) Finding("the text does not come back");
    }
    if (first.eci < 0 && (text.eci == -1) != (text.reason == TextBytes::Reason::Latin1)) {
      Finding("the ECI chosen and its reason disagree");
    }
  } catch (const EncoderError& e) {
    if (e.code() != ErrorCode::Charset) Finding(std::string("TextToBytes: ") + e.what());
  }

  SegmentedBytes converted;
  try {
    converted = SegmentsToBytes(segments);
  } catch (const EncoderError& e) {
    if (e.code() != ErrorCode::Charset && e.code() != ErrorCode::InvalidOption) {
      Finding(std::string("SegmentsToBytes: ") + e.what());
    }
    return 0;
  }
  Symbol symbol;
  try {
    symbol = Encode(converted.bytes, converted.options);
  } catch (const EncoderError& e) {
    if (e.code() != ErrorCode::Capacity) Finding(std::string("Encode: ") + e.what());
    return 0;
  }
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(symbol.dataCodewords());
  if (!decoded.ok) Finding("the codewords do not decode: " + decoded.error);
  if (std::string(decoded.bytes.begin(), decoded.bytes.end()) != converted.bytes) {
    Finding("the codewords decode to other bytes");
  }
  std::vector<std::pair<std::size_t, int>> ecis;
  // An ISO/IEC 15434 05/06 message's header is the macro codeword, written
  // before the ECI: readers restore it, so the ECI applies after it.
  constexpr std::size_t kMacroHeader = 7;  // [)> RS 0 5 GS
  if (converted.options.eci >= 0) {
    ecis.emplace_back(symbol.features().macro != 0 ? kMacroHeader : 0, converted.options.eci);
  }
  for (const EncodeOptions::EciChange& c : converted.options.eciChanges) {
    ecis.emplace_back(c.at, c.eci);
  }
  if (decoded.ecis != ecis) Finding("the ECIs are not where the segments start");
  return 0;
}
