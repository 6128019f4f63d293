# SPDX-License-Identifier: Apache-2.0
# CPack's post-build script: CPack writes a postinst and a postrm that call
# ldconfig into a package with shared libraries under /usr/lib. The
# package's triggers file (activate-noawait ldconfig) does that job, as
# Debian's library packages do, so the two scripts come out again.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(dir "${deb}.d")
  file(REMOVE_RECURSE "${dir}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${dir}" COMMAND_ERROR_IS_FATAL ANY)
  if(EXISTS "${dir}/DEBIAN/triggers" AND (EXISTS "${dir}/DEBIAN/postinst" OR EXISTS "${dir}/DEBIAN/postrm"))
    file(REMOVE "${dir}/DEBIAN/postinst" "${dir}/DEBIAN/postrm")
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${dir}" "${deb}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE "${dir}")
endforeach()
