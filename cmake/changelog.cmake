# The version and the release date are written in one place, the latest
# entry of debian/changelog: its first line names the version, its closing
# line the date. Read here without the dpkg tools, before project(), so that
# a build on any system has them.
#   zemras_read_changelog(<file> <version var> <date var>)
# gives the upstream version (no epoch, no Debian revision) and the date as
# YYYY-MM-DD; a changelog without them stops the configuration.
function(zemras_read_changelog file version_var date_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  # The latest entry's first line is the first that starts in column one;
  # its closing line the first that starts with " -- ".
  string(REGEX MATCH "(^|\n)[^ \t\n][^\n]*" first "${text}")
  string(REGEX MATCH "\n -- [^\n]*" closing "${text}")
  if(first STREQUAL "" OR closing STREQUAL "")
    message(FATAL_ERROR "${file}: no entry with a first and a closing line")
  endif()
  string(STRIP "${first}" first)
  string(SUBSTRING "${closing}" 1 -1 closing)

  if(NOT first MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
    message(FATAL_ERROR "${file}: the first line names no version: \"${first}\"")
  endif()
  string(REGEX REPLACE "^[0-9]+:" "" version "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "-[^-]*$" "" version "${version}")
  if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)*$")
    message(FATAL_ERROR "${file}: the version \"${version}\" is not numbers and points, as CMake's project(VERSION) needs")
  endif()

  if(NOT closing MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${file}: the closing line has no date such as \"Tue, 22 Dec 2026 11:00:00 +0000\": \"${closing}\"")
  endif()
  set(day "${CMAKE_MATCH_1}")
  set(year "${CMAKE_MATCH_3}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${CMAKE_MATCH_2}" month)
  if(month EQUAL -1)
    message(FATAL_ERROR "${file}: \"${CMAKE_MATCH_2}\" is no month in \"${closing}\"")
  endif()
  math(EXPR month "${month} + 1")
  foreach(part day month)
    string(LENGTH "${${part}}" length)
    if(length EQUAL 1)
      set(${part} "0${${part}}")
    endif()
  endforeach()

  set(${version_var} "${version}" PARENT_SCOPE)
  set(${date_var} "${year}-${month}-${day}" PARENT_SCOPE)
endfunction()
