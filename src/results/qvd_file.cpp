// The program's own computational-data file (".qvd"): jobs with names and
// descriptions, charge and multiplicity, structures with energies and dipoles,
// and normal modes, as CR LF text.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/safe_save.h"
#include "foundation/text_basic.h"
#include "results/file_kind_registry.h"
#include "results/reader_numbers.h"
#include "results/result_data.h"

namespace qvdfile {
// AddQVDFile searches for this text and adds nothing when it is absent, so changing it makes files
// already saved unreadable. The build number written after it isn't looked at on reading.
const char* const Header = "Computational data saved by Quorvanta build";

// Collects the whole file in memory as lines ended by CR LF; nothing reaches the disk until
// SaveAllToQvdFile hands the finished text over.
class TQvdWriter {
public:
    std::string text;
    void Line(const std::string& s) {
        text += s;
        text += "\r\n";
    }
    // Writes a counted block. ReadStrList starts from the title line, takes the number below it
    // and then that many lines; it doesn't look for the closing mark, so the count has to match
    // the lines written.
    void StrList(const std::string& title, const TParserList& lines) {
        Line("[Text]");
        Line(title);
        Line(std::to_string(lines.Count()));
        for (int i = 0; i < lines.Count(); ++i) Line(std::string(lines.GetLine(i)));
        Line("[/Text]");
    }
};

std::string G(double v) { return resnum::FloatToStrG15(v); }

// True when some geometry block of the job lists all its atoms.
bool GeometriesHoldAllAtoms(const TJobData& job) {
    // The initial and main geometries count only when they exist, because QvdText writes them only
    // then, while steps are written regardless.
    const int n = job.fatoms.fcount;
    if (job.fStartGeometry->existing && job.fStartGeometry->fcount >= n) return true;
    if (job.fMainGeometry->existing && job.fMainGeometry->fcount >= n) return true;
    for (int i = 0; i < job.GeometriesCount(); ++i)
        if (job.Step(i)->fcount >= n) return true;
    return false;
}

// The job's elements, written when no geometry block carries them all (a job whose
// atoms are known but whose coordinates are not).
void WriteAtoms(TQvdWriter& w, const TJobData& job) {
    // On reading, a job takes its elements from its longest geometry block, so this line is needed
    // only when no block reaches the full atom count.
    if (job.fatoms.fcount == 0 || GeometriesHoldAllAtoms(job)) return;
    std::string line = "[Atoms:";
    // The blank goes before each number, so the line opens with the "[Atoms: " that ReadAtoms
    // searches for: elements 8, 1, 1 give "[Atoms: 8 1 1]".
    for (int i = 0; i < job.fatoms.fcount; ++i) line += " " + std::to_string(job.fatoms.GetItem(i));
    w.Line(line + "]");
}


void WriteGeom(TQvdWriter& w, const TJobData& job, const TStepGeometry& g, const std::string& kindline) {
    w.Line("[Geometry]");
    // ReadJob chooses the geometry to fill by this line, and ReadGeom counts from it: the name is
    // one line below, the number of atoms two below and the first atom three below.
    w.Line(kindline);
    w.Line(g.Name);
    // A geometry holding fewer coordinates than the job has atoms (a step without
    // coordinates holds none) writes only those it holds: no atom is invented.
    const int n = std::min(job.fatoms.fcount, g.fcount);
    w.Line(std::to_string(n));
    for (int i = 0; i < n; ++i) {
        const TVect v = g.GetVect(i);
        w.Line(std::to_string(job.fatoms.GetItem(i)) + " " + G(v.x) + " " + G(v.y) + " " + G(v.z));
    }
    if (g.FHasEnergy) w.Line("[Energy: " + G(g.FEnergy) + "]");
    if (g.FHasDipole) w.Line("[Dipole: " + G(g.FDipole.x) + "     " + G(g.FDipole.y) + "     " + G(g.FDipole.z) + "]");
    // Has to come after the energy and the dipole, because ReadGeom stops looking for them at this
    // title.
    w.StrList("[Geometry abstract]", g.Description);
    w.Line("[/geometry]");
}

void WriteMode(TQvdWriter& w, const TFreqGeometry& m) {
    w.Line("[Mode]");
    w.Line(m.Name);
    // Values the mode lacks are left out rather than written as zero, so they are still absent
    // after reading.
    if (m.FFreq) w.Line("[Frequency " + G(m.Freq()) + "]");
    if (m.FIRInten) w.Line("[IR intensity " + G(*m.FIRInten) + "]");
    if (m.FRamAct) w.Line("[Raman activity " + G(*m.FRamAct) + "]");
    // ReadFreq searches for this title exactly as it is spelled here, so both places must keep the
    // same text for saved files to stay readable.
    w.Line("[Cartesian displacememts]");
    w.Line(std::to_string(m.fcount));
    for (int i = 0; i < m.fcount; ++i) {
        TVect v = m.GetVect(i);
        w.Line(G(v.x) + "     " + G(v.y) + "     " + G(v.z));
    }
    w.StrList("[Freq abstract]", m.Description);
    w.Line("[/Mode]");
}

// The value(s) between a marker and the closing "]". Whole numbers, written
// without a decimal point, read back as well.
std::vector<std::string> ValuesAfter(std::string_view line, size_t markerlen) {
    // The limit keeps substr from throwing on a line shorter than the marker. With markerlen 9,
    // "[Dipole: 0.1     0     1.5]" gives "0.1", "0" and "1.5"; without a closing bracket the rest
    // of the line is taken.
    std::string_view rest = line.substr(std::min(markerlen, line.size()));
    size_t close = rest.rfind(']');
    if (close != std::string_view::npos) rest = rest.substr(0, close);
    return SeekStrings(rest);
}

// Succeeds only when exactly one value stands after the marker. Callers use v only on success.
bool ReadValue(std::string_view line, size_t markerlen, double& v) {
    auto w = ValuesAfter(line, markerlen);
    return w.size() == 1 && resnum::TryStrictFloat(w[0], v);
}

// The "[Atoms: ...]" line of a job range, when there is one, gives the job's elements.
void ReadAtoms(const TParserList& list, int from, int to, TJobData& job) {
    const int l = list.FindCopyFromTo("[Atoms: ", 1, from, to);
    if (l < 0) return;
    TIntArray atoms;
    for (const std::string& w : ValuesAfter(list.GetLine(l), 8)) {
        int el;
        // Throws before Assign, so one bad entry leaves the job's atoms as they were. ReadJob
        // catches the error and marks the job.
        if (!resnum::TryStrictInt(w, el) || el < 0 || el > 105) throw EQuorvantaError("Invalid atom name (" + w + ").");
        atoms.Add(el);
    }
    job.fatoms.Assign(atoms);
}

// A missing, unreadable or negative count throws instead of passing for 0, since the position of
// the lines that follow is reckoned from it.
int StrictCount(std::string_view line) {
    int n;
    if (!resnum::TryStrictInt(line, n) || n < 0) throw EQuorvantaError("'" + std::string(line) + "' is not a valid integer value");
    return n;
}

// A text block whose title line is `titleline`: count, then the lines.
void ReadStrList(const TParserList& list, int titleline, TParserList& into) {
    const int n = StrictCount(list.GetLine(titleline + 1));
    // Stops at the end of the list when the count promises more lines than there are. Lines are
    // added to what the target already holds.
    for (int i = 0; i < n && titleline + 2 + i < list.Count(); ++i) into.Add(std::string(list.GetLine(titleline + 2 + i)));
}

// Fills g from the block that runs from kindline to blocklast inclusive. Atoms and coordinates go
// into local arrays first, so a bad atom line throws before either the job's atoms or the
// coordinates of g change; only the name has been set by then.
void ReadGeom(const TParserList& list, int kindline, int blocklast, TJobData& job, TStepGeometry& g) {
    g.Name = std::string(list.GetLine(kindline + 1));
    const int n = StrictCount(list.GetLine(kindline + 2));
    TIntArray atoms;
    TVectsArray coords;
    for (int i = 0; i < n; ++i) {
        const std::string line(list.GetLine(kindline + 3 + i));
        auto w = SeekStrings(line);
        int el;
        TVect v;
        if (w.size() != 4 || !resnum::TryStrictInt(w[0], el) || !resnum::TryStrictFloat(w[1], v.x) ||
            !resnum::TryStrictFloat(w[2], v.y) || !resnum::TryStrictFloat(w[3], v.z))
            throw EQuorvantaError("'" + line + "' is not a valid atom line");
        if (el < 0 || el > 105) throw EQuorvantaError("Invalid atom name (" + w[0] + ").");
        atoms.Add(el);
        coords.Add(v);
    }
    // Every block lists the job's atoms, or the first of them for a geometry with fewer coordinates.
    if (atoms.fcount > job.fatoms.fcount) job.fatoms.Assign(atoms);
    // Lets a second block of the same kind replace the coordinates of the first instead of adding
    // to them. The qualified call runs the Clear of the coordinate array itself.
    g.TVectsArray::Clear();
    for (int i = 0; i < coords.fcount; ++i) g.Add(coords.GetVect(i));
    for (int l = kindline + 3 + n; l <= blocklast; ++l) {
        std::string_view s = list.GetLine(l);
        if (s.rfind("[Energy: ", 0) == 0) {
            double e;
            // A marker whose value can't be read clears the flag and leaves FEnergy alone; it
            // doesn't spoil the job as a bad atom line does.
            g.FHasEnergy = ReadValue(s, 9, e);
            if (g.FHasEnergy) g.FEnergy = e;
        } else if (s.rfind("[Dipole: ", 0) == 0) {
            auto w = ValuesAfter(s, 9);
            TVect d;
            g.FHasDipole = w.size() == 3 && resnum::TryStrictFloat(w[0], d.x) && resnum::TryStrictFloat(w[1], d.y) &&
                           resnum::TryStrictFloat(w[2], d.z);
            if (g.FHasDipole) {
                g.FDipole = d;
                // The file holds the three components only, so this value is worked out again from
                // the vector.
                g.FDipoleVal = d.VectRad();
            }
        } else if (s == "[Geometry abstract]") {
            ReadStrList(list, l, g.Description);
            // The description is free text, and going on would take a line in it that opens with
            // "[Energy: " for the energy of the geometry.
            break;
        }
    }
}

void ReadFreq(const TParserList& list, int modeline, int modeend, TJobData& job, TFreqGeometry& m) {
    m.Name = std::string(list.GetLine(modeline + 1));
    // WriteMode puts these values within the first few lines of the mode, so ten lines past its
    // opening are enough, and the end of the mode limits a short one.
    for (int l = modeline; l <= modeline + 10 && l <= modeend; ++l) {
        std::string_view s = list.GetLine(l);
        double v;
        if (s.rfind("[Frequency ", 0) == 0) {
            // Without a number the mode keeps no frequency.
            m.FFreq = ReadValue(s, 11, v) ? std::optional(v) : std::nullopt;
        } else if (s.rfind("[IR intensity ", 0) == 0) {
            m.FIRInten = ReadValue(s, 14, v) ? std::optional(v) : std::nullopt;
        } else if (s.rfind("[Raman activity ", 0) == 0) {
            m.FRamAct = ReadValue(s, 16, v) ? std::optional(v) : std::nullopt;
        }
    }
    const int disp = list.FindCopyFromTo("[Cartesian displacememts]", 1, modeline, modeend);
    if (disp < 0) {
        // The mode keeps its name and the values read so far, but has no displacements, and the
        // whole job is marked as badly read.
        job.FSignificantReadError = true;
        return;
    }
    const int n = StrictCount(list.GetLine(disp + 1));
    int l = disp + 2;
    for (int i = 0; i < n; ++i, ++l) {
        auto w = SeekStrings(list.GetLine(l));
        TVect v;
        if (w.size() != 3 || !resnum::TryStrictFloat(w[0], v.x) || !resnum::TryStrictFloat(w[1], v.y) ||
            !resnum::TryStrictFloat(w[2], v.z))
            break;
        m.Add(v);
    }
    const int abs = list.FindCopyFromTo("[Freq abstract]", 1, l, modeend);
    if (abs >= 0) ReadStrList(list, abs, m.Description);
}

// Reads one job range; false stops the whole file.
bool ReadJob(TResultData& data, const TParserList& list, int from, int to) {
    const int jobline = list.FindCopyFromTo("[Job ", 1, from, to);
    if (jobline < 0) return false;
    TJobData* job = data.NewJob();
    job->fname = std::string(list.GetLine(jobline + 1));
    try {
        const int abs = list.FindCopyFromTo("[Job abstract]", 1, from, to);
        if (abs < 0) return false;
        ReadStrList(list, abs, job->fdescription);
        const int ch = list.FindCopyFromTo("[Charge: ", 1, from, to);
        const int mu = list.FindCopyFromTo("[Multiplicity: ", 1, from, to);
        // Charge and multiplicity are taken as a pair: if either number is unreadable, both are
        // dropped. When one of the lines is missing, the job keeps what it was created with.
        if (ch >= 0 && mu >= 0) {
            auto wc = ValuesAfter(list.GetLine(ch), 9);
            auto wm = ValuesAfter(list.GetLine(mu), 15);
            int c, m;
            if (wc.size() == 1 && resnum::TryStrictInt(wc[0], c) && wm.size() == 1 && resnum::TryStrictInt(wm[0], m))
                job->FChargeMult = TChargeMultRec{c, m};
            else
                job->FChargeMult.reset();
        }
        std::vector<int> geoms;
        for (int l = list.FindCopyFromTo("[Geometry]", 1, from, to); l >= 0;
             l = list.FindCopyFromTo("[Geometry]", 1, l + 1, to))
            geoms.push_back(l);
        // Between the job's header lines and its first geometry (never inside a text block).
        if (mu >= 0) ReadAtoms(list, mu + 1, geoms.empty() ? to : geoms.front() - 1, *job);
        int lastkind = from;
        for (size_t k = 0; k < geoms.size(); ++k) {
            const int kindline = geoms[k] + 1;
            const int blocklast = k + 1 < geoms.size() ? geoms[k + 1] - 1 : to;
            // A block of a kind not named below is skipped. Final and single point geometries both
            // fill fMainGeometry, while QvdText writes that geometry back as final.
            std::string_view kind = list.GetLine(kindline);
            lastkind = kindline;
            if (kind.rfind("[Initial geometry]", 0) == 0)
                ReadGeom(list, kindline, blocklast, *job, *job->fStartGeometry);
            else if (kind.rfind("[Geometry ", 0) == 0)
                ReadGeom(list, kindline, blocklast, *job, *job->AddStep());
            else if (kind.rfind("[Final geometry]", 0) == 0 || kind.rfind("[Single point geometry]", 0) == 0)
                ReadGeom(list, kindline, blocklast, *job, *job->fMainGeometry);
        }
        // The search starts at the kind line of the last geometry, or at the start of the range
        // when the job has no geometry, so earlier blocks aren't searched.
        const int freqs = list.FindCopyFromTo("[Frequencies]", 1, lastkind, to);
        if (freqs >= 0) {
            job->ftype = jtfreq;
            int prev = freqs;
            // Modes are found by their closing lines: the opening is searched between the previous
            // close and this one. The number of modes written below the title isn't used. A close
            // without an opening ends the reading of the file.
            for (int end = list.FindCopyFromTo("[/Mode]", 1, freqs, to); end >= 0;
                 end = list.FindCopyFromTo("[/Mode]", 1, end + 1, to)) {
                const int mode = list.FindCopyFromTo("[Mode]", 1, prev, end);
                if (mode < 0) return false;
                ReadFreq(list, mode, end, *job, *job->AddMode());
                prev = end;
            }
        }
    } catch (const std::exception&) {
        // An unreadable count or atom line spoils this job only.
        job->FSignificantReadError = true;
    }
    // Also reached after a caught error, so a spoiled job is completed with what had been read.
    // The result is then still true, and reading goes on with the next job.
    job->SetStandScanBorders();
    job->fStartGeometry->WatchExisting();
    job->fMainGeometry->WatchExisting();
    job->WatchCorrect();
    job->UnderAssignCoords();
    job->SupplyBonds();
    if (job->FSignificantReadError) job->AddReadErrorStringToName();
    return true;
}
} // namespace qvdfile

std::string TResultData::QvdText(int buildnum) const {
    qvdfile::TQvdWriter w;
    w.Line(std::string(qvdfile::Header) + " " + std::to_string(buildnum));
    for (int j = 0; j < fjobscount; ++j) {
        const TJobData& job = *Job(j);
        w.Line("[Job " + std::to_string(j + 1) + "]");
        w.Line(job.fname);
        w.StrList("[Job abstract]", job.fdescription);
        // Both lines are written even when the job has no charge and multiplicity, using the
        // default record, because ReadJob looks for the "[Atoms: " line only after a multiplicity
        // line.
        const TChargeMultRec cm = job.FChargeMult.value_or(TChargeMultRec{});
        w.Line("[Charge: " + std::to_string(cm.Charge) + "]");
        w.Line("[Multiplicity: " + std::to_string(cm.Multiplicity) + "]");
        // Must stand between the multiplicity and the first geometry, the only stretch ReadAtoms
        // is given to search.
        qvdfile::WriteAtoms(w, job);
        if (job.fStartGeometry->existing) qvdfile::WriteGeom(w, job, *job.fStartGeometry, "[Initial geometry]");
        // Steps are numbered from 1 for the reader of the text; ReadJob ignores the number and
        // adds steps in the order of the file.
        for (int i = 0; i < job.GeometriesCount(); ++i)
            qvdfile::WriteGeom(w, job, *job.PeekStep(i), "[Geometry N " + std::to_string(i + 1) + "]");
        if (job.fMainGeometry->existing) qvdfile::WriteGeom(w, job, *job.fMainGeometry, "[Final geometry]");
        if (job.JobHasFreq()) {
            w.Line("[Frequencies]");
            w.Line(std::to_string(job.FrequenciesCount()));
            for (int i = 0; i < job.FrequenciesCount(); ++i) qvdfile::WriteMode(w, *job.Mode(i));
            w.Line("[/Frequencies]");
        }
        w.Line("[/Job]");
    }
    return w.text;
}

void TResultData::SaveAllToQvdFile(const std::string& filename, int buildnum) const {
    SafeSaveBytes(filename, QvdText(buildnum));
}

void TResultData::AddQVDFile(const TParserList& list) {
    const int last = list.Count() - 1;
    const int header = list.FindCopyFromTo(qvdfile::Header, 1, 0, last);
    if (header < 0) return;
    // Each range runs from the previous closing line to the next one: closes at 30 and 75 give 0
    // to 30 and 30 to 75. Jobs are added to those already present, and those read before a stop
    // remain.
    int from = 0;
    for (int end = list.FindCopyFromTo("[/Job]", 1, header, last); end >= 0;
         end = list.FindCopyFromTo("[/Job]", 1, end + 1, last)) {
        if (!qvdfile::ReadJob(*this, list, from, end)) return;
        from = end;
    }
}

// Read by TResultData::AddQVDFile.
TFileKind QuorvantaDataFileKind() { return {.kind = jftQuorvantaData, .extensions = {".qvd"}}; }
