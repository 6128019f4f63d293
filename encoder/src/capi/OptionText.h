// SPDX-License-Identifier: Apache-2.0
// The syntax of option values as text, shared by the encoder's and the
// renderer's SetOption (and their C interfaces, which sit in the same two
// libraries): decimals, booleans, names, and the message of a value that is
// none of them (fractions are the renderer's alone, in render/src/Options.cpp). Ranges are not
// checked here: each library checks them in one place, whoever set the option.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ByteArray.h"
#include "Profile.h"

namespace ecc200::options {

// `name: "value" what`, as EncoderError(ErrorCode::InvalidOption).
[[noreturn]] inline void Refuse(std::string_view name, std::string_view value,
                                std::string_view what) {
  std::string message(name);
  message += ": \"";
  message += value;
  message += "\" ";
  message += what;
  throw EncoderError(ErrorCode::InvalidOption, message);
}

// A plain decimal of up to nine digits, no sign, no spaces; nothing otherwise.
inline std::optional<int> Decimal(std::string_view text) {
  constexpr std::size_t kMaxDigits = 9;
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// true, false, 1 or 0; anything else is refused naming the option.
inline bool Boolean(std::string_view name, std::string_view value) {
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  Refuse(name, value, "is not a boolean (true, false, 1 or 0)");
}

// A number that Decimal reads, or refused as not a number from first to last.
inline int Number(std::string_view name, std::string_view value, int first, int last) {
  if (const std::optional<int> n = Decimal(value)) return *n;
  Refuse(name, value,
         "is not a number from " + std::to_string(first) + " to " + std::to_string(last));
}

// "A<separator>B", two decimals, or nothing.
inline std::optional<std::pair<int, int>> Pair(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<int> a = Decimal(text.substr(0, at));
  const std::optional<int> b = Decimal(text.substr(at + 1));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// The value of a name that parse knows, or refused with every name of
// values (each named by nameOf).
template <class T, class Parse, class NameOf>
T Named(std::string_view name, std::string_view value, std::span<const T> values, Parse parse,
        NameOf nameOf) {
  if (const std::optional<T> v = parse(value)) return *v;
  std::string names;
  for (const T& v : values) {
    if (!names.empty()) names += ", ";
    names += nameOf(v);
  }
  Refuse(name, value, "is not one of " + names);
}

// A profile's name (Profile.h), or none; refused with every name.
inline Profile ProfileOption(std::string_view name, std::string_view value) {
  if (const std::optional<Profile> p = ParseProfile(value)) return *p;
  std::string names;
  for (const ProfileInfo& info : Profiles()) names += std::string(info.name) + ", ";
  Refuse(name, value, "is not a profile: " + names + "or none");
}

}  // namespace ecc200::options
