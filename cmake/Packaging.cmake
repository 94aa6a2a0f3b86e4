# What `cmake --install` puts where, and the packages CPack makes of it: a
# Debian package on Linux (cpack -G DEB), a zip for Windows (cpack -G ZIP in
# the cross build). Only the three programs and their documents are
# installed; nothing below tests/ has an install rule, and GoogleTest's own
# is off (INSTALL_GTEST in tests/CMakeLists.txt). ./package builds both.
include(GNUInstallDirs)

# The programs that the packages carry, each with its manual page
# doc/NAME.1.in and the bash completion.
set(VELLIMOR_PROGRAMS vellimor vellimor-restore vellimor-report)

set(VELLIMOR_MAINTAINER "Vellimor developers <vellimor@example.org>" CACHE STRING
  "The maintainer line of the packages")
set(VELLIMOR_SUMMARY "sorts and restores the download cache of Unreal Engine games")
set(VELLIMOR_DESCRIPTION "Vellimor sorts the download cache of games built on the Unreal Engine.
vellimor reads every cache file of a game's cache folder as a package, names
it from cache.ini, from its script or by the other files' references to it,
logs the names to Vellimor.log and moves each file into the folder of its
kind. vellimor-restore copies the named packages under their real names into
the game's folders, replacing nothing. vellimor-report writes one page that
shows the cache: names, kinds, pictures, maps and what they need.")

# The date of the manual pages and the changelog: the time of the sources
# when SOURCE_DATE_EPOCH gives it (./package does), otherwise today.
string(TIMESTAMP VELLIMOR_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VELLIMOR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(CPACK_PACKAGE_NAME vellimor)
set(CPACK_PACKAGE_VENDOR "Vellimor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${VELLIMOR_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION ${VELLIMOR_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${VELLIMOR_MAINTAINER})
set(CPACK_STRIP_FILES ON)

# The README that the packages install is the users' one: the source
# tree's README less its building and testing (cmake/UsersReadme.cmake).
set(VELLIMOR_USERS_README ${CMAKE_BINARY_DIR}/doc/README.md)
add_custom_command(OUTPUT ${VELLIMOR_USERS_README}
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/README.md -DTO=${VELLIMOR_USERS_README}
    -P ${CMAKE_SOURCE_DIR}/cmake/UsersReadme.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/UsersReadme.cmake
  COMMENT "Writing the users' README")

if(WIN32)
  # The zip: the programs and the two texts side by side at its top, the
  # texts with CR LF line ends for Notepad and the like.
  install(TARGETS ${VELLIMOR_PROGRAMS} RUNTIME DESTINATION .)
  set(VELLIMOR_CRLF_TEXTS)
  foreach(Text ${VELLIMOR_USERS_README}:README.txt ${CMAKE_SOURCE_DIR}/LICENSE:LICENSE.txt)
    string(REGEX MATCH "^(.*):([^:]*)$" Unused ${Text})
    set(From ${CMAKE_MATCH_1})
    set(To ${CMAKE_MATCH_2})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${To}
      COMMAND ${CMAKE_COMMAND} -DFROM=${From} -DTO=${CMAKE_BINARY_DIR}/${To}
        -P ${CMAKE_SOURCE_DIR}/cmake/CrLfText.cmake
      DEPENDS ${From} ${CMAKE_SOURCE_DIR}/cmake/CrLfText.cmake
      COMMENT "Writing ${To} with CR LF line ends")
    list(APPEND VELLIMOR_CRLF_TEXTS ${CMAKE_BINARY_DIR}/${To})
  endforeach()
  add_custom_target(vellimor-docs ALL DEPENDS ${VELLIMOR_CRLF_TEXTS})
  install(FILES ${VELLIMOR_CRLF_TEXTS} DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vellimor-${PROJECT_VERSION}-windows)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(VELLIMOR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vellimor)
  install(TARGETS ${VELLIMOR_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped program keeps no sections that only the build needs (the
  # compiler's notes), as Debian's own packaging strips them.
  foreach(Program ${VELLIMOR_PROGRAMS})
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${Program}\" RESULT_VARIABLE Status)
      if(NOT Status EQUAL 0)
        message(FATAL_ERROR \"objcopy could not strip ${Program}\")
      endif()
    endif()")
  endforeach()

  # The manual pages, with the version and the date filled in, compressed
  # as Debian wants them (gzip -n: no name or time in the header).
  set(VELLIMOR_MAN_PAGES)
  foreach(Page ${VELLIMOR_PROGRAMS})
    configure_file(doc/${Page}.1.in ${CMAKE_BINARY_DIR}/doc/${Page}.1 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/${Page}.1.gz
      COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/doc/${Page}.1
      DEPENDS ${CMAKE_BINARY_DIR}/doc/${Page}.1
      COMMENT "Compressing the manual page ${Page}(1)")
    list(APPEND VELLIMOR_MAN_PAGES ${CMAKE_BINARY_DIR}/doc/${Page}.1.gz)
  endforeach()

  # The Debian copyright file (machine-readable format) holds the
  # copyright line and the licence text of LICENSE, the text indented and
  # its blank lines as "."; the changelog names this version.
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE VELLIMOR_LICENSE_TEXT)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" Unused "${VELLIMOR_LICENSE_TEXT}")
  set(VELLIMOR_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
  string(FIND "${VELLIMOR_LICENSE_TEXT}" "Permission is hereby granted" Start)
  string(SUBSTRING "${VELLIMOR_LICENSE_TEXT}" ${Start} -1 VELLIMOR_LICENSE_TEXT)
  string(REGEX REPLACE "\n+$" "" VELLIMOR_LICENSE_TEXT "${VELLIMOR_LICENSE_TEXT}")
  string(REGEX REPLACE "\n\n" "\n.\n" VELLIMOR_LICENSE_TEXT "${VELLIMOR_LICENSE_TEXT}")
  string(REGEX REPLACE "\n" "\n " VELLIMOR_LICENSE_TEXT "${VELLIMOR_LICENSE_TEXT}")
  configure_file(doc/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
  configure_file(doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/doc/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(vellimor-docs ALL DEPENDS ${VELLIMOR_MAN_PAGES} ${CMAKE_BINARY_DIR}/doc/changelog.gz
    ${VELLIMOR_USERS_README})

  install(FILES ${VELLIMOR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${VELLIMOR_USERS_README} LICENSE ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${VELLIMOR_DOC_DIR})
  foreach(Command ${VELLIMOR_PROGRAMS})
    install(FILES doc/vellimor-completion.bash DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
      RENAME ${Command})
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

# Everything that the install rules copy, for a build that makes nothing
# else (./package builds this target only, and CPack packs it).
add_custom_target(vellimor-installed)
add_dependencies(vellimor-installed ${VELLIMOR_PROGRAMS} vellimor-docs)

include(CPack)
