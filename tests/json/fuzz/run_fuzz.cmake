# Builds the fuzz target with clang++ and runs it for SECONDS (ctest), e.g. by hand for longer:
#   build/asan/fuzz/fuzz_json_reader -max_total_time=1800 build/asan/fuzz/corpus tests/json/fuzz/seeds
# Configured each run, so that new reader sources are picked up by older build folders.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${BIN} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
                -DCMAKE_BUILD_TYPE=Debug RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "configuring the fuzz target failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BIN} -j 2 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the fuzz target failed")
endif()
file(MAKE_DIRECTORY ${BIN}/corpus)
execute_process(COMMAND ${BIN}/fuzz_json_reader -max_total_time=${SECONDS} -rss_limit_mb=4096 -max_len=65536
                        -print_final_stats=1 ${BIN}/corpus ${SRC}/seeds
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the fuzz target found a crash (exit ${rc}); the input is in the working directory")
endif()
