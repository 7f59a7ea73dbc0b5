# halvorin_area(target [FOLDER folder...] [HEADERS public...] [USES area...]): makes `target` an
# area of the library, whose headers only the areas that use it can include.
#
# Every area's headers are included by their path from the source root ("image/raster.h",
# "symbologies/surface/surface.h"), and the public ones by their path under include/
# ("halvorin/image/picture.h"). Instead of the source root, each area gets a folder of its own
# in the build tree that holds links to its folder and to its public headers only, and it is
# that folder that the target gives those who link it. An area that includes a header of one it
# does not use (a symbology including a painter) finds no such file and does not build.
#
# FOLDER: the area's folder (or its headers), from the source root. HEADERS: its public headers or folders of
# headers, from include/ (halvorin/image). USES: the areas whose headers it includes, linked
# PUBLIC so that those who include its headers find theirs too. Its symbols are hidden unless a
# header exports them (include/halvorin/export.h).
function(halvorin_area target)
  cmake_parse_arguments(A "" "" "FOLDER;HEADERS;USES" ${ARGN})
  set(tree "${PROJECT_BINARY_DIR}/area_headers/${target}")
  set(links)
  foreach(path IN LISTS A_FOLDER)
    list(APPEND links "${path}" "${PROJECT_SOURCE_DIR}/${path}")
  endforeach()
  foreach(path IN LISTS A_HEADERS)
    list(APPEND links "${path}" "${PROJECT_SOURCE_DIR}/include/${path}")
  endforeach()
  while(links)
    list(POP_FRONT links path source)
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "halvorin_area(${target}): no ${source}")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY "${tree}/${parent}")
    file(CREATE_LINK "${source}" "${tree}/${path}" SYMBOLIC)
  endwhile()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    halvorin_warnings(${target})
    # Nothing is exported but what a header declares public (include/halvorin/export.h).
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${tree}>)
  if(A_USES)
    target_link_libraries(${target} ${scope} ${A_USES})
  endif()
endfunction()
