/*
 * Works out where windows lie, on the screen and on the surface of their top-level window, and
 * which part of them is free to draw in. A window's rect counts from its parent's client corner
 * and its client rectangle from its own corner, so positions are sums up the parent chain, ending
 * at the desktop for the screen and at the top-level window for a surface. visible_area builds on
 * the surface positions and cuts away what other windows cover. Nothing here locks or changes the
 * window tree.
 */
#include "platform/user/geometry.h"

#include "platform/user/frame_metrics.h"
#include "platform/user/rects.h"
#include "platform/user/window.h"

#include <algorithm>

namespace olza::user {

// A window other than the desktop must have a parent, as it is followed without a test. A
// top-level window at (10, 20) with its client at (3, 31), holding a child at (5, 5) with its
// client at (1, 1), puts the child's client origin at (19, 57).
POINT client_origin_screen(const Window& w) {
    if (w.is_desktop())
        return POINT{0, 0};
    POINT p = client_origin_screen(*w.parent);
    return POINT{p.x + w.rect.left + w.client.left, p.y + w.rect.top + w.client.top};
}

// Adds the client offsets of the ancestors but not the window's own, so the result is the outer
// corner of its frame.
POINT window_origin_screen(const Window& w) {
    if (w.is_desktop())
        return POINT{0, 0};
    POINT p = client_origin_screen(*w.parent);
    return POINT{p.x + w.rect.left, p.y + w.rect.top};
}

RECT window_rect_screen(const Window& w) {
    POINT o = window_origin_screen(w);
    return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

RECT client_rect_screen(const Window& w) {
    POINT o = client_origin_screen(w);
    return RECT{o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

RECT client_rect_in_parent(const Window& w) {
    return RECT{w.rect.left + w.client.left, w.rect.top + w.client.top, w.rect.left + w.client.right,
                w.rect.top + w.client.bottom};
}

Window& top_level_of(Window& w) {
    Window* p = &w;
    // Climbs until the parent is the root of the tree, which is the desktop. The desktop has no
    // parent, so the loop ends on it at once.
    while (p->parent && p->parent->parent)
        p = p->parent;
    return *p;
}

// A surface starts at the outer corner of the top-level window, frame included. A child at (5, 5)
// in a top-level window whose client starts at (3, 31) is therefore at (8, 36), wherever the
// window stands on the screen.
POINT window_origin_in_surface(const Window& w) {
    if (w.is_desktop() || w.is_top_level())
        return POINT{0, 0};
    POINT p = window_origin_in_surface(*w.parent);
    return POINT{p.x + w.parent->client.left + w.rect.left, p.y + w.parent->client.top + w.rect.top};
}

// The desktop's own style is not looked at, so it cannot hide its windows.
bool visible_chain(const Window& w) {
    for (const Window* p = &w; p && !p->is_desktop(); p = p->parent)
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

bool enabled_chain(const Window& w) {
    for (const Window* p = &w; p && !p->is_desktop(); p = p->parent)
        if (p->style & WS_DISABLED)
            return false;
    return true;
}

bool within(const Window& w, const Window& ancestor) {
    for (const Window* p = &w; p; p = p->parent)
        if (p == &ancestor)
            return true;
    return false;
}

RECT default_client(DWORD style, DWORD ex_style, int width, int height) {
    RECT f = frame_insets(style, ex_style);
    RECT c{f.left, f.top, width - f.right, height - f.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one: width 4 with
    // insets of 3 gives left 3 and right 1, and right is raised to 3.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

namespace {

RECT window_rect_in_surface(const Window& w) {
    POINT o = window_origin_in_surface(w);
    return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

// Where the window's children have their (0, 0).
POINT client_origin_in_surface(const Window& w) {
    const POINT o = window_origin_in_surface(w);
    return POINT{o.x + w.client.left, o.y + w.client.top};
}

RECT client_rect_in_surface(const Window& w) {
    POINT o = window_origin_in_surface(w);
    return rect_offset(w.client, o.x, o.y);
}

} // namespace

std::vector<RECT> visible_area(const Window& w, bool client_area) {
    if (!w.alive || !visible_chain(w))
        return {};
    if (w.is_desktop()) {
        RECT all{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
        return {all};
    }
    RECT r = client_area ? client_rect_in_surface(w) : window_rect_in_surface(w);
    // Each ancestor's client area clips the window, so a child reaching over its parent's frame
    // loses that part.
    for (const Window* a = w.parent; a && !a->is_desktop(); a = a->parent)
        r = rect_intersect(r, client_rect_in_surface(*a));
    // The surface is the top-level window's rectangle.
    const Window& top = top_level_of(const_cast<Window&>(w));
    r = rect_intersect(r, RECT{0, 0, top.rect.right - top.rect.left, top.rect.bottom - top.rect.top});
    if (rect_is_empty(r))
        return {};
    std::vector<RECT> area{r};
    // Siblings lie in their parent's client area: its origin once for all of them.
    for (const Window* node = &w; node->parent && !node->is_top_level(); node = node->parent) {
        const POINT o = client_origin_in_surface(*node->parent);
        // Children are kept topmost first, so stopping at the node itself takes away just the
        // siblings above it: of A, B, C, only A covers B. The outer loop repeats this for each
        // ancestor below the top-level window; top-level windows do not cut each other here, as
        // each has its own surface.
        for (const Window* sibling : node->parent->children) {
            if (sibling == node)
                break;
            if (sibling->style & WS_VISIBLE)
                rects_subtract(area, rect_offset(sibling->rect, o.x, o.y));
        }
    }
    // The window's own children are cut out for the whole window as well as for its client area.
    // The list can end up empty when they cover everything.
    const POINT o = client_origin_in_surface(w);
    for (const Window* child : w.children)
        if (child->style & WS_VISIBLE)
            rects_subtract(area, rect_offset(child->rect, o.x, o.y));
    return area;
}

} // namespace olza::user
