# zl_add_test(NAME SOURCES src... LIBS lib... [GUI] [SAMPLE_FILES])
# Builds one GoogleTest executable and registers it with CTest. GUI tests run on
# Qt's offscreen platform so they need no display. SAMPLE_FILES tests open the
# files of examples/ or the real exports; the program reads a file under an
# exclusive lock, so such tests take turns.
function(zl_add_test name)
  cmake_parse_arguments(ARG "GUI;SAMPLE_FILES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZL_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZL_REAL_DATA_DIR="${ZL_REAL_DATA_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "LC_ALL=C.UTF-8")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_SAMPLE_FILES)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK sample_files)
  endif()
endfunction()
