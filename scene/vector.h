// Small operations on 3-vectors held as three consecutive floats.
//
// Callers keep every result in their own storage; nothing here allocates.
#pragma once

// v = (x, y, z); returns v.
float* VecSet(float* v, float x, float y, float z);

// out = a - b (out may alias a or b).
void VecSubtract(const float* a, const float* b, float* out);

// sqrt(x^2 + y^2 + z^2).
float VecLength(const float* v);

// v * (1 / length), written both into v and into out.
void VecScaleToUnit(float* v, float length, float* out);

float VecDot(const float* a, const float* b);

// out = a x b (out may alias a or b).
void VecCross(const float* a, const float* b, float* out);

// True when all three components are exactly equal.
bool VecEqual(const float* a, const float* b);
