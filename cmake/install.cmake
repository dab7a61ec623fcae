# What the package installs beside the programs: their manual pages in
# English and Russian, the AppStream metainfo and the large icon. Pages and
# metainfo carry the version, so they are configured from templates. Included
# after every program, so a page comes with its program only.
include(GNUInstallDirs)

set(ZEMRAS_MAN_PAGES)
set(ZEMRAS_METAINFO_PROVIDES)
if(TARGET zemras)
  list(APPEND ZEMRAS_MAN_PAGES zemras)
  string(APPEND ZEMRAS_METAINFO_PROVIDES "<binary>zemras</binary>")
endif()
if(TARGET zemras-route)
  list(APPEND ZEMRAS_MAN_PAGES zemras-route)
  string(APPEND ZEMRAS_METAINFO_PROVIDES "\n    <binary>zemras-route</binary>")
endif()
# The route window installs the route file's type; software centres offer
# the program for it.
if(TARGET zemras_route_window)
  set(mime_file ${PROJECT_SOURCE_DIR}/resources/route/zemras-route.xml)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${mime_file})
  file(STRINGS ${mime_file} mime_lines REGEX "<mime-type type=")
  foreach(line IN LISTS mime_lines)
    string(REGEX REPLACE ".*<mime-type type=\"([^\"]+)\".*" "\\1" type "${line}")
    string(APPEND ZEMRAS_METAINFO_PROVIDES "\n    <mediatype>${type}</mediatype>")
  endforeach()
endif()

foreach(page IN LISTS ZEMRAS_MAN_PAGES)
  foreach(lang IN ITEMS "" "ru/")
    configure_file(${PROJECT_SOURCE_DIR}/man/${lang}${page}.1.in
                   ${PROJECT_BINARY_DIR}/man/${lang}${page}.1 @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${lang}${page}.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}man1)
  endforeach()
endforeach()

set(ZEMRAS_METAINFO io.github.zemras.Zemras.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/${ZEMRAS_METAINFO}.in
               ${PROJECT_BINARY_DIR}/${ZEMRAS_METAINFO} @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ZEMRAS_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/resources/zemras-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME zemras.png)
