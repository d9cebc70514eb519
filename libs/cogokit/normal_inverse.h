#pragma once
// Inverse of the 3 by 3 normal matrix of the station adjustment: Crout LU with partial pivoting
// and implicit row scaling, then iterative refinement. Internal to cogokit.

namespace cogo {

// Q = N^-1. False when N is singular (a zero row or a zero pivot).
bool invert_normal(const double N[3][3], double Q[3][3]);

} // namespace cogo
