# Debian packages of the install components: `cpack -G DEB` in the build folder. Their
# dependencies on other packages come from dpkg-shlibdeps; lintian reports no errors on them.

set(CPACK_PACKAGE_NAME halvenrow)
set(CPACK_PACKAGE_VENDOR "The Halvenrow developers")
set(CPACK_PACKAGE_CONTACT "Halvenrow maintainers <maintainers@users.noreply.c-seed-9191642d.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development host)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The host links the library of the library package, which is not installed while the packages
# are made: dpkg-shlibdeps finds it in the build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Only the library package holds a shared library.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${HALVENROW_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# Not seen by dpkg-shlibdeps: SVG pictures are read through Qt's image plugin, the labels are
# Greek. Without the hyphenation patterns a long word ends in "…".
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libqt6svg6, fonts-dejavu-core")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "hyphen-el")
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
    "urgent-need bar for people who cannot rely on speech
Halvenrow is a component that gives a person who cannot rely on speech a
bar of ten picture buttons for urgent needs, whose texts the host
application speaks. It is used by pointing or by switch scanning; carers
build the bar from the pictures of a lexicon and resize it.

This package holds the shared library and the program with which it reads
lexicon files in a child process.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${HALVENROW_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "urgent-need bar for people who cannot rely on speech - development files
Halvenrow is a component that gives a person who cannot rely on speech a
bar of ten picture buttons for urgent needs, whose texts the host
application speaks.

This package holds the headers, the CMake package (find_package(Halvenrow))
and the pkg-config file (halvenrow) for writing a host of the component.")

set(CPACK_DEBIAN_HOST_PACKAGE_NAME ${HALVENROW_HOST_PACKAGE})
set(CPACK_DEBIAN_HOST_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "espeak-ng-data")
set(CPACK_COMPONENT_HOST_DEPENDS library)
set(CPACK_COMPONENT_HOST_DESCRIPTION
    "urgent-need bar for people who cannot rely on speech - reference host
Halvenrow is a component that gives a person who cannot rely on speech a
bar of ten picture buttons for urgent needs, whose texts the host
application speaks.

This package holds the reference host: it opens the bar on a copy of a
sample of its own, speaks a pressed button's text with a Greek voice
through the sound server, scans the bar for switch access and can be
driven by scripts.")

include(CPack)
