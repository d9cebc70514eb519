#pragma once
// The coordinate-list steps of the file readers: a point read from a file is put into the list
// by number (appended when new, renamed otherwise); coordinates go only to a point that exists.
// A run never changes a point the list already holds without asking: the first point whose name
// or coordinates would change asks once whether such points are rewritten or kept as they are.

#include <string>
#include <unordered_map>

namespace olza::restorer {

class FileView;

// A number outside the list's range (1 to 99999) is passed over without a box.
void PutPointName(int number, const std::u16string& name);
void PutPointXY(int number, double x, double y);
void PutPointZ(int number, double z);

// The points one run has put, so that a point sighted again with the same name does not go to
// the list again (every list call reads the list file), and the run's answer to the question.
class PointNames {
public:
    explicit PointNames(FileView& view) : m_view(view) {}
    void Put(int number, const std::u16string& name);
    void PutXY(int number, double x, double y);
    void PutZ(int number, double z);

private:
    bool MayChange();

    FileView& m_view;
    std::unordered_map<int, std::u16string> m_put;
    enum class Answer { none, rewrite, keep } m_answer = Answer::none;
};

} // namespace olza::restorer
