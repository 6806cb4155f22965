cmake_minimum_required(VERSION 3.22)
# Fails with every offending file and line. Run with -DSOURCE_DIR=<repository root>.
set(problems "")

# 1. engine/ includes only engine headers, the standard library and third-party libraries: an
#    include of a game folder is a layer reaching upward.
file(GLOB_RECURSE engine_files ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp)
set(game_folders "game|core|persistence|data|battle|ui|services|pool|assets|audio|effects")
foreach(f ${engine_files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${game_folders})/")
  foreach(l ${lines})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    string(APPEND problems "  ${rel}: the engine includes the game: ${l}\n")
  endforeach()
endforeach()

# 2. The root's singleton is read only by the root itself and the access layers of the battle and
#    of the screens.
set(allowed game/core/GameMgr.h game/core/GameMgr.cpp game/battle/BattleAccess.cpp game/ui/framework/UIAccess.cpp)
file(GLOB_RECURSE game_files ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
foreach(f ${game_files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
  if(rel IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "GameMgr::instance")
  foreach(l ${lines})
    if(l MATCHES "^[ \t]*//")
      continue()  # a comment that names it
    endif()
    string(APPEND problems "  ${rel}: the root's singleton outside the access layers: ${l}\n")
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "layering rules broken:\n${problems}")
endif()
message(STATUS "layering rules hold")
