// SPDX-License-Identifier: Apache-2.0
// Function attributes that compilers spell differently.
#pragma once

// A path taken rarely (a failure's message, sequences, explanations): kept
// small even where the rest of its file is compiled for speed.
#if defined(__clang__)
#define ECC200_COLD __attribute__((cold, minsize))
#elif defined(__GNUC__)
#define ECC200_COLD __attribute__((cold))
#else
#define ECC200_COLD
#endif
