#pragma once

// Window thread (setSeriesData, draw order rebuild). Plain loops over caller-owned arrays; n < 1 does
// nothing.

// values := src; floats := src cast to float (beyond the float range that gives an infinity).
void storeValues(const double* src, int n, double* values, float* floats);

// values := src; floats := src saturated at +-3.4028235e38, so a huge value stays a finite drawing
// copy. NaN stays NaN.
void storeValuesSaturated(const double* src, int n, double* values, float* floats);

// Sorts keys ascending in place and moves index along; equal keys keep their order.
void sortKeysWithIndex(int* keys, int* index, int n);
