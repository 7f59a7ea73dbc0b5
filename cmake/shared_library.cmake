# The one place that makes the shared library, libhalvorin, from the areas' objects; included by
# the top-level CMakeLists.txt once every area is defined.
#
# The library as hosts link it or load it: the class, the modules, the runtime a host codes
# against, the built-in picture box and the facade, in one shared object (so there is one copy
# of the runtime's screen). The symbols a host may use are exported, the rest hidden (the
# version scripts component/exports.map and api/exports.map).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(ZLIB REQUIRED)
set(halvorin_parts halvorin_runtime halvorin_surface halvorin_code128 halvorin_code39
    halvorin_ean halvorin_pdf417 halvorin_upc halvorin_isbn halvorin_gs1 halvorin_itf
    halvorin_image halvorin_text halvorin_paint halvorin_format
    halvorin_format_pdf halvorin_io halvorin_picturebox halvorin_component halvorin_picture_files halvorin_facade)
add_library(halvorin SHARED)
foreach(part ${halvorin_parts})
  target_sources(halvorin PRIVATE $<TARGET_OBJECTS:${part}>)
endforeach()
# The font catalog that knows only the relative path to the installed fonts (text/), and the
# loader that knows only the relative path to the library's modules (runtime/).
target_sources(halvorin PRIVATE $<TARGET_OBJECTS:halvorin_font_catalog>
  $<TARGET_OBJECTS:halvorin_module_loader>)
add_library(Halvorin::halvorin ALIAS halvorin)
target_include_directories(halvorin PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# cairo and zxing-cpp are not among them: the modules that use them (halvorin-documents for
# PDF and EPS, halvorin-read-back for verify) are loaded from the folder beside the library the
# first time they are needed, and built with it.
target_link_libraries(halvorin PRIVATE Freetype::Freetype Fontconfig::Fontconfig ZLIB::ZLIB
  ${CMAKE_DL_LIBS})
get_property(halvorin_library_modules GLOBAL PROPERTY HALVORIN_LIBRARY_MODULES)
add_dependencies(halvorin ${halvorin_library_modules})
set(halvorin_version_scripts "${PROJECT_SOURCE_DIR}/component/exports.map"
    "${PROJECT_SOURCE_DIR}/api/exports.map")
foreach(script ${halvorin_version_scripts})
  target_link_options(halvorin PRIVATE "LINKER:--version-script=${script}")
endforeach()
set_target_properties(halvorin PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 1
  LINK_DEPENDS "${halvorin_version_scripts}")
# Hosts include headers written in C++20: whoever links the library compiles as C++20 at least.
target_compile_features(halvorin PUBLIC cxx_std_20)
halvorin_warnings(halvorin)

# The build tree mirrors the install's layout around the library (lib/ beside share/), so that
# the library finds its font by the same relative path before and after the install.
set_target_properties(halvorin PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${HALVORIN_BUILD_LIBDIR}")

if(HALVORIN_INSTALL)
  install(TARGETS halvorin EXPORT HalvorinTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
            NAMELINK_COMPONENT development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # include/ holds the public headers only; the internal ones are beside their sources.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/halvorin DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
          COMPONENT development)
endif()

# For the hosts in this tree (the command line, the facade's tests), which also reach the
# facade's hooks (api/render.h) and the careful writer: the shared library, and the headers of
# the areas they use without linking those areas a second time, so that there is one runtime
# and one screen in the process.
add_library(halvorin_in_tree_host INTERFACE)
target_link_libraries(halvorin_in_tree_host INTERFACE halvorin)
foreach(part halvorin_facade halvorin_component halvorin_picturebox halvorin_picture_files
    halvorin_format halvorin_format_pdf halvorin_io halvorin_image halvorin_text halvorin_paint halvorin_runtime)
  target_include_directories(halvorin_in_tree_host INTERFACE
    $<TARGET_PROPERTY:${part},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
