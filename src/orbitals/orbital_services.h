#pragma once
// Installs the orbital and basis-set factories of the results core, so that
// every new step holds an orbital set list and every new job a basis set.
void InstallOrbitalServices();
