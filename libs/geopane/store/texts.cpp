// Map texts: the text table and its exports.

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_extent.h"
#include "libs/geopane/store/table_ops.h"
#include "libs/geopane/store/window_access.h"

namespace geopane {
namespace {

// The numbers under which a row stores its values. Rows already written carry them, so changing
// one makes read_current fail on those rows. kId is also the one order that kTexts lists.
enum : WORD { kId = 131, kText = 132, kX = 133, kY = 134, kSize = 135, kWord = 136 };

// A table that failed to open is opened by the operations that search it.
int text_by_id(TextTable& t, int32_t id) {
    // An open that reports an error may still leave the table open, so only a table that is closed
    // afterwards gives -2.
    if (!t.is_open() && t.open() != 0 && !t.is_open())
        return -2;
    return t.seek_by_id(id);
}

// Reads the row under the cursor and also serves as the decoder of the walks. A missing value
// answers -3 less its place in the list: -3 for the id, -8 for the word. All six are found before
// anything is written, so a failure leaves the outputs untouched. Either output may be null.
int read_current(TextTable& t, int32_t* id, MapStrRec* rec) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -1;
    const TCeDBProp* v[6];
    const WORD numbers[] = {kId, kText, kX, kY, kSize, kWord};
    for (int i = 0; i < 6; ++i)
        if (!(v[i] = r.Find(numbers[i])))
            return -3 - i;
    if (id)
        *id = v[0]->GetInt();
    if (rec) {
        *rec = MapStrRec{};
        set_field_text(rec->text, 42, v[1]->GetText());
        rec->x = v[2]->GetReal();
        rec->y = v[3]->GetReal();
        rec->size = v[4]->GetReal();
        TextWord w = unpack_text_word(v[5]->GetInt());
        rec->flag = w.flag;
        rec->layer = w.layer;
        rec->aux = w.aux;
        rec->colour = w.colour;
    }
    return 0;
}

int32_t word_of(const MapStrRec& rec) {
    return pack_text_word(rec.flag, rec.layer, rec.aux, rec.colour);
}

// The id is handed out and the serial advanced only after the write succeeds, so a failed add uses
// up no serial and leaves the caller's id as it was.
int add_text(TextTable& t, const MapStrRec& rec, int32_t* id) {
    if (!t.is_open())
        return -1;
    int32_t new_id = kTextBase + t.next_serial;
    TCeDBRecord r;
    r.Append(TCeDBProp::Int(new_id, kId));
    r.Append(TCeDBProp::Text(field_text(rec.text, 42), kText));
    r.Append(TCeDBProp::Real(rec.x, kX));
    r.Append(TCeDBProp::Real(rec.y, kY));
    r.Append(TCeDBProp::Real(rec.size, kSize));
    r.Append(TCeDBProp::Int(word_of(rec), kWord));
    if (!t.db().WriteRecord(r, 0))
        return -1;
    *id = new_id;
    t.changed = 1;
    ++t.next_serial;
    return 0;
}

// The cursor must already be on the text. The stored row is read and five values replaced, so its
// id stays the same. Missing values answer -4 for the text to -8 for the word.
int update_current(TextTable& t, const MapStrRec& rec) {
    if (!t.is_open())
        return -2;
    TCeDBRecord r;
    if (!t.read(r))
        return -3;
    TCeDBProp* v[5];
    const WORD numbers[] = {kText, kX, kY, kSize, kWord};
    for (int i = 0; i < 5; ++i)
        if (!(v[i] = r.Find(numbers[i])))
            return -4 - i;
    v[0]->SetText(field_text(rec.text, 42));
    v[1]->SetReal(rec.x);
    v[2]->SetReal(rec.y);
    v[3]->SetReal(rec.size);
    v[4]->SetInt(word_of(rec));
    t.changed = 1;
    return t.db().WriteRecord(r, 1) ? 0 : -1;
}

} // namespace

// Uses the same walk as MapdbStr_Top and MapdbStr_Red, so a caller in the middle of that walk must
// start again from the top once the extent has been computed anew.
int map_text_extent(Extent& e) {
    Store* s = store();
    if (!s) {
        e = Extent{};
        return -2;
    }
    return position_extent(s->texts, s->texts.walk, read_current, e);
}

} // namespace geopane

using namespace geopane;

// An id above 0 changes that text; 0 or less adds one and receives its id. A text with no NUL
// within its 42 units is refused before the table or the window is touched.
GEOPANE_API int32_t MapdbStr_Put(int32_t* id, MapStrRec rec) {
    Store* s = store();
    if (!s || !id)
        return -2;
    if (!text_fits(rec.text, 42))
        return kRefused;
    TextTable& t = s->texts;
    MapRedraw* w = redraw_on() ? globals().window : nullptr;
    int rc;
    if (*id > 0) {
        if (text_by_id(t, *id) != 0)
            return -1;
        if (w) {
            w->erase(*id);
            // The erase may have moved the cursor, and update_current writes to whichever row it
            // stands on.
            if (text_by_id(t, *id) != 0)
                return -1;
        }
        rc = update_current(t, rec);
    } else {
        rc = add_text(t, rec, id);
    }
    // Drawn after the write, so that the window finds the new values, and for an added text after
    // add_text has filled in the id.
    if (rc == 0 && w)
        w->draw(*id);
    return rc;
}

GEOPANE_API int32_t MapdbStr_Get(int32_t id, MapStrRec* rec) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_texts = true;
    if (int rc = text_by_id(s->texts, id))
        return rc;
    return read_current(s->texts, nullptr, rec);
}

GEOPANE_API int32_t MapdbStr_Top() {
    Store* s = store();
    if (!s)
        return -2;
    TextTable& t = s->texts;
    globals().read_texts = true;
    if (!t.is_open() && t.open() != 0 && !t.is_open())
        return -2;
    return walk_top(t, t.walk, read_current);
}

// MapdbStr_Top has to come first: it sets read_texts, which walk_red clears at the end of the
// walk. The extent walk passes a flag of its own and leaves this one alone.
GEOPANE_API int32_t MapdbStr_Red(int32_t* id, MapStrRec* rec) {
    Store* s = store();
    if (!s)
        return -2;
    return walk_red(s->texts, s->texts.walk, globals().read_texts, id, rec, read_current);
}

// Clearing read_texts ends a walk in progress until MapdbStr_Top or MapdbStr_Get sets it again.
// The erase comes first, while the window can still read the text. The changed flag is set before
// the seek, so even an unknown id has the extent walked anew.
GEOPANE_API int32_t MapdbStr_Del(int32_t id) {
    Store* s = store();
    if (!s)
        return -2;
    globals().read_texts = false;
    if (redraw_on())
        globals().window->erase(id);
    s->texts.changed = 1;
    if (int rc = text_by_id(s->texts, id))
        return rc;
    return s->texts.delete_current();
}

// count must not be null; it is written even when the store is closed, as 0 with the answer -2.
GEOPANE_API int32_t MapdbStr_GetCnt(int32_t* count) {
    Store* s = store();
    if (!s) {
        *count = 0;
        return -2;
    }
    return s->texts.count(*count);
}
