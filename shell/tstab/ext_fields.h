#pragma once
// The fields of the external device's targets and item lists, read from its fixed-width texts.
// A field the text does not hold whole reads as 0 (missing).

#include <string>
#include <string_view>
#include <vector>

namespace olza::tstab {

// A target by angle and distances: the angle as ddd.mmss, distances in metres.
struct ExtObservation {
    double angle = 0.0;
    double distance = 0.0;
    double height = 0.0;
};

// Protocol 0 or 2: [angle 7 (x 0.0001)] distance 7 (x 0.001) height 7 (x 0.001), the angle only
// when the text is longer than 7 characters. Protocol 1: [height 9 (x 0.0001), one more]
// angle 8 (x 0.0001), one more, distance 9 (x 0.0001), the height only when the text is longer
// than 20. False for another protocol.
bool ParseExtObservation(int protocol, std::string_view text, ExtObservation* out);

// Target coordinates: fields of 12 (wide) or 9 characters, each x 0.0001, one character between
// them; X only when the text is longer than 20 characters.
struct ExtCoordinates {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
ExtCoordinates ParseExtTarget(bool wide, std::string_view text);

// One item the external device asks the surveyor to fill in.
struct ExtItem {
    std::string guide;     // up to 10 characters
    char identifier = ' '; // its letter
    int type = 0;          // 0 integer, 1 real, 2 text, 3 number
    int width = 0;
    int decimals = 0;
    long int_value = 999999999;
    double real_value = 999999999.0;
    std::string text_value;
};

struct ExtItemList {
    std::vector<ExtItem> items;
    int focus_row = -1;
};

// The focus digit, then one item per whole group of 16 characters; a shorter rest is ignored.
ExtItemList ParseExtItems(std::string_view text);

} // namespace olza::tstab
