// SPDX-License-Identifier: Apache-2.0
// What a refusal of GS1 data must be, for the fuzz targets of ParseGs1 and
// of the Digital Link conversions: an EncoderError of code Gs1 whose
// message is one non-empty line of printable ASCII starting "GS1".
#pragma once

#include <string>
#include <string_view>

#include "ECC200.h"

template <typename Finding>
void CheckGs1Refusal(const ecc200::EncoderError& e, Finding finding) {
  const std::string_view message = e.what();
  if (e.code() != ecc200::ErrorCode::Gs1)
    finding("refused with another error code: " + std::string(message));
  if (message.substr(0, 3) != "GS1") finding("a message not starting GS1");
  for (char c : message) {
    if (c < 0x20 || c > 0x7E) finding("a message with a byte that is not printable ASCII");
  }
}
