# Writes the AppStream metadata from its template (cmake -P, or included at configure
# time). AppStream takes a screenshot only as a web address, so the metadata carries the
# project's home page and the screenshots the build takes (Screenshots.cmake) only when the
# build is told where the project publishes itself: HOMEPAGE, with the screenshots under
# HOMEPAGE/screenshots/. Without it there is neither.
#
# -DTEMPLATE=io.github.paletki.paletki.metainfo.xml.in -DOUTPUT=FILE [-DHOMEPAGE=https://...]
cmake_policy(VERSION 3.20)
file(READ "${TEMPLATE}" metainfo)
set(homepage "")
set(screenshots "")
if(HOMEPAGE)
  # Written into the XML as it is: an http(s) address of no character XML would read.
  if(NOT HOMEPAGE MATCHES "^https?://[A-Za-z0-9._~:/?#@+,=%-]+$")
    message(FATAL_ERROR "PALETKI_HOMEPAGE must be a plain http(s) address, not '${HOMEPAGE}'")
  endif()
  string(REGEX REPLACE "/+$" "" address "${HOMEPAGE}")
  set(homepage "  <url type=\"homepage\">${address}/</url>\n")
  string(APPEND screenshots "  <screenshots>\n")
  foreach(shot "title;The title screen and its menu;Ekran tytułowy i menu"
               "rally;A rally of a two-player match;Wymiana piłek w meczu dwóch graczy"
               "victory;The victory screen after a match;Ekran zwycięstwa po meczu")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    list(GET shot 2 polish)
    set(kind "")
    if(name STREQUAL "title")
      set(kind " type=\"default\"")
    endif()
    string(APPEND screenshots "    <screenshot${kind}>\n"
           "      <caption>${caption}</caption>\n"
           "      <caption xml:lang=\"pl\">${polish}</caption>\n"
           "      <image type=\"source\" width=\"640\" height=\"480\">${address}/screenshots/${name}.png</image>\n"
           "    </screenshot>\n")
  endforeach()
  string(APPEND screenshots "  </screenshots>\n")
endif()
string(REPLACE "@HOMEPAGE@\n" "${homepage}" metainfo "${metainfo}")
string(REPLACE "@SCREENSHOTS@\n" "${screenshots}" metainfo "${metainfo}")
file(WRITE "${OUTPUT}.new" "${metainfo}")
# Rewritten only when it changes, so that the build does not redo what depends on it.
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
