# The engine's layers include only themselves and the layers below them (zazever/README.md).
# Included by tests/CMakeLists.txt, this file defines the test; run with -P, it is the check.
set(ZZ_LAYER_ORDER base files gl audio paths scene timeline loading app)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME layer_includes
    COMMAND ${CMAKE_COMMAND} -DZZ_ROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

set(broken 0)
file(GLOB loose ${ZZ_ROOT}/zazever/*.cpp ${ZZ_ROOT}/zazever/*.h)
foreach(f ${loose})
  message("${f}: a source outside every layer folder")
  set(broken 1)
endforeach()

foreach(layer ${ZZ_LAYER_ORDER})
  list(FIND ZZ_LAYER_ORDER ${layer} mine)
  file(GLOB sources ${ZZ_ROOT}/zazever/${layer}/*.cpp ${ZZ_ROOT}/zazever/${layer}/*.h)
  foreach(f ${sources})
    file(STRINGS ${f} includes REGEX "^#include \"(zazever|production)/")
    foreach(line ${includes})
      string(REGEX MATCH "\"zazever/([a-z]+)/" m "${line}")
      set(target "${CMAKE_MATCH_1}")
      if(line MATCHES "\"production/")
        # The program's entry point creates the show's objects: it joins the two and belongs
        # to neither library.
        if(NOT f STREQUAL "${ZZ_ROOT}/zazever/app/main.cpp")
          message("${f}: the engine includes the show: ${line}")
          set(broken 1)
        endif()
        continue()
      endif()
      list(FIND ZZ_LAYER_ORDER "${target}" theirs)
      if(theirs EQUAL -1 OR theirs GREATER mine)
        message("${f}: layer ${layer} includes from above or outside the layers: ${line}")
        set(broken 1)
      endif()
    endforeach()
  endforeach()
endforeach()

# The registry is declared in base, but its video set-up and global camera are defined in gl. No
# include shows a use of them, and a static library below gl that calls them still links when
# the program pulls the definitions in anyway: so the sources below gl must not name them.
list(FIND ZZ_LAYER_ORDER gl gl_at)
foreach(layer ${ZZ_LAYER_ORDER})
  list(FIND ZZ_LAYER_ORDER ${layer} mine)
  if(NOT mine LESS gl_at)
    continue()
  endif()
  file(GLOB sources ${ZZ_ROOT}/zazever/${layer}/*.cpp ${ZZ_ROOT}/zazever/${layer}/*.h)
  list(REMOVE_ITEM sources ${ZZ_ROOT}/zazever/base/VLMZazever.h)
  foreach(f ${sources})
    file(STRINGS ${f} uses REGEX "(initVideo|initVideoFullscreen|VLMZazever::camera)([^A-Za-z0-9_]|$)")
    foreach(line ${uses})
      message("${f}: layer ${layer} uses the registry's gl part: ${line}")
      set(broken 1)
    endforeach()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "Layer order broken")
endif()
message("Every layer includes only itself and the layers below it, and none below gl uses the registry's gl part.")
