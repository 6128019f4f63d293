// libFuzzer target: ParseGs1 on any bytes.
//
// Every input is either refused with an EncoderError of code Gs1 whose
// message is one non-empty line of printable ASCII starting "GS1", or
// accepted; then its elements, written out again as "(ai)data..." in the
// input's own brackets, give back the input byte for byte, and parse again
// to the same elements, in [ ] brackets always and in ( ) wherever no datum
// holds a round bracket. Nothing else may be thrown.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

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
  for (const Gs1Element& e : elements) text += open + e.ai + close + e.data;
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
    const std::string_view message = e.what();
    if (e.code() != ecc200::ErrorCode::Gs1) Finding("refused with another error code: " + std::string(message));
    if (message.substr(0, 3) != "GS1") Finding("a message not starting GS1");
    for (char c : message) {
      if (c < 0x20 || c > 0x7E) Finding("a message with a byte that is not printable ASCII");
    }
    return 0;
  } catch (const std::exception& e) {
    Finding(std::string("threw something else: ") + e.what());
  }

  if (elements.empty()) Finding("accepted with no element");
  bool roundBracketInData = false;
  for (const Gs1Element& e : elements) {
    if (e.ai.size() < 2 || e.ai.size() > 4 || e.ai.find_first_not_of("0123456789") != std::string::npos) {
      Finding("an AI that is not 2 to 4 digits");
    }
    if (e.data.empty()) Finding("an element with empty data");
    roundBracketInData = roundBracketInData || e.data.find_first_of("()") != std::string::npos;
  }
  const char open = input[0];
  if (Written(elements, open, open == '(' ? ')' : ']') != input) Finding("elements that do not write back to the input");
  ExpectSameAgain(elements, Written(elements, '[', ']'));
  if (!roundBracketInData) ExpectSameAgain(elements, Written(elements, '(', ')'));
  return 0;
}
