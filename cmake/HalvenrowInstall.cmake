# What `cmake --install` puts where, in three components that the Debian packages follow: the
# library with the reader it runs, the development files, and the reference host.

include(CMakePackageConfigHelpers)

# Debian's package names; the documentation folders are named after them.
set(HALVENROW_LIBRARY_PACKAGE libhalvenrow0)
set(HALVENROW_DEVELOPMENT_PACKAGE libhalvenrow-dev)
set(HALVENROW_HOST_PACKAGE halvenrow-host)

# The installed host finds the library relative to itself wherever the tree was moved.
file(RELATIVE_PATH library_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(halvenrow-host PROPERTIES INSTALL_RPATH "$ORIGIN/${library_from_program}")

install(TARGETS halvenrow EXPORT HalvenrowTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
        NAMELINK_COMPONENT development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS halvenrow-lexicon-reader
    RUNTIME DESTINATION ${HALVENROW_READER_DIR} COMPONENT library)
install(TARGETS halvenrow-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)

# The public headers, with the export header generated for the library.
file(GLOB public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/halvenrow/*.h)
install(FILES ${public_headers} ${PROJECT_BINARY_DIR}/include/halvenrow/halvenrow_export.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/halvenrow
    COMPONENT development)

# find_package(Halvenrow) gives Halvenrow::halvenrow.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Halvenrow)
install(EXPORT HalvenrowTargets NAMESPACE Halvenrow:: DESTINATION ${package_dir}
    COMPONENT development)
configure_package_config_file(cmake/HalvenrowConfig.cmake.in
    ${PROJECT_BINARY_DIR}/HalvenrowConfig.cmake INSTALL_DESTINATION ${package_dir})
# Before 1.0 every minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/HalvenrowConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/HalvenrowConfig.cmake
    ${PROJECT_BINARY_DIR}/HalvenrowConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT development)

# pkg-config finds the prefix from the .pc file's own folder, so a moved tree still works.
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH prefix_from_pkgconfig ${CMAKE_INSTALL_PREFIX}/${pkgconfig_dir}
     ${CMAKE_INSTALL_PREFIX})
configure_file(cmake/halvenrow.pc.in ${PROJECT_BINARY_DIR}/halvenrow.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/halvenrow.pc DESTINATION ${pkgconfig_dir}
    COMPONENT development)

# The host, as a desktop finds it, with the sample it runs on by default.
set(host_id org.halvenrow.Host)
install(FILES packaging/${host_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT host)
install(FILES packaging/${host_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    COMPONENT host)
install(FILES packaging/${host_id}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT host)
install(DIRECTORY sample/ DESTINATION ${HALVENROW_SAMPLE_DIR} COMPONENT host)

# Manual page and Debian changelog compressed as Debian wants them: gzip -9n, no time stamp.
function(halvenrow_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${output}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
endfunction()
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})
halvenrow_gzip(packaging/halvenrow-host.1 ${packaging_out}/halvenrow-host.1.gz)
halvenrow_gzip(packaging/changelog ${packaging_out}/changelog.Debian.gz)
add_custom_target(halvenrow_packaging_files ALL
    DEPENDS ${packaging_out}/halvenrow-host.1.gz ${packaging_out}/changelog.Debian.gz)
install(FILES ${packaging_out}/halvenrow-host.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT host)
foreach(component library development host)
    string(TOUPPER ${component} upper)
    set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${HALVENROW_${upper}_PACKAGE})
    install(FILES packaging/copyright ${packaging_out}/changelog.Debian.gz
        DESTINATION ${doc_dir} COMPONENT ${component})
endforeach()
