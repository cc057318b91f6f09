# Run by `cmake --install` (and by CPack): installs the desktop entry with its Exec naming
# the installed program by its full path. A desktop starts its entries with the session's
# PATH, which need not hold the directory the game went to (Debian's /usr/games is on a
# login shell's PATH, not on every session's; nor is a prefix such as ~/.local/bin).
#
# Set before this runs: DESKTOP_ENTRY (the entry in the source tree, whose Exec is the bare
# program name), PROGRAM and APPLICATIONS (the program's place and the entries' directory,
# as configured: relative to the prefix or absolute), STAGING (a directory of the build
# tree for the entry written here).
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)
foreach(place PROGRAM APPLICATIONS)
  if(NOT IS_ABSOLUTE "${${place}}")
    set(${place} "${CMAKE_INSTALL_PREFIX}/${${place}}")
  endif()
endforeach()
set(program "${PROGRAM}")
if(program MATCHES "\n")
  message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line end: ${program}")
endif()

# The desktop entry's own quoting: a path with a space or another reserved character is
# written in double quotes, with ", `, $ and \ escaped by a backslash inside them; a % is
# written twice; and, as in every value of the file, each backslash is written twice.
set(command "${program}")
string(REPLACE "%" "%%" command "${command}")
string(REGEX MATCH "[] \t\"'\\\\><~|&;$*?#()`[]" reserved "${command}")
if(reserved)
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" command "${command}")
  set(command "\"${command}\"")
endif()
string(REPLACE "\\" "\\\\" command "${command}")

file(READ "${DESKTOP_ENTRY}" entry)
# (REGEX REPLACE reads backslashes in its replacement: each is written twice once more.)
string(REPLACE "\\" "\\\\" replacement "${command}")
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${replacement}" entry "${entry}")
get_filename_component(name "${DESKTOP_ENTRY}" NAME)
file(WRITE "${STAGING}/${name}" "${entry}")
file(INSTALL "${STAGING}/${name}" DESTINATION "${APPLICATIONS}")
cmake_policy(POP)
