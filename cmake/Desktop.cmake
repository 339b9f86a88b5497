# The desktop entry and the icon that an installed game shows in the desktop's menus. The icon is drawn once, as SVG;
# the build renders the sizes that menus and docks ask for.
set(DESKTOP_SOURCE_DIR ${PROJECT_SOURCE_DIR}/content/desktop)
set(ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(ICON_SIZES 16 24 32 48 64 128 256 512)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(icon_pictures)
foreach(size IN LISTS ICON_SIZES)
    set(picture ${ICON_DIR}/${size}x${size}/dovecroft.png)
    add_custom_command(
        OUTPUT ${picture}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${picture} ${DESKTOP_SOURCE_DIR}/dovecroft.svg
        DEPENDS ${DESKTOP_SOURCE_DIR}/dovecroft.svg
        COMMENT "Rendering the ${size}-pixel icon"
        VERBATIM)
    list(APPEND icon_pictures ${picture})
    install(FILES ${picture} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pictures})

install(FILES ${DESKTOP_SOURCE_DIR}/dovecroft.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DESKTOP_SOURCE_DIR}/dovecroft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
