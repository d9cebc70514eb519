#pragma once
// The route file (SIMA text): its lines read one at a time, whatever their length, and the
// main and intermediate points of its route blocks merged into the default-station list.

#include "common/records/prof_records.h"
#include "platform/core/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace olza::profobs {

// The lines of a file: a line longer than kProfRouteLineMax bytes is skipped, and a last line
// without a line feed is read all the same.
inline constexpr size_t kProfRouteLineMax = 4096;

class ProfRouteFile {
public:
    ProfRouteFile() = default;
    ~ProfRouteFile();
    ProfRouteFile(const ProfRouteFile&) = delete;
    ProfRouteFile& operator=(const ProfRouteFile&) = delete;

    // false when the file cannot be opened.
    bool Open(const std::u16string& path);
    // The next line without its line feed; false at the end of the file.
    bool NextLine(std::string* line);
    // The bytes of the lines taken so far (line feeds included) against the length, 0 to 100
    // (100 for an empty file).
    int Percent() const;

private:
    bool Fill();
    HANDLE m_file = nullptr;
    double m_length = 0;
    double m_read = 0;
    std::string m_buffer;
    size_t m_at = 0;
    bool m_eof = false;
};

// The records of the route blocks, one line at a time.
class ProfRouteReader {
public:
    // Handles one line (Shift-JIS bytes before the line feed); returns what the reading screen
    // shows for a point a B01 line starts, empty otherwise.
    std::u16string Line(std::string_view bytes);
    // The main points with the intermediate points merged in.
    std::vector<records::ProfDefStation> Merged() const;

private:
    struct Point {
        std::u16string name;
        double added = records::kProfNoValue;
        bool pending = false;
    };
    void Add();
    int m_block = 0; // 2 main points, 3 intermediate points, else none
    Point m_point;
    std::vector<Point> m_main, m_inter;
};

} // namespace olza::profobs
