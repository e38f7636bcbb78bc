# The packaging half of the build, included by the top CMakeLists.txt: what
# cmake --install installs, the Debian and RPM packages (CPack), their
# licence notices and changelogs. Paths are the top source folder's.
# Installation: the binary and its manual page, compressed as Debian wants.
include(GNUInstallDirs)
set(MORLENT_MANPAGE ${CMAKE_CURRENT_BINARY_DIR}/morlent.1.gz)
add_custom_command(OUTPUT ${MORLENT_MANPAGE}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/docs/morlent.1 > ${MORLENT_MANPAGE}
  DEPENDS docs/morlent.1
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${MORLENT_MANPAGE})
# Components: runtime in every package, deb and rpm each in its own, as
# each system keeps its licence and changelog (packaging/cpack_options.cmake).
install(TARGETS morlent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${MORLENT_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

# What a Debian package carries besides: the copyright file made from
# LICENSE, the changelog, and the override for the static binary.
set(MORLENT_CONTACT "Morlent developers <morlent@localhost>" CACHE STRING
  "Maintainer of the Debian package, as Name <address>; set a real address to publish it")
set(MORLENT_URL "https://morlent.invalid/" CACHE STRING
  "The project's web page, for the RPM packages; set a real one to publish them")
set(MORLENT_COMMIT "" CACHE STRING
  "The commit the release is built from, which the notices' source offer names")
set(MORLENT_DOC ${CMAKE_INSTALL_DATADIR}/doc/morlent)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE MORLENT_LICENSE)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" MORLENT_LICENSE "${MORLENT_LICENSE}")
string(REGEX REPLACE "\n$" "" MORLENT_LICENSE "${MORLENT_LICENSE}")
string(REGEX REPLACE "\n\n" "\n.\n" MORLENT_LICENSE "${MORLENT_LICENSE}")
string(REGEX REPLACE "\n" "\n " MORLENT_LICENSE "${MORLENT_LICENSE}")
# The notice of the libraries linked in statically, with their licences,
# the Built-Using field of the Debian package and the list the bill of
# materials names: from the Debian packages that hold the static libraries
# this compiler links, with the flags that choose them.
if(WIN32)
  set(MORLENT_LINKED_LIBRARIES libstdc++.a libgcc.a libgcc_eh.a libssp.a libmingw32.a
    libmingwex.a libwinpthread.a libmsvcrt.a)
else()
  set(MORLENT_LINKED_LIBRARIES libc.a libstdc++.a libgcc.a libgcc_eh.a)
endif()
set(MORLENT_NOTICES ${CMAKE_CURRENT_BINARY_DIR}/packaging/THIRD-PARTY-NOTICES)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/notices.py
  ${MORLENT_NOTICES} ${CMAKE_CURRENT_BINARY_DIR}/packaging/built-using
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/linked.json
  "${CMAKE_CXX_COMPILER} ${CMAKE_EXE_LINKER_FLAGS}" "${MORLENT_CONTACT}" "${PROJECT_VERSION}"
  "${MORLENT_COMMIT}" "${MORLENT_URL}"
  ${MORLENT_LINKED_LIBRARIES} RESULT_VARIABLE MORLENT_NOTICES_FAILED)
if(MORLENT_NOTICES_FAILED)
  message(WARNING "no notice of the linked libraries: they are not Debian's here")
else()
  set(MORLENT_NOTICES_GZ ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.gz)
  add_custom_command(OUTPUT ${MORLENT_NOTICES_GZ}
    COMMAND gzip -9n -c ${MORLENT_NOTICES} > ${MORLENT_NOTICES_GZ}
    DEPENDS ${MORLENT_NOTICES}
    VERBATIM)
  add_custom_target(morlent_notices ALL DEPENDS ${MORLENT_NOTICES_GZ})
  install(FILES ${MORLENT_NOTICES_GZ} DESTINATION ${MORLENT_DOC} COMPONENT deb)
  install(FILES ${MORLENT_NOTICES} DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/morlent
    COMPONENT rpm)
endif()

# What the program links in, for the copyright file: the Debian sources
# and the licences of their libraries.
set(MORLENT_LINKED_COPYRIGHT "")
set(MORLENT_LINKED_LICENSES "")
if(NOT MORLENT_NOTICES_FAILED AND NOT WIN32)
  file(READ ${CMAKE_CURRENT_BINARY_DIR}/packaging/built-using MORLENT_BUILT_USING)
  string(STRIP "${MORLENT_BUILT_USING}" MORLENT_BUILT_USING)
  set(MORLENT_LINKED_COPYRIGHT "
Files: usr/bin/morlent
Copyright: 2026 The Morlent developers
 glibc: the GNU C Library's authors; libstdc++ and libgcc: the Free
 Software Foundation (each named in THIRD-PARTY-NOTICES)
License: Expat and LGPL-2.1+ and GPL-3+ with GCC-exception-3.1 exception
Comment: The program is linked statically with glibc (LGPL-2.1+) and with
 GCC's libstdc++ and libgcc (GPL-3+ with the GCC Runtime Library Exception
 3.1), from the Debian sources
 ${MORLENT_BUILT_USING}.
 Their notices, and where their source is, are in
 /usr/share/doc/morlent/THIRD-PARTY-NOTICES.gz.
")
  set(MORLENT_LINKED_LICENSES "
License: LGPL-2.1+
 On Debian systems the complete text of the GNU Lesser General Public
 License version 2.1 is in /usr/share/common-licenses/LGPL-2.1.

License: GPL-3+ with GCC-exception-3.1 exception
 On Debian systems the complete text of the GNU General Public License
 version 3 is in /usr/share/common-licenses/GPL-3. The GCC Runtime Library
 Exception 3.1 lets code compiled with GCC link these libraries into a
 program under any licence; its text is in THIRD-PARTY-NOTICES.
")
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: morlent
Upstream-Contact: ${MORLENT_CONTACT}

Files: *
Copyright: 2026 The Morlent developers
License: Expat
${MORLENT_LINKED_COPYRIGHT}
License: Expat
 ${MORLENT_LICENSE}
${MORLENT_LINKED_LICENSES}")
configure_file(packaging/changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/rpm_changelog.py
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/rpm-changelog
  COMMAND_ERROR_IS_FATAL ANY)
set(MORLENT_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${MORLENT_CHANGELOG}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog > ${MORLENT_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(morlent_changelog ALL DEPENDS ${MORLENT_CHANGELOG})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright ${MORLENT_CHANGELOG}
  DESTINATION ${MORLENT_DOC} COMPONENT deb)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME morlent COMPONENT deb)
# An RPM keeps the licence in /usr/share/licenses and the changelog in its
# header.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/morlent COMPONENT rpm)


set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morlent)
set(CPACK_PACKAGE_CONTACT "${MORLENT_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "find the index file of a table built under a label for a sort order")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/description)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The placeholder page is no home page to name.
if(NOT MORLENT_URL STREQUAL "https://morlent.invalid/")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MORLENT_URL}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(CMAKE_CROSSCOMPILING)
  # The target's architecture, not the build machine's.
  set(MORLENT_DEB_ARCHITECTURES aarch64=arm64 x86_64=amd64 AMD64=amd64)
  foreach(pair ${MORLENT_DEB_ARCHITECTURES})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 processor)
    if(processor STREQUAL CMAKE_SYSTEM_PROCESSOR)
      list(GET pair 1 CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    endif()
  endforeach()
endif()
set(CPACK_STRIP_FILES ON)

# RPM packages, for Red Hat, Rocky, Alma and SUSE servers.
set(CPACK_RPM_PACKAGE_RELEASE 1)
# Everything in the package: the program's licence and those of the
# libraries linked into it (on Linux, glibc and GCC's run-time).
set(CPACK_RPM_PACKAGE_LICENSE "MIT AND LGPL-2.1-or-later AND GPL-3.0-or-later WITH GCC-exception-3.1")
set(CPACK_RPM_USER_FILELIST "%license %{_datadir}/licenses/morlent/LICENSE"
  "%license %{_datadir}/licenses/morlent/THIRD-PARTY-NOTICES")
set(CPACK_RPM_PACKAGE_SUMMARY
  "Find the index file of a table built under a label for a sort order")
set(CPACK_RPM_PACKAGE_VENDOR "The Morlent developers")
set(CPACK_RPM_PACKAGE_URL "${MORLENT_URL}")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Databases")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1
  /usr/share/licenses)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/rpm-changelog)
set(CPACK_RPM_PACKAGE_AUTOREQ OFF)  # a static binary needs nothing
if(CMAKE_CROSSCOMPILING)
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
endif()
# The binary is stripped already and cross-built: rpmbuild's own pass over
# it (with the build machine's strip) is not wanted, nor build-id links.
# Time stamps and the build host come from the commit, so that the same
# commit gives the same package.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${MORLENT_CONTACT}
%define __os_install_post %{nil}
%define _build_id_links none
%define debug_package %{nil}
%define _buildhost reproducible
%define clamp_mtime_to_source_date_epoch 1
%define use_source_date_epoch_as_buildtime 1")
# Which components each package holds.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/cpack_options.cmake)
include(CPack)
