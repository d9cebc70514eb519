#pragma once
// The profile program's own settings (program 302) and the shared target height (99999).

#include <string>
#include <vector>

namespace olza::profobs {

// `Fs`: 0.0 when missing.
double ProfReadTargetHeight();
void ProfWriteTargetHeight(double value);
// `Fs0`..`Fs4`, newest first, as far as they exist.
std::vector<std::u16string> ProfReadHeightHistory();
void ProfWriteHeightHistory(const std::vector<std::u16string>& items);

// The default backsight of the next TP; no value is stored as an empty text.
void ProfWriteDefTp(const std::u16string& name, double added);
// 0, or -1 when either key is missing; an empty distance reads as no value.
int ProfReadDefTp(std::u16string* name, double* added);

// `KakTate` and `KakYoko`; a product of 0 (or a missing key) reads as 1 and 1.
void ProfReadFigScale(int* vertical, int* horizontal);
void ProfWriteFigScale(int vertical, int horizontal);

// `LimitKan` (loop, 40 when missing) and `LimitHei` (known to known, 50 when missing).
int ProfReadLimit(bool loop);
void ProfWriteLimits(int limitLoop, int limitKnown);

int ProfReadKakuDsp();
void ProfWriteKakuDsp(int on);

} // namespace olza::profobs
