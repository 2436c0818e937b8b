/*
 * Holds the program's options in one object and moves them to and from a binary file. The file has
 * no field tags: position alone gives a value its meaning, so LoadFromFile and SaveToFile must
 * handle the same fields with the same widths in the same order. Load and Save wrap them, choose
 * the path and turn exceptions into a bool. FillReaderSettings then hands the part that concerns
 * parsing to the readers.
 */
#include "results/options.h"

#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "platform/notifier.h"
#include "results/reader_settings.h"
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>

// The index of a name is the number stored in the options file, so reordering the table would
// change the meaning of saved files.
const std::array<const char*, CoordFormatsCount> CoordFormatNames = {
    "Standard", "Same with 12-digit coordinates", "Gamess-US input", "Gamess-US input (unique atoms)",
    "XMOL format (symbol X Y Z)", "XMOL format (unique atoms)", "Turbomole format", "Molpro format",
    "Dalton format", "Orca format"};

// SpecialHintsCount sizes this table and also the run of flags in the file; changing it shifts
// every field stored after them.
const std::array<const char*, SpecialHintsCount> SpecialHintNames = {
    "Z-matrix builder help", "Firefly PES scan help", "Gaussian MOs help", "Orca MOs help",
    "Saving .cif files help", "Delete data tree nodes help", "Gallery for crystallographers help",
    "Crystallography tools forms help"};

const std::array<const char*, SpecialWarningsCount> SpecialWarningsNames = {
    "TDDFT de-excitations problem", "Negative frequencies problem", "Problem with MOs by orca_2mkl"};

TOptionsData Options;

// The object is first reset as a whole, so fields not listed below, such as the reserved ones and
// the formchk path, return to their initial values.
void TOptionsData::SetShippedDefaults() {
    *this = TOptionsData();
    FShowBasInterfaceHelp = true;
    ShowSpecialHints.fill(true);
    ShowSpecialWarnings.fill(true);
    DrawPlanesForDihedrals = true;
    msangstremsadd = 0.015;
    mskameraradsadd = 0.00075;
    mssceneradsadd = 0.0075;
    mskamzmult = 0.003;
    msatomsmalladd = 0.002;
    HeightRotAngle = 15;
    HeightMoveRange = 20;
    AutoDrawFine = false;
    DefaultPerspective = true;
    DefaultCoordFormat = 0;
    VyKoef = 1;
    BondOrderThreshold = BondOrderThresholdNotSet;
    MergeStructuresVisualizationType = 1;
    ShowGamessBonds = false;
    CutCoordsForCifFiles = true;
    CutCoordsCifTheshold = 0.01;
    CutCoordsCifBigThreshold = 0.3;
    FShowPrAxesAfterSetting = true;
    FStlAngsTommCoef = 10;
    FStlTrianglesSizemm = 0.5;
    FHideShadowsIfNumberOfAtomsBigger200 = true;
    // In field order: gfnNum 2, MMOptConvergence 1, CheckElMultPossible true.
    FMMCalculatorPrefs = {2, 1, true};
}

// Everything is read into a copy that replaces this object only at the end, so an exception
// halfway leaves the current options as they were.
void TOptionsData::LoadFromFile(const std::string& filename) {
    TMemoryStream s = ReadFileIntoMemoryStream(filename);
    // Starting from the current values keeps the fields that the file does not hold, such as
    // FProceesHessRemoveRotVibFreqs.
    TOptionsData o = *this;
    // The value is dropped, but the read is needed to step over its bytes.
    s.hfReadInt64(); // build number of the writer
    o.FShowBasInterfaceHelp = s.hfReadBoolean();
    for (auto& b : o.ShowSpecialHints) b = s.hfReadBoolean();
    // Reserved bytes are kept rather than skipped, so that saving again writes back what was read.
    s.ReadBuffer(&o.Reserved17, 1, "a Byte");
    o.AlwaysDrawFine = s.hfReadBoolean();
    o.DefaultPerspective = s.hfReadBoolean();
    s.ReadBuffer(&o.Reserved20, 1, "a Byte");
    o.DrawPlanesForDihedrals = s.hfReadBoolean();
    o.msangstremsadd = s.hfReadDouble();
    o.mskameraradsadd = s.hfReadDouble();
    o.mssceneradsadd = s.hfReadDouble();
    o.mskamzmult = s.hfReadDouble();
    o.msatomsmalladd = s.hfReadDouble();
    o.HeightRotAngle = s.hfReadDouble();
    o.HeightMoveRange = s.hfReadDouble();
    o.AutoDrawFine = s.hfReadBoolean();
    o.FreeExt = s.hfReadBoolean();
    for (auto& d : o.Reserved80) d = s.hfReadDouble();
    o.VyKoef = s.hfReadInt64();
    o.AutoFinishZmatParam = s.hfReadBoolean();
    o.BondOrderThreshold = s.hfReadDouble();
    o.files.formchk = s.hfReadString();
    o.MergeStructuresVisualizationType = s.hfReadInteger();
    o.ShowGamessBonds = s.hfReadBoolean();
    // A format number outside the table would index past the names: clamp it.
    o.DefaultCoordFormat = static_cast<TCoordFormat>(std::clamp<std::int32_t>(s.hfReadInteger(), 0, CoordFormatsCount - 1));
    o.CutCoordsForCifFiles = s.hfReadBoolean();
    o.CutCoordsCifTheshold = s.hfReadDouble();
    o.CutCoordsCifBigThreshold = s.hfReadDouble();
    for (auto& b : o.ShowSpecialWarnings) b = s.hfReadBoolean();
    o.FShowPrAxesAfterSetting = s.hfReadBoolean();
    s.ReadBuffer(o.ReservedTail32.data(), o.ReservedTail32.size(), "reserved bytes");
    o.FStlAngsTommCoef = s.hfReadDouble();
    o.FStlTrianglesSizemm = s.hfReadDouble();
    o.FHideShadowsIfNumberOfAtomsBigger200 = s.hfReadBoolean();
    s.ReadBuffer(&o.ReservedLast1, 1, "a Byte");
    o.ReservedLastD = s.hfReadDouble();
    s.ReadBuffer(&o.ReservedLast2, 1, "a Byte");
    // The number is stored unchecked, so it is brought into 0..5 here: 7 becomes 5 and -1 becomes
    // 0.
    o.MergeStructuresVisualizationType = std::clamp(o.MergeStructuresVisualizationType, 0, 5);
    // These preferences are not in the file; loading puts them back to the same values as the
    // shipped defaults.
    o.FMMCalculatorPrefs = {2, 1, true};
    o.FDoNotShowSpecHints = FDoNotShowSpecHints;
    *this = o;
}

// The whole image is built in memory before the disk is touched, so a failure while composing it
// cannot harm the existing file.
void TOptionsData::SaveToFile(const std::string& filename) const {
    TMemoryStream s;
    s.hfWriteInt64(BuildNum);
    s.hfWriteBoolean(FShowBasInterfaceHelp);
    for (bool b : ShowSpecialHints) s.hfWriteBoolean(b);
    s.WriteBuffer(&Reserved17, 1);
    s.hfWriteBoolean(AlwaysDrawFine);
    s.hfWriteBoolean(DefaultPerspective);
    s.WriteBuffer(&Reserved20, 1);
    s.hfWriteBoolean(DrawPlanesForDihedrals);
    // The order of this list is the order of the reads in LoadFromFile.
    for (double d : {msangstremsadd, mskameraradsadd, mssceneradsadd, mskamzmult, msatomsmalladd, HeightRotAngle,
                     HeightMoveRange})
        s.hfWriteDouble(d);
    s.hfWriteBoolean(AutoDrawFine);
    s.hfWriteBoolean(FreeExt);
    for (double d : Reserved80) s.hfWriteDouble(d);
    s.hfWriteInt64(VyKoef);
    s.hfWriteBoolean(AutoFinishZmatParam);
    s.hfWriteDouble(BondOrderThreshold);
    s.hfWriteString(files.formchk);
    s.hfWriteInteger(MergeStructuresVisualizationType);
    s.hfWriteBoolean(ShowGamessBonds);
    // The one-byte format number is written as a full integer, the width that the loader reads
    // back.
    s.hfWriteInteger(DefaultCoordFormat);
    s.hfWriteBoolean(CutCoordsForCifFiles);
    s.hfWriteDouble(CutCoordsCifTheshold);
    s.hfWriteDouble(CutCoordsCifBigThreshold);
    for (bool b : ShowSpecialWarnings) s.hfWriteBoolean(b);
    s.hfWriteBoolean(FShowPrAxesAfterSetting);
    s.WriteBuffer(ReservedTail32.data(), ReservedTail32.size());
    s.hfWriteDouble(FStlAngsTommCoef);
    s.hfWriteDouble(FStlTrianglesSizemm);
    s.hfWriteBoolean(FHideShadowsIfNumberOfAtomsBigger200);
    s.WriteBuffer(&ReservedLast1, 1);
    s.hfWriteDouble(ReservedLastD);
    s.WriteBuffer(&ReservedLast2, 1);
    SafeSaveBytes(filename, s.Bytes());
}

// False covers both a missing file and one that fails to read; in either case the object is
// unchanged.
bool TOptionsData::Load() {
    std::filesystem::path p = qv::Paths::FindDataFile(OptionsFileName);
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined counts as
    // missing.
    if (p.empty() || !std::filesystem::exists(p, ec)) return false;
    try {
        LoadFromFile(p.string());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Unlike Load, a failure is shown to the user, because their changes would otherwise be lost
// silently.
bool TOptionsData::Save() const {
    try {
        SaveToFile(qv::Paths::UserFile(OptionsFileName).string());
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
}

void TOptionsData::FillReaderSettings(TReaderSettings& settings) const {
    settings.ShowGamessBonds = ShowGamessBonds;
    settings.BondOrderThreshold = BondOrderThreshold;
    // A coefficient of 0 or less is not passed on, and the readers keep the one they have.
    if (FStlAngsTommCoef > 0) settings.StlAngsTommCoef = FStlAngsTommCoef;
    settings.CutCoordsForCifFiles = CutCoordsForCifFiles;
    // Here 0 is a valid threshold; only a negative one is held back.
    if (CutCoordsCifTheshold >= 0) settings.CutCoordsCifThreshold = CutCoordsCifTheshold;
    settings.CutCoordsCifBigThreshold = CutCoordsCifBigThreshold;
}

// FDoNotShowSpecHints silences all hints at once without touching their separate flags. A number
// outside the table gives false instead of reading past the array.
bool TOptionsData::GetCurShowSpecialHints(int num) const {
    if (FDoNotShowSpecHints || num < 0 || num >= SpecialHintsCount) return false;
    return ShowSpecialHints[static_cast<size_t>(num)];
}

double TOptionsData::GetStlTrianglesSizeAngs() const {
    // Millimetres divided by millimetres per angstrom: with the shipped defaults, 0.5 / 10 = 0.05
    // angstrom. A zero coefficient gives 0 instead of a division by zero.
    return FStlAngsTommCoef != 0 ? FStlTrianglesSizemm / FStlAngsTommCoef : 0;
}
