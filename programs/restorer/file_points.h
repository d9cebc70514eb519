#pragma once
// The coordinate-list steps of the file readers: a point read from a file is put into the list
// by number (appended when new, renamed otherwise); coordinates go with the point that carries
// them, before its name, so that a declined overwrite leaves the point as it was.
// A run never changes a point the list already holds without asking: the first point whose name
// or coordinates would change asks once whether such points are rewritten or kept as they are.

#include "libs/pointstore/point_append.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace olza::restorer {

class FileView;

// The points one run has put, so that a point sighted again with the same name does not go to
// the list again (every list call reads the list file), and the run's answer to the question.
class PointNames {
public:
    explicit PointNames(FileView& view) : m_view(view) {}
    // The point under its number, with the values given. A number outside the list's range (1 to
    // 99999) is passed over without a box. A point whose coordinates the surveyor declined to
    // overwrite (上書き確認) stays as it was, name and all, for the rest of the run. false once
    // the list refused a point (it said why) or a write failed (after the write box): the run
    // stops there, and every later call writes nothing.
    bool Put(int number, const std::u16string& name, const pointstore::PointValues& values = {});
    bool Failed() const { return m_failed; }
    // The points the surveyor kept at the overwrite question.
    int Kept() const { return static_cast<int>(m_kept.size()); }

private:
    bool MayChange();
    bool Renames(int record, const std::u16string& name);
    bool Moves(int record, double x, double y);
    bool Lifts(int record, double z);

    FileView& m_view;
    std::unordered_map<int, std::u16string> m_put;
    std::unordered_set<int> m_kept;
    bool m_failed = false;
    enum class Answer { none, rewrite, keep } m_answer = Answer::none;
};

} // namespace olza::restorer
