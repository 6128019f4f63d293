// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: ParseGs1 on any bytes.
//
// Every input is either refused with an EncoderError of code Gs1 whose
// message is one non-empty line of printable ASCII starting "GS1", or
// accepted; then its elements, written out again as "(ai)data..." in the
// input's own brackets, give back the input byte for byte, and parse again
// to the same elements, in [ ] brackets always and in ( ) wherever no datum
// holds a round bracket. Nothing else may be thrown. An accepted string is
// also encoded, and the codeword decoder of the tests (written from the
// standard) reads it back as GS1 data: FNC1 first, the AIs and data in
// order, a GS where a field of variable length ends before the last.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "CodewordDecoder.h"
#include "ECC200.h"
#include "Gs1Refusal.h"
#include "gs1/Gs1.h"

namespace {

using ecc200::internal::Gs1Element;
using ecc200::internal::ParseGs1;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "ParseGs1: %s\n", what.c_str());
  std::abort();
}

std::string Written(const std::vector<Gs1Element>& elements, char open, char close) {
  std::string text;
  for (const Gs1Element& e : elements) {
    text += open;
    text += e.ai;
    text += close;
    text += e.data;
  }
  return text;
}

void ExpectSameAgain(const std::vector<Gs1Element>& elements, const std::string& text) {
  std::vector<Gs1Element> again;
  try {
    again = ParseGs1(text);
  } catch (const std::exception& e) {
    Finding("\"" + text + "\" refused when written again: " + e.what());
  }
  if (again != elements) Finding("\"" + text + "\" parses to other elements when written again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  std::vector<Gs1Element> elements;
  try {
    elements = ParseGs1(input);
  } catch (const ecc200::EncoderError& e) {
    CheckGs1Refusal(e, Finding);
    return 0;
  } catch (const std::exception& e) {
    Finding(std::string("threw something else: ") + e.what());
  }

  if (elements.empty()) Finding("accepted with no element");
  bool roundBracketInData = false;
  for (const Gs1Element& e : elements) {
    if (e.ai.size() < 2 || e.ai.size() > 4 ||
        e.ai.find_first_not_of("0123456789") != std::string::npos) {
      Finding("an AI that is not 2 to 4 digits");
    }
    if (e.data.empty()) Finding("an element with empty data");
    roundBracketInData = roundBracketInData || e.data.find_first_of("()") != std::string::npos;
  }
  const char open = input[0];
  if (Written(elements, open, open == '(' ? ')' : ']') != input)
    Finding("elements that do not write back to the input");
  ExpectSameAgain(elements, Written(elements, '[', ']'));
  if (!roundBracketInData) ExpectSameAgain(elements, Written(elements, '(', ')'));

  std::string expected;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    expected += elements[k].ai;
    expected += elements[k].data;
    if (!elements[k].predefinedLength && k + 1 < elements.size()) expected += '\x1d';
  }
  ecc200::EncodeOptions options;
  options.gs1 = true;
  options.scheme = static_cast<ecc200::Scheme>(size % 7);
  try {
    const ecc200::Symbol symbol = ecc200::Encode(input, options);
    const ecc200::test::DecodedCodewords d =
        ecc200::test::DecodeDataCodewords(symbol.dataCodewords());
    if (!d.ok) Finding("encoded GS1 data the decoder refuses: " + d.error);
    if (!d.gs1) Finding("encoded GS1 data without FNC1 first");
    if (std::string(d.bytes.begin(), d.bytes.end()) != expected)
      Finding("encoded GS1 data read back otherwise");
  } catch (const ecc200::EncoderError& e) {
    if (e.code() != ecc200::ErrorCode::Capacity)
      Finding(std::string("Encode refused parsed GS1 data: ") + e.what());
  }
  return 0;
}
