/*
 * Gives levelling::HorizontalBetween a C interface, turning its true into 0 and its false into 1.
 */
#include "outside/profserv/profserv.h"

#include "outside/profserv/levelling.h"

extern "C" int Jdn_CalKyori(double ha1, double va1, double sd1, double ha2, double va2, double sd2,
                            double* dist) {
    return profserv::levelling::HorizontalBetween(ha1, va1, sd1, ha2, va2, sd2, dist) ? 0 : 1;
}
