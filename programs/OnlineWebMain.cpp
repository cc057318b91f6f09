// The game in a browser page, in a room (the page passes "create CODE" or "join CODE
// [TOKEN]"): online play's build of the page's program (online/web/).
#include "online/web/OnlinePage.h"

int main(int argc, char** argv) {
  return online::web::RunOnline(argc - 1, argv + 1);
}
