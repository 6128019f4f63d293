# SPDX-License-Identifier: Apache-2.0
# ecc200_warnings: the warnings the project's own code is compiled with.
# Each of its targets links it PRIVATE, so that they stay on those targets:
# a project that builds ecc200 as a part of its own, and its programs that
# link the libraries, keep their own warnings. The installed libraries link
# it only in the build tree ($<BUILD_INTERFACE:...>): it is not exported.
# Included by the top CMakeLists.txt and by web/'s.
add_library(ecc200_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(ecc200_warnings INTERFACE -Wall -Wextra)
endif()
