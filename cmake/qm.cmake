# qm_library(NAME [DEPS lib...]): a static library of every .cpp file in the
# calling folder.  Cycles between subsystem libraries are allowed (static
# libraries are repeated on the link line as needed).
function(qm_library name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC qm_flags ${Q_DEPS})
endfunction()

# qm_tests(NAME [DEPS lib...]): one GoogleTest executable of every *.cpp in
# the calling test folder, registered with CTest.
function(qm_tests name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()  # a test folder whose first test is still to come
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE qm_flags ${Q_DEPS} GTest::gtest GTest::gtest_main)
  # GoogleTest's header, parsed once per test program rather than once per
  # test file (it is most of the compile time of a small test file).
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  # The test support shared by every test program: "support/....hpp".
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
