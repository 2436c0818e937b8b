#include "qvdumparchive.h"

#include <sstream>

#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "jobs/jobs_catalogue.h"

std::string ArchiveDumpText(const TJobsDataBase& base) {
    std::ostringstream o;
    o << "Archive: " << base.FCount << " jobs\n";
    for (int i = 0; i < base.FCount; ++i) {
        const TJobInfo& r = *base.Item(i);
        o << "Record " << i + 1 << ": \"" << r.Name << "\"\n";
        o << "  file \"" << r.SourceFile << "\" job " << r.JobNum + 1 << " lines " << r.SourceBeg + 1 << ".."
          << r.SourceLast + 1 << " kind " << JobFileTypeName(r.FileType) << "\n";
        o << "  type " << r.FilterData[fcType] << "; method \"" << r.MethodString << "\" (\"" << r.MethString
          << "\" \"" << r.BasString << "\"); route \"" << r.RouteSection << "\"\n";
        // The line is written even without a charge, when it holds just the text in parentheses.
        o << " ";
        if (r.HasChargeSpin) o << " charge " << r.Charge << " multiplicity " << r.Spin;
        o << " (" << r.ChargeSpinText << ")\n";
        o << "  energy " << (r.HasEnergy ? FloatToStr(r.Energy) : "-") << " (" << r.FilterData[fcEnergy] << ")\n";
        o << "  atoms " << r.Atoms.size() << ":";
        for (int a : r.Atoms) o << " " << a;
        o << "\n  coords " << r.Coords.size() << "; formula " << r.BruttoText << "; fragments " << r.ComplexBruttoText
          << "; structure \"" << r.StructureName << "\"\n";
        o << "  date " << DateTimeToStr(r.DateTime) << " (" << r.FilterData[fcDate] << "); optimized "
          << (r.Optimized ? "yes" : "no") << "\n";
    }
    return o.str();
}
