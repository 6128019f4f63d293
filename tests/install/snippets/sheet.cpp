// SPDX-License-Identifier: Apache-2.0
// docs/printing.md's sheet of labels in C++: the block's #include lines
// stand where the mark is at the top, the rest in the function.
// @README includes@
#include <ecc200/ECC200.h>
#include <ecc200/Sheet.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

void Labels(const std::vector<std::string>& lines) {
  // @README@
}
