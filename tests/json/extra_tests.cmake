# The reader's fuzz target: built with clang's libFuzzer when clang++ is there, run briefly.
find_program(ERP_CLANGXX NAMES clang++ clang++-14)
if(ERP_CLANGXX)
  add_test(NAME tst_json_fuzz
           COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR}/fuzz -DBIN=${CMAKE_BINARY_DIR}/fuzz
                   -DCXX=${ERP_CLANGXX} -DSECONDS=20
                   -DFIXTURES=${CMAKE_SOURCE_DIR}/standin/fixtures -P ${CMAKE_CURRENT_LIST_DIR}/fuzz/run_fuzz.cmake
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(tst_json_fuzz PROPERTIES LABELS unit TIMEOUT 600 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
