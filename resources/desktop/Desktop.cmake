# How the desktop shows the program and where it is installed: its icon
# (drawn once as SVG, rendered to the sizes the hicolor theme uses, and built
# into the program for its windows), its menu entry, its file type and that
# type's icon, its software-centre metadata, and the copyright, changelog and
# manual page. Included by the top folder's CMakeLists.txt.
find_program(QV_RSVG_CONVERT rsvg-convert REQUIRED)
set(QV_APP_ID com.zorvekcontrol.quorvelis)
set(QV_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QV_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
# The settings file's icon, for file managers, is named after its MIME type.
set(QV_FILE_ICON application-x-quorvelis-settings)
set(QV_ICON_PNGS)
foreach(size ${QV_ICON_SIZES})
    foreach(icon ${QV_APP_ID} ${QV_FILE_ICON})
        if(icon STREQUAL QV_APP_ID)
            set(png ${QV_ICON_DIR}/${size}.png)
        else()
            set(png ${QV_ICON_DIR}/${icon}-${size}.png)
        endif()
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_ICON_DIR}
            COMMAND ${QV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QV_DESKTOP_DIR}/${icon}.svg
            DEPENDS ${QV_DESKTOP_DIR}/${icon}.svg
            COMMENT "Drawing the icon ${icon} at ${size} px")
        list(APPEND QV_ICON_PNGS ${png})
    endforeach()
endforeach()
add_custom_target(qv_theme_icons ALL DEPENDS ${QV_ICON_PNGS})

# The windows get the sizes window managers draw: each picture goes to the
# display with every window, so not the largest.
set(QV_ICON_SOURCE ${QV_ICON_DIR}/ProgramIconImages.cpp)
set(QV_WINDOW_ICON_SIZES 16 32 48 64 128)
set(QV_WINDOW_ICON_PNGS)
foreach(size ${QV_WINDOW_ICON_SIZES})
    list(APPEND QV_WINDOW_ICON_PNGS ${QV_ICON_DIR}/${size}.png)
endforeach()
string(REPLACE ";" "," QV_ICON_SIZE_LIST "${QV_WINDOW_ICON_SIZES}")
add_custom_command(OUTPUT ${QV_ICON_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DDIR=${QV_ICON_DIR} -DSIZES=${QV_ICON_SIZE_LIST}
        -DOUT=${QV_ICON_SOURCE} -P ${QV_DESKTOP_DIR}/EmbedIcons.cmake
    DEPENDS ${QV_WINDOW_ICON_PNGS} ${QV_DESKTOP_DIR}/EmbedIcons.cmake
    COMMENT "Building the icon into the program")
add_library(qv_program_icon STATIC ${QV_ICON_SOURCE})
target_include_directories(qv_program_icon PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qv_gui PUBLIC qv_program_icon)

# Installed: the program with its language modules and splash picture in a
# folder of its own (it finds them beside itself), and a link on the PATH.
set(QV_PROGRAM_DIR lib/quorvelis)
install(TARGETS quorvelis RUNTIME DESTINATION ${QV_PROGRAM_DIR})
install(TARGETS QvResEnu QvResJpn QvResChs LIBRARY DESTINATION ${QV_PROGRAM_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/QVOpen.Opn DESTINATION ${QV_PROGRAM_DIR})
file(CREATE_LINK ../${QV_PROGRAM_DIR}/quorvelis ${CMAKE_BINARY_DIR}/quorvelis-on-path SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/quorvelis-on-path DESTINATION bin RENAME quorvelis)

install(FILES ${QV_DESKTOP_DIR}/${QV_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${QV_DESKTOP_DIR}/${QV_APP_ID}.mime.xml DESTINATION share/mime/packages
    RENAME ${QV_APP_ID}.xml)
install(FILES ${QV_DESKTOP_DIR}/${QV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${QV_ICON_SIZES})
    install(FILES ${QV_ICON_DIR}/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
        RENAME ${QV_APP_ID}.png)
endforeach()
install(FILES ${QV_DESKTOP_DIR}/${QV_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${QV_ICON_SIZES})
    install(FILES ${QV_ICON_DIR}/${QV_FILE_ICON}-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/mimetypes RENAME ${QV_FILE_ICON}.png)
endforeach()
install(FILES ${QV_DESKTOP_DIR}/${QV_FILE_ICON}.svg DESTINATION share/icons/hicolor/scalable/mimetypes)

# What Debian asks of every package: the copyright, the changelog (named as a
# native package's: the package is built from this checkout, not from
# someone else's release) and the manual page, compressed as dpkg expects
# (-n: no name or time, so the same text gives the same bytes), and
# lintian's overrides with their reasons.
find_program(QV_GZIP gzip REQUIRED)
set(QV_DEBIAN_DIR ${CMAKE_BINARY_DIR}/debian-files)
set(QV_DEBIAN_FILES)
foreach(name changelog quorvelis.1)
    add_custom_command(OUTPUT ${QV_DEBIAN_DIR}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_DEBIAN_DIR}
        COMMAND ${QV_GZIP} -9n -c ${QV_DESKTOP_DIR}/${name} > ${QV_DEBIAN_DIR}/${name}.gz
        DEPENDS ${QV_DESKTOP_DIR}/${name}
        COMMENT "Compressing ${name}")
    list(APPEND QV_DEBIAN_FILES ${QV_DEBIAN_DIR}/${name}.gz)
endforeach()
# The user's manual, which the manual page points to, goes with them.
add_custom_command(OUTPUT ${QV_DEBIAN_DIR}/MANUAL.md.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_DEBIAN_DIR}
    COMMAND ${QV_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/MANUAL.md > ${QV_DEBIAN_DIR}/MANUAL.md.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/MANUAL.md
    COMMENT "Compressing MANUAL.md")
list(APPEND QV_DEBIAN_FILES ${QV_DEBIAN_DIR}/MANUAL.md.gz)
add_custom_target(qv_debian_files ALL DEPENDS ${QV_DEBIAN_FILES})
install(FILES ${QV_DESKTOP_DIR}/copyright ${QV_DEBIAN_DIR}/changelog.gz
    ${QV_DEBIAN_DIR}/MANUAL.md.gz DESTINATION share/doc/quorvelis)
install(FILES ${QV_DEBIAN_DIR}/quorvelis.1.gz DESTINATION share/man/man1)
install(FILES ${QV_DESKTOP_DIR}/lintian-overrides DESTINATION share/lintian/overrides
    RENAME quorvelis)

include(${QV_DESKTOP_DIR}/Package.cmake)
