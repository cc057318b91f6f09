# Which part of the tree may include which, as a fact of the build: each part compiles
# against a view of the source tree (build/views/PART/) that holds, as links, the headers of
# the folders it may include and no others, so that an include of anything else does not
# compile. tests/LayeringTest.cpp holds the same rules with their reasons (and what a view
# cannot stop: an include beside the file, a climb with "..", a system header without a
# stand-in below), and checks
# that every view holds only what its part may include.
#
# paletki_include_view(PART FOLDERS folder... [HEADERS header...]): the view of PART, with the
# headers of each folder (its own, not its subfolders') and the single headers named.
# paletki_compile_in_view(PART target...): the targets' only include path of the tree.
set(PALETKI_VIEWS ${CMAKE_BINARY_DIR}/views)
file(REMOVE_RECURSE ${PALETKI_VIEWS} ${CMAKE_BINARY_DIR}/game-view)

function(paletki_include_view part)
  cmake_parse_arguments(PARSE_ARGV 1 view "" "" "FOLDERS;HEADERS")
  set(headers ${view_HEADERS})
  foreach(folder ${view_FOLDERS})
    file(GLOB own CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${own})
  endforeach()
  foreach(header ${headers})
    get_filename_component(folder ${PALETKI_VIEWS}/${part}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${PALETKI_VIEWS}/${part}/${header} SYMBOLIC)
  endforeach()
endfunction()

# The parts in plain C++ (the game, the platform under its hosts, what the hosts share, the
# recording format, online play's shared part) are compiled with a folder of stand-ins for
# the operating system's own headers searched first: an include of one of them stops the
# compile with the rule it breaks. (Only headers that no header of the C++ library includes
# itself stand in: <unistd.h>, <pthread.h>, <time.h> and the like cannot.)
set(PALETKI_OPERATING_SYSTEM_STAND_INS ${CMAKE_BINARY_DIR}/operating-system-stand-ins)
file(REMOVE_RECURSE ${PALETKI_OPERATING_SYSTEM_STAND_INS})
foreach(header poll.h dlfcn.h netdb.h termios.h ifaddrs.h sys/socket.h
               sys/epoll.h sys/mman.h sys/wait.h sys/stat.h sys/ioctl.h sys/random.h sys/prctl.h sys/un.h
               sys/uio.h sys/resource.h sys/eventfd.h sys/timerfd.h sys/signalfd.h netinet/in.h netinet/tcp.h
               arpa/inet.h)
  file(WRITE ${PALETKI_OPERATING_SYSTEM_STAND_INS}/${header}
       "#error \"<${header}> in plain C++: the operating system's headers belong in platform/posix/ \
(and the live sides, the tests and the benchmarks): tests/LayeringTest.cpp\"\n")
endforeach()

function(paletki_compile_in_view part)
  if(NOT IS_DIRECTORY ${PALETKI_VIEWS}/${part})
    message(FATAL_ERROR "no include view of the part ${part} (cmake/IncludeViews.cmake)")
  endif()
  foreach(target ${ARGN})
    target_include_directories(${target} PRIVATE ${PALETKI_VIEWS}/${part})
    if(part MATCHES "^(game|platform|host|recording|online)$")
      target_include_directories(${target} PRIVATE ${PALETKI_OPERATING_SYSTEM_STAND_INS})
    endif()
  endforeach()
endfunction()

set(platform_folders platform platform/host platform/posix platform/live platform/web platform/recording)
set(online_folders online online/live online/web)

# The game sees of the platform only Graph.h and Crt.h, and the three headers they include.
paletki_include_view(game FOLDERS shell match
                     HEADERS platform/Graph.h platform/Crt.h platform/GraphStyles.h platform/Palette.h
                             platform/KeyCodes.h)
# The platform: under the hosts itself alone; each host over it and what the hosts share;
# the recording format over the platform alone, knowing no host.
paletki_include_view(platform FOLDERS platform)
paletki_include_view(host FOLDERS platform platform/host)
paletki_include_view(posix FOLDERS platform platform/host platform/posix)
paletki_include_view(live FOLDERS platform platform/host platform/posix platform/live)
paletki_include_view(web FOLDERS platform platform/host platform/web)
paletki_include_view(recording FOLDERS platform platform/recording)
# Online play: its shared part over the platform, what the hosts share and the recording
# format; each side besides over its own host.
paletki_include_view(online FOLDERS platform platform/host platform/recording online)
paletki_include_view(online-live FOLDERS platform platform/host platform/posix platform/live platform/recording
                                         online online/live)
paletki_include_view(online-web FOLDERS platform platform/host platform/web platform/recording online online/web)
# The programs put everything below them together; the tools stand on the programs.
paletki_include_view(programs FOLDERS ${platform_folders} shell match ${online_folders} programs)
paletki_include_view(tools FOLDERS ${platform_folders} shell match ${online_folders} programs tools/runner
                                   tools/randomplay tools/icon tools/fuzz tools/online-replay)
