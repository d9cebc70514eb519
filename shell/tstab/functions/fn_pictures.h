#pragma once
// The small pictures of the measuring pages, drawn as line art into their rectangle: the two
// methods of the missing line and of the remote height, the offset observation's four choices
// and its seven sighting steps.

#include "platform/gdi/gdi_types.h"

namespace olza::tstab {

enum class FnPicture {
    LineChain,      // points joined in a chain
    LineRadial,     // rays from the first point
    HeightOnePoint, // a pylon, its height above the reflector at its foot
    HeightTwoPoint, // a wall, points 1 to 3 and the plane
    CornerSquare,   // a wall face square to the line of sight
    CornerOblique,  // an oblique wall
    CentreOne,      // a sighting to the centre of a circle
    CentreTangents, // the face and the two tangents of a circle
    StepFace,       // point 1 on a face
    StepOblique1,   // point 1 of an oblique wall
    StepOblique2,   // point 2 of it
    StepCentre,     // the centre of a pillar
    StepFront,      // its front
    StepLeft,       // its left edge
    StepRight,      // its right edge
};

void DrawFnPicture(HDC dc, FnPicture picture, const RECT& rect);
// A picture's rectangle of that size centred over a button, its bottom 1 pixel above the top.
RECT PictureOver(const RECT& button, int width, int height);

} // namespace olza::tstab
