# One line per core library: every .cpp of the folder is a source, and headers
# are included from the project root ("tags/ID3Engine.h"). PUBLIC lists what
# the library's own headers need, PRIVATE what only its sources use, so that a
# program or test links exactly what it includes.
function(orvanta_core_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# One line per test executable: every .cpp of the folder, GoogleTest's main,
# the test support library and the given libraries; each test registered with
# CTest, unless NOT_IN_CTEST says that the executable is run by other means
# (the FAT tests, which need a kernel that mounts FAT images).
function(orvanta_test name)
  cmake_parse_arguments(ARG "NOT_IN_CTEST" "" "DEPS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE orvanta_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A test executable that defines its own main() (a Qt one, say) wins over gtest_main.
  if(ARG_NOT_IN_CTEST)
    return()
  endif()
  if(ARG_ENV)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENV}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
