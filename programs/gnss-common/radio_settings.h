#pragma once
// A station's correction-link serial settings as the settings store keeps them (station kind 1
// the RTK rover, 2 the VRS rover, the base station its own), and the line conditions each
// device kind works with.

namespace olza::gnsscommon {

// Port 1..3, speed index 0..7, parity index 0..2, CTS 0 or 1.
struct RadioSettings {
    int port = 0, speed = 0, parity = 0, cts = 0;
    bool operator==(const RadioSettings&) const = default;
};

RadioSettings LoadRadio(int station);
void StoreRadio(int station, const RadioSettings& radio);

inline constexpr int kParityNone = 2;

// The speed position of "標準値" for a device kind: 9600 bps for the radio modem (0), 19200 bps
// for a phone (1), 38400 bps for another radio (2); -1 for a kind without a serial line.
constexpr int StandardSpeed(int kind) {
    return kind == 0 ? 3 : kind == 1 ? 4 : kind == 2 ? 5 : -1;
}

} // namespace olza::gnsscommon
