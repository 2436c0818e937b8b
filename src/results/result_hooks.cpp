/*
 * Defines the single shared hook table, whose function slots start out empty.
 */
#include "results/result_hooks.h"

TResultHooks ResultHooks;
