# The whole program, launcher to the end of the show (about three minutes): one run in CI.
# Only with the show data (the option is declared later, in resources/, with the default ON).
if(TARGET brivane AND (NOT DEFINED ZZ_BUILD_SHOW_DATA OR ZZ_BUILD_SHOW_DATA))
  add_test(NAME brivane_full_run
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/brivane_run.sh $<TARGET_FILE:brivane> ${CMAKE_BINARY_DIR}/resources.7z)
  set_tests_properties(brivane_full_run PROPERTIES LABELS no-sanitize TIMEOUT 420)
endif()
