# The build tree is laid out like the installed tree (bin/, lib/, libexec/halvenrow/,
# share/halvenrow/sample), so the relative paths by which the programs and the library find
# the reader and the sample hold in both, and an installed tree can be moved as a whole.

foreach(dir BINDIR LIBDIR LIBEXECDIR DATADIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
        message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the installed "
                            "programs find each other by relative paths")
    endif()
endforeach()

set(HALVENROW_READER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/halvenrow)
set(HALVENROW_SAMPLE_DIR ${CMAKE_INSTALL_DATADIR}/halvenrow/sample)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
# The reader's target is made further on: its folder is set once the whole file has been read.
cmake_language(DEFER CALL set_target_properties halvenrow-lexicon-reader PROPERTIES
               RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${HALVENROW_READER_DIR})

# The sample is used where it stands in the source tree; the host copies it per user anyway.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/halvenrow)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/sample ${PROJECT_BINARY_DIR}/${HALVENROW_SAMPLE_DIR}
     SYMBOLIC)

# From the folder of the library, or of the program the component's code is linked into, to
# the reader; from the host's folder to the sample. For every target, since the layer
# libraries that hold the lookups are composed into others.
file(RELATIVE_PATH reader_from_library ${CMAKE_INSTALL_FULL_LIBDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/halvenrow)
file(RELATIVE_PATH reader_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/halvenrow)
file(RELATIVE_PATH sample_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/halvenrow/sample)
add_compile_definitions(HALVENROW_READER_FROM_LIBRARY="${reader_from_library}"
                        HALVENROW_READER_FROM_PROGRAM="${reader_from_program}"
                        HALVENROW_SAMPLE_FROM_PROGRAM="${sample_from_program}")
