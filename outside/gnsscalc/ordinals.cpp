// The ordinals by which the suite binds gnsscalc.
#include "platform/kernel/ordinals.h"

// The numbers repeat those beside the declarations in gnsscalc.h, gaps at 7, 11, 12 and 15
// included. Callers bind by number, so an entry must keep its own.
OLZA_ORDINAL_TABLE({1, "gc_PackedToDeg"}, {2, "gc_DegToPacked"}, {3, "gc_GnssToDatum"}, {4, "gc_GnssToEcef"},
                   {5, "gc_GnssToPlane"}, {6, "gc_DatumToGnss"}, {8, "gc_DatumToPlane"}, {9, "gc_EcefToGnss"},
                   {10, "gc_EcefToDatum"}, {13, "gc_PlaneToGnss"}, {14, "gc_PlaneToDatum"},
                   {16, "gc_Elevation"}, {17, "gc_GeoidHeight"}, {18, "gc_LoadGeoid"}, {19, "gc_Init"},
                   {20, "gc_Fini"});
