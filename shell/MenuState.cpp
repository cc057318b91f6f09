/*
 * Defines the one Menu object that both menus work on.
 */
#include "shell/MenuState.h"

MenuState Menu;
