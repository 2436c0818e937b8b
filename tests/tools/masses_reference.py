#!/usr/bin/python3
# Independent masses for the calculator tests, from Debian's python3-periodictable:
# average molecular masses and the lightest peaks of isotope patterns (exact mass, fraction of
# the whole pattern). Run: python3 masses_reference.py > masses_reference.txt
import itertools
import periodictable as pt

def average(formula):
    return sum(getattr(pt, el).mass * n for el, n in formula)

def pattern(formula, peaks=3):
    # Convolution of the isotope distributions, merged by mass number.
    dist = {0: (0.0, 1.0)}
    for el, n in formula:
        e = getattr(pt, el)
        isos = [(i, e[i].mass, e[i].abundance / 100.0) for i in e.isotopes if e[i].abundance > 0]
        for _ in range(n):
            new = {}
            for (a, (m, p)), (i, mi, pi) in itertools.product(dist.items(), isos):
                k = a + i
                om, op = new.get(k, (0.0, 0.0))
                w = p * pi
                new[k] = ((om * op + (m + mi) * w) / (op + w), op + w)
            dist = new
    return [dist[k] for k in sorted(dist)[:peaks]]

for name, f in [("C2H6O", [("C", 2), ("H", 6), ("O", 1)]), ("C6H6", [("C", 6), ("H", 6)]),
                ("H2O", [("H", 2), ("O", 1)]), ("C2H5F", [("C", 2), ("H", 5), ("F", 1)])]:
    print("average %s %.6f" % (name, average(f)))
for name, f in [("C6H6", [("C", 6), ("H", 6)]), ("CH2Cl2", [("C", 1), ("H", 2), ("Cl", 2)])]:
    for m, p in pattern(f):
        print("peak %s %.6f %.6f" % (name, m, p))
