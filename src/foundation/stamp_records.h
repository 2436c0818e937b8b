/*
 * Declares one overload per record type, so that code stamping a larger state can pass each part
 * by the same name and let its type pick the fields.
 */
#pragma once
// The stamps of the foundation's records: every field of each, in its order.
#include "foundation/stamp.h"

// References need no more than these declarations, so including this header brings in none of the
// record headers.
struct TVect;
struct TVPos;
struct TPoint;
struct TRotMatrix;
struct TPosition;
struct fColor;
struct tSurface;
struct TLightData;
struct TAtomTypeInfo;
struct TBondTypeInfo;
class TCaptionData;
namespace qv {
struct Font;
struct Pen;
}

void AddToStamp(TStamp& stamp, const TVect& v);
void AddToStamp(TStamp& stamp, const TVPos& v);
void AddToStamp(TStamp& stamp, const TPoint& p);
void AddToStamp(TStamp& stamp, const TRotMatrix& m);
void AddToStamp(TStamp& stamp, const TPosition& p);
void AddToStamp(TStamp& stamp, const fColor& c);
void AddToStamp(TStamp& stamp, const tSurface& s);
void AddToStamp(TStamp& stamp, const TLightData& l);
void AddToStamp(TStamp& stamp, const qv::Font& f);
void AddToStamp(TStamp& stamp, const qv::Pen& p);
void AddToStamp(TStamp& stamp, const TCaptionData& c);

void AddToStamp(TStamp& stamp, const TAtomTypeInfo& s);
void AddToStamp(TStamp& stamp, const TBondTypeInfo& s);
