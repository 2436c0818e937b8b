#include "results/result_hooks.h"

TReadGamessGridFunc ReadGamessGridHook = nullptr;
