# SPDX-License-Identifier: Apache-2.0
# The .deb packages: `cpack -G DEB` in the build directory (after building)
# gives, in packages/, one package per install component, split as Debian
# ships a library:
#
#   libecc200-1      (lib)     libecc200.so.1 and libecc200_render.so.1, with
#                              their shlibs, symbols and ldconfig trigger
#   libecc200-dev    (dev)     headers, static libraries, the .so links, the
#                              CMake package, ecc200.pc and ecc200_render.pc
#   ecc200           (tool)    bin/ecc200 and its man page
#   ecc200-demo      (demo)    the window, its menu entry and icons
#   python3-ecc200   (python)  the Python module (ctypes over libecc200-1)
#
# Each one's Depends come from dpkg-shlibdeps (dpkg-dev), which reads them off
# its own programs and libraries, plus the packages of this build it uses, at
# exactly this version. Every package has /usr/share/doc/PACKAGE/copyright,
# all from packaging/debian/copyright, and changelog.Debian.gz.
set(ECC200_DEB_RELEASE 1)
set(ECC200_DEB_VERSION ${PROJECT_VERSION}-${ECC200_DEB_RELEASE})
# .invalid (RFC 2606) is a name that never resolves, which lintian accepts as a
# mail host; a distributor puts its own address here.
set(ECC200_DEB_MAINTAINER "ecc200 maintainers <maintainers@ecc200.invalid>" CACHE STRING
    "Maintainer field of the .deb packages")

set(ECC200_DEB_COMPONENTS lib dev tool demo python)
set(ECC200_DEB_lib libecc200-1)
set(ECC200_DEB_dev libecc200-dev)
set(ECC200_DEB_tool ecc200)
set(ECC200_DEB_demo ecc200-demo)
set(ECC200_DEB_python python3-ecc200)

# --- Files of every package: copyright, changelog ---------------------------
set(deb_dir ${CMAKE_BINARY_DIR}/packaging/debian)
configure_file(packaging/debian/changelog.in ${deb_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${deb_dir}/changelog.Debian.gz
  COMMAND gzip -9nc ${deb_dir}/changelog > ${deb_dir}/changelog.Debian.gz
  DEPENDS ${deb_dir}/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(ecc200-deb-changelog ALL DEPENDS ${deb_dir}/changelog.Debian.gz)
foreach(component IN LISTS ECC200_DEB_COMPONENTS)
  install(FILES packaging/debian/copyright ${deb_dir}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ECC200_DEB_${component}}
    COMPONENT ${component})
  install(FILES packaging/debian/lintian/${ECC200_DEB_${component}}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    COMPONENT ${component})
endforeach()

# --- libecc200-1's symbols file, from the libraries as built ----------------
add_custom_command(OUTPUT ${deb_dir}/symbols
  COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/debian/make-symbols.sh ${deb_dir}/symbols
          ${ECC200_DEB_lib} ${PROJECT_VERSION} ${ECC200_DEB_dev}
          $<TARGET_FILE:ecc200_shared> $<TARGET_FILE:ecc200_render_shared>
  DEPENDS ecc200_shared ecc200_render_shared packaging/debian/make-symbols.sh
  COMMENT "Writing the symbols file of ${ECC200_DEB_lib}")
add_custom_target(ecc200-deb-symbols ALL DEPENDS ${deb_dir}/symbols)

# --- CPack --------------------------------------------------------------------
set(CPACK_PACKAGE_NAME ecc200)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ECC200_DEB_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${ECC200_DEB_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ECC200_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/strip-ldconfig-scripts.cmake)
set(exact "(= ${ECC200_DEB_VERSION})")

set(about "Data Matrix symbols of the ECC200 kind (ISO/IEC 16022), with all six
encodation schemes mixed for the smallest symbol.")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME ${ECC200_DEB_lib})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
# shlibs for the packages with shared libraries: libecc200-1 alone.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/triggers ${deb_dir}/symbols)
# The explain pictures as PNG are drawn with cairo, and text in a named font
# read with FreeType, each loaded when first needed.
set(CPACK_DEBIAN_LIB_PACKAGE_RECOMMENDS "libcairo2, libfreetype6")
set(CPACK_COMPONENT_LIB_DESCRIPTION "Data Matrix (ECC200) encoder - shared libraries
${about}
.
This package holds the shared libraries: libecc200, the encoder, and
libecc200_render, which draws symbols as PNG, SVG, PDF, EPS, PBM or text in
memory, sized in pixels or in millimetres at a printer's resolution.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${ECC200_DEB_dev})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The static renderer links libpng and zlib (ecc200-config.cmake and
# ecc200_render.pc ask for them).
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${ECC200_DEB_lib} ${exact}, libpng-dev, zlib1g-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION "Data Matrix (ECC200) encoder - development files
${about}
.
This package holds the C++20 and C headers, the static libraries, the CMake
package (find_package(ecc200)) and the pkg-config files ecc200.pc and
ecc200_render.pc.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${ECC200_DEB_tool})
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "libcairo2, libfreetype6")
set(CPACK_COMPONENT_TOOL_DESCRIPTION "Data Matrix (ECC200) encoder - command-line tool
${about}
.
This package holds the command-line tool ecc200, which writes symbols as
PNG, SVG, PDF, EPS, PBM or text, sized in millimetres for a printer's
resolution, one or in batches.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME ${ECC200_DEB_demo})
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION graphics)
# The window's labels are Chinese: a CJK font.
set(CPACK_DEBIAN_DEMO_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "Data Matrix (ECC200) encoder - demonstration window
${about}
.
This package holds ecc200-demo, a Qt window that shows the symbol of the
text typed and explains its codewords, with its menu entry and icons.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${ECC200_DEB_python})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3, ${ECC200_DEB_lib} ${exact}")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Data Matrix (ECC200) encoder - Python 3 module
${about}
.
This package holds the Python 3 module ecc200, which calls libecc200
through ctypes.")
include(CPack)
