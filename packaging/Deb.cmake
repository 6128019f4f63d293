# The .deb: `cpack -G DEB` in the build directory (after building) gives
# packages/ecc200_VERSION_ARCH.deb with everything `cmake --install` puts
# under /usr. Its dependencies come from dpkg-shlibdeps (dpkg-dev), which
# reads them off the programs and the library; it also declares the
# library's shlibs and the ldconfig trigger.
set(CPACK_PACKAGE_NAME ecc200)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Data Matrix (ECC200) encoder: library, tool and window")
# The summary is the first line of the Description; this text follows it.
set(CPACK_PACKAGE_DESCRIPTION "Turns bytes into Data Matrix symbols of the ECC200 kind (ISO/IEC 16022),
with all six encodation schemes mixed for the smallest symbol.

This package holds the shared and static libraries libecc200 (the encoder)
and libecc200_render (PNG, SVG, PDF, EPS, PBM and text, in memory) with
their C++20 and C headers, CMake and pkg-config files and a Python module;
the command-line tool ecc200, which writes those formats, sized in
millimetres for a printer's resolution; and the window ecc200-demo.")
set(ECC200_PACKAGE_CONTACT "ecc200 maintainers <ecc200@localhost>" CACHE STRING
    "Maintainer field of the .deb")
set(CPACK_PACKAGE_CONTACT "${ECC200_PACKAGE_CONTACT}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The window's labels are Chinese: a CJK font. The explain pictures as PNG
# (the renderer's, and so the tool's) want cairo, loaded only for them. The Python module needs
# python3, the rest does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, libcairo2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS python3)
include(CPack)
