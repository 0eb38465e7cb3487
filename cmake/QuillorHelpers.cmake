# The tests' environment, for ctest and for scripts/test-whole.
set(QUILLOR_TEST_ENVIRONMENT
    "QUILLOR_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/resources/fonts/fonts.conf")

# ql_add_test(NAME target SOURCES ... LIBS ... [MAIN library])
# One test binary per library; ctest runs every case in its own process, labelled with the
# binary's name (ctest -L ql_net_tests), and scripts/test-whole runs each binary whole (see
# ql_write_test_binaries). MAIN is the library with the binary's main(), the layer's own that
# puts back after each test what the test left of the process (ql_foundation_test_main,
# ql_ui_test_main, ql_app_test_main); gtest's plain one without it. Test files are
# compiled in unity batches (see QUILLOR_UNITY_TESTS) and lighter than the app (see
# QUILLOR_TEST_COMPILE_OPTIONS).
function(ql_add_test)
  cmake_parse_arguments(T "" "NAME;MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT QUILLOR_BUILD_TESTS OR NOT T_SOURCES)
    return()
  endif()
  if(NOT T_MAIN)
    set(T_MAIN GTest::gtest_main)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock ${T_MAIN})
  target_compile_options(${T_NAME} PRIVATE ${QUILLOR_TEST_COMPILE_OPTIONS})
  set_target_properties(${T_NAME} PROPERTIES
    UNITY_BUILD ${QUILLOR_UNITY_TESTS}
    UNITY_BUILD_BATCH_SIZE ${QUILLOR_UNITY_BATCH})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_NAME}
    DISCOVERY_TIMEOUT 60)
  # The tests' environment. gtest_discover_tests expands its PROPERTIES as lists several
  # times over, which splits an ENVIRONMENT of more than one variable into stray properties
  # (only the first variable arrived); a script ctest reads after the discovered tests sets it
  # whole instead.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cmake")
  file(WRITE "${script}"
    "if(${T_NAME}_TESTS)\n"
    "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT [==[${QUILLOR_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  set_property(GLOBAL APPEND PROPERTY QUILLOR_TEST_BINARIES "$<TARGET_FILE:${T_NAME}>")
endfunction()

# Once every test binary is added: writes their paths into <build>/test-binaries and the
# tests' environment into <build>/test-environment, a line each, for scripts/test-whole.
function(ql_write_test_binaries)
  get_property(binaries GLOBAL PROPERTY QUILLOR_TEST_BINARIES)
  list(JOIN binaries "\n" lines)
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/test-binaries" CONTENT "${lines}\n")
  list(JOIN QUILLOR_TEST_ENVIRONMENT "\n" lines)
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/test-environment" CONTENT "${lines}\n")
endfunction()

# Test sources are the *_test.cpp files of a folder tree; library sources the rest.
function(ql_collect_sources dir out_lib out_tests)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(lib "")
  set(tests "")
  foreach(f ${all})
    if(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    else()
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} ${lib} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# ql_list_headers(target dir... [EXCLUDE regex]): writes the headers under the folders (less
# those matching the regex, which belong to another target), and the flags the target
# compiles them with, into <build>/header-check/ for scripts/check-headers.
function(ql_list_headers target)
  cmake_parse_arguments(H "" "EXCLUDE" "" ${ARGN})
  set(headers "")
  foreach(dir ${H_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.h")
    list(APPEND headers ${found})
  endforeach()
  if(H_EXCLUDE)
    list(FILTER headers EXCLUDE REGEX "${H_EXCLUDE}")
  endif()
  list(JOIN headers "\n" lines)
  set(out "${CMAKE_BINARY_DIR}/header-check/${target}")
  file(GENERATE OUTPUT "${out}.headers" CONTENT "${lines}\n")
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  file(GENERATE OUTPUT "${out}.flags" CONTENT
"-std=c++20
$<$<BOOL:${includes}>:-I$<JOIN:${includes},\n-I>\n>$<$<BOOL:${defines}>:-D$<JOIN:${defines},\n-D>\n>")
endfunction()
