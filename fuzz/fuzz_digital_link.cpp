// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: DigitalLinkToElementString on any bytes.
//
// Every input is either refused with an EncoderError of code Gs1 whose
// message is one non-empty line of printable ASCII starting "GS1", or
// accepted as an element string that ParseGs1 accepts. Then the URI that
// ElementStringToDigitalLink makes of it must be accepted, and give the
// same elements (the order may change: a qualifier from the query goes into
// the path), and that URI is a fixed point: made again, the same text.
// Nothing else may be thrown.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "ECC200.h"
#include "Gs1Refusal.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "DigitalLink: %s\n", what.c_str());
  std::abort();
}

std::vector<std::pair<std::string, std::string>> Sorted(const std::string& elements) {
  std::vector<std::pair<std::string, std::string>> fields;
  try {
    for (const ecc200::Gs1Field& f : ecc200::ParseGs1(elements)) fields.emplace_back(f.ai, f.data);
  } catch (const std::exception& e) {
    Finding("\"" + elements + "\" given, then refused by ParseGs1: " + e.what());
  }
  std::sort(fields.begin(), fields.end());
  return fields;
}

template <typename F>
std::string Accepted(const char* what, const std::string& input, F f) {
  try {
    return f(input);
  } catch (const std::exception& e) {
    Finding(std::string(what) + " refused \"" + input + "\": " + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  std::string elements;
  try {
    elements = ecc200::DigitalLinkToElementString(input);
  } catch (const ecc200::EncoderError& e) {
    CheckGs1Refusal(e, Finding);
    return 0;
  } catch (const std::exception& e) {
    Finding(std::string("threw something else: ") + e.what());
  }
  const auto fields = Sorted(elements);
  const auto toUri = [](const std::string& s) { return ecc200::ElementStringToDigitalLink(s); };
  const auto toElements = [](const std::string& s) {
    return ecc200::DigitalLinkToElementString(s);
  };
  const std::string uri = Accepted("ElementStringToDigitalLink", elements, toUri);
  const std::string again = Accepted("DigitalLinkToElementString", uri, toElements);
  if (Sorted(again) != fields)
    Finding("\"" + uri + "\" gives other elements than \"" + input + "\"");
  if (Accepted("ElementStringToDigitalLink", again, toUri) != uri)
    Finding("\"" + uri + "\" is not made again from its own elements");
  return 0;
}
