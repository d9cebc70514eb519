#pragma once
// The settings the coordinate utility keeps between runs, and the small rules its screens share:
// the file extension of a format and the progress bar's percentage.

#include <string>

namespace olza::filexfer {

// Indexes of the device, format and mode combos (their entry order).
enum Device { kSerial = 0, kFile = 1 };
enum Format { kStandard = 0, kApa = 1, kSima = 2 };
enum Mode { k2D = 0, k3D = 1 };

struct TransferChoice {
    int device = kSerial;
    int format = kStandard;
    int mode = k2D;
};

std::u16string ReadComName();
void WriteComName(const std::u16string& port);
// One key for the send and the receive screen.
TransferChoice ReadTransferChoice();
void WriteTransferChoice(const TransferChoice& choice);
int ReadCopyMode();
void WriteCopyMode(int mode);
int ReadMoveMode();
void WriteMoveMode(int mode);

// "ZHY", "txt", "sim"; 3 the standard format's companion "IDX"; empty for anything else.
const char16_t* ExtensionOf(int format);
// 100 for a total below 0.1, else done / total × 100 truncated.
int PercentOf(double done, double total);

// The rounding method of shown coordinates, read when the library is loaded.
int CoordRounding();
void LoadCoordRounding();

} // namespace olza::filexfer
