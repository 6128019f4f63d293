// SPDX-License-Identifier: Apache-2.0
// The tool's messages on standard error: one line each, whatever the file
// names and data they quote.
#pragma once

#include <string>
#include <string_view>

namespace ecc200::cli {

// Text safe to show on a terminal as part of one line: valid UTF-8 as it is,
// but control characters (C0, DEL and the C1 range U+0080-U+009F) and every
// byte that is not part of valid UTF-8 written as \xNN, as GS1 messages
// write them ("out\ndir" becomes "out\x0Adir").
std::string Printable(std::string_view text);

// Writes "ecc200: MESSAGE" and a line feed to standard error, the message
// made Printable.
void PrintMessage(std::string_view message);

}  // namespace ecc200::cli
