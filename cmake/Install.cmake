# `cmake --install` gives the headers, the library and a package for find_package(KIV). A host build also installs the
# stand-ins for Android's libraries, in a folder of their own that libkiv.so's run path names: under their platform
# names in the library folder itself, they would serve every later link against -lEGL or -llog on the machine.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_directory "${CMAKE_INSTALL_LIBDIR}/cmake/KIV")
install(TARGETS kiv EXPORT KIV INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/" TYPE INCLUDE)
install(EXPORT KIV NAMESPACE KIV:: FILE KIVConfig.cmake DESTINATION "${package_directory}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/KIVConfigVersion.cmake" COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/KIVConfigVersion.cmake" DESTINATION "${package_directory}")

if(NOT ANDROID)
  set(host_directory "kiv-host")
  get_property(host_libraries GLOBAL PROPERTY KIV_HOST_LIBRARIES)
  install(TARGETS ${host_libraries} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/${host_directory}")
  set_target_properties(kiv PROPERTIES INSTALL_RPATH "$ORIGIN/${host_directory}")
  set_target_properties(${host_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
