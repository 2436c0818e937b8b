// Element tables indexed by element index (0 the dummy atom, 1..103 H..Lr, 104 Rf, 105 Db).
#include "molecule/chem_data.h"

const std::array<std::string_view, kElementsCount> atomstypenames = {
    "X", "H", "He", "Li", "Be", "B", "C", "N", "O", "F",
    "Ne", "Na", "Mg", "Al", "Si", "P", "S", "Cl", "Ar", "K",
    "Ca", "Sc", "Ti", "V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu",
    "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",
    "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In",
    "Sn", "Sb", "Te", "I", "Xe", "Cs", "Ba", "La", "Ce", "Pr",
    "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm",
    "Yb", "Lu", "Hf", "Ta", "W", "Re", "Os", "Ir", "Pt", "Au",
    "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac",
    "Th", "Pa", "U", "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es",
    "Fm", "Md", "No", "Lr", "Rf", "Db",
};

const std::array<std::string_view, kElementsCount> GamessAtomsNames = {
    "X", "HYDROGEN", "HELIUM", "LITHIUM", "BERYLLIUM", "BORON",
    "CARBON", "NITROGEN", "OXYGEN", "FLUORINE", "NEON", "SODIUM",
    "MAGNESIUM", "ALUMINUM", "SILICON", "PHOSPHOROUS", "SULFUR", "CHLORINE",
    "ARGON", "POTASSIUM", "CALCIUM", "SCANDIUM", "TITANIUM", "VANADIUM",
    "CHROMIUM", "MANGANESE", "IRON", "COBALT", "NICKEL", "COPPER",
    "ZINC", "GALLIUM", "GERMANIUM", "ARSENIC", "SELENIUM", "BROMINE",
    "KRYPTON", "RUBIDIUM", "STRONTIUM", "YTTRIUM", "ZIRCONIUM", "NIOBIUM",
    "MOLYBDENUM", "TECHNETIUM", "RUTHENIUM", "RHODIUM", "PALLADIUM", "SILVER",
    "CADMIUM", "INDIUM", "TIN", "ANTIMONY", "TELLURIUM", "IODINE",
    "XENON", "CESIUM", "BARIUM", "LANTHANUM", "CERIUM", "PRASEODYNIUM",
    "NEODYMIUM", "PROMETHEUM", "SAMARIUM", "EUROPIUM", "GADOLINIUM", "TERBIUM",
    "DYSPROSIUM", "HOLMIUM", "ERBIUM", "THULIUM", "YTTERBIUM", "LUTETIUM",
    "HAFNIUM", "TANTALUM", "TUNGSTEN", "RHENIUM", "OSMIUM", "IRIDIUM",
    "PLATINUM", "GOLD", "MERCURY", "THALLIUM", "LEAD", "BISMUTH",
    "POLONIUM", "ASTATINE", "RADON", "FRANCIUM", "RADIUM", "ACTINIUM",
    "THORIUM", "PROTACTINIUM", "URANIUM", "NEPTUNIUM", "PLUTONIUM", "AMERICIUM",
    "CURIUM", "BERKELIUM", "CALIFORNIUM", "UNDEFINED", "UNDEFINED", "UNDEFINED",
    "UNDEFINED", "UNDEFINED", "UNDEFINED", "UNDEFINED",
};

const std::array<double, kElementsCount> MoldenCovAtomRadii = {
    1, 0.43, 0.741, 0.88, 0.55, 1.03, 0.9, 0.88, 0.88, 0.84,
    0.815, 1.17, 1.3, 1.55, 1.4, 1.25, 1.22, 1.19, 0.995, 1.53,
    1.19, 1.64, 1.67, 1.53, 1.55, 1.55, 1.54, 1.53, 1.7, 1.72,
    1.65, 1.42, 1.37, 1.41, 1.42, 1.41, 1.069, 1.67, 1.32, 1.98,
    1.76, 1.68, 1.67, 1.55, 1.6, 1.65, 1.7, 1.79, 1.89, 1.83,
    1.66, 1.66, 1.67, 1.6, 1.75, 1.87, 1.54, 2.07, 2.03, 2.02,
    2.01, 2, 2, 2.19, 1.99, 1.96, 1.95, 1.94, 1.93, 1.92,
    2.14, 1.92, 1.77, 1.63, 1.57, 1.55, 1.57, 1.52, 1.7, 1.7,
    1.9, 1.75, 1.74, 1.74, 1.88, 0.2, 0.2, 0.2, 2.1, 2.08,
    1.99, 1.81, 1.78, 1.75, 0.2, 1.71, 0.2, 0.2, 1.73, 1.7,
    1.7, 1.7, 1.7, 1.7, 1.7, 1.7,
};

const std::array<double, kElementsCount> VanRadii = {
    0.25, 0.87, 0.59, 2.9, 1.78, 1.45, 1.21, 1.03, 0.93, 0.82,
    0.73, 2.87, 2.2, 2.03, 1.75, 1.54, 1.43, 1.3, 1.18, 3.51,
    2.84, 2.61, 2.44, 2.31, 2.26, 2.11, 2.03, 1.96, 1.89, 1.83,
    1.92, 2.01, 1.82, 1.63, 1.56, 1.45, 1.35, 3.62, 3.02, 2.83,
    2.62, 2.5, 2.34, 2.25, 2.13, 2.05, 1.69, 1.93, 1.93, 2.09,
    1.97, 1.88, 1.77, 1.68, 1.59, 3.91, 3.41, 3.14, 3.09, 3.04,
    3.15, 3.11, 3.07, 3.03, 2.86, 2.94, 2.9, 2.87, 2.83, 2.79,
    2.76, 2.8, 2.53, 2.36, 2.23, 2.13, 2.04, 1.97, 1.87, 1.8,
    1.79, 1.96, 1.89, 1.95, 1.89, 1.82, 1.74, 3.65, 3.37, 3.18,
    3.18, 2.94, 3.01, 2.92, 2.9, 2.86, 2.84, 2.83, 2.74, 2.7,
    2.88, 2.63, 2.6, 3, 3, 3,
};

const std::array<bool, kElementsCount> AtomIsMetal = {
    false, false, false, false, false, false, false, false, false, false,
    false, true, true, false, false, false, false, false, false, true,
    true, true, true, true, true, true, true, true, true, true,
    true, false, false, false, false, false, false, true, true, true,
    true, true, true, true, true, true, true, true, true, false,
    false, false, false, false, false, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    true, false, false, false, false, false, false, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true,
};

const std::array<bool, kElementsCount> AtomIsTransMetal = {
    false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, false, false, false, false, false, false,
    false, true, true, true, true, true, true, true, true, true,
    true, false, false, false, false, false, false, false, false, true,
    true, true, true, true, true, true, true, true, true, false,
    false, false, false, false, false, false, false, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true,
    true, false, false, false, false, false, false, false, false, true,
    true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true,
};
