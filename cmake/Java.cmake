# The package of the Java glue, and the building of Java sources on the host.

set(KIV_GLUE_PACKAGE "org.kiv.android" CACHE STRING "The Java package of the glue classes")
if(NOT KIV_GLUE_PACKAGE MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)*$")
  message(FATAL_ERROR "KIV_GLUE_PACKAGE is not a Java package name: ${KIV_GLUE_PACKAGE}")
endif()
string(REPLACE "." "/" KIV_GLUE_PATH "${KIV_GLUE_PACKAGE}")
string(REPLACE "_" "_1" KIV_GLUE_SYMBOL "${KIV_GLUE_PACKAGE}")
string(REPLACE "." "_" KIV_GLUE_SYMBOL "${KIV_GLUE_SYMBOL}")

# kiv_glue_sources(OUTPUT ROOT FILE...) copies Java files of the default glue package into the chosen one, under the
# source root ROOT, and lists the copies in OUTPUT.
function(kiv_glue_sources output root)
  set(copies)
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    file(READ "${file}" text)
    string(REPLACE "package org.kiv.android;" "package ${KIV_GLUE_PACKAGE};" text "${text}")
    file(CONFIGURE OUTPUT "${root}/${KIV_GLUE_PATH}/${name}" CONTENT "@text@" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    list(APPEND copies "${root}/${KIV_GLUE_PATH}/${name}")
  endforeach()
  set(${output} "${copies}" PARENT_SCOPE)
endfunction()

if(KIV_HOST_JAVA)
  find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
  include(UseJava)
  set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all,-path -Werror)
  set(KIV_JAR_DIRECTORY "${PROJECT_BINARY_DIR}/java")
endif()
