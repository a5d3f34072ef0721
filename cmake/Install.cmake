# `cmake --install` gives the headers, the library and a package for find_package(KIV).
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_directory "${CMAKE_INSTALL_LIBDIR}/cmake/KIV")
install(TARGETS kiv EXPORT KIV INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/" TYPE INCLUDE)
install(EXPORT KIV NAMESPACE KIV:: FILE KIVConfig.cmake DESTINATION "${package_directory}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/KIVConfigVersion.cmake" COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/KIVConfigVersion.cmake" DESTINATION "${package_directory}")

if(NOT ANDROID)
  get_property(host_libraries GLOBAL PROPERTY KIV_HOST_LIBRARIES)
  install(TARGETS ${host_libraries})
  set_target_properties(kiv ${host_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
