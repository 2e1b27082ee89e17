# What `cmake --install` puts where (GNU layout under the prefix), and the
# Debian package `cpack` builds from it.
include(GNUInstallDirs)

# mojikit-font --version reports the project's version.
target_compile_definitions(mojikit_fonttool PRIVATE MOJIKIT_VERSION="${PROJECT_VERSION}")

# Debian's zsh reads vendor-completions; a zsh built elsewhere reads site-functions.
set(MOJIKIT_ZSH_COMPLETION_DIR "" CACHE STRING
  "Where zsh completion goes, under the prefix (empty: chosen by the prefix)")
set(zsh_completions "${MOJIKIT_ZSH_COMPLETION_DIR}")
if(NOT zsh_completions AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(zsh_completions "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions")
elseif(NOT zsh_completions)
  set(zsh_completions "${CMAKE_INSTALL_DATADIR}/zsh/site-functions")
endif()

install(TARGETS mojikit mojikit-font RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The pages name the keys page by its place under /usr; another prefix puts it elsewhere.
foreach(page mojikit.1 mojikit-font.1)
  set(source "${CMAKE_SOURCE_DIR}/docs/${page}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" text)
  string(REPLACE "/usr/share/doc/mojikit" "${CMAKE_INSTALL_FULL_DOCDIR}" text "${text}")
  file(WRITE "${CMAKE_BINARY_DIR}/man/${page}" "${text}")
  install(FILES "${CMAKE_BINARY_DIR}/man/${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES completions/mojikit.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME mojikit)
install(FILES completions/mojikit-font.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME mojikit-font)
install(FILES completions/_mojikit completions/_mojikit-font DESTINATION ${zsh_completions})
install(FILES docs/keys.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence in Debian's machine-readable form, and the package's changelog
# (a native package: `changelog`, compressed when the package is built).
install(FILES cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_test(NAME install.man_pages
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/man_pages_test.sh
    ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION} $<TARGET_FILE:mojikit-font>)
add_test(NAME install.completion
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/completion_test.sh
    ${CMAKE_SOURCE_DIR} $<TARGET_FILE:mojikit-font>)
add_test(NAME install.prefix
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/prefix_test.sh
    ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${CMAKE_INSTALL_PREFIX})

# cpack: a Debian package of the same files, installed under the same prefix
# (configure with -DCMAKE_INSTALL_PREFIX=/usr for a package of the system).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mojikit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(MOJIKIT_MAINTAINER "MOJIKIT maintainers <maintainers@users.noreply.c-seed-c982fc18.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${MOJIKIT_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MOJIKIT_MAINTAINER})
configure_file(cmake/debian/changelog "${CMAKE_BINARY_DIR}/debian/changelog" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/debian/changelog" DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transform and edit the bitmap kanji fonts of KAZ")
# cpack puts the summary first and indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "mojikit makes new fonts from the bitmap kanji fonts of the KAZ word
processor (negative, upside down, turned for vertical printing, full layout,
larger box, thick outline, shadow and 3D) and edits their glyphs dot by dot
in the terminal. mojikit-font shows them, renders PNG sheets and text
previews, compares them, imports them from BDF, PCF, TrueType and OpenType
fonts, and exports BDF, PCF, OpenType bitmap fonts and glyph images.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# mojikit-font loads FreeType, libpng, zlib and the WOFF2 encoder when a job
# first needs them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MOJIKIT_LAZY_LIBRARY_PACKAGES}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/CompressForDebian.cmake)
include(CPack)
