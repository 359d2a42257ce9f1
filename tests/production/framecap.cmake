# Frames of the show drawn by tools/framecap at a fixed clock, from the packed resources.7z (the
# underwater flight with its credits and creature, and the fluid logos of the first theme): each
# must be neither black nor uniform, differ from the others and stay near its stored reference.
#
# The same at "High", where the launcher starts and the buffers differ in size from one another:
# the glow over the underwater flight, and two frames of radial blur bursts after their first
# frame (bar 32 over the fluid, bar 80 over the climax's logo), whose unblurred copy must be the
# frame's own picture, not one left from the burst's first frame or an earlier burst. A coarser
# step reaches the climax in a fraction of the time.
#
# The references under data/framecap/ (and data/framecap/high/) are framecap's own downscaled text
# images. After a change that is meant to alter the picture, look at the new frames (written to
# tests/framecap/ in the build folder) and remake the references from the build folder with:
#   tools/framecap --dir . --size 320x180 --step 40 --out tests/framecap \
#     --write-reference ../../tests/data/framecap 00:04:000 00:14:000 00:20:000 00:27:000 00:56:000
#   tools/framecap --dir . --size 320x180 --step 200 --quality High --out tests/framecap/high \
#     --write-reference ../../tests/data/framecap/high 00:20:000 00:51:600 02:08:200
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
  file(MAKE_DIRECTORY ${ZZ_FRAMECAP_OUT}/high)
  add_test(NAME framecap_show_frames_High
    COMMAND framecap --dir ${CMAKE_BINARY_DIR} --size 320x180 --step 200 --quality High
            --out ${ZZ_FRAMECAP_OUT}/high --check ${CMAKE_CURRENT_SOURCE_DIR}/data/framecap/high
            00:20:000 00:51:600 02:08:200)
  set_tests_properties(framecap_show_frames_High PROPERTIES LABELS no-sanitize TIMEOUT 300)

  # Smoke runs without references, one per quality by the launcher's name: a few frames through
  # the radial blur burst of bar 32 (00:51:200 - 00:52:000) and the fluid that starts with it,
  # each frame neither black nor uniform nor the same as another, and no GL error. A coarse step
  # gets there quickly. The last run is on a context that promises only GL 2.0 and GLSL 1.10.
  function(zz_framecap_smoke name quality)
    set(out ${ZZ_FRAMECAP_OUT}/smoke_${name})
    file(MAKE_DIRECTORY ${out})
    add_test(NAME framecap_smoke_${name}
      COMMAND framecap --dir ${CMAKE_BINARY_DIR} --size 320x180 --step 200 --quality ${quality} --out ${out}
              --smoke 00:51:240 00:51:600 00:51:960 00:53:000)
    set_tests_properties(framecap_smoke_${name} PROPERTIES LABELS no-sanitize TIMEOUT 120)
  endfunction()
  foreach(quality Low Medium High Ultra)
    zz_framecap_smoke(${quality} ${quality})
  endforeach()
  zz_framecap_smoke(High_gl20 High)
  set_tests_properties(framecap_smoke_High_gl20 PROPERTIES
    ENVIRONMENT "MESA_GL_VERSION_OVERRIDE=2.0;MESA_GLSL_VERSION_OVERRIDE=110")
endif()
