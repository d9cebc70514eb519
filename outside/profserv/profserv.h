#pragma once
// The longitudinal-profile service the profile program calls by name. So far it carries the
// distance between two points sighted from one set-up; see README.md for what it does not do.

extern "C" {
// Horizontal distance between two points sighted from one instrument set-up: horizontal angle,
// zenith angle (both ddd.mmss as stored) and slope distance of each. 0 and the distance in
// metres in *dist; nonzero (and *dist untouched) when a value is missing or unusable.
int Jdn_CalKyori(double ha1, double va1, double sd1, double ha2, double va2, double sd2, double* dist);
}
