# The Debian package (scripts/package.sh): the programs and tools, a desktop entry and an
# icon per program, the README, and Debian's runtime packages as dependencies. Tests,
# benchmarks and the artwork writers stay out.

set(ZEV_TOOLS console-sim zevctl)
# Whoever builds the package for a site names themselves here; lintian wants a mail domain
# that could exist, so the default uses the domain reserved for examples.
set(ZEV_MAINTAINER "ZEV developers <dev@zev.example>" CACHE STRING "Maintainer of the Debian package")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(zev_docdir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(zev_packaging_dir ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ${ZEV_PROGRAMS} ${ZEV_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Menu entries: the program's title and what it shows.
set(zev_entry_tempos-tv "ZEV - Tempos na TV"
    "The run overlay: drivers, photos, start-tree lamps and times of both lanes")
set(zev_entry_tempos-tv-v3 "ZEV - Tempos na TV V3" "The run overlay as one two-row bar")
set(zev_entry_class-tv "ZEV - Class na TV" "A narrow classification screen, paging through the categories")
set(zev_entry_tela-lista "ZEV - Tela Lista" "The face-off of the coming pairing: two competitor cards")
foreach(program ${ZEV_PROGRAMS})
  list(GET zev_entry_${program} 0 title)
  list(GET zev_entry_${program} 1 comment)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.desktop.in ${zev_packaging_dir}/${program}.desktop @ONLY)
  install(FILES ${zev_packaging_dir}/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
install(DIRECTORY ${ZEV_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian keeps a package's changelog compressed, without a name or time stamp inside.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${zev_packaging_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${zev_packaging_dir}/changelog.gz
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${zev_packaging_dir}/changelog ${zev_packaging_dir}/changelog.gz
  DEPENDS ${zev_packaging_dir}/changelog
  VERBATIM)
add_custom_target(zev_changelog ALL DEPENDS ${zev_packaging_dir}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright ${zev_packaging_dir}/changelog.gz
        DESTINATION ${zev_docdir})

# Everything the package holds, for building just that. Installing (and so CPack) builds
# nothing: the suites, benchmarks and tools of the whole tree need not be built to pack.
add_custom_target(zev_package_files DEPENDS ${ZEV_PROGRAMS} ${ZEV_TOOLS} zev_icons zev_changelog)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "ZEV")
set(CPACK_PACKAGE_CONTACT "${ZEV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "on-air graphics for drag-race events")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Four broadcast-graphics programs that paint into key-colour windows for\n"
    "a video mixer: tempos-tv (the run overlay), tempos-tv-v3 (the same as\n"
    "one bar), class-tv (the classification screen) and tela-lista (the\n"
    "face-off of the coming pairing). They find the race-timing console on\n"
    "the network, listen to its feed and read its MariaDB database. With\n"
    "console-sim, the console played on this machine, and zevctl, the\n"
    "operator's check of the open event and of the running programs.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds the libraries the programs link; these are loaded at run time or
# read as files, where it cannot see them: the MariaDB driver plugin, the window-system
# plugins, the on-air typeface's substitute and the fonts libwmf draws WMF text with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, qt6-qpa-plugins, fonts-beteckna, fonts-urw-base35")
include(CPack)
