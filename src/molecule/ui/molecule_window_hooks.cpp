#include "molecule/ui/molecule_window_hooks.h"

TMoleculeWindowHooks MoleculeWindowHooks;
