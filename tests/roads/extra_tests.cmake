# The save-outcome road kills and restarts the stand-in as a program of its own.
if(TARGET standin)
  erp_test_program(tst_road_save_outcome save_outcome_program)
  add_dependencies(${save_outcome_program} standin)
  target_compile_definitions(${save_outcome_program} PRIVATE STANDIN_PROGRAM="$<TARGET_FILE:standin>")
endif()
