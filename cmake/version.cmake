# The version lives in project(VERSION) alone. The programs get it from a
# generated header (target zemras_version, #include "zemras/version.h"); the
# manual pages and the AppStream metainfo are configured with it; the Debian
# build stops when debian/changelog names another version.
set(ZEMRAS_RELEASE_DATE "2026-12-22")

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/zemras/version.h @ONLY)
add_library(zemras_version INTERFACE)
target_include_directories(zemras_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
