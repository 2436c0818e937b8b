#pragma once
// Measures of the trajectory property graphs: angles between the vectors and
// planes each geometry carries and distances of an atom from them.
#include "foundation/geometry.h"

// Angle between two directions, degrees (0..180).
double DirectionsAngleDeg(const TVect& a, const TVect& b);
// Angle between two planes by their normals, folded into 0..90 degrees.
double PlanesAngleDeg(const TVect& normal1, const TVect& normal2);
// Angle between a plane and a vector: |90 - angle(vector, normal)| in degrees.
double PlaneVectorAngleDeg(const TVect& normal, const TVect& dir);
// Distance of a point from the plane through planepoint with that normal.
double PointPlaneDistance(const TVect& p, const TVect& planepoint, const TVect& normal);
// Distance of a point from the line through start along dir.
double PointLineDistance(const TVect& p, const TVect& start, const TVect& dir);
