/*
 * Edits a string through one selection: select() sets its two ends, while replace() and erase()
 * act on the range between them and leave both ends at one point. Both call remember() just before
 * the text changes, so undo() can swap the old text and selection back. previous() and next() step
 * over a line end or a surrogate pair as a whole.
 */
#include "platform/user/controls/edit_text.h"

#include <algorithm>
#include <utility>

namespace olza::controls {
namespace {

bool low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Punctuation belongs to the word: in "ab, cd" word_at(1) gives 0 to 3.
bool word_char(char16_t c) {
    return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n';
}

} // namespace

// Moves back only: in "a\r\nb" position 2 becomes 1, which lets previous(3) cross the line end in
// one step.
size_t EditText::fix(size_t pos) const {
    pos = std::min(pos, m_text.size());
    if (pos > 0 && pos < m_text.size()) {
        if (m_text[pos - 1] == u'\r' && m_text[pos] == u'\n')
            --pos;
        else if (high_surrogate(m_text[pos - 1]) && low_surrogate(m_text[pos]))
            --pos;
    }
    return pos;
}

// m_limit is not applied here, so the text may end up longer than the limit.
void EditText::set_text(std::u16string_view text) {
    m_text.assign(text);
    m_caret = m_anchor = 0;
    m_modified = false;
    m_can_undo = false;
}

void EditText::select(size_t anchor, size_t caret) {
    m_anchor = fix(anchor);
    m_caret = fix(caret);
}

void EditText::remember() {
    m_undo_text = m_text;
    m_undo_caret = m_caret;
    m_undo_anchor = m_anchor;
    m_can_undo = true;
}

EditText::Insert EditText::replace(std::u16string_view s) {
    // Selected units count as free room: with limit 10, 9 units of text and 3 selected, keep is 6
    // and room is 4. Once keep passes the limit, room is 0 instead of a wrapped unsigned value.
    size_t keep = m_text.size() - (end() - start());
    size_t room = m_limit > keep ? m_limit - keep : 0;
    Insert result = Insert::done;
    if (s.size() > room) {
        // Never cut a line end or a pair in half.
        size_t n = room;
        if (n > 0 && n < s.size() &&
            ((s[n - 1] == u'\r' && s[n] == u'\n') || (high_surrogate(s[n - 1]) && low_surrogate(s[n]))))
            --n;
        s = s.substr(0, n);
        result = Insert::truncated;
    }
    if (s.empty() && result == Insert::truncated)
        return Insert::refused;
    if (s.empty() && !has_selection())
        return Insert::done;
    remember();
    size_t at = start();
    m_text.replace(at, end() - at, s);
    m_caret = m_anchor = at + s.size();
    m_modified = true;
    return result;
}

bool EditText::erase(bool forward) {
    if (!has_selection()) {
        size_t other = forward ? next(m_caret) : previous(m_caret);
        if (other == m_caret)
            return false;
        // remember() saves this anchor too, so undo brings the character back selected.
        m_anchor = other;
    }
    remember();
    size_t at = start();
    m_text.erase(at, end() - at);
    m_caret = m_anchor = at;
    m_modified = true;
    return true;
}

bool EditText::undo() {
    if (!m_can_undo)
        return false;
    // Swapping keeps the undone state, so a second undo() redoes the change.
    std::swap(m_text, m_undo_text);
    std::swap(m_caret, m_undo_caret);
    std::swap(m_anchor, m_undo_anchor);
    m_modified = true;
    return true;
}

size_t EditText::previous(size_t pos) const {
    if (pos == 0)
        return 0;
    return fix(pos - 1);
}

size_t EditText::next(size_t pos) const {
    if (pos >= m_text.size())
        return m_text.size();
    size_t n = pos + 1;
    if (n < m_text.size() && ((m_text[pos] == u'\r' && m_text[n] == u'\n') ||
                              (high_surrogate(m_text[pos]) && low_surrogate(m_text[n]))))
        ++n;
    return n;
}

void EditText::word_at(size_t pos, size_t& from, size_t& to) const {
    pos = std::min(pos, m_text.size());
    from = to = pos;
    if (pos < m_text.size() && !word_char(m_text[pos])) {
        to = pos + 1;
        return;
    }
    while (from > 0 && word_char(m_text[from - 1]))
        --from;
    while (to < m_text.size() && word_char(m_text[to]))
        ++to;
}

} // namespace olza::controls
