# Placeholder until the frame is built: the program target links every tab.
add_executable(zemras main.cpp)
target_link_libraries(zemras PRIVATE zemras_tab_trench zemras_tab_pit zemras_tab_engineering)
