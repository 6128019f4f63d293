// SPDX-License-Identifier: Apache-2.0
// The README's ASCII-only entry point, as the window calls it.
// @README includes@

void WindowEntryPoint(const ecc200::TByteArray& data) {
  // @README@
}
