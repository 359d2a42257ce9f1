# Frames of the show drawn by tools/framecap at a fixed clock, from the packed resources.7z (the
# underwater flight with its credits and creature, and the fluid logos of the first theme): each
# must be neither black nor uniform, differ from the others and stay near its stored reference.
#
# The references under data/framecap/ are framecap's own downscaled text images. After a change
# that is meant to alter the picture, look at the new frames (written to tests/framecap/ in the
# build folder) and remake the references from the build folder with:
#   tools/framecap --dir . --size 320x180 --step 40 --out tests/framecap \
#     --write-reference ../../tests/data/framecap 00:04:000 00:14:000 00:20:000 00:27:000 00:56:000
# The show data is made unless the build was configured without it (the option is declared later,
# in resources/, on by default except in sanitizer builds).
if(TARGET framecap AND (ZZ_BUILD_SHOW_DATA OR (NOT DEFINED ZZ_BUILD_SHOW_DATA AND NOT ZZ_SANITIZE)))
  set(ZZ_FRAMECAP_OUT ${CMAKE_CURRENT_BINARY_DIR}/framecap)
  file(MAKE_DIRECTORY ${ZZ_FRAMECAP_OUT})
  add_test(NAME framecap_show_frames
    COMMAND framecap --dir ${CMAKE_BINARY_DIR} --size 320x180 --step 40 --out ${ZZ_FRAMECAP_OUT}
            --check ${CMAKE_CURRENT_SOURCE_DIR}/data/framecap
            00:04:000 00:14:000 00:20:000 00:27:000 00:56:000)
  set_tests_properties(framecap_show_frames PROPERTIES LABELS no-sanitize TIMEOUT 300)
endif()
