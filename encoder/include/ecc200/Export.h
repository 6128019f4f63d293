// SPDX-License-Identifier: Apache-2.0
/* ECC200_API marks what the shared library exports. The library is built
 * with hidden visibility, so a declaration without it stays inside the
 * library; inline functions, templates and constexpr tables need nothing.
 * Plain C preprocessor, for ecc200_c.h as much as for the C++ headers. */
#ifndef ECC200_EXPORT_H
#define ECC200_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define ECC200_API __attribute__((visibility("default")))
#else
#define ECC200_API
#endif

#endif /* ECC200_EXPORT_H */
