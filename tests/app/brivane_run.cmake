# The whole program, launcher to the end of the show (about three minutes): one run in CI.
# Only with the show data (the option is declared later, in resources/, on by default except in
# sanitizer builds).
if(TARGET brivane AND (ZZ_BUILD_SHOW_DATA OR (NOT DEFINED ZZ_BUILD_SHOW_DATA AND NOT ZZ_SANITIZE)))
  add_test(NAME brivane_full_run
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/brivane_run.sh $<TARGET_FILE:brivane> ${CMAKE_BINARY_DIR}/resources.7z)
  set_tests_properties(brivane_full_run PROPERTIES LABELS no-sanitize TIMEOUT 420)

  # The show's archive with its track.data cut short: start-up fails, names the damage, exit 1.
  add_test(NAME brivane_damaged_tracks
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/brivane_run.sh --cut-tracks $<TARGET_FILE:brivane> ${CMAKE_BINARY_DIR}/resources.7z)
  set_tests_properties(brivane_damaged_tracks PROPERTIES LABELS no-sanitize TIMEOUT 120)
endif()

# The same program without its archive: start-up fails, says why, and the exit code says so.
if(TARGET brivane)
  add_test(NAME brivane_failed_start COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/brivane_run.sh $<TARGET_FILE:brivane> -)
  set_tests_properties(brivane_failed_start PROPERTIES LABELS no-sanitize TIMEOUT 120)
endif()
