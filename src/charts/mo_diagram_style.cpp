/*
 * Turns an MO diagram style into a flat binary record and back. One list of names, kinds and
 * member pointers drives both directions, so writer and reader cannot disagree on the field order.
 * The writer puts a build number in front of the fields; the reader takes it off again, fills a
 * copy, checks the numbers and only then replaces the caller's record. The load and save functions
 * wrap these two around a named file.
 */
#include "charts/mo_diagram_style.h"

#include "charts/chart_style.h"
#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "platform/paths.h"

#include <cmath>
#include <vector>

// The entries point into m, so the list must not outlive it. Their order is the byte order of the
// file: inserting, removing or moving an entry, or changing its kind, shifts everything read after
// it in files already saved.
std::vector<TStyleField> MoDiagramStyleFields(TMODiagramStyle& m) {
    return {{"Background", sfkColor, &m.Background},
            {"Title", sfkString, &m.Title},
            {"TitleFont", sfkFont, &m.TitleFont},
            {"TitleBackColor", sfkColor, &m.TitleBackColor},
            {"ShowArrows", sfkBool, &m.ShowArrows},
            {"ArrowsDistance", sfkDouble, &m.ArrowsDistance},
            {"ArrowsColor", sfkColor, &m.ArrowsColor},
            {"ArrowsWidth", sfkInt, &m.ArrowsWidth},
            {"ArrowsLength", sfkInt, &m.ArrowsLength},
            {"AlphaMOsTitle", sfkString, &m.AlphaMOsTitle},
            {"AlphaOccColor", sfkColor, &m.AlphaOccColor},
            {"AlphaUnOccColor", sfkColor, &m.AlphaUnOccColor},
            {"BetaMOsTitle", sfkString, &m.BetaMOsTitle},
            {"BetaOccColor", sfkColor, &m.BetaOccColor},
            {"BetaUnOccColor", sfkColor, &m.BetaUnOccColor},
            {"ROHFSingleColor", sfkColor, &m.ROHFSingleColor},
            {"HorizWidth", sfkInt, &m.HorizWidth},
            {"HorizLength", sfkDouble, &m.HorizLength},
            {"albethorintersection", sfkDouble, &m.albethorintersection},
            {"ShowLegend", sfkBool, &m.ShowLegend},
            {"LegendFont", sfkFont, &m.LegendFont},
            {"LegendBackColor", sfkColor, &m.LegendBackColor},
            {"ShowLabels", sfkBool, &m.ShowLabels},
            {"ShownLabelsType", sfkInt, &m.ShownLabelsType},
            {"LabelsFont", sfkFont, &m.LabelsFont},
            {"LabelsBackCol", sfkColor, &m.LabelsBackCol},
            {"LabelsBorderCol", sfkColor, &m.LabelsBorderCol},
            {"ShowAxes", sfkBool, &m.ShowAxes},
            {"UseCustomAxisIncrement", sfkBool, &m.UseCustomAxisIncrement},
            {"CustomAxisIncrement", sfkDouble, &m.CustomAxisIncrement},
            {"YAxisFont", sfkFont, &m.YAxisFont},
            {"FixedXScale", sfkBool, &m.FixedXScale}};
}

TMODiagramStyle CreateMoDiagramStyle() {
    TMODiagramStyle m;
    m.LegendFont.Color = 0;
    m.LabelsFont.Color = 0;
    return m;
}

void WriteMoDiagramStyle(TStream& s, const TMODiagramStyle& modstyle, int buildnum) {
    // The field list needs pointers to non-const members, so a copy stands in for the const
    // argument.
    TMODiagramStyle m = modstyle;
    s.hfWriteInteger(buildnum);
    WriteStyleFields(s, MoDiagramStyleFields(m));
}

void ReadMoDiagramStyle(TStream& s, TMODiagramStyle& modstyle) {
    TMODiagramStyle m = modstyle;
    // Its value is dropped, but it has to be consumed or the first colour would be read from its
    // bytes.
    s.hfReadInteger();  // build number of the writer
    ReadStyleFields(s, MoDiagramStyleFields(m));
    // isfinite turns down infinities as well as NaN.
    for (double v : {m.ArrowsDistance, m.HorizLength, m.albethorintersection, m.CustomAxisIncrement})
        if (!std::isfinite(v)) throw EQuorvantaError("a fraction or step of the diagram is not a number");
    if (m.ArrowsWidth <= 0 || m.HorizWidth <= 0) throw EQuorvantaError("a line width is not above zero");
    // Reached only when nothing above threw, so a failed read leaves the caller's style as it was.
    modstyle = m;
}

bool LoadMoDiagramStyle(TMODiagramStyle& modstyle, const std::string& filename) {
    return LoadStyleFileWith(filename, [&](TStream& s) { ReadMoDiagramStyle(s, modstyle); });
}

void SaveMoDiagramStyle(const TMODiagramStyle& modstyle, const std::string& filename) {
    SafeSaveStream(filename, [&](TStream& s) { WriteMoDiagramStyle(s, modstyle, QuorvantaBuildNumber); });
}

std::string MoDiagramStyleReadPath() { return qv::Paths::FindDataFile(MoDiagramStyleFileName).string(); }
std::string MoDiagramStyleSavePath() { return qv::Paths::UserFile(MoDiagramStyleFileName).string(); }
