# vorl_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT])
# One test executable per area. QT tests run under the offscreen platform.
function(vorl_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vorl_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Qt6::Test)
  target_compile_definitions(${name} PRIVATE VORL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                               VORL_SAMPLES="${PROJECT_SOURCE_DIR}/samples"
                                               VORL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
