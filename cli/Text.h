// SPDX-License-Identifier: Apache-2.0
// What the tool encodes: text (UTF-8, converted for an ECI, in segments of
// their own character sets with --seg), or bytes as they are (--file,
// --binary), or GBK (--gbk); and the escape sequences of --esc.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ECC200.h"
#include "Input.h"

namespace ecc200::cli {

struct TOptions;

// The bytes for the encoder, the options with the ECIs that go with them,
// and what --info says of the ECIs ("ECI:" lines), empty when there is
// nothing to say.
struct TData {
  std::string bytes;
  EncodeOptions options;
  std::string eciInfo;
};

// Replaces the escape sequences of --esc: \0 \E \a \b \t \n \v \f \r \e
// \G \R \\, \xHH, \dDDD, \oOOO (a character 0 to 255: in text, U+0000 to
// U+00FF; with binary, that byte), \uHHHH and \UHHHHHH (a character, in
// UTF-8). Throws ToolError(kExitUsage) naming a bad escape and its byte.
std::string Unescape(std::string_view text, bool binary);

// The data of one input (the text argument, standard input, a file or a
// batch line) by the options: escapes, then GBK, bytes, or text with the
// --seg segments after it (hasMain false: the segments alone). Throws
// ToolError: kExitUsage for a bad escape or options the segments refuse,
// kExitData for text that is not UTF-8 or that an ECI's set lacks.
TData PrepareData(std::string_view input, bool hasMain, const TOptions& o,
                  TGbkConverter* converter);

// A batch file's name from its line: unsafe characters (controls, those
// that would show the name otherwise than it is) replaced by '_', no
// leading dot, at most kMaxNameBytes bytes (not cutting a UTF-8
// character); "_" for a line with nothing left.
inline constexpr std::size_t kMaxNameBytes = 120;
std::string NameFromLine(std::string_view line);

}  // namespace ecc200::cli
