# Installation as a Linux desktop program: the two executables, the launcher, the icon, the
# AppStream metainfo, man pages and bash completion; CPack turns the same tree into a .deb.

include(GNUInstallDirs)

install(TARGETS vonalor vonalorctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/share/applications/hu.vonalor.Vonalor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/icons/hicolor/scalable/apps/vonalor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/share/metainfo/hu.vonalor.Vonalor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/share/bash-completion/vonalorctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The sounds are made by the program in the data home; the shared data is the simulator's
# sample scenario.
install(FILES ${PROJECT_SOURCE_DIR}/share/demo-session.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/vonalor)

# The man pages come from the programs' own --help and --version (which need no display),
# with the sections that --help does not hold added from share/man/*.h2m.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(VONALOR_MAN_PAGES)
    foreach(tool vonalor vonalorctl)
        set(page ${PROJECT_BINARY_DIR}/man/${tool}.1)
        add_custom_command(
            OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                    ${HELP2MAN} --no-info --section=1 --include=${PROJECT_SOURCE_DIR}/share/man/${tool}.h2m
                    --output=${page} $<TARGET_FILE:${tool}>
            DEPENDS ${tool} ${PROJECT_SOURCE_DIR}/share/man/${tool}.h2m
            COMMENT "Man page ${tool}(1)"
            VERBATIM)
        list(APPEND VONALOR_MAN_PAGES ${page})
    endforeach()
    add_custom_target(man_pages ALL DEPENDS ${VONALOR_MAN_PAGES})
    install(FILES ${VONALOR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(WARNING "help2man not found: the man pages are not built (scripts/bootstrap installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vonalor)
set(CPACK_PACKAGE_VENDOR "Vonalor")
set(CPACK_PACKAGE_CONTACT "Vonalor developers <vonalor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monitor of dial-up Internet connections: time, traffic and cost")
set(CPACK_PACKAGE_DESCRIPTION
    "Vonalor watches the remote-access Internet connections from the system tray, measures the time, "
    "traffic and cost of every session with the connection's tariffs, and keeps the books of each "
    "billing period. vonalorctl prints and changes the same data from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries come from dpkg-shlibdeps; the plugins Qt loads at run time are named here: the
# window system's, the SVG icons', and Qt's own Hungarian texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
