#pragma once
// A growable array of 3D vectors (coordinates, displacements).
//
// Stream form: Integer count, then count records of three Doubles x, y, z. Reading checks the
// count against the bytes left.
#include "foundation/geometry.h"
#include "foundation/universal_arrays.h"

class TStream;

class TVectsArray {
public:
    qvarrays::TItemBlock<TVect> fvects;
    int fcount = 0;
    int fcapacity = 0;

    TVectsArray() = default;

    int Count() const { return fcount; }
    int Capacity() const { return fcapacity; }
    TVect GetVect(int index) const { return fvects[index]; }
    void SetVect(int index, const TVect& v) { fvects[index] = v; }
    TVect& operator[](int index) { return fvects[index]; }
    const TVect& operator[](int index) const { return fvects[index]; }
    const TVect* begin() const { return fvects.Data(); }
    const TVect* end() const { return fvects.Data() + fcount; }

    void SetCount(int newcount);
    void SetCapacity(int newcapacity);
    void Clear();
    void Grow();

    void Add(const TVect& vect);
    void Assign(const TVectsArray& otherarray);
    TVect CentCoord() const;
    double MaxRad() const;
    // Largest single component over all vectors, never below 0.
    double MaxAbs() const;
    void MultVects(double coef);
    void RotateVects(const TRotMatrix& rotmat);
    void RemoveLast();
    void CopyToSimpleArray(TVect* arr) const;

    void AddToStream(TStream& stream) const;
    void ReadFromStream(TStream& stream);
};
