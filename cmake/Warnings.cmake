# One place for the warning set, so every target is held to the same standard (also the
# font converters when they are built on their own for a cross build).
add_library(paletki_warnings INTERFACE)
target_compile_options(paletki_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                  -Wold-style-cast -Wcast-align)
# Off by default, so that a player's newer or older compiler with warnings of its own still
# builds the game; test.sh (and with it CI) turns it on, so no warning slips in.
option(PALETKI_WERROR "Treat compiler warnings as errors" OFF)
if(PALETKI_WERROR)
  target_compile_options(paletki_warnings INTERFACE -Werror)
endif()
