/*
 * Reads a range of Molden text into one job. ReadMolDen runs TMoldenReader::Read, which finds
 * sections by bracketed name, settles the atom count and then fills geometries, basis, orbitals,
 * steps and modes. The atom count is shared: the step and mode readers size their blocks by it.
 * ReadGeometries must precede ReadGeoConv, which locates its tables from the number of steps. The
 * other functions recognise such files and register the reader.
 */
#include "readers/molden_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "orbitals/basis_set.h"
#include "orbitals/orbital_list.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/file_kind_registry.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"
#include "orbitals/orbital_table_readers.h"

namespace moldenread {

constexpr double BohrToAngs = 0.529177249;

std::string LowerLine(const TParserList& list, int l) { return gamtext::Lower(list.LineView(l)); }

std::string UnitsName(bool au) { return au ? "AU" : "Angs"; }

// Number of a word, raising the tolerant parser's error when it is not one.
double WordNumber(std::string_view w) { return FreeStrToFloat(w); }

// Covers the lines first to last, both inclusive. The atomcount is 0 until Read has measured the
// atom block, and the atom loops do nothing before that.
struct TMoldenReader {
    TJobData& job;
    const TParserList& list;
    int first;
    int last;
    int atomcount = 0;

    // The first line of the range holding "[" + name + "]" (name in lower case), or -1.
    int FindSection(std::string_view name, int from, int to) const {
        // The brackets must touch the name on both sides, so "atoms" finds "[Atoms] AU" but not
        // "[N_Atoms]".
        const std::string key = "[" + std::string(name) + "]";
        for (int l = std::max(from, 0); l <= to; ++l)
            if (list.LineView(l).find('[') != std::string_view::npos && LowerLine(list, l).find(key) != std::string::npos)
                return l;
        return -1;
    }

    // One position per line from `from` on (atomcount lines), the last three
    // words; with `withelements` fatoms becomes the elements of the word before
    // them. Without a geometry only the elements are taken.
    void ReadAtomsAndCoords(TStepGeometry* g, int from, bool bohr, bool withelements) {
        // Emptied here so that a second call replaces the elements instead of doubling them.
        if (withelements) job.fatoms.Clear();
        for (int i = 0; i < atomcount; ++i) {
            const int l = from + i;
            // Counting from the end copes with extra leading columns: in "O 1 8 0.0 0.0 0.2" the
            // last three words are the position and the 8 before them gives the element.
            const std::vector<std::string_view> w = SeekStringViews(list.LineView(l));
            if (w.size() < 3) throw EQuorvantaError("'' is not a valid floating point value");
            const size_t n = w.size();
            TVect v{WordNumber(w[n - 3]), WordNumber(w[n - 2]), WordNumber(w[n - 1])};
            if (bohr) v = {v.x * BohrToAngs, v.y * BohrToAngs, v.z * BohrToAngs};
            if (g) {
                g->Add(v);
                g->AddSourceLine(l, list);
            }
            // A line of three numbers has no element word; the 0 keeps fatoms in step with the
            // positions.
            if (withelements) job.fatoms.Add(n >= 4 ? SafeGetAtomCharge(std::string(w[n - 4])) : 0);
        }
    }

    void ReadAtomsOnly(int from) {
        job.fatoms.Clear();
        for (int i = 0; i < atomcount; ++i) job.fatoms.Add(GetAtomCharge(FirstString(list.LineView(from + i))));
    }

    // Reads headers whose bracket is followed by a digit, and the flags add up over the lines.
    // [5D] sets d, f and g at once, [5D10F] sets only d, and [5D7F] sets d and f, from which g
    // follows. has11h needs those three.
    void DetermineInternalFunctions(TBasisData& basis) const {
        TInternalFuncsRec& f = basis.FInternalFuncs;
        f = TInternalFuncsRec{};
        for (int l = first; l <= last; ++l) {
            if (list.LineView(l).find('[') == std::string_view::npos) continue;
            const std::string s = LowerLine(list, l);
            const size_t b = s.find('[');
            if (b == std::string::npos || b + 1 >= s.size() || !IsDigitChar(s[b + 1])) continue;
            const size_t e = s.find(']', b);
            const std::string t = s.substr(b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
            if (t == "5d") {
                f.has5d = f.has7f = f.has9g = true;
            } else {
                if (t.find("5d") != std::string::npos) f.has5d = true;
                if (t.find("7f") != std::string::npos) f.has7f = true;
                if (t.find("9g") != std::string::npos) f.has9g = true;
                if (f.has5d && f.has7f && t.find("9g") == std::string::npos) f.has9g = true;
            }
            f.has11h = f.has5d && f.has7f && f.has9g;
        }
    }

    // The atom block from its first line: its end (exclusive) by the column of the first ".".
    int AtomBlockEnd(int atomline) const {
        const std::string_view fl = list.LineView(atomline);
        const size_t p = fl.find('.');
        if (p == std::string_view::npos) return last + 1;
        int end = -1;
        for (int l = atomline + 1; l <= last; ++l)
            if (gamtext::Ch(list.LineView(l), int(p) + 1) != '.') {
                end = l;
                break;
            }
        if (end < 0) return last + 1;
        // A point elsewhere in that line suggests numbers that are merely out of line, so the
        // block is measured again by exactly three points per line.
        if (list.LineView(end).find('.') != std::string_view::npos) {
            for (int l = atomline; l <= last; ++l)
                if (CharsCountInString(list.LineView(l), '.') != 3) return l;
            return last + 1;
        }
        return end;
    }

    void Read();
    void ReadSCFConv(TStepGeometry& orbgeom);
    bool ReadGeometries(int header);
    void ReadGeoConv();
    void ReadModes();
};

void TMoldenReader::ReadSCFConv(TStepGeometry& orbgeom) {
    const int h = FindSection("scfconv", first, last);
    if (h < 0) return;
    const std::vector<std::string> w = SeekStrings(list.LineView(h + 1));
    int cycles = 0;
    // A line ending in "1 through 12" gives 12 - 1 + 1 = 12 cycles. With fewer than three words
    // cycles stays 0 and nothing is stored.
    if (w.size() > 2) cycles = StrToInt(w[w.size() - 1]) - StrToInt(w[w.size() - 3]) + 1;
    // The last value stands on line h + 1 + cycles, so a table running past the range is dropped
    // whole.
    if (cycles <= 0 || h + 1 + cycles > last) return;
    TDoubleArray values;
    for (int i = 0; i < cycles; ++i) {
        values.Add(StrToFloat(CuttenStringView(list.LineView(h + 2 + i))));
        orbgeom.AddSourceLine(h + 2 + i, list);
    }
    orbgeom.SetSCFCycles(&values);
}

// The blocks of a [GEOMETRIES] XYZ section; false when an atom count differs
// (the steps read before it are kept).
bool TMoldenReader::ReadGeometries(int header) {
    int l = header + 1;
    bool complete = true;
    while (l <= last) {
        const std::string_view s = list.LineView(l);
        int n = 0;
        if (s.find('[') != std::string_view::npos || !TryStrToInt(CuttenStringView(s), n)) break;
        if (n != atomcount) {
            job.FSignificantReadError = true;
            complete = false;
            break;
        }
        if (l + 1 + n > last) break;
        TStepGeometry& g = *job.AddStep();
        g.Name = std::string(list.LineView(l + 1));
        for (int i = 0; i < n; ++i) {
            const std::vector<std::string_view> w = SeekStringViews(list.LineView(l + 2 + i));
            if (w.size() < 3) throw EQuorvantaError("'' is not a valid floating point value");
            g.Add({WordNumber(w[w.size() - 3]), WordNumber(w[w.size() - 2]), WordNumber(w[w.size() - 1])});
        }
        g.AddSourceLineStrip(list, l + 1, l + 1 + n);
        const std::string name = gamtext::Lower(g.Name);
        if (name.find("scf") != std::string::npos) {
            // The last word of the name is tried as the energy; a Fortran exponent such as
            // "-7.6d+01" is rewritten as "-7.6e+01" before parsing.
            std::string e = LastString(name);
            for (char& c : e)
                if (c == 'd') c = 'e';
            double v = 0;
            if (TryStrToFloat(e, v)) {
                g.FEnergy = v;
                g.FHasEnergy = true;
            }
        }
        l += 2 + n;
    }
    if (job.GeometriesCount() > 0) {
        job.SetScanCount(1);
        job.fScanBorders[0].name = std::string(CuttenStringView(list.LineView(header)));
        job.fScanBorders[0].firstgeometry = 0;
        job.fScanBorders[0].lastgeometry = job.GeometriesCount() - 1;
        // Read has marked frequency jobs already; they become jtoptfreq here, a type for which it
        // still reads the modes.
        job.ftype = job.ftype == jtfreq ? jtoptfreq : jtopt;
    }
    return complete;
}

void TMoldenReader::ReadGeoConv() {
    const int h = FindSection("geoconv", first, last);
    if (h < 0) return;
    const int steps = job.GeometriesCount();
    auto number = [](std::string_view s, double& v) {
        std::string t = gamtext::Lower(CuttenStringView(s));
        for (char& c : t)
            if (c == 'd') c = 'e';
        return TryStrToFloat(t, v);
    };
    // Energies given here replace those from the step names; an unreadable one leaves the step
    // unchanged.
    if (LowerLine(list, h + 1).find("energy") != std::string::npos)
        for (int i = 0; i < steps; ++i) {
            double v = 0;
            if (number(list.LineView(h + 2 + i), v)) {
                job.Step(i)->FEnergy = v;
                job.Step(i)->FHasEnergy = true;
                job.Step(i)->AddSourceLine(h + 2 + i, list);
            }
        }
    const int mf = h + steps + 2;
    // Without this heading the rms table is not tried either, as its place is counted from here.
    if (LowerLine(list, mf).find("max-force") == std::string::npos) return;
    for (int i = 0; i < steps; ++i) {
        double v = 0;
        if (number(list.LineView(mf + 1 + i), v)) {
            job.Step(i)->FMaxGradient = v;
            job.Step(i)->FHasMaxRMSGradient = true;
        }
    }
    const int rf = mf + steps + 1;
    if (LowerLine(list, rf).find("rms-force") == std::string::npos) return;
    for (int i = 0; i < steps; ++i) {
        double v = 0;
        if (number(list.LineView(rf + 1 + i), v)) {
            job.Step(i)->FRMSGradient = v;
            job.Step(i)->FHasMaxRMSGradient = true;
        }
    }
}

// Joins sections by mode number: vectors from [FR-NORM-COORD], frequencies from [FREQ] and, where
// present, intensities from [INT]. Without the first two no mode is added.
void TMoldenReader::ReadModes() {
    const int fh = FindSection("freq", first, last);
    if (fh < 0) return;
    const int nh = FindSection("fr-norm-coord", fh, last);
    if (nh < 0) return;
    const int ih = FindSection("int", fh, last);
    for (int l = nh + 1; l <= last; ++l) {
        const std::string s = LowerLine(list, l);
        if (s.find('[') != std::string::npos) break;
        if (s.find("vibration") == std::string::npos) continue;
        TFreqGeometry& m = *job.AddMode();
        // Zero-based number of the mode just added, used as the line offset in the other sections:
        // the third mode has i = 2 and its frequency on line fh + 3.
        const int i = job.FrequenciesCount() - 1;
        for (int a = 0; a < atomcount && l + 1 + a <= last; ++a) {
            const std::vector<std::string_view> w = SeekStringViews(list.LineView(l + 1 + a));
            double x = 0, y = 0, z = 0;
            if (w.size() < 3 || !TryStrToFloatFree(w[w.size() - 3], x) || !TryStrToFloatFree(w[w.size() - 2], y) ||
                !TryStrToFloatFree(w[w.size() - 1], z)) {
                // A zero vector takes the place of an unreadable one, so later vectors keep
                // matching their atoms.
                x = y = z = 0;
                job.FSignificantReadError = true;
            }
            m.Add({x, y, z});
        }
        m.AddSourceLineStrip(list, l, l + atomcount);
        const std::string_view fl = list.LineView(fh + 1 + i);
        double f = 0;
        m.FFreq = TryStrToFloat(CuttenStringView(fl), f) ? f : 0;
        m.AddSourceLine(fh + 1 + i, list);
        m.Description.Add("[FREQ]       " + std::string(fl));
        if (ih >= 0) {
            const std::vector<std::string_view> w = SeekStringViews(list.LineView(ih + 1 + i));
            double v = 0;
            if (!w.empty() && TryStrToFloatFree(w[0], v)) {
                m.FIRInten = v;
                m.Description.Add("[IR INT]     " + FloatToStr(v));
            }
            if (w.size() > 1 && TryStrToFloatFree(w[1], v)) {
                m.FRamAct = v;
                m.Description.Add("[RAM INT]     " + FloatToStr(v));
            }
        }
        // Skips the vectors, so that the loop's increment lands on the next heading.
        l += atomcount;
    }
    job.UpdateFreqsNames();
}

void TMoldenReader::Read() {
    const int mf = FindSection("molden format", first, last);
    if (mf >= 0) job.AddSourceLine(list, mf);
    const int title = FindSection("title", first, last);
    if (title >= 0)
        for (int l = title + 1; l <= last; ++l) {
            const std::string_view s = list.LineView(l);
            // The title ends at a blank line or at the next bracketed header.
            if (!StringFilled(s) || (s.find('[') != std::string_view::npos && s.find(']') != std::string_view::npos)) break;
            job.fdescription.Add(s);
        }
    const int atoms = FindSection("atoms", first, last);
    const int frcoord = FindSection("fr-coord", first, last);
    const int geoms = FindSection("geometries", first, last);
    if (atoms < 0 && frcoord < 0 && geoms < 0) return;
    if (frcoord >= 0) job.ftype = jtfreq;
    // Bohr is the default; only "angs" in the [Atoms] header turns it off.
    const bool bohr = atoms < 0 || LowerLine(list, atoms).find("angs") == std::string::npos;
    int atomline = atoms >= 0 ? atoms + 1 : frcoord >= 0 ? frcoord + 1 : -1;
    if (atomline < 0) {
        // With steps alone, the first atom line is known by its shape, four words with three
        // points, which the count line lacks.
        for (int l = geoms + 1; l <= geoms + 5 && l <= last; ++l) {
            const std::string_view s = list.LineView(l);
            if (StringsCountInString(s) == 4 && CharsCountInString(s, '.') == 3) {
                atomline = l;
                break;
            }
        }
        if (atomline < 0) return;
    }
    const int blockend = AtomBlockEnd(atomline);
    atomcount = blockend - atomline;
    int nat = FindSection("natom", first, last);
    if (nat < 0) nat = FindSection("n_atoms", first, last);
    if (nat >= 0) {
        int n = 0;
        // A stated count overrules the measured one, but not beyond the number of lines in the
        // range, so a wild number cannot drive the atom loops.
        if (TryStrToInt(CuttenStringView(list.LineView(nat + 1)), n) && n >= 0 && n <= last - first + 1) atomcount = n;
        job.AddSourceLine(list, nat);
        job.AddSourceLine(list, nat + 1);
    }
    TMainGeometry& start = *job.fStartGeometry;
    TMainGeometry& main = *job.fMainGeometry;
    if (atoms < 0 && frcoord < 0) {
        ReadAtomsOnly(atomline);
    } else if (frcoord >= 0) {
        if (atoms >= 0) {
            // With both sections present [Atoms] fills the start geometry and [FR-COORD] the main
            // one; the elements are left to the second call.
            ReadAtomsAndCoords(&start, atoms + 1, bohr, false);
            start.Name = "Atoms (" + UnitsName(bohr) + ")";
        }
        ReadAtomsAndCoords(&main, frcoord + 1, bohr, true);
        main.Name = "FR-COORD";
        bool allzero = true;
        for (int e : job.fatoms)
            if (e != 0) allzero = false;
        // No element was recognised in [FR-COORD], so they come from [Atoms]; the null geometry
        // keeps its positions from being stored again.
        if (allzero && atoms >= 0) ReadAtomsAndCoords(nullptr, atoms + 1, bohr, true);
    } else {
        ReadAtomsAndCoords(&main, atoms + 1, bohr, true);
        main.Name = "Atoms (" + UnitsName(bohr) + ")";
    }
    TStepGeometry& orbgeom = main;
    TBasisData* basis = dynamic_cast<TBasisData*>(job.FBasisData.get());
    const int gto = FindSection("gto", blockend, last);
    if (gto >= 0 && basis) {
        basis->ReadFromMoldenList(list, gto, last);
        if (basis->HadReadProblems) job.FSignificantReadError = true;
    }
    if (basis) DetermineInternalFunctions(*basis);
    auto* orbitals = dynamic_cast<TOrbitalsMatrixList*>(orbgeom.forbitals.get());
    const int mo = FindSection("mo", blockend, last);
    if (mo >= 0 && orbitals) ReadOrbitalsOfKind(jftMolden, *orbitals, list, mo, last);
    ReadSCFConv(orbgeom);
    bool complete = true;
    if (geoms >= 0 && LowerLine(list, geoms).find("xyz") != std::string::npos) complete = ReadGeometries(geoms);
    // ReadGeoConv counts lines by the number of steps, so after an early stop it would look in the
    // wrong places.
    if (complete) {
        ReadGeoConv();
        if (job.ftype == jtfreq || job.ftype == jtoptfreq) ReadModes();
    }
    start.WatchExisting();
    main.WatchExisting();
    job.WatchCorrect();
    SanitizeJobAtoms(job);  // element numbers beyond the table become dummies before bonds are perceived
    job.UnderAssignCoords();
    // This follows the clean-up of the atoms, so the orbitals are given the final elements.
    if (orbitals) {
        orbitals->SetSourceData(&orbgeom, job.fatoms, basis);
        orbitals->AssignMoldenBasisData();
        orbgeom.UpdateMOEnergiesByOrbitals();
    }
    job.SupplyBonds();
    if (orbitals && orbitals->FCount > 0) {
        bool orca = false;
        for (int i = 0; i < job.fdescription.Count(); ++i)
            if (job.fdescription.LineView(i).find("orca_2mkl") != std::string_view::npos) orca = true;
        if (orca && job.FParentData) job.FParentData->NoteWarning(2, "");
    }
}

} // namespace moldenread

void ReadMolDen(TJobData& job, const TParserList& list, int begline, int lastline) {
    if (lastline >= list.Count()) lastline = list.Count() - 1;
    moldenread::TMoldenReader r{job, list, begline, lastline};
    r.Read();
    // The name comes from the type that Read has settled, and the error text is added last because
    // assigning the name afterwards would wipe it out.
    job.fname = JobTypeNames[job.ftype];
    job.WatchCorrect();
    job.AddReadErrorStringToName();
}

bool FileIsMoldenFile(const TFileHead& head) {
    // The tag must fill its line apart from outer blanks: 15 is the length of "[molden format]".
    // The first such line decides, and one of the coordinate sections has to follow it.
    for (int i = 0; i < head.Count(); ++i) {
        if (!filetype_detail::StartsWithLower(CuttenStringView(head.Line(i)), "[molden format]") ||
            CuttenStringView(head.Line(i)).size() != 15)
            continue;
        // Frequency and optimisation files (psi4, ORCA) hold no [Atoms] section.
        return filetype_detail::HeadFindAnywhereAnyCase(head, "[atoms]", i + 1) >= 0 ||
               filetype_detail::HeadFindAnywhereAnyCase(head, "[fr-coord]", i + 1) >= 0 ||
               filetype_detail::HeadFindAnywhereAnyCase(head, "[geometries]", i + 1) >= 0;
    }
    return false;
}

namespace {

// ".molden": coordinate blocks without a molden section make it a multi-structure file.
std::optional<TJobFileType> MoldenByName(const TFileToRecognise& file) {
    if (file.Ext() != ".molden") return std::nullopt;
    return XYZfileisMultyStruct(file.Path()) ? jftMultyStructXYZ : jftMolden;
}

} // namespace

TFileKind MoldenFileKind() {
    return {.kind = jftMolden,
            .signature = FileIsMoldenFile,
            .rank = 4000,
            .recognition = {{1110, MoldenByName, {".molden"}}},
            .jobReader = ReadMolDen,
            .split = ReadWholeListDropEmpty,
            .orbitalsReader = ReadMoldenOrbitalTables};
}
