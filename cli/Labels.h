// SPDX-License-Identifier: Apache-2.0
// --sheet: symbols as labels on the pages of one PDF.
#pragma once

#include <string_view>

#include "CommandLine.h"

namespace ecc200::cli {

// The one symbol of bytes (already prepared) on one page of options.sheet,
// written to options.output whole or not at all (or to standard output).
void WriteSheet(const TOptions& options, std::string_view bytes, const EncodeOptions& encode);

// --batch FILE --sheet: every line of the batch a label, in order, on the
// pages of one PDF streamed to a temporary file beside options.output and
// renamed to it at the end; a line that cannot be encoded, or whose symbol
// does not fit the label, is listed and takes no label. A signal or a file
// that cannot be written leaves options.output as it was. Returns the exit
// status: kExitOk, kExitData when lines were refused, kExitFile, 128 + N
// after signal N.
int RunSheetBatch(const TOptions& options);

}  // namespace ecc200::cli
