# The version and release date come from debian/changelog (read by
# cmake/changelog.cmake before project()). The programs get the version from
# a generated header (target zemras_version, #include "zemras/version.h");
# the manual pages and the AppStream metainfo are configured with both.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/zemras/version.h @ONLY)
add_library(zemras_version INTERFACE)
target_include_directories(zemras_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
