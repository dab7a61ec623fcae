# The version and release date come from the latest entry of
# debian/changelog. Run as
#   cmake -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -P changelog_test.cmake
# it reads a table of changelogs, rejects the bad ones, and checks that the
# build's version header, manual pages and metainfo carry the version and
# date that dpkg-parsechangelog finds in the tree's own changelog.
# With -DCHANGELOG=<file> it only prints "<version> <date>" of that file.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)

if(DEFINED CHANGELOG)
  zemras_read_changelog(${CHANGELOG} version date)
  message("${version} ${date}")
  return()
endif()

set(work ${BUILD_DIR}/changelog-test)
file(REMOVE_RECURSE ${work})
function(fail text)
  message(SEND_ERROR "${text}")
endfunction()

set(older [=[
zemras (0.9) unstable; urgency=low

  * Older.

 -- A <a@example.org>  Fri, 01 Jan 2021 10:00:00 +0000
]=])

# Reads the changelog text in a separate run, as a configuration does, and
# compares what it gives: "<version> <date>", or ERROR and a pattern of the
# message with which it stops. FOLLOWED_BY_OLDER puts an older entry after
# the text.
set(cases 0)
function(check name expected text)
  if(ARGV3 STREQUAL "FOLLOWED_BY_OLDER")
    string(APPEND text "\n${older}")
  endif()
  math(EXPR index "${cases} + 1")
  set(cases ${index} PARENT_SCOPE)
  file(WRITE ${work}/changelog-${index} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${work}/changelog-${index} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                  RESULT_VARIABLE result ERROR_VARIABLE got)
  string(REGEX REPLACE "[ \t\r\n]+" " " got "${got}")
  string(STRIP "${got}" got)
  if(NOT result EQUAL 0)
    set(got "ERROR ${got}")
  endif()
  if(expected MATCHES "^ERROR")
    string(REPLACE "*" ".*" pattern "${expected}")
    set(pass FALSE)
    if(got MATCHES "^${pattern}$")
      set(pass TRUE)
    endif()
  else()
    string(COMPARE EQUAL "${got}" "${expected}" pass)
  endif()
  if(NOT pass)
    fail("${name}: read \"${got}\", expected \"${expected}\"")
  endif()
endfunction()

check("native" "1.0 2026-12-22" [=[
zemras (1.0) unstable; urgency=medium

  * First.

 -- Иванов Иван <zemras@example.org>  Tue, 22 Dec 2026 11:00:00 +0000
]=] FOLLOWED_BY_OLDER)
check("epoch and revision, a one-digit day" "1.2.3 2027-02-01" [=[
zemras (2:1.2.3-4) unstable; urgency=medium

  * A change.
   -- not a closing line

 -- A B <a@example.org>  Mon, 1 Feb 2027 09:00:00 +0300
]=] FOLLOWED_BY_OLDER)
check("revision with a point, the day of its own zone" "3.10 2027-10-09" [=[
zemras (3.10-1.1) bookworm; urgency=low

  * Non-maintainer upload.

 -- A <a@example.org>  Sat, 09 Oct 2027 23:59:59 -1200
]=])
check("a version CMake cannot take" "ERROR*1.1~rc1*is not numbers and points*" [=[
zemras (1.1~rc1) unstable; urgency=medium

  * Candidate.

 -- A <a@example.org>  Sat, 09 Oct 2027 10:00:00 +0000
]=])
check("no date" "ERROR*has no date*" [=[
zemras (1.1) unstable; urgency=medium

  * Undated.

 -- A <a@example.org>
]=])
check("no month" "ERROR*\"Okt\" is no month*" [=[
zemras (1.1) unstable; urgency=medium

  * Odd.

 -- A <a@example.org>  Sat, 09 Okt 2027 10:00:00 +0000
]=])
check("no entry" "ERROR*no entry*" [=[
  * Nothing above.
]=])

# The tree's changelog as dpkg reads it, and the build configured from it.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
find_program(PYTHON3 python3 REQUIRED)
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${SOURCE_DIR}/debian/changelog -S Version
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${SOURCE_DIR}/debian/changelog -S Date
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The day as the closing line writes it, in its own time zone.
execute_process(COMMAND ${PYTHON3} -c "import email.utils, sys; print('%04d-%02d-%02d' % email.utils.parsedate_tz(sys.argv[1])[:3])" "${stamp}"
                OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "^[0-9]+:|-[^-]*$" "" version "${version}")

file(READ ${BUILD_DIR}/generated/zemras/version.h header)
if(NOT header MATCHES "#define ZEMRAS_VERSION \"${version}\"\n")
  fail("generated/zemras/version.h does not define version ${version}:\n${header}")
endif()
file(GLOB pages ${BUILD_DIR}/man/*.1 ${BUILD_DIR}/man/ru/*.1)
if(NOT pages)
  fail("no manual page in ${BUILD_DIR}/man")
endif()
foreach(page IN LISTS pages)
  file(STRINGS ${page} title REGEX "^\\.TH ")
  if(NOT title MATCHES "^\\.TH [^ ]+ 1 \"${date}\" \"[^ ]+ ${version}\"")
    fail("${page}: \"${title}\" is not dated ${date} with version ${version}")
  endif()
endforeach()
file(READ ${BUILD_DIR}/io.github.zemras.Zemras.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${version}\" date=\"${date}\"")
  fail("the metainfo has no release ${version} of ${date}")
endif()
message(STATUS "changelog: version ${version} of ${date}; ${cases} changelogs read")
