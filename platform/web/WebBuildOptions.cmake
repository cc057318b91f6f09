# The web build's options for every target of it (included by the top-level CMakeLists.txt
# before any target): what a first visit downloads is the page's start-up, so the game is
# built for size. The whole program is optimised at the link (-flto), which also turns the
# virtual calls with one implementation in the program into direct calls
# (-fwhole-program-vtables): ASYNCIFY then sees the game's waits through plain calls and
# instruments little besides them; the virtual functions that nothing calls are left out
# (-fvirtual-function-elimination), and so is every static object's destructor (nothing is
# torn down in a page: -fno-c++-static-destructors). No exceptions and no RTTI: nothing in the page catches an
# exception (a broken promise of a caller ends the program at once), and nothing asks a type.
# emcc's -Oz alone also keeps the compiler from inlining any function not marked inline, so
# small accessors stay calls of their own, which costs more than it saves here.
add_compile_options(-Oz -finline-functions -flto -fwhole-program-vtables -fvisibility=hidden -fno-exceptions -fno-rtti
                    -fno-c++-static-destructors -fvirtual-function-elimination)
add_link_options(-Oz -flto -fwhole-program-vtables -fvirtual-function-elimination)
