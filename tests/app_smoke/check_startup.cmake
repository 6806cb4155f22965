# cmake -DMORROWFEN=<exe> -DPROFILE_DIR=<dir> -P check_startup.cmake
file(REMOVE_RECURSE ${PROFILE_DIR})

# Runs the game once; fails unless it exits 0 and every line of `expected` starts a line of the
# output, in that order (other lines may come between).
function(run_and_expect label)
  set(expected ${ARGN})
  execute_process(COMMAND ${MORROWFEN} --headless --frames 300 --seed 7 --profile-dir ${PROFILE_DIR}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label}: morrowfen exited with ${rc}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  set(pos 0)
  foreach(want IN LISTS expected)
    list(LENGTH lines n)
    set(found -1)
    set(i ${pos})
    while(i LESS n)
      list(GET lines ${i} line)
      string(FIND "${line}" "${want}" at)
      if(at EQUAL 0)
        set(found ${i})
        break()
      endif()
      math(EXPR i "${i} + 1")
    endwhile()
    if(found EQUAL -1)
      message(FATAL_ERROR "${label}: expected \"${want}\" after line ${pos}\n--- stdout\n${out}\n--- stderr\n${err}")
    endif()
    math(EXPR pos "${found} + 1")
  endforeach()
  message(STATUS "${label}: ok")
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

set(managers
  "startup: root ready"
  "startup: created GeneralVariables"
  "startup: created PopupMgr"
  "startup: created AudioMgr"
  "startup: created IAPMgr"
  "startup: created GameDataMgr"
  "startup: created PrefabsMgr"
  "startup: created SceneMgr"
  "startup: created GameEvents"
  "startup: created AdsMgr"
  "startup: created TutorialMgr"
  "startup: created UIMgr"
  "startup: created ServerMgr"
  "startup: created RemoteConfigMgr"
  "startup: created SpriteMgr"
  "startup: created MaterialMgr"
  "startup: default remote configuration loaded"
  "startup: resolution 1080x608 at 90 fps"
  "startup: service check started")
set(tail_common
  "startup: loading"
  "startup: loading done")

run_and_expect("first run" ${managers} "startup: launch 1" ${tail_common}
  "startup: first play: profile seeded" "startup: home scene entered" "startup: tutorial started"
  "ran 300 frames,")
if(last_out MATCHES "pack offer")
  message(FATAL_ERROR "first run: the pack offer must not show on the first play")
endif()

run_and_expect("second run" ${managers} "startup: launch 2" ${tail_common}
  "startup: pack offer shown" "startup: home scene entered" "ran 300 frames,")
if(last_out MATCHES "profile seeded|tutorial started")
  message(FATAL_ERROR "second run: nothing is seeded and no tutorial starts on a later run")
endif()
file(REMOVE_RECURSE ${PROFILE_DIR})
