# Run by CPack on the files it is about to put into the Debian package: Debian keeps the
# programs of the games section in /usr/games (a plain `cmake --install` keeps bin/), where
# the desktop entry then finds them, and strips the sections of a binary that only the
# build needs.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(GLOB programs ${staged}/bin/*)
file(MAKE_DIRECTORY ${staged}/games)
foreach(program ${programs})
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${program} ${staged}/games/${name})
endforeach()
file(REMOVE_RECURSE ${staged}/bin)
# The desktop entries name the programs by their full paths.
file(GLOB entries ${staged}/share/applications/*.desktop)
foreach(entry ${entries})
  file(READ ${entry} text)
  foreach(program ${programs})
    get_filename_component(name ${program} NAME)
    string(REPLACE "\nExec=/usr/bin/${name}" "\nExec=/usr/games/${name}" text "${text}")
  endforeach()
  file(WRITE ${entry} "${text}")
endforeach()
