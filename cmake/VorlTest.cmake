# vorl_add_test(name [QTEST] [SOURCES a.cpp ...] LIBS lib ...)
# One test executable, run under Qt's offscreen platform. GoogleTest by default; QTEST makes a
# QtTest executable (widget tests), its source name.cpp unless SOURCES says otherwise.
function(vorl_add_test name)
  cmake_parse_arguments(T "QTEST" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${name}.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  vorl_warnings(${name})
  if(T_QTEST)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE VORL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                               VORL_SAMPLES="${PROJECT_SOURCE_DIR}/samples"
                                               VORL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               VORL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  vorl_test_environment(${name})
endfunction()

# The environment of a test run: the offscreen platform, a UTF-8 locale, and a temporary folder
# of the test's own (GoogleTest's TempDir and QTemporaryDir), so that tests running at the same
# time, here or in another build, never share a file name.
function(vorl_test_environment test)
  set(tmp ${CMAKE_CURRENT_BINARY_DIR}/tmp/${test})
  file(MAKE_DIRECTORY ${tmp})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TEST_TMPDIR=${tmp}/;TMPDIR=${tmp}")
endfunction()

# vorl_add_layer_tests(name [EXCLUDE a.cpp ...] LIBS lib ...)
# The GoogleTest sources test_*.cpp of the calling directory, but those excluded, as one
# executable.
function(vorl_add_layer_tests name)
  cmake_parse_arguments(T "" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(x ${T_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  vorl_add_test(${name} SOURCES ${sources} LIBS ${T_LIBS})
endfunction()
