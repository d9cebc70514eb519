// Crout LU decomposition and refinement for the 3 by 3 normal matrix.

#include "libs/cogokit/normal_inverse.h"

#include <cmath>
#include <utility>

namespace cogo {
namespace {

constexpr int kN = 3;
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr int kMaxRefinements = 5;

// Both factors share one array: U sits on and above the diagonal, the multipliers of L below it,
// and the unit diagonal of L is implied. pivot[j] is the row exchanged with row j at step j, so
// the exchanges must be replayed in that order.
struct LU {
    double a[kN][kN];
    int pivot[kN];
};

bool decompose(const double N[kN][kN], LU& lu) {
    double scale[kN];
    for (int i = 0; i < kN; ++i) {
        double big = 0.0;
        for (int j = 0; j < kN; ++j) {
            lu.a[i][j] = N[i][j];
            big = std::fmax(big, std::fabs(N[i][j]));
        }
        if (big == 0.0)
            return false;
        // Pivots are compared as a share of their row's largest entry, so a row does not win
        // merely because all its numbers are big.
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < kN; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = lu.a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= lu.a[i][k] * lu.a[k][j];
            lu.a[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < kN; ++i) {
            double sum = lu.a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= lu.a[i][k] * lu.a[k][j];
            lu.a[i][j] = sum;
            // Ties go to the later row.
            double v = scale[i] * std::fabs(sum);
            if (v >= big) {
                big = v;
                imax = i;
            }
        }
        if (imax != j) {
            // Whole rows move, including the multipliers found in earlier columns, which keeps L
            // and U in the same row order.
            for (int k = 0; k < kN; ++k)
                std::swap(lu.a[imax][k], lu.a[j][k]);
            // A one-way copy is enough, because scale[j] is not read again once column j is done.
            scale[imax] = scale[j];
        }
        lu.pivot[j] = imax;
        // An exactly singular matrix would only give a meaningless station; refuse it.
        if (lu.a[j][j] == 0.0)
            return false;
        double inv = 1.0 / lu.a[j][j];
        for (int i = j + 1; i < kN; ++i)
            lu.a[i][j] *= inv;
    }
    return true;
}

void solve(const LU& lu, double b[kN]) {
    int first = -1;
    // The forward pass applies the row exchanges as it goes; b[ip] must be read before b[i] is
    // moved into its place.
    for (int i = 0; i < kN; ++i) {
        int ip = lu.pivot[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= lu.a[i][j] * b[j];
        } else if (sum != 0.0) {
            // Leading zeros of the right-hand side need no elimination.
            first = i;
        }
        b[i] = sum;
    }
    for (int i = kN - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < kN; ++j)
            sum -= lu.a[i][j] * b[j];
        b[i] = sum / lu.a[i][i];
    }
}

} // namespace

bool invert_normal(const double N[3][3], double Q[3][3]) {
    LU lu{};
    if (!decompose(N, lu))
        return false;
    for (int c = 0; c < kN; ++c) {
        double col[kN] = {0.0, 0.0, 0.0};
        col[c] = 1.0;
        solve(lu, col);
        for (int r = 0; r < kN; ++r)
            Q[r][c] = col[r];
    }
    for (int pass = 0; pass < kMaxRefinements; ++pass) {
        bool small = true;
        for (int c = 0; c < kN; ++c) {
            double col[kN];
            for (int r = 0; r < kN; ++r) {
                double sum = 0.0;
                for (int k = 0; k < kN; ++k)
                    sum += N[r][k] * Q[k][c];
                col[r] = r == c ? sum - 1.0 : sum;
            }
            solve(lu, col);
            for (int r = 0; r < kN; ++r) {
                Q[r][c] -= col[r];
                // The test is negated so that a NaN correction counts as not small.
                if (!(std::fabs(col[r]) <= kEpsilon))
                    small = false;
            }
        }
        if (small)
            break;
    }
    return true;
}

} // namespace cogo
