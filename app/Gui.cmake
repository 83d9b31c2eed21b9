# The windows of the program: a library the program and the GUI tests share.
find_package(wxWidgets REQUIRED COMPONENTS core base aui ribbon)
include(${wxWidgets_USE_FILE})

# Every source of ui/, view/ and app/ is a window (the headless parts of the
# application are in app/core/, in the core), and so is every source of
# online/ and editors/ (with its sub-folders) but their models (*Model.cpp,
# in the core).
file(GLOB QV_GUI_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/ui/*.cpp
    ${CMAKE_SOURCE_DIR}/view/*.cpp
    ${CMAKE_SOURCE_DIR}/online/*.cpp
    ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM QV_GUI_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
file(GLOB_RECURSE QV_EDITOR_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/editors/*.cpp)
list(APPEND QV_GUI_SOURCES ${QV_EDITOR_WINDOW_SOURCES})
list(FILTER QV_GUI_SOURCES EXCLUDE REGEX "Model\\.cpp$")
add_library(qv_gui STATIC ${QV_GUI_SOURCES})
# The few calls below wxWidgets (the file chooser's buttons, a menu's first
# item, the display's loss) go through the toolkit's and Xlib's own headers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_TOOLKIT REQUIRED IMPORTED_TARGET gtk+-3.0 x11)
target_link_libraries(qv_gui PUBLIC qv_core ${wxWidgets_LIBRARIES} PkgConfig::QV_TOOLKIT)
target_precompile_headers(qv_gui PRIVATE <wx/wx.h>)

add_executable(quorvelis ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quorvelis PRIVATE qv_gui)
add_dependencies(quorvelis qv_language_modules qv_splash_picture)
