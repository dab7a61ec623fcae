# The frame: start-up, the splash window, the main window with its menu and
# boxes. TForm1 and TForm2 live in a library that the program and the frame
# tests both link.
find_package(JPEG REQUIRED)
include(GNUInstallDirs)

add_library(zemras_frame STATIC
  Unit1.cpp Unit1.h Unit1.ui
  Unit2.cpp Unit2.h Unit2.ui
)
target_include_directories(zemras_frame PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zemras_frame PUBLIC zemras_tab_trench zemras_tab_pit zemras_tab_engineering zemras_ui_common
                                   PRIVATE JPEG::JPEG)

# The pictures, built into the program: the splash (decoded with libjpeg,
# not by Qt), the menu bar's portrait and the application icon.
qt_add_resources(zemras_frame frame_pictures
  PREFIX /
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES
    ${PROJECT_SOURCE_DIR}/resources/splash.jpg
    ${PROJECT_SOURCE_DIR}/resources/portrait.png
    ${PROJECT_SOURCE_DIR}/resources/zemras.png
)

add_executable(zemras main.cpp)
target_link_libraries(zemras PRIVATE zemras_frame)

install(TARGETS zemras RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/zemras.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/zemras.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
