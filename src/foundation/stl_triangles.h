#pragma once
// Triangle lists for ASCII STL export and the tessellated spheres of atoms.
#include "foundation/geometry.h"

#include <functional>
#include <string>
#include <vector>

struct TTrianglestlData {
    TVect pos1, pos2, pos3, norm;
};

class TStlSurface {
public:
    std::vector<TTrianglestlData> FItems;
    int FCount() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }
    void AddTriangle(const TVect& pos1, const TVect& pos2, const TVect& pos3);
    void AddTriangleWithNorm(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm);
    void AddStlSurface(const TStlSurface& other);
    void MultAllVects(double multcoef);
    void AddIcosahedron(const TVect& centpos, double rad);
    void PlaceAllPointsOnSphere(const TVect& centpos, double rad);
    void SmoothenCurIcosahedron(const TVect& centpos, double rad);
    void AddSphereBySmoothingIcosahedr(const TVect& centpos, double rad, double trianglizeangs);
    void AddSphereByParMerid(const TVect& centpos, double rad, int ycount);
    // Writes the ASCII STL file; progress(fraction) returning true cancels
    // (the result is then false). Raises EQuorvantaError when the file cannot
    // be written.
    bool WriteToFile(const std::string& filename, const std::function<bool(double)>& progress = {}) const;
};
