#include "foundation/vects_array.h"

#include "foundation/streams.h"

#include <algorithm>
#include <cmath>

// ---- TVectsArray ----

void TVectsArray::SetCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > fcapacity) SetCapacity(newcount);
    fcount = newcount;
}

void TVectsArray::SetCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    if (newcapacity == fcapacity) return;
    fvects.SetLength(newcapacity);
    fcapacity = newcapacity;
    if (fcount > fcapacity) fcount = fcapacity;
}

void TVectsArray::Clear() {
    fcount = 0;
    SetCapacity(0);
}

void TVectsArray::Grow() { SetCapacity(arrays_detail::GrownCapacity(fcapacity, 1000)); }

void TVectsArray::Add(const TVect& vect) {
    const TVect v = vect;
    while (fcount >= fcapacity) Grow();
    fvects[fcount] = v;
    ++fcount;
}

void TVectsArray::Assign(const TVectsArray& otherarray) {
    if (&otherarray == this) return;
    fcount = 0;
    SetCapacity(otherarray.fcount);
    fcount = otherarray.fcount;
    for (int k = 0; k < fcount; ++k) fvects[k] = otherarray.fvects[k];
}

TVect TVectsArray::CentCoord() const {
    TVect c{0, 0, 0};
    if (fcount == 0) return c;
    for (int k = 0; k < fcount; ++k) {
        c.x += fvects[k].x;
        c.y += fvects[k].y;
        c.z += fvects[k].z;
    }
    c.x /= fcount;
    c.y /= fcount;
    c.z /= fcount;
    return c;
}

double TVectsArray::MaxRad() const {
    double m = 0;
    for (int k = 0; k < fcount; ++k) {
        const TVect& v = fvects[k];
        m = std::max(m, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    }
    return m;
}

double TVectsArray::MaxAbs() const {
    double m = 0;
    for (int k = 0; k < fcount; ++k) m = std::max({m, fvects[k].x, fvects[k].y, fvects[k].z});
    return m;
}

void TVectsArray::MultVects(double coef) {
    for (int k = 0; k < fcount; ++k) {
        fvects[k].x *= coef;
        fvects[k].y *= coef;
        fvects[k].z *= coef;
    }
}

void TVectsArray::RotateVects(const TRotMatrix& rotmat) {
    for (int k = 0; k < fcount; ++k) fvects[k] = RotateVect(fvects[k], rotmat);
}

void TVectsArray::RemoveLast() {
    if (fcount > 0) --fcount;
}

void TVectsArray::CopyToSimpleArray(TVect* arr) const { std::copy(begin(), end(), arr); }

void TVectsArray::AddToStream(TStream& stream) const {
    stream.hfWriteInteger(fcount);
    for (int k = 0; k < fcount; ++k) {
        stream.hfWriteDouble(fvects[k].x);
        stream.hfWriteDouble(fvects[k].y);
        stream.hfWriteDouble(fvects[k].z);
    }
}

void TVectsArray::ReadFromStream(TStream& stream) {
    const int n = stream.hfReadInteger();
    stream.CheckCountFits(n, 24, "vectors");
    SetCount(n);
    for (int k = 0; k < n; ++k) {
        fvects[k].x = stream.hfReadDouble();
        fvects[k].y = stream.hfReadDouble();
        fvects[k].z = stream.hfReadDouble();
    }
}
