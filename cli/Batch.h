// SPDX-License-Identifier: Apache-2.0
// --batch: one symbol file per line of a file.
#pragma once

#include "CommandLine.h"

namespace ecc200::cli {

// Encodes every line of options.batch into options.outdir/NNNNNN.EXT, on
// all cores, reading a window of lines at a time. Reports each window's
// refused lines, then the counts, on standard error and returns the exit
// status: kExitOk, kExitData when lines were refused, kExitFile when a file
// could not be written or the input not read on (the batch stops there),
// 128 + N after signal N (SIGINT, SIGTERM, SIGHUP: the workers finish the
// line they are writing). A stopped batch names the lines done (written or
// refused) and the lines not written, so that the outdir holds exactly the
// files of the lines done and not refused. Expects SetGracefulStop(true).
int RunBatch(const TOptions& options);

}  // namespace ecc200::cli
