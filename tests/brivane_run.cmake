# The whole program, launcher to the end of the show (about three minutes): one run in CI.
if(TARGET brivane AND TARGET show_data)
  add_test(NAME brivane_full_run
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/brivane_run.sh $<TARGET_FILE:brivane> ${CMAKE_BINARY_DIR}/resources.7z)
  set_tests_properties(brivane_full_run PROPERTIES LABELS no-sanitize TIMEOUT 420)
endif()
