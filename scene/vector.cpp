/*
 * Plain arithmetic on three-float vectors. Results are stored through VecSet, whose components
 * arrive by value, so they are computed before out is overwritten.
 */
#include "scene/vector.h"

#include <cmath>

float* VecSet(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
    return v;
}

void VecSubtract(const float* a, const float* b, float* out)
{
    VecSet(out, a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

float VecLength(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The length is not checked, and zero would give an infinite factor, so callers test it first.
void VecScaleToUnit(float* v, float length, float* out)
{
    const float inverse = 1.0f / length;
    VecSet(v, v[0] * inverse, v[1] * inverse, v[2] * inverse);
    VecSet(out, v[0], v[1], v[2]);
}

float VecDot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void VecCross(const float* a, const float* b, float* out)
{
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    VecSet(out, x, y, z);
}

// No tolerance is applied, and a NaN component makes the result false.
bool VecEqual(const float* a, const float* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}
