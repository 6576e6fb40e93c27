# Installation layout and the Debian package (./kx package): the three programs in bin, help pages and
# PDF documents in share/kxlink, manual pages, the shell completion of kxlink-cli, desktop entry, icon,
# file types and AppStream metadata.
include(GNUInstallDirs)

if(TARGET kxlink)
    install(TARGETS kxlink RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${PROJECT_BINARY_DIR}/src/app/KXLINK DESTINATION ${CMAKE_INSTALL_DATADIR}/kxlink)
    install(FILES ${PROJECT_BINARY_DIR}/src/app/KX300M.PDF ${PROJECT_BINARY_DIR}/src/app/KXLINKSC.PDF
            DESTINATION ${CMAKE_INSTALL_DATADIR}/kxlink)
endif()
foreach(program kxlink-cli kx300-sim)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# Manual pages, compressed as Debian keeps them (no time stamp, so the package builds the same twice).
set(KX_MAN_PAGES)
foreach(page kxlink kxlink-cli kx300-sim)
    set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND sh -c "gzip -9n -c '${source}' > '${compressed}'"
        DEPENDS ${source}
        VERBATIM)
    list(APPEND KX_MAN_PAGES ${compressed})
endforeach()
add_custom_target(kx_man_pages ALL DEPENDS ${KX_MAN_PAGES})
install(FILES ${KX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(KX_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${KX_PACKAGING}/bash-completion/kxlink-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${KX_PACKAGING}/kxlink.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KX_PACKAGING}/kxlink.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KX_PACKAGING}/kxlink-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kxlink.xml)
install(FILES ${KX_PACKAGING}/example.norvik.kxlink.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxlink)
set(CPACK_PACKAGE_VENDOR "Norvik")
set(CPACK_PACKAGE_CONTACT "KX Link developers <kxlink@norvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Commissioning and service tool for KX300 AC drives")
set(CPACK_PACKAGE_DESCRIPTION
    "KX Link programs, backs up, monitors and diagnoses KX300 AC drives over RS-485 (Modbus RTU).\nIt comes with kxlink-cli for scripted commissioning and kx300-sim, a simulated drive.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, desktop-file-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
