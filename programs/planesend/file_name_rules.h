#pragma once
// The output file name's extension: ".34" for boundary distances, ".35" for every other kind in
// the standard format, none in the APA format.

#include <string>

namespace olza::planesend {

std::u16string RequiredExtension(int kind, int format);
// An empty name stays empty; a name that holds the extension anywhere stays as it is; else
// everything from the first "." is cut off and the extension appended.
std::u16string ApplyExtension(const std::u16string& name, int kind, int format);

} // namespace olza::planesend
