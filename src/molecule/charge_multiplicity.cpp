#include "molecule/charge_multiplicity.h"

namespace chargemultiplicity {

// Counts in long long: a typed charge of any int leaves a count an int may not hold.
std::string ElectronsText(long long n) {
    if (n == 0) return "no electrons";
    return std::to_string(n) + (n == 1 ? " electron" : " electrons");
}

// The multiplicities n electrons allow: "only 2", "1 or 3", "1, 3, 5 or 7", or for many a range.
std::string AllowedMultiplicitiesText(long long n) {
    const long long lowest = n % 2 == 0 ? 1 : 2, highest = n + 1;
    if (lowest == highest) return "only " + std::to_string(lowest);
    if ((highest - lowest) / 2 + 1 > 6)
        return std::string(lowest == 1 ? "an odd" : "an even") + " number from " + std::to_string(lowest) + " to " +
               std::to_string(highest);
    std::string s;
    for (long long m = lowest; m <= highest; m += 2)
        s += (m == lowest ? "" : m == highest ? " or " : ", ") + std::to_string(m);
    return s;
}

} // namespace chargemultiplicity

int LowestMultiplicity(int electrons) { return electrons % 2 == 0 ? 1 : 2; }

std::string ChargeMultiplicityError(int electrons, int charge, int multiplicity) {
    using namespace chargemultiplicity;
    const long long left = static_cast<long long>(electrons) - charge;
    if (left < 0)
        return "Charge " + std::to_string(charge) + " is impossible: the molecule has " + ElectronsText(electrons) +
               ", so its charge can be at most " + std::to_string(electrons) + ".";
    if (multiplicity >= 1 && multiplicity <= left + 1 && (left + 1 - multiplicity) % 2 == 0) return {};
    return "Charge " + std::to_string(charge) + " leaves " + ElectronsText(left) + ": the multiplicity can be " +
           AllowedMultiplicitiesText(left) + ", not " + std::to_string(multiplicity) + ".";
}
