# The library is linked from components: object libraries, as a rule one for each source directory. Tests, fuzz targets
# and benchmarks link the same objects, which lets them reach internals and replace a component with a fake.

# What a file needs in order to include the library's internal headers.
add_library(kiv_internals INTERFACE)
target_include_directories(kiv_internals INTERFACE "${PROJECT_SOURCE_DIR}/include" "${PROJECT_SOURCE_DIR}/src")

# kiv_component(NAME SOURCE...) makes the object library kiv_NAME.
function(kiv_component name)
  add_library(kiv_${name} OBJECT ${ARGN})
  target_link_libraries(kiv_${name} PUBLIC kiv_internals)
  target_compile_options(kiv_${name} PRIVATE
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-math-errno -fno-semantic-interposition
    -ffunction-sections -fdata-sections -Wmissing-declarations)
  set_target_properties(kiv_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY KIV_COMPONENTS kiv_${name})
endfunction()

# kiv_link_components(TARGET [NAME...]) links every component into TARGET, except those named.
function(kiv_link_components target)
  get_property(components GLOBAL PROPERTY KIV_COMPONENTS)
  foreach(name IN LISTS ARGN)
    list(REMOVE_ITEM components kiv_${name})
  endforeach()
  target_link_libraries(${target} PRIVATE ${components})
endfunction()

# Adds every subdirectory of the current one that has a CMakeLists.txt.
function(kiv_add_subdirectories)
  file(GLOB lists CONFIGURE_DEPENDS "*/CMakeLists.txt")
  foreach(list IN LISTS lists)
    get_filename_component(directory "${list}" DIRECTORY)
    add_subdirectory("${directory}")
  endforeach()
endfunction()
