# Run at build time (cmake -P): the screenshots of the AppStream metadata, taken by the
# headless runner from the game's own pictures as the test scripts play them: the title
# screen, a rally of a two-player match and the victory screen after a match against the
# computer. Each script runs in a scratch directory of its own (its other snapshots stay
# there); the one picture wanted goes into OUTPUT under the screenshot's name.
#
# cmake -DRUNNER=paletki-script -DSCRIPTS=tests/scripts -DSCRATCH=DIRECTORY -DOUTPUT=DIRECTORY -P Screenshots.cmake
cmake_policy(VERSION 3.20)
set(scripts title-and-koniec two-player-rally computer-match-level1)
set(snapshots title.png rally.png victory.png)
set(names title.png rally.png victory.png)
file(MAKE_DIRECTORY "${OUTPUT}")
foreach(script snapshot name IN ZIP_LISTS scripts snapshots names)
  set(directory "${SCRATCH}/${script}")
  file(REMOVE_RECURSE "${directory}")
  file(MAKE_DIRECTORY "${directory}")
  execute_process(COMMAND "${RUNNER}" "${SCRIPTS}/${script}.script" WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0 OR NOT EXISTS "${directory}/${snapshot}")
    message(FATAL_ERROR "${script}.script gave no ${snapshot} (the runner's exit code: ${result})")
  endif()
  configure_file("${directory}/${snapshot}" "${OUTPUT}/${name}" COPYONLY)
endforeach()
