/*
 * Keeps a device context's current state, its stack of saved states and its clip. Each object in
 * the current state holds one selection count, taken with acquire_selection and given back with
 * release_selection; saved states are plain copies without counts. Constructors and restore()
 * install a whole state through adopt(), while select() swaps a single object. Drawing lands on
 * the given surface or, without one, on the selected bitmap. The clip is cached in device
 * coordinates, so whatever changes one of its inputs has to call invalidate_clip().
 */
#include "platform/gdi/dc_object.h"

#include "platform/gdi/stock.h"

namespace olza::gdi {
namespace {

template <typename T>
Selected<T> stock_selected(uintptr_t handle) {
    return Selected<T>{get_as<T>(handle), handle};
}

// The object still lives under its handle (it was not deleted while only a saved state knew it).
template <typename T>
bool alive(const Selected<T>& s) {
    // Comparing the pointers, not just finding the handle, also rejects a handle that now belongs
    // to another object.
    return s.object && get(s.handle) == s.object;
}

// Moves `slot` from what `current` holds to what `next` holds, counting selections.
template <typename T>
void switch_slot(Selected<T>& current, Selected<T>& next, const Selected<T>& fallback, bool exclusive) {
    // Already selected, so the count stays as it is; acquiring an exclusive bitmap a second time
    // could be refused.
    if (next.handle == current.handle && next.object == current.object)
        return;
    // The new object is acquired before the old one is released. If it was deleted or is in use
    // elsewhere, the stock object steps in, taken as shared because many DCs hold it at once.
    if (!alive(next) || !acquire_selection(*next.object, exclusive)) {
        next = fallback;
        acquire_selection(*next.object, false);
    }
    if (current.object)
        release_selection(*current.object);
    current = next;
}

} // namespace

// The slots of m_state start out empty, so adopt() only acquires here and has nothing to release.
DeviceContext::DeviceContext() {
    DcState s;
    s.pen = stock_selected<Pen>(stock_handle(BLACK_PEN));
    s.brush = stock_selected<Brush>(stock_handle(WHITE_BRUSH));
    s.font = stock_selected<Font>(stock_handle(SYSTEM_FONT));
    s.bitmap = stock_selected<Bitmap>(default_bitmap_handle());
    adopt(std::move(s));
}

DeviceContext::DeviceContext(std::shared_ptr<Surface> surface, POINT origin, RectSet visible)
    : m_surface(std::move(surface)), m_origin(origin) {
    // Cut to the surface, so no later clip can reach outside its pixels.
    m_visible = visible.intersect(RECT{0, 0, m_surface->width(), m_surface->height()});
    DcState s;
    s.pen = stock_selected<Pen>(stock_handle(BLACK_PEN));
    s.brush = stock_selected<Brush>(stock_handle(WHITE_BRUSH));
    s.font = stock_selected<Font>(stock_handle(SYSTEM_FONT));
    adopt(std::move(s));
}

// Only the current state is released: saved copies never took a count, and releasing for them
// would take away other DCs' counts.
DeviceContext::~DeviceContext() {
    if (m_state.pen.object)
        release_selection(*m_state.pen.object);
    if (m_state.brush.object)
        release_selection(*m_state.brush.object);
    if (m_state.font.object)
        release_selection(*m_state.font.object);
    if (m_state.bitmap.object)
        release_selection(*m_state.bitmap.object);
}

void DeviceContext::adopt(DcState next) {
    switch_slot(m_state.pen, next.pen, stock_selected<Pen>(stock_handle(BLACK_PEN)), false);
    switch_slot(m_state.brush, next.brush, stock_selected<Brush>(stock_handle(WHITE_BRUSH)), false);
    switch_slot(m_state.font, next.font, stock_selected<Font>(stock_handle(SYSTEM_FONT)), false);
    // Exclusive, as a bitmap belongs to one memory DC at a time. Should the default bitmap itself
    // be refused, the fallback takes it as shared.
    if (memory())
        switch_slot(m_state.bitmap, next.bitmap, stock_selected<Bitmap>(default_bitmap_handle()), true);
    // Everything but the objects comes over as it is.
    next.pen = m_state.pen;
    // switch_slot may have kept the current object or chosen the fallback, so the slots that
    // really hold counts are copied back before the whole state is replaced.
    next.brush = m_state.brush;
    next.font = m_state.font;
    next.bitmap = m_state.bitmap;
    m_state = std::move(next);
    invalidate_clip();
}

uintptr_t DeviceContext::select(uintptr_t handle, int* region_result) {
    return select(get(handle), handle, region_result);
}

uintptr_t DeviceContext::select(std::shared_ptr<GdiItem> object, uintptr_t handle, int* region_result) {
    if (!object)
        return 0;
    const Kind kind = object->kind();
    switch (kind) {
    case Kind::Pen:
    case Kind::Brush:
    case Kind::Font:
    case Kind::Bitmap: {
        uintptr_t previous = 0;
        // Selects into one slot. Choosing the handle already there succeeds and returns that same
        // handle without counting again; a refused object leaves the slot untouched.
        auto take = [&](auto& slot, bool exclusive) -> bool {
            using Ptr = decltype(slot.object);
            if (slot.handle == handle) {
                previous = handle;
                return true;
            }
            // Must come before the release of the old object, so that a refusal costs nothing.
            if (!acquire_selection(*object, exclusive))
                return false;
            previous = slot.handle;
            if (slot.object)
                release_selection(*slot.object);
            // Moved in: a pen is selected at nearly every element of a map, and each count of
            // a shared pointer is an atomic operation.
            slot.object = std::static_pointer_cast<typename Ptr::element_type>(std::move(object));
            slot.handle = handle;
            return true;
        };
        bool ok = false;
        if (kind == Kind::Pen) {
            ok = take(m_state.pen, false);
            m_state.style_pos = 0;
        } else if (kind == Kind::Brush) {
            ok = take(m_state.brush, false);
        } else if (kind == Kind::Font) {
            ok = take(m_state.font, false);
        } else if (memory()) {
            // A bitmap goes into one memory DC at a time.
            ok = take(m_state.bitmap, true);
            // The bitmap's size is the system clip of a memory DC, so the cached clip may no
            // longer fit.
            invalidate_clip();
        }
        return ok ? previous : 0;
    }
    case Kind::Region: {
        auto region = std::static_pointer_cast<Region>(object);
        // The region is copied into the state and takes no selection count. This has to precede
        // the complexity query, which reports the clip after the change.
        set_app_clip(region->set());
        if (region_result)
            *region_result = device_clip().complexity();
        return handle;
    }
    case Kind::Dc:
        break;
    }
    return 0;
}

uintptr_t DeviceContext::current(UINT type) const {
    switch (type) {
    case 1: // OBJ_PEN
        return m_state.pen.handle;
    case 2: // OBJ_BRUSH
        return m_state.brush.handle;
    case 6: // OBJ_FONT
        return m_state.font.handle;
    case 7: // OBJ_BITMAP
        return m_state.bitmap.handle;
    default:
        return 0;
    }
}

int DeviceContext::save() {
    // Objects are held here without a count, so they may be deleted or selected elsewhere in the
    // meantime; adopt() checks for that on restore.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::restore(int level) {
    const int depth = static_cast<int>(m_saved.size());
    // With three states saved, level 1 is index 0 and level -1 is index 2; -4 gives -1 and is
    // refused.
    int index = level < 0 ? depth + level : level - 1;
    if (level == 0 || index < 0 || index >= depth)
        return false;
    // Copied out first, because the resize drops this entry along with those above it: restoring
    // level 2 of 3 leaves one.
    DcState next = m_saved[static_cast<size_t>(index)];
    m_saved.resize(static_cast<size_t>(index));
    adopt(std::move(next));
    return true;
}

Surface& DeviceContext::surface() {
    if (m_surface)
        return *m_surface;
    // Relies on a memory DC's bitmap slot never being empty, which the constructor and the
    // fallback in adopt() ensure.
    return m_state.bitmap.object->surface();
}

SIZE DeviceContext::extent() const {
    if (m_surface)
        return SIZE{m_surface->width(), m_surface->height()};
    const Bitmap* b = m_state.bitmap.object.get();
    return SIZE{b ? b->width() : 0, b ? b->height() : 0};
}

RectSet DeviceContext::system_clip_logical() const {
    if (m_surface)
        return m_visible.offset(-m_origin.x, -m_origin.y);
    SIZE e = extent();
    return RectSet(RECT{0, 0, e.cx, e.cy});
}

// System and application clip meet in logical coordinates and are then shifted by the origin: with
// origin (10, 5), 0, 0, 20, 20 becomes 10, 5, 30, 25. The reference is to the cache, so its
// contents change at the next rebuild.
const RectSet& DeviceContext::device_clip() {
    if (!m_clip_valid) {
        RectSet system = system_clip_logical();
        RectSet logical = m_state.clip ? system.intersect(*m_state.clip) : system;
        m_clip_cache = logical.offset(m_origin.x, m_origin.y);
        m_clip_valid = true;
    }
    return m_clip_cache;
}

// An empty optional removes the application clip, leaving the system clip alone in force.
void DeviceContext::set_app_clip(std::optional<RectSet> clip) {
    m_state.clip = std::move(clip);
    invalidate_clip();
}

// Only ever narrows, and has no effect on a memory DC. The visible area is not part of DcState, so
// restore() does not bring it back.
void DeviceContext::restrict_system_clip(const RectSet& logical) {
    if (m_surface) {
        m_visible = m_visible.intersect(logical.offset(m_origin.x, m_origin.y));
        invalidate_clip();
    }
}

} // namespace olza::gdi
