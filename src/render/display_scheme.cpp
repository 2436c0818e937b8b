/*
 * Stores a display scheme as a binary stream, reads it back, copies it between objects and turns
 * it into stamps. The stream has no field names or tags, so each reader must take the same fields
 * in the same order and widths as its writer. Small helpers handle materials, lights, fonts, pens
 * and styles, and TScheme's stream methods string them together. Files, byte strings and stamps
 * all go through those same writers. Some fields live only in memory and are written separately,
 * for stamps.
 */
#include "render/display_scheme.h"

#include "foundation/stamp_stream.h"

#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"

#include <algorithm>
#include <cstring>

namespace schemefile {

void PutRaw(TStream& s, const void* p, std::size_t n) { s.WriteBuffer(p, n); }
void GetRaw(TStream& s, void* p, std::size_t n, const char* what) { s.ReadBuffer(p, n, what); }

// The material goes through a fixed-size byte image, so its size in the stream does not depend on
// how tSurface is laid out in memory.
void WriteSurface(TStream& s, const tSurface& surf) {
    std::uint8_t raw[MaterialRawSize];
    SurfaceToRaw(surf, raw);
    PutRaw(s, raw, MaterialRawSize);
}
tSurface ReadSurface(TStream& s) {
    std::uint8_t raw[MaterialRawSize];
    GetRaw(s, raw, MaterialRawSize, "a material");
    return SurfaceFromRaw(raw);
}

void WriteVect(TStream& s, const TVect& v) {
    s.hfWriteDouble(v.x);
    s.hfWriteDouble(v.y);
    s.hfWriteDouble(v.z);
}
TVect ReadVect(TStream& s) {
    TVect v;
    v.x = s.hfReadDouble();
    v.y = s.hfReadDouble();
    v.z = s.hfReadDouble();
    return v;
}

void WriteLight(TStream& s, const TLightData& l) {
    std::uint8_t raw[LightRawSize];
    LightToRaw(l, raw);
    PutRaw(s, raw, LightRawSize);
}
TLightData ReadLight(TStream& s) {
    std::uint8_t raw[LightRawSize];
    GetRaw(s, raw, LightRawSize, "a light");
    return LightFromRaw(raw);
}

// Charset, pitch and the style bits take one byte each, and the sizes take 64 bits. Changing a
// width here shifts everything that follows in the stream.
void WriteFont(TStream& s, const TFont& f) {
    s.hfWriteInt64(f.pixelsPerInch);
    PutRaw(s, &f.charset, 1);
    s.hfWriteInteger(f.color);
    s.hfWriteInt64(f.height);
    s.hfWriteString(f.name);
    PutRaw(s, &f.pitch, 1);
    s.hfWriteInt64(f.size);
    const std::uint8_t bits = f.StyleBits();
    PutRaw(s, &bits, 1);
}
void ReadFont(TStream& s, TFont& f) {
    f.pixelsPerInch = s.hfReadInt64();
    GetRaw(s, &f.charset, 1, "a font character set");
    f.color = s.hfReadInteger();
    f.height = s.hfReadInt64();
    f.name = s.hfReadString();
    GetRaw(s, &f.pitch, 1, "a font pitch");
    f.size = s.hfReadInt64();
    std::uint8_t bits = 0;
    GetRaw(s, &bits, 1, "a font style");
    f.SetStyleBits(bits);
}

void WritePen(TStream& s, const TPen& p) {
    s.hfWriteInteger(p.color);
    PutRaw(s, &p.mode, 1);
    const auto style = static_cast<std::uint8_t>(p.style);
    PutRaw(s, &style, 1);
    s.hfWriteInt64(p.width);
}
void ReadPen(TStream& s, TPen& p) {
    p.color = s.hfReadInteger();
    GetRaw(s, &p.mode, 1, "a pen mode");
    std::uint8_t style = 0;
    GetRaw(s, &style, 1, "a pen style");
    // A style byte above 6 becomes 0, so that no value outside the accepted range is cast to the
    // enum.
    p.style = static_cast<qv::PenStyle>(style <= 6 ? style : 0);
    p.width = s.hfReadInt64();
}

// Three nested records come first and the two digit counts last; ReadVariesStyle depends on this
// order.
void WriteVariesStyle(TStream& s, const TVariesStyle& v) {
    WriteFont(s, v.Font);
    WritePen(s, v.Pen);
    WritePen(s, v.ArcPen);
    s.hfWriteInteger(v.DigNumLen);
    s.hfWriteInteger(v.DigNumAng);
}
void ReadVariesStyle(TStream& s, TVariesStyle& v) {
    ReadFont(s, v.Font);
    ReadPen(s, v.Pen);
    ReadPen(s, v.ArcPen);
    v.DigNumLen = s.hfReadInteger();
    v.DigNumAng = s.hfReadInteger();
}

// Copying bytes lets a value sit at any offset of the buffer, whatever the alignment of T, and
// keeps the machine's own byte order.
template <class T>
void PutAt(std::uint8_t* buf, std::size_t off, const T& v) {
    std::memcpy(buf + off, &v, sizeof(T));
}
template <class T>
T GetAt(const std::uint8_t* buf, std::size_t off) {
    T v;
    std::memcpy(&v, buf + off, sizeof(T));
    return v;
}

// A fixed-layout record: style at 0, two materials at 8 and 120, five map materials from 232,
// colours at 792 and 796, transparency at 800. The offsets go with a material of 112 bytes, as 232
// + 5 * 112 = 792. The buffer starts zeroed, so the unused bytes between fields are the same in
// every write and equal styles give equal stamps.
void WriteIsoStyle(TStream& s, const TIsoStyle& iso) {
    std::uint8_t raw[IsoStyleRawSize] = {};
    raw[0] = static_cast<std::uint8_t>(iso.Style);
    SurfaceToRaw(iso.Surf1, raw + 8);
    SurfaceToRaw(iso.surf2, raw + 120);
    for (int i = 0; i < 5; ++i) SurfaceToRaw(iso.mapsurfaces[i], raw + 232 + i * MaterialRawSize);
    PutAt<std::uint32_t>(raw, 792, iso.Color1);
    PutAt<std::uint32_t>(raw, 796, iso.Color2);
    raw[800] = iso.Transp ? 1 : 0;
    PutRaw(s, raw, IsoStyleRawSize);
}
TIsoStyle ReadIsoStyle(TStream& s) {
    std::uint8_t raw[IsoStyleRawSize];
    GetRaw(s, raw, IsoStyleRawSize, "the isosurface style");
    TIsoStyle iso;
    // Style bytes 0 to 2 are taken as they are; a larger one falls back to istriangles.
    iso.Style = raw[0] <= 2 ? static_cast<TIsoStyleType>(raw[0]) : istriangles;
    iso.Surf1 = SurfaceFromRaw(raw + 8);
    iso.surf2 = SurfaceFromRaw(raw + 120);
    for (int i = 0; i < 5; ++i) iso.mapsurfaces[i] = SurfaceFromRaw(raw + 232 + i * MaterialRawSize);
    iso.Color1 = GetAt<std::uint32_t>(raw, 792);
    iso.Color2 = GetAt<std::uint32_t>(raw, 796);
    iso.Transp = raw[800] != 0;
    return iso;
}

// The same kind of fixed record: doubles sit at multiples of 8, each flag takes one byte of its
// own slot, and the material at 48 ends where BothSided begins, at 160. The zeroed gaps keep the
// bytes repeatable.
void WriteVectorStyle(TStream& s, const TVectorStyle& v) {
    std::uint8_t raw[VectorStyleRawSize] = {};
    PutAt<double>(raw, 0, v.Length);
    raw[8] = v.LengthRelToMolSize ? 1 : 0;
    PutAt<double>(raw, 16, v.Thickness);
    raw[24] = v.ThicknessRelToMolSize ? 1 : 0;
    PutAt<double>(raw, 32, v.RelPointerThickness);
    PutAt<double>(raw, 40, v.RelPointerLength);
    SurfaceToRaw(v.surf, raw + 48);
    raw[160] = v.BothSided ? 1 : 0;
    PutRaw(s, raw, VectorStyleRawSize);
}
TVectorStyle ReadVectorStyle(TStream& s) {
    std::uint8_t raw[VectorStyleRawSize];
    GetRaw(s, raw, VectorStyleRawSize, "a vector style");
    TVectorStyle v;
    v.Length = GetAt<double>(raw, 0);
    v.LengthRelToMolSize = raw[8] != 0;
    v.Thickness = GetAt<double>(raw, 16);
    v.ThicknessRelToMolSize = raw[24] != 0;
    v.RelPointerThickness = GetAt<double>(raw, 32);
    v.RelPointerLength = GetAt<double>(raw, 40);
    v.surf = SurfaceFromRaw(raw + 48);
    v.BothSided = raw[160] != 0;
    return v;
}

void WriteIntArray(TStream& s, const std::vector<int>& a) {
    s.hfWriteInteger(static_cast<std::int32_t>(a.size()));
    for (int v : a) s.hfWriteInteger(v);
}
void ReadIntArray(TStream& s, std::vector<int>& a) {
    const std::int32_t n = s.hfReadInteger();
    // The count comes from the stream, so it is checked against what the stream holds, at 4 bytes
    // an item, before memory is taken for it.
    s.CheckCountFits(n, 4, "an integer list");
    a.resize(static_cast<std::size_t>(n));
    for (auto& v : a) v = s.hfReadInteger();
}

void WriteCaptionStyle(TStream& s, const TCaptionData& c) {
    std::string bytes;
    c.WriteStyleToStream(bytes);
    PutRaw(s, bytes.data(), bytes.size());
}
// The style is stored without its length, so all the remaining bytes are read, the style is parsed
// from their start, and the stream is set back to just after it. A style of 120 bytes starting at
// 1000 leaves the position at 1120. The caption's own text is put back afterwards, because only
// the style is meant to come from here. A failed parse throws before the position is restored.
void ReadCaptionStyle(TStream& s, TCaptionData& c) {
    const std::int64_t start = s.Position();
    std::string rest(static_cast<std::size_t>(std::max<std::int64_t>(0, s.BytesLeft())), '\0');
    if (!rest.empty()) GetRaw(s, rest.data(), rest.size(), "the label style");
    std::size_t pos = 0;
    const std::string text = c.ftext;
    if (!c.ReadStyleFromStream(rest, pos)) throw EQuorvantaError("Unexpected end of the scheme file in the label style.");
    c.ftext = text;
    s.SetPosition(start + static_cast<std::int64_t>(pos));
}

} // namespace schemefile

// The stream holds no cavity style, so one is made from the isosurface style: its drawing style
// and transparency are taken over, while the surface is the fixed green one and the colour follows
// from that surface's ambient part.
TCavityStyle CavityStyleFromIso(const TIsoStyle& iso) {
    TCavityStyle c;
    c.Style = iso.Style;
    c.Surf = GreenSurface();
    c.Col = FColorToInt(c.Surf.ambient);
    c.Transp = iso.Transp;
    return c;
}

// Copies the whole object, then puts back seven fields of the target: the file name, the cavity,
// PCM sphere and internal parameter styles, and three flags. A field added to the class is
// therefore copied unless it is saved and put back here as well. Assigning a scheme to itself does
// nothing.
void TScheme::Assign(const TScheme& otherscheme) {
    if (&otherscheme == this) return;
    const std::string keepfile = sourcefilename;
    const TCavityStyle keepcav = CavityStyle;
    const TPcmSpheresStyle keeppcm = PCMSpheresStyle;
    const TVariesStyle keepint = IntParamsStyle;
    const bool keepdrag = AxesLabelDraggable;
    const bool keeptransp = SymPlaneTransp;
    const bool keepcryst = FAddThicknessToCrystVect;
    *this = otherscheme;
    sourcefilename = keepfile;
    CavityStyle = keepcav;
    PCMSpheresStyle = keeppcm;
    IntParamsStyle = keepint;
    AxesLabelDraggable = keepdrag;
    SymPlaneTransp = keeptransp;
    FAddThicknessToCrystVect = keepcryst;
}

void TScheme::AssignWithSourceFileName(const TScheme& otherscheme) {
    Assign(otherscheme);
    sourcefilename = otherscheme.sourcefilename;
}

// A relative length is a share of the molecule's size: 0.3 with a size of 10 gives 3. Otherwise
// the stored length is returned unchanged.
double TScheme::GetVectFinalLengthCoef(TVectType vecttype, double curmolsize) const {
    const TVectorStyle& st = VectsStyle[vecttype];
    return st.LengthRelToMolSize ? st.Length * curmolsize : st.Length;
}

double TScheme::GetVectFinalWidth(TVectType vecttype, double curmolsize) const {
    const TVectorStyle& st = VectsStyle[vecttype];
    double res = st.Thickness;
    // The floor of 0.02 holds for relative widths only: 0.001 with a size of 10 gives 0.01, raised
    // to 0.02. Crystal axes are doubled after the floor, so theirs would become 0.04.
    if (st.ThicknessRelToMolSize) res = std::max(st.Thickness * curmolsize, 0.02);
    if (FAddThicknessToCrystVect && vecttype == vtCrystAxes) res *= 2;
    return res;
}

void TScheme::SetRandomColors() {
    for (auto& a : atomsinfo) a.Surf = FullyRandomSurface();
    for (auto& b : bondsinfo) b.surf = FullyRandomSurface();
}

// Numbers outside 1..101 go to the nearer end: 0 gives 1 and 500 gives 101.
int TScheme::SafeBondNumber(int number) { return std::clamp(number, 1, 101); }

// The order of these calls is the file format, and ReadFromStream repeats it step by step. A field
// inserted, removed or widened here must change there too, and streams written earlier would then
// no longer line up. Fields not written here are left to WriteFieldsKeptInMemory or are derived on
// reading.
void TScheme::WriteToStream(TStream& s, int ccbuildnum) const {
    using namespace schemefile;
    s.hfWriteInt64(ccbuildnum);
    s.hfWriteBoolean(enablelighting);
    s.hfWriteBoolean(drawshadows);
    s.hfWriteLongword(backcolor);
    for (const auto& a : atomsinfo) {
        WriteSurface(s, a.Surf);
        s.hfWriteDouble(a.Radius);
        s.hfWriteBoolean(a.FHideFrame);
    }
    for (const auto& b : bondsinfo) {
        s.hfWriteInt64(static_cast<std::int64_t>(b.Style));
        s.hfWriteDouble(b.Radius);
        WriteSurface(s, b.surf);
        s.hfWriteInt64(b.Number);
        s.hfWriteDouble(b.KInterColor);
        s.hfWriteBoolean(b.F2dStyle);
        s.hfWriteInt64(b.F2dLineType);
        WritePen(s, b.F2dStick1Pen);
        WritePen(s, b.F2dStick2Pen);
    }
    WriteVect(s, lightvect);
    WriteVect(s, secondlightvect);
    WriteLight(s, mainlight);
    WriteLight(s, secondlight);
    s.hfWriteInteger(FogKoef);
    s.hfWriteDouble(AtomsEdgesWidth);
    // The order in this list matters as much as the order of the calls around it; the list of
    // pointers in ReadFromStream matches it.
    for (bool b : {drawsecondlight, GridOnAtoms, RotateGrid, DrawAtomsEdges, Monochrome, fixededgewidth}) s.hfWriteBoolean(b);
    WriteIsoStyle(s, isostyle);
    WriteCaptionStyle(s, captionstyle);
    WriteVariesStyle(s, StructParamsStyle);
    for (const auto& v : VectsStyle) WriteVectorStyle(s, v);
    WriteFont(s, AxesLabelsFont);
    s.hfWriteBoolean(AxesLabelDraggable);
    s.hfWriteDouble(SymPlaneColor.red);
    s.hfWriteDouble(SymPlaneColor.green);
    s.hfWriteDouble(SymPlaneColor.blue);
    s.hfWriteBoolean(SymPlaneTransp);
    s.hfWriteDouble(SymPlaneSize);
    s.hfWriteDouble(AtomPropLabelsSizeCoef);
    s.hfWriteBoolean(AutoLabelsOnAtoms);
    s.hfWriteBoolean(AddHydrogensToLabels);
    WriteIntArray(s, AddAtomToLabelsTypes);
    s.hfWriteBoolean(AddHydrogensToCarbonsOnly);
    s.hfWriteBoolean(HideCertainCaptionsOnAtoms);
    s.hfWriteStrings(CertainCaptionsOnAtomsToHide);
    s.hfWriteBoolean(HideCertainFragments);
    s.hfWriteStrings(CertainFrasgmentsToHide);
    s.hfWriteBoolean(SelectAtomsWithBorder);
}

// Fields missing from the stream keep the values this scheme had, because reading starts from a
// copy of it. The cavity and PCM sphere styles are the exception: they are derived from the
// isosurface style. A read that throws part way leaves the scheme as it was, though the stream has
// moved on.
void TScheme::ReadFromStream(TStream& s) {
    using namespace schemefile;
    TScheme r = *this; // filled field by field; taken over only when the whole file was read
    r.OldCCBuildNum = static_cast<int>(static_cast<std::uint32_t>(s.hfReadInt64()));
    r.enablelighting = s.hfReadBoolean();
    r.drawshadows = s.hfReadBoolean();
    // Only the low 24 bits are kept, so the top byte of a stored colour has no effect.
    r.backcolor = s.hfReadLongWord() & 0x00FFFFFFu;
    for (auto& a : r.atomsinfo) {
        a.Surf = ReadSurface(s);
        a.Radius = s.hfReadDouble();
        a.FHideFrame = s.hfReadBoolean();
    }
    for (auto& b : r.bondsinfo) {
        // Only the low byte of the 64-bit value counts, so 258 reads as 2. A result above 3
        // becomes notexist.
        const auto style = static_cast<std::uint8_t>(s.hfReadInt64());
        b.Style = style <= 3 ? static_cast<TBondStyle>(style) : notexist;
        b.Radius = s.hfReadDouble();
        b.surf = ReadSurface(s);
        b.Number = static_cast<int>(static_cast<std::uint32_t>(s.hfReadInt64()));
        b.KInterColor = s.hfReadDouble();
        b.F2dStyle = s.hfReadBoolean();
        const auto linetype = static_cast<std::uint8_t>(s.hfReadInt64());
        // The line type is read in every case to keep the stream in step, but taken over only for
        // a bond with the 2D style; otherwise the earlier value stays.
        if (b.F2dStyle) b.F2dLineType = linetype;
        ReadPen(s, b.F2dStick1Pen);
        ReadPen(s, b.F2dStick2Pen);
    }
    r.lightvect = ReadVect(s);
    r.secondlightvect = ReadVect(s);
    r.mainlight = ReadLight(s);
    r.secondlight = ReadLight(s);
    r.FogKoef = s.hfReadInteger();
    r.AtomsEdgesWidth = s.hfReadDouble();
    for (bool* b : {&r.drawsecondlight, &r.GridOnAtoms, &r.RotateGrid, &r.DrawAtomsEdges, &r.Monochrome, &r.fixededgewidth})
        *b = s.hfReadBoolean();
    r.isostyle = ReadIsoStyle(s);
    // Both derived styles need the isosurface style, so they are set right after it has been read.
    // The PCM spheres take its first surface, with the isosurface's transparency flag in place of
    // that surface's own.
    r.CavityStyle = CavityStyleFromIso(r.isostyle);
    r.PCMSpheresStyle.surf = r.isostyle.Surf1;
    r.PCMSpheresStyle.surf.transparent = r.isostyle.Transp;
    ReadCaptionStyle(s, r.captionstyle);
    ReadVariesStyle(s, r.StructParamsStyle);
    for (auto& v : r.VectsStyle) v = ReadVectorStyle(s);
    ReadFont(s, r.AxesLabelsFont);
    r.AxesLabelDraggable = s.hfReadBoolean();
    r.SymPlaneColor.red = s.hfReadDouble();
    r.SymPlaneColor.green = s.hfReadDouble();
    r.SymPlaneColor.blue = s.hfReadDouble();
    r.SymPlaneTransp = s.hfReadBoolean();
    r.SymPlaneSize = s.hfReadDouble();
    r.AtomPropLabelsSizeCoef = s.hfReadDouble();
    r.AutoLabelsOnAtoms = s.hfReadBoolean();
    r.AddHydrogensToLabels = s.hfReadBoolean();
    ReadIntArray(s, r.AddAtomToLabelsTypes);
    r.AddHydrogensToCarbonsOnly = s.hfReadBoolean();
    r.HideCertainCaptionsOnAtoms = s.hfReadBoolean();
    s.hfReadStrings(r.CertainCaptionsOnAtomsToHide);
    r.HideCertainFragments = s.hfReadBoolean();
    s.hfReadStrings(r.CertainFrasgmentsToHide);
    r.SelectAtomsWithBorder = s.hfReadBoolean();
    *this = std::move(r);
}

// Writes state that WriteToStream leaves out, such as the names, the caption text and the styles
// derived on reading. It serves the stamp of a scheme, where a change in one of these must show;
// ReadFromStream does not expect these bytes, so they must not go into a scheme file.
void TScheme::WriteFieldsKeptInMemory(TStream& s) const {
    using namespace schemefile;
    s.hfWriteString(name);
    s.hfWriteString(sourcefilename);
    s.hfWriteInt64(OldCCBuildNum);
    for (const auto& a : atomsinfo) s.hfWriteBoolean(a.FWithEllipse);
    s.hfWriteString(captionstyle.ftext);
    s.hfWriteInt64(static_cast<std::int64_t>(CavityStyle.Style));
    WriteSurface(s, CavityStyle.Surf);
    s.hfWriteLongword(CavityStyle.Col);
    s.hfWriteBoolean(CavityStyle.Transp);
    WriteSurface(s, PCMSpheresStyle.surf);
    WriteVariesStyle(s, IntParamsStyle);
    s.hfWriteBoolean(FAddThicknessToCrystVect);
}

std::string TScheme::SaveToBytes(int ccbuildnum) const {
    TMemoryStream s;
    WriteToStream(s, ccbuildnum);
    return std::string(s.Bytes().begin(), s.Bytes().end());
}

void TScheme::LoadFromBytes(const std::string& bytes) {
    TMemoryStream s{std::string_view(bytes)};
    ReadFromStream(s);
}

void TScheme::LoadFromFile(const std::string& filename) {
    TMemoryStream s = ReadFileIntoMemoryStream(filename);
    ReadFromStream(s);
    // The name is taken only after the read has succeeded, so a file that fails to load leaves
    // both the scheme and its file name alone.
    sourcefilename = filename;
}

// The bytes are complete before the save begins, so an error while building them leaves the file
// untouched. The target is sourcefilename, which LoadFromFile and AssignWithSourceFileName set but
// Assign does not.
void TScheme::SaveToFile(int ccbuildnum) const {
    SafeSaveBytes(sourcefilename, SaveToBytes(ccbuildnum));
}

// The stamp is taken over the bytes the file writer produces, so whatever is stored for the style
// also counts in its stamp, and a field left out of the writer would go unnoticed.
void AddToStamp(TStamp& stamp, const TIsoStyle& style) {
    TStampStream s;
    schemefile::WriteIsoStyle(s, style);
    stamp.Add(s.Value());
}

void AddToStamp(TStamp& stamp, const TVariesStyle& style) {
    TStampStream s;
    schemefile::WriteVariesStyle(s, style);
    stamp.Add(s.Value());
}

void AddToStamp(TStamp& stamp, const TVectorStyle& style) {
    TStampStream s;
    schemefile::WriteVectorStyle(s, style);
    stamp.Add(s.Value());
}

// The build number passed is a constant, not the scheme's own, so this part is the same for every
// scheme. The fields kept in memory follow in the same stream, so two schemes that would save
// alike but differ in, say, their caption text still feed different bytes to the stamp.
void AddToStamp(TStamp& stamp, const TScheme& scheme) {
    TStampStream s;
    scheme.WriteToStream(s, SchemeBuildNum);
    scheme.WriteFieldsKeptInMemory(s);
    stamp.Add(s.Value());
}
