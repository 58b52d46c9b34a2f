# Builds the sound reads (they must build), then each trap (each must fail, and for the reason
# that an answer awaited through a ticket is no bool).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BIN} --target screen_work_trap_0
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sound reads of an answer do not build:\n${out}")
endif()
foreach(n RANGE 1 ${TRAPS})
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BIN} --target screen_work_trap_${n}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "trap ${n} builds: an answer awaited through a ticket reads as a bool")
  endif()
  if(NOT out MATCHES "ScreenWork::Answer<")
    message(FATAL_ERROR "trap ${n} fails for another reason:\n${out}")
  endif()
  message(STATUS "trap ${n} does not build, as it must")
endforeach()
