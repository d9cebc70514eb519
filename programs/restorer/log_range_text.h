#pragma once
// The text of the safety log's range, as the main and range screens show it.

#include <string>

namespace olza::restorer {

// "… から\n… まで\n登録されています。", or "\n未登録です。" when the log holds no record.
std::u16string LogRangeText();

} // namespace olza::restorer
