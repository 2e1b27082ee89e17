# What `cmake --install` puts where (GNU layout under the prefix), and the
# Debian package `cpack` builds from it.
include(GNUInstallDirs)

# mojikit-font --version reports the project's version.
target_compile_definitions(mojikit_fonttool PRIVATE MOJIKIT_VERSION="${PROJECT_VERSION}")
