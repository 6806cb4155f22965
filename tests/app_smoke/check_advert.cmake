# cmake -DMORROWFEN=<exe> -DPROFILE_DIR=<dir> -P check_advert.cmake
# The game headless with its house adverts: a rewarded video is loaded, shown over the game, watched
# to its end and pays; the run exits 0.
file(REMOVE_RECURSE ${PROFILE_DIR})
execute_process(COMMAND ${MORROWFEN} --headless --frames 700 --seed 3 --profile-dir ${PROFILE_DIR}
                        --ads-show rewarded --ads-show-at 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "morrowfen exited with ${rc}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
foreach(want "ads: showing a rewarded advert" "ads: reward earned")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${want}\"\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PROFILE_DIR})
