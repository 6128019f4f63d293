// SPDX-License-Identifier: Apache-2.0
// zint's command-line encoder as a peer: the module matrix it writes for
// given bytes and options, read from its hexadecimal dump.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ECC200.h"

namespace ecc200::test {

// Whether the tests found a zint program (ECC200_ZINT at configure time).
bool ZintAvailable();

// The Data Matrix symbol that `zint -b 71 --binary --dump OPTIONS` writes
// for data, rows x cols modules row by row (1 dark); nothing when zint fails
// or writes another number of rows or a row of another width. OPTIONS is
// passed to the shell as it is (--vers=N, --dmre, --square, ...).
std::optional<TByteArray> ZintModules(std::span<const std::uint8_t> data,
                                      const std::string& options, int rows, int cols);

}  // namespace ecc200::test
