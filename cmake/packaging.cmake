# What an install holds besides the library, the headers, the font, the command and its manual
# page (installed where they are built): the README and the changelog, the CMake package, the
# pkg-config file and the rules for `cpack -G DEB`. Nothing installed names the source or build tree: the CMake package and
# halvorin.pc find their prefix from their own place, the library its font, the command its
# library (relative run path).
include(CMakePackageConfigHelpers)

set(HALVORIN_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Halvorin" CACHE STRING
    "Where the CMake package of Halvorin is installed, under the prefix")
set(HALVORIN_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig" CACHE STRING
    "Where halvorin.pc is installed, under the prefix")
# The package's own name in lower case, as Debian and the manual page's FILES have it.
set(HALVORIN_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/halvorin" CACHE STRING
    "Where the README and the changelog are installed, under the prefix")

install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION "${HALVORIN_INSTALL_DOCDIR}" COMPONENT documentation)

install(EXPORT HalvorinTargets NAMESPACE Halvorin:: DESTINATION "${HALVORIN_INSTALL_CMAKEDIR}"
        COMPONENT development)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/HalvorinConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/HalvorinConfig.cmake" INSTALL_DESTINATION "${HALVORIN_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/HalvorinConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/HalvorinConfig.cmake"
              "${PROJECT_BINARY_DIR}/HalvorinConfigVersion.cmake"
        DESTINATION "${HALVORIN_INSTALL_CMAKEDIR}" COMPONENT development)

# halvorin.pc: its folder names the prefix relatively; folders given as absolute paths stay so.
cmake_path(ABSOLUTE_PATH HALVORIN_INSTALL_PKGCONFIGDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE halvorin_full_pkgconfigdir)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "${halvorin_full_pkgconfigdir}"
           OUTPUT_VARIABLE HALVORIN_PREFIX_FROM_PCDIR)
string(REGEX REPLACE "/$" "" HALVORIN_PREFIX_FROM_PCDIR "${HALVORIN_PREFIX_FROM_PCDIR}")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(HALVORIN_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(HALVORIN_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/halvorin.pc.in" "${PROJECT_BINARY_DIR}/halvorin.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/halvorin.pc" DESTINATION "${HALVORIN_INSTALL_PKGCONFIGDIR}"
        COMPONENT development)

# One Debian package with all of it: `cpack -G DEB` in the build folder.
if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_PACKAGE_NAME halvorin)
  set(CPACK_PACKAGE_VENDOR "Halvorin")
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_CONTACT "Halvorin maintainers <maintainers@halvorin.invalid>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_PACKAGE_DESCRIPTION
      "The library libhalvorin draws barcodes onto a drawing surface its caller owns, exactly and \
repeatably; this package also holds its headers, CMake and pkg-config files, its barcode font Code \
PDF417 and the command line halvorin, which saves barcodes as PNG, SVG, PDF or EPS.")
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The fonts the library draws its captions in, found through fontconfig at run time, so that no
  # library dependency brings them: one Debian package a line. The libraries' packages follow
  # from the binaries (SHLIBDEPS) and are added to these.
  set(HALVORIN_FONT_PACKAGES
      fonts-dejavu-core  # "DejaVu Sans": every caption of Code 128, Code 39 and EAN
  )
  list(JOIN HALVORIN_FONT_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
  # The Python module is built for one version of Python (python/CMakeLists.txt).
  if(HALVORIN_PYTHON_DEB_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${HALVORIN_PYTHON_DEB_DEPENDS}")
    string(APPEND CPACK_PACKAGE_DESCRIPTION " The Python module halvorin draws them from Python.")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-numpy, python3-pil")  # Image's buffer, to_pil()
  endif()
  # A shlibs file for packages built against it, and ldconfig run on install and removal.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  include(CPack)
endif()
