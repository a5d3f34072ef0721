# Settings for everything in this project; a parent project keeps its own.
set(CMAKE_C_STANDARD 99)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(PROJECT_IS_TOP_LEVEL)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
endif()

# Contraction would round differently on arm64 and x86-64.
add_compile_options(-ffp-contract=off -Wall -Wextra -Wno-missing-field-initializers -Wno-psabi)
if(KIV_DEVELOPER)
  add_compile_options(-Werror)
endif()

if(KIV_SANITIZERS)
  add_compile_options(-fsanitize=${KIV_SANITIZERS} -fno-sanitize=vptr,function -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${KIV_SANITIZERS} -fno-sanitize=vptr,function)
  add_compile_definitions(KIV_SANITIZED)
endif()
