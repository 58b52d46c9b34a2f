# An answer awaited through a ticket is never read as a bool: the sound reads build and each
# trap fails to (targets built only by the test, one object file each).
set(erp_traps 5)
foreach(n RANGE 0 ${erp_traps})
  add_library(screen_work_trap_${n} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/screen_work_trap/trap.cpp)
  target_link_libraries(screen_work_trap_${n} PRIVATE AppCore)
  target_compile_definitions(screen_work_trap_${n} PRIVATE ERP_TRAP=${n})
  set_target_properties(screen_work_trap_${n} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
endforeach()
add_test(NAME tst_screen_work_trap
         COMMAND ${CMAKE_COMMAND} -DBIN=${CMAKE_BINARY_DIR} -DTRAPS=${erp_traps}
                 -P ${CMAKE_CURRENT_LIST_DIR}/screen_work_trap/run_trap.cmake)
set_tests_properties(tst_screen_work_trap PROPERTIES LABELS unit TIMEOUT 600)
