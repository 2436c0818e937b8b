/*
 * Computes ideal-gas thermochemistry from mass, moments of inertia, frequencies and multiplicity,
 * and writes it as a text report. ComputeThermFunc checks the input, adds up translational,
 * rotational, vibrational and electronic parts per mole in J, then joins them with the electronic
 * energy in hartree to get energy, enthalpy and Gibbs energy. Units chosen by the user matter only
 * at output, through the factors that UnitsOf returns. The report's columns are fixed positions
 * shared by titles and numbers, so both have to change together.
 */
#include "molecule/thermochemistry.h"

#include <cmath>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/point_group.h"
#include "molecule/isotopes.h"

constinit const std::array<const char*, 6> ThermRecountUnitsNames = {
    "Joule/(Mol*K) for S", "Cal/(Mol*K) for S", "kJoule/Mol (multiply S by T)", "kCal/Mol (multiply S by T)",
    "A.U. / particle (multiply S by T)", "EV / particle (multiply S by T)"};

namespace thermo {

using LD = long double;

// SI constants in long double: the translational entropy cubes Planck's constant, and the products
// of such small numbers need the precision and range.
constexpr LD Boltzmann = 1.380649e-23L;      // J/K
constexpr LD GasConst = 8.31446261815324L;   // J/(mol K)
constexpr LD Planck = 6.62607015e-34L;       // J s
constexpr LD LightSpeed = 299792458.0L;      // m/s
constexpr LD TwoPi = 6.28318530717958647702561791881L;
constexpr LD EightPi2 = 78.9568352087148689552598135322L;
constexpr LD Pi = TwoPi / 2;
// One hartree in kJ/mol, kcal/mol and eV. Energies in J/mol become hartree through 0.001 /
// HartreeKJ.
constexpr LD HartreeKJ = 2625.499748L;
constexpr LD HartreeKCal = 627.5095L;
constexpr LD HartreeEV = 27.2114214632408L;
constexpr LD CalJ = 4.184L;

// There are two ways into the shown energy unit: ef for values held in J/mol, hf for values held
// in hartree. In kJ/mol, 2625499.748 J/mol times 0.001 and 1 hartree times 2625.499748 agree.
// Mixing them up changes a result by a factor of millions.
struct TUnits {
    std::string e, s;  // energy and entropy unit texts
    LD ef, sf, hf;     // energy (per J/mol), entropy (per J/(mol K)) and hartree factors
    bool timest;       // entropy shown multiplied by T
};

// The entropy factor includes t where the unit is an energy: 200 J/(mol K) at 298.15 K shows as
// 59.63 kJ/mol, but as 47.80 in Cal/(Mol*K). The same factor serves heat capacity.
TUnits UnitsOf(tthermrecountunits u, LD t) {
    switch (u) {
    case truJouleMolK: return {"KJoule/Mol", "Joule/(Mol*K)", 0.001L, 1, HartreeKJ, false};
    case truCalMolK: return {"KCal/Mol", "Cal/(Mol*K)", 1 / 4184.0L, 1 / CalJ, HartreeKCal, false};
    case truJouleMol: return {"KJoule/Mol", "kJoule/Mol", 0.001L, t * 0.001L, HartreeKJ, true};
    case truCalMol: return {"KCal/Mol", "kCal/Mol", 1 / 4184.0L, t * 0.001L / CalJ, HartreeKCal, true};
    // hf is exactly 1 for hartree alone, and EnergyQuantity and FunctionQuantity recognise the
    // unit by it.
    case truau:
        return {"Hartree/particle", "Hartree/particle", 0.001L / HartreeKJ, t * 0.001L / HartreeKJ, 1, true};
    case truEV:
        return {"EV/particle", "EV/particle", 0.001L * HartreeEV / HartreeKJ, t * 0.001L * HartreeEV / HartreeKJ,
                HartreeEV, true};
    }
    // An unlisted value falls back to joules; that case returns at once, so the call does not
    // recurse further.
    return UnitsOf(truJouleMolK, t);
}

std::string F(LD v) { return FloatToStr(static_cast<double>(v)); }

// A number of the report to the decimals of its quantity.
std::string Shown(LD v, TShownQuantity q) { return ShownValueText(static_cast<double>(v), q); }
// An averaged atomic mass (amu) to at most the 6 decimals of the isotope table it comes from.
std::string MassText(double amu) {
    // Trailing zeros go only when there is a decimal point, as they would otherwise be digits of a
    // whole number: 12.000000 becomes 12 and 1.007940 becomes 1.00794.
    std::string s = FloatToStrF(amu, ffFixed, 18, 6);
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}
// A value of an SI constant's size (kg, kg m2) to 6 significant digits.
std::string Significant(LD v) { return FloatToStrF(static_cast<double>(v), ffGeneral, 6, 0); }

// Energies in hartree to 8 decimals, in other units (and thermochemical functions) to 4.
TShownQuantity EnergyQuantity(const TUnits& u) { return u.hf == 1 ? TShownQuantity::Hartree : TShownQuantity::EnergyUnits; }
// Heat capacity and entropy: hartree when multiplied by T in hartree, else to 4 decimals.
TShownQuantity FunctionQuantity(const TUnits& u) {
    return u.timest && u.hf == 1 ? TShownQuantity::Hartree : TShownQuantity::EnergyUnits;
}

// The line with a column's title at col, or two blanks after the line where it reaches col (the
// titles in "Hartree/particle" are longer than their columns).
std::string WithTitleAt(const std::string& line, const std::string& title, int col) {
    return AddSpacesToString(line + "  ", col) + title;
}

// label with the number's "." on column col.
std::string At(const std::string& label, LD v, TShownQuantity q, int col) {
    return InsertDigitToStr(label, Shown(v, q), col);
}

} // namespace thermo

// Group numbers start at -1, so the table is read one place on: -1 takes entry 0. The two linear
// groups lie outside the table and have fixed values. For any other number the result is -1, which
// ComputeThermFunc reports as spherical symmetry and computes with a divisor of 1.
int TThermDataCalculator::SigmaOfGroup(int groupnum) {
    if (groupnum >= -1 && groupnum < kPointGroupsCount) return AllPointGroupSigmas[static_cast<size_t>(groupnum + 1)];
    if (groupnum == kGroupCinfv) return 1;
    if (groupnum == kGroupDinfh) return 2;
    return -1;
}

// Returns the first problem found, or an empty text. The tests are written as !(x > 0) so that NaN
// fails too, since these values end up in logarithms or divisors.
std::string TThermDataCalculator::InputProblem() const {
    if (!(FTemterK > 0)) return "The temperature must be positive.";
    if (!(FPressurePa > 0)) return "The pressure must be positive.";
    if (FMultiplicity < 1) return "The multiplicity must be positive.";
    if (!(FMasskg > 0)) return "The molecular mass must be positive.";
    if (!FIsSingleAtom) {
        // A linear molecule needs only the y moment, the one its entropy formula uses; a single
        // atom has no rotation and skips the test.
        const bool bad = FIsLinear ? !(FIvaluesSi.y > 0) : !(FIvaluesSi.x > 0 && FIvaluesSi.y > 0 && FIvaluesSi.z > 0);
        if (bad) return "The moments of inertia must be positive.";
    }
    return {};
}

// Appends the report to outstrlist without clearing it and leaves the Gibbs energy in
// FComputedData. The return value is the vibrational entropy in J/(mol K), whatever recunits says.
// Bad input throws before any line is written.
double TThermDataCalculator::ComputeThermFunc(std::vector<std::string>& outstrlist, tthermrecountunits recunits,
                                              bool briefout) {
    using namespace thermo;
    // Reset before the check, so that a throw does not leave the result of an earlier run behind.
    FComputedData = {};
    if (const std::string problem = InputProblem(); !problem.empty()) throw EQuorvantaError(problem);
    const LD t = FTemterK, p = FPressurePa, m = FMasskg, r = GasConst, rt = GasConst * FTemterK, kt = Boltzmann * t;
    const int sigma = SigmaOfGroup(FPointGroupFullNum);
    const LD sig = sigma > 0 ? sigma : 1;
    const TUnits u = UnitsOf(recunits, t);
    const TShownQuantity eq = thermo::EnergyQuantity(u), fq = thermo::FunctionQuantity(u);
    std::vector<std::string>& out = outstrlist;

    // Electronic and translational.
    const LD sel = r * std::log(static_cast<LD>(FMultiplicity));
    // Entropy of an ideal gas, with the volume per particle written as kt / p: ten times the
    // pressure lowers it by R ln 10 = 19.14 J/(mol K).
    const LD str = r * (std::log(std::pow(TwoPi * m, 1.5L) * std::pow(kt, 2.5L) / (Planck * Planck * Planck * p)) + 2.5L);
    // Heat capacity at constant volume; the R*T that leads from energy to enthalpy is added later,
    // in h.
    const LD ctr = 1.5L * r, etr = 1.5L * rt;
    // Rotational.
    LD srot = 0, crot = 0, erot = 0;
    if (!FIsSingleAtom) {
        if (FIsLinear) {
            // Two rotational axes give R and RT. The symmetry number divides inside the logarithm,
            // so sigma = 2 lowers the entropy by R ln 2 = 5.76 J/(mol K).
            srot = r * (std::log(EightPi2 * static_cast<LD>(FIvaluesSi.y) * kt / (Planck * Planck * sig)) + 1);
            crot = r;
            erot = rt;
        } else {
            const LD iprod = static_cast<LD>(FIvaluesSi.x) * FIvaluesSi.y * FIvaluesSi.z;
            // The powers of 2 and Pi are sqrt(Pi) * (8 Pi^2)^1.5 multiplied out: one factor 8 Pi^2
            // kt / h^2 for each of the three axes, under a common square root.
            srot = r * (std::log(std::pow(2.0L, 4.5L) * std::pow(Pi, 3.5L) * std::pow(kt, 1.5L) * std::sqrt(iprod) /
                                 (Planck * Planck * Planck * sig)) +
                        1.5L);
            crot = 1.5L * r;
            erot = 1.5L * rt;
        }
    }
    // Vibrational.
    struct TModeTerms {
        int num;
        LD nu, e, c, s;
    };
    std::vector<TModeTerms> modes;
    LD evib = 0, zpe = 0, cvib = 0, svib = 0;
    int negatives = 0;
    for (const FreqsArrData& f : FFrequencies) {
        LD nu = f.freqval;
        // Counted on the value as read, before the threshold can raise it, so that the report can
        // still mention it.
        if (nu < 0) ++negatives;
        // With a threshold of 100, both -50 and 30 become 100 while 1500 stays. Without one, -50
        // is left out and 30 is used as it is.
        if (FUseFreqsThreshold && nu < FFreqsThreshold) nu = FFreqsThreshold;
        // A zero frequency would make ex - 1 zero and divide by it below.
        if (std::fabs(nu) <= 1e-10L || nu < 0) continue;
        // The factor 100 turns cm^-1 into 1/m. For 1000 cm^-1 theta is about 1438.8 K, so x is
        // about 4.83 at 298.15 K.
        const LD eps = nu * 100 * Planck * LightSpeed, theta = eps / Boltzmann, x = eps / kt;
        const LD ex = std::exp(x), emx = std::exp(-x);
        // The 0.5 puts the zero point energy into mt.e, so evib already contains it; zpe is summed
        // for its own line in the report and must not be added again. The heat capacity is written
        // with exp(-x), since at large x the form with exp(x) would divide infinity by infinity.
        TModeTerms mt{f.outfnum, nu, r * theta * (1 / (ex - 1) + 0.5L), r * x * x * emx / ((1 - emx) * (1 - emx)),
                      r * x / (ex - 1) - r * std::log(1 - emx)};
        zpe += 0.5L * r * theta;
        evib += mt.e;
        cvib += mt.c;
        svib += mt.s;
        modes.push_back(mt);
    }
    const LD eth = etr + erot + evib, ctot = ctr + crot + cvib, stot = str + srot + svib + sel;
    // Units change here: eth is in J/mol, while etot, h and g are in hartree and include the
    // electronic energy.
    const LD etot = eth * 0.001L / HartreeKJ + FElEnergyh;
    const LD h = etot + rt * 0.001L / HartreeKJ;
    // For stot = 200 J/(mol K) at 298.15 K the subtracted term is 59.63 kJ/mol, or 0.0227 hartree.
    const LD g = h - stot * t * 0.001L / HartreeKJ;
    FComputedData = {true, g};

    out.push_back("Thermochemistry computation at T=" + F(t) + " K, P=" + F(p) + " Pa");
    // The group and symmetry number the rotational entropy used, in the brief report too.
    const std::string symmetryline = sigma < 0 ? std::string("Spherical symmetry")
                                               : "Symmetry number (sigma): " + IntToStr(sigma) + " (" +
                                                     GetAnyPointGroupName(FPointGroupFullNum) + ")";
    // The full report writes this line further down, between the mass and the moments.
    if (briefout && !FIsSingleAtom) out.push_back(symmetryline);
    if (!briefout) {
        out.push_back("");
        out.push_back("Atomic masses and coordinates:");
        EnsureIsotopesDataLoaded();
        for (size_t i = 0; i < FAtomTypes.size(); ++i) {
            const int e = FAtomTypes[i];
            // These averaged masses are for display: the formulas above use FMasskg and
            // FIvaluesSi. An element number outside the table shows as 0.
            std::string line = MassText(e >= 0 && e < kElementsCount ? IsotopesData[static_cast<size_t>(e)].AverMass() : 0.0);
            const TVect c = i < FCoords.size() ? FCoords[i] : TVect{};
            line = InsertDigitToStr(line, Shown(c.x, TShownQuantity::Angstrom), 20);
            line = InsertDigitToStr(line, Shown(c.y, TShownQuantity::Angstrom), 40);
            line = InsertDigitToStr(line, Shown(c.z, TShownQuantity::Angstrom), 60);
            out.push_back(line);
        }
        out.push_back("");
        out.push_back("Molecular mass in kg: " + Significant(m));
        out.push_back("");
        out.push_back(FUseCustomAtomMasses ? "The rotational entropy was computed using custom masses of atoms"
                                           : "The rotational entropy was computed with masses of atoms corresponding "
                                             "to most abundant isotopes (e.g. 12.00 for C)");
        out.push_back("");
        out.push_back(symmetryline);
        out.push_back("");
        out.push_back("Moments of inertia: Ixx=" + Significant(FIvaluesSi.x) + " ;Iyy=" + Significant(FIvaluesSi.y) +
                      " ;Izz=" + Significant(FIvaluesSi.z) + " (in SI)");
    }
    out.push_back("");
    out.push_back("Multiplicity: " + IntToStr(FMultiplicity));
    const std::string cpart = (u.timest ? "C*T, " : "C, ") + u.s;
    const std::string spart = (u.timest ? "S*T, " : "S, ") + u.s;
    if (!briefout) {
        out.push_back("");
        out.push_back("Vibrational components of energy, heat capacity and entropy:");
        out.push_back("");
        // Title columns 50 and 74 match the padding of the rows below; modes that were skipped
        // have no row, so the numbers in the first column can have gaps.
        out.push_back(WithTitleAt(WithTitleAt("I    Frequency i, cm^-1   E(Thermal), " + u.e, cpart, 50), spart, 74));
        for (const TModeTerms& mt : modes)
            out.push_back(AddSpacesToString(AddSpacesToString(AddSpacesToString(AddSpacesToString(IntToStr(mt.num + 1), 8) +
                                                                                    Shown(mt.nu, TShownQuantity::Wavenumber), 26) +
                                                                  Shown(mt.e * u.ef, eq), 50) +
                                                Shown(mt.c * u.sf, fq), 74) +
                          Shown(mt.s * u.sf, fq));
        if (negatives > 0) {
            out.push_back("");
            out.push_back("This job contains " + IntToStr(negatives) + " negative frequencies.");
            out.push_back(FUseFreqsThreshold
                              ? "They were increased to the specified threshold of " + F(FFreqsThreshold) + " cm-1"
                              : std::string("They were excluded from the sum for Svib."));
        }
        out.push_back("");
        out.push_back(WithTitleAt(WithTitleAt("             E (Thermal), " + u.e, cpart, 49), spart, 79));
        // No electronic energy or heat capacity: zeros in the form of the other rows' numbers.
        out.push_back(At(At(At("Electronic", 0, eq, 20), 0, fq, 50), sel * u.sf, fq, 80));
        // Takes J/mol and J/(mol K) and converts on output. Decimal points fall on columns 20, 50
        // and 80.
        auto row = [&](const std::string& label, LD e, LD c, LD s) {
            out.push_back(At(At(At(label, e * u.ef, eq, 20), c * u.sf, fq, 50), s * u.sf, fq, 80));
        };
        row("Translational", etr, ctr, str);
        row("Rotational         ", erot, crot, srot);
        row("Vibrational         ", evib, cvib, svib);
        // This energy is the thermal part without the electronic energy, while the entropy
        // includes the electronic share.
        row("Total         ", eth, ctot, stot);
    }
    out.push_back("");
    // In this block FElEnergyh, etot and h are in hartree and take hf; zpe, eth and rt are in
    // J/mol and take ef.
    out.push_back(At("SCF energy from file, " + u.e, FElEnergyh * u.hf, eq, 80));
    out.push_back(At("Zero point energy, " + u.e, zpe * u.ef, eq, 80));
    out.push_back(At("Thermal correction to energy (tr. + rot. + vibr), " + u.e, eth * u.ef, eq, 80));
    out.push_back(At("Total thermal energy, " + u.e, etot * u.hf, eq, 80));
    out.push_back(At("R*T, " + u.e, rt * u.ef, eq, 80));
    out.push_back(At("Total enthalpy H (E(tot. therm.) + R*T), " + u.e, h * u.hf, eq, 80));
    // Stays in calories per kelvin for any choice of recunits.
    out.push_back(At("Total entropy S, Cal/(Mol*K)", stot / CalJ, TShownQuantity::EnergyUnits, 80));
    const std::string sep(99, '_');
    // In hartree this line would repeat the one between the separators.
    if (recunits != truau) out.push_back(At("Total Gibbs energy G (H-T*S), " + u.e, g * u.hf, eq, 80));
    out.push_back(sep);
    out.push_back(At("Total Gibbs energy G (H-T*S), Hartree/particle", g, TShownQuantity::Hartree, 80));
    out.push_back(sep);
    // The Gibbs energy depends on temperature and pressure, so a difference says something only
    // when both agree, here within 1e-6 K and 1e-3 Pa.
    const bool sameconditions = std::fabs(static_cast<double>(FTemterK - FGEnFromFileTemperK)) < 1e-6 &&
                                std::fabs(static_cast<double>(FPressurePa - FGEnFromFilePressurePa)) < 1e-3;
    if (FHasGEnFromFileh && !sameconditions)
        out.push_back("The Gibbs energy from file is for " + FloatToStr(static_cast<double>(FGEnFromFileTemperK)) +
                      " K and " + FloatToStr(static_cast<double>(FGEnFromFilePressurePa / 101325)) +
                      " atm: it is compared at those conditions only.");
    if (FHasGEnFromFileh && sameconditions) {
        const LD d = g - FGEnFromFileh;
        // The percentage is relative to the signed file value, so its sign can differ from that of
        // the difference: -99 against -100 gives +1 and -1%. A file value of 0 shows 0% instead of
        // dividing by it.
        out.push_back(At("Difference between our Gibbs energy and the one from file, " + u.e, d * u.hf, eq, 80) + " (" +
                      Shown(FGEnFromFileh != 0 ? d * 100 / FGEnFromFileh : 0, TShownQuantity::Occupancy) + "%)");
    }
    return static_cast<double>(svib);
}
