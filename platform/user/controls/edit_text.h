#pragma once
// Private to the edit control: its text, selection, limit and one step of undo, without any
// window. Positions are UTF-16 units; a caret never stands inside a "\r\n" line end or a
// surrogate pair.

#include <cstddef>
#include <string>
#include <string_view>

namespace olza::controls {

class EditText {
public:
    static constexpr size_t kDefaultLimit = 30000;

    const std::u16string& text() const { return m_text; }
    size_t size() const { return m_text.size(); }
    size_t caret() const { return m_caret; }
    size_t anchor() const { return m_anchor; }
    size_t start() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    size_t end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool has_selection() const { return m_caret != m_anchor; }

    size_t limit() const { return m_limit; }
    void set_limit(size_t limit) { m_limit = limit; }
    bool modified() const { return m_modified; }
    void set_modified(bool modified) { m_modified = modified; }
    bool can_undo() const { return m_can_undo; }
    void forget_undo() { m_can_undo = false; }

    // New text; selection at the start, not modified, no undo.
    void set_text(std::u16string_view text);
    // Both ends are clamped to the text and moved off line ends and pairs.
    void select(size_t anchor, size_t caret);

    enum class Insert { done, truncated, refused };
    // Replaces the selection with `s`, cut to what the limit leaves room for; the caret ends
    // after it. refused: nothing of s fit (and s was not empty); the text is unchanged.
    Insert replace(std::u16string_view s);
    // Deletes the selection, or else the character (line end, pair) before or after the caret.
    // False when there was nothing to delete.
    bool erase(bool forward);
    bool undo();

    // Caret movement; `extend` keeps the anchor.
    size_t previous(size_t pos) const;
    size_t next(size_t pos) const;
    // The word around pos: letters and digits, or a run of anything else but blanks.
    void word_at(size_t pos, size_t& from, size_t& to) const;

private:
    size_t fix(size_t pos) const;
    void remember();

    std::u16string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    size_t m_limit = kDefaultLimit;
    bool m_modified = false;
    bool m_can_undo = false;
    std::u16string m_undo_text;
    size_t m_undo_caret = 0;
    size_t m_undo_anchor = 0;
};

} // namespace olza::controls
