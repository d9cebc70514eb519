#include "platform/gdi/font_engine.h"

#include "platform/gdi/font_map.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/rect_set.h"
#include "platform/gdi/utf8_index.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace olza::gdi {
namespace {

constexpr int kDefaultEm = 12;
constexpr int kMaxEm = 1000;
constexpr size_t kDrawnBytes = 8 << 20;

struct MetricsKey {
    std::string family;
    int em;
    int weight;
    bool italic;
    auto tie() const { return std::tie(family, em, weight, italic); }
    bool operator<(const MetricsKey& o) const { return tie() < o.tie(); }
};

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int ave_width = 0;
    int max_width = 0;
};

struct DescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using Description = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

struct ObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
template <typename T>
using GObject = std::unique_ptr<T, ObjectDeleter>;

Description describe(const std::string& family, int em, int weight, bool italic) {
    Description d(pango_font_description_new());
    pango_font_description_set_family(d.get(), family.c_str());
    pango_font_description_set_absolute_size(d.get(), static_cast<double>(em) * PANGO_SCALE);
    pango_font_description_set_weight(d.get(), static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(d.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

int pixels(int pango_units) {
    return PANGO_PIXELS(pango_units);
}

// What a measurement depends on: the face's layout attributes and the text.
std::string measure_key(const FontFace& f, const std::string& text) {
    std::string key = f.family;
    key += '\0';
    key += std::to_string(f.em) + ',' + std::to_string(f.weight) + (f.italic ? ",i" : ",n");
    key += '\0';
    key += text;
    return key;
}

// Screens measure the same labels at every repaint, and a Pango layout costs far more than a
// look-up. Results are deterministic (see the header), so a cache changes nothing but time; it
// starts over when it holds `Limit` entries rather than growing without bound.
template <typename Value, size_t Limit>
class MeasureCache {
public:
    const Value* find(const std::string& key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : &it->second;
    }
    void clear() { m_map.clear(); }
    const Value& put(std::string key, Value value) {
        if (m_map.size() >= Limit)
            m_map.clear();
        return m_map.insert_or_assign(std::move(key), std::move(value)).first->second;
    }

private:
    std::unordered_map<std::string, Value> m_map;
};

// A string drawn at (0, 0), and the box of the pixels it covers.
struct DrawnText {
    Mask mask;
    RECT ink;
};

RECT ink_box(const Mask& mask) {
    const RECT& b = mask.box();
    RECT ink{b.right, b.bottom, b.left, b.top};
    for (int y = b.top; y < b.bottom; ++y) {
        const uint8_t* row = mask.row(y);
        for (int x = b.left; x < b.right; ++x) {
            if (row[x - b.left]) {
                ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                           std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
            }
        }
    }
    return rect_empty(ink) ? RECT{} : ink;
}

} // namespace

struct TextEngine::Impl {
    std::recursive_mutex lock; // drawing through the string cache draws a string it lacks
    GObject<PangoFontMap> font_map;
    GObject<PangoContext> measure;
    GObject<PangoContext> draw;
    cairo_font_options_t* options = nullptr;
    std::map<MetricsKey, Metrics> metrics_cache;
    MeasureCache<std::vector<int>, 4096> edges_cache;
    MeasureCache<int, 4096> width_cache;
    // Layouts for drawing. A layout notices by itself when pango_cairo_update_context changed its
    // context (another rotation) and lays itself out again, so a kept one always draws as a new
    // one would.
    MeasureCache<GObject<PangoLayout>, 512> draw_layouts;
    // The rotation the drawing context was last updated for. Every update marks the context
    // changed, which would make each kept layout lay itself out again. Masks are all surfaces of
    // one kind and fonts ignore translation, so only the rotation can change what an update
    // gives; the context is updated without the mask's offset, and only when the rotation moved.
    std::optional<cairo_matrix_t> draw_matrix;
    // Upright strings drawn at (0, 0), by face, text and the box they were drawn in.
    MeasureCache<DrawnText, 1024> drawn;
    size_t drawn_bytes = 0; // kept within kDrawnBytes: a few large strings must not hold much
    std::string drawn_key;  // the look-up's key, made in the same buffer each time

    Impl() {
        load_font_configuration();
        font_map.reset(pango_cairo_font_map_new());
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(font_map.get()), 96.0);
        options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        measure.reset(make_context());
        draw.reset(make_context());
        // Measured as drawn: a context's fonts are kept by the options it merges with its target
        // surface's, so a measuring context that never saw a mask would load every face (its
        // fontconfig match, its metrics and its glyphs) a second time for drawing.
        Mask scratch(RECT{0, 0, 1, 1});
        MaskPainter painter(scratch);
        cairo_identity_matrix(painter.cr());
        pango_cairo_update_context(painter.cr(), measure.get());
    }
    ~Impl() { cairo_font_options_destroy(options); }

    // The system's font configuration and fonts, made the process's own before Pango's set-up
    // asks fontconfig for them. fontconfig's own first set-up also parses every rule file of its
    // template folder, which only a tool listing the available rule sets reads; the rules in
    // force, the fonts and their caches are the same.
    static bool names_a_cache_folder(FcConfig* config) {
        FcStrList* folders = FcConfigGetCacheDirs(config);
        if (folders == nullptr)
            return false;
        const bool any = FcStrListNext(folders) != nullptr;
        FcStrListDone(folders);
        return any;
    }

    static void load_font_configuration() {
        FcConfig* config = FcConfigCreate();
        if (config == nullptr)
            return;
        // Without a readable configuration, or one that names no cache folder, fontconfig's own
        // set-up makes its fallback.
        if (FcConfigParseAndLoad(config, nullptr, FcTrue) && names_a_cache_folder(config) &&
            FcConfigBuildFonts(config))
            FcConfigSetCurrent(config);
        FcConfigDestroy(config); // the current configuration keeps its own reference
    }

    PangoContext* make_context() {
        PangoContext* c = pango_font_map_create_context(font_map.get());
        pango_cairo_context_set_font_options(c, options);
        pango_context_set_language(c, pango_language_from_string("ja"));
        pango_context_set_base_dir(c, PANGO_DIRECTION_LTR);
        pango_context_set_round_glyph_positions(c, TRUE);
        return c;
    }

    PangoLayout* layout(PangoContext* context, const FontFace& f, const std::string& text) {
        PangoLayout* l = pango_layout_new(context);
        Description d = describe(f.family, f.em, f.weight, f.italic);
        pango_layout_set_font_description(l, d.get());
        pango_layout_set_single_paragraph_mode(l, TRUE);
        pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
        pango_layout_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
        return l;
    }

    int text_width(const FontFace& f, const std::string& text) {
        std::string key = measure_key(f, text);
        if (const int* known = width_cache.find(key))
            return *known;
        GObject<PangoLayout> l(layout(measure.get(), f, text));
        PangoRectangle logical;
        pango_layout_get_extents(l.get(), nullptr, &logical);
        const int width = pixels(logical.width);
        width_cache.put(std::move(key), width);
        return width;
    }

    Metrics metrics(const std::string& family, int em, int weight, bool italic) {
        MetricsKey key{family, em, weight, italic};
        auto it = metrics_cache.find(key);
        if (it != metrics_cache.end())
            return it->second;
        Metrics m;
        Description d = describe(family, em, weight, italic);
        GObject<PangoFont> font(pango_font_map_load_font(font_map.get(), measure.get(), d.get()));
        if (font) {
            PangoFontMetrics* fm = pango_font_get_metrics(font.get(), pango_language_from_string("ja"));
            m.ascent = pixels(pango_font_metrics_get_ascent(fm));
            m.descent = pixels(pango_font_metrics_get_descent(fm));
            pango_font_metrics_unref(fm);
        }
        FontFace probe;
        probe.family = family;
        probe.em = em;
        probe.weight = weight;
        probe.italic = italic;
        m.ave_width = text_width(probe, "x");
        m.max_width = std::max({text_width(probe, "W"), text_width(probe, "\xE6\xBC\xA2"), // 漢
                                text_width(probe, "\xEF\xBC\xB7")});                       // Ｗ
        metrics_cache.emplace(key, m);
        return m;
    }
};

TextEngine& TextEngine::instance() {
    // Never destroyed: drawing may still happen while static destructors run at exit.
    static TextEngine* engine = [] {
        alignas(TextEngine) static unsigned char storage[sizeof(TextEngine)];
        return ::new (static_cast<void*>(storage)) TextEngine();
    }();
    return *engine;
}

TextEngine::TextEngine() : m(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

std::shared_ptr<const FontFace> TextEngine::face_for(const LOGFONTW& log) {
    std::lock_guard g(m->lock);
    auto f = std::make_shared<FontFace>();
    std::u16string_view face_name(log.lfFaceName, std::char_traits<char16_t>::length(log.lfFaceName));
    f->family = family_for_face(face_name, log.lfPitchAndFamily);
    f->fixed_pitch = f->family == kGothicFamily;
    f->weight = log.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(log.lfWeight, 1000);
    f->italic = log.lfItalic != 0;
    f->underline = log.lfUnderline != 0;
    f->strike_out = log.lfStrikeOut != 0;
    f->escapement = log.lfEscapement;

    if (log.lfHeight < 0) {
        f->em = static_cast<int>(std::min<int64_t>(-static_cast<int64_t>(log.lfHeight), kMaxEm));
    } else if (log.lfHeight == 0) {
        f->em = kDefaultEm;
    } else {
        // A positive height is the cell (ascent + descent): the largest size whose cell fits.
        const int cell = std::min<LONG>(log.lfHeight, kMaxEm);
        const Metrics ref = m->metrics(f->family, 100, f->weight, f->italic);
        const int ref_cell = std::max(ref.ascent + ref.descent, 1);
        int em = std::clamp(static_cast<int>(std::lround(cell * 100.0 / ref_cell)), 1, kMaxEm);
        auto cell_of = [&](int e) {
            Metrics x = m->metrics(f->family, e, f->weight, f->italic);
            return x.ascent + x.descent;
        };
        while (em > 1 && cell_of(em) > cell)
            --em;
        while (em < kMaxEm && cell_of(em + 1) <= cell)
            ++em;
        f->em = em;
    }
    const Metrics metrics = m->metrics(f->family, f->em, f->weight, f->italic);
    f->ascent = metrics.ascent;
    f->descent = metrics.descent;
    f->ave_width = metrics.ave_width;
    f->max_width = metrics.max_width;
    return f;
}

std::vector<int> TextEngine::edges(const FontFace& face, std::u16string_view text) {
    const size_t n = text.size();
    std::vector<int> out(n + 1, 0);
    if (n == 0)
        return out;
    const Utf8Text u = utf8_of(text);
    std::lock_guard g(m->lock);
    std::string key = measure_key(face, u.text);
    if (const std::vector<int>* known = m->edges_cache.find(key))
        return *known;
    GObject<PangoLayout> l(m->layout(m->measure.get(), face, u.text));
    // Cluster starts and ends by byte offset.
    std::map<int, std::pair<int, int>> clusters;
    PangoLayoutIter* it = pango_layout_get_iter(l.get());
    do {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(it, nullptr, &logical);
        const int index = pango_layout_iter_get_index(it);
        if (index < static_cast<int>(u.text.size()))
            clusters.emplace(index, std::make_pair(pixels(logical.x), pixels(logical.x + logical.width)));
    } while (pango_layout_iter_next_cluster(it));
    pango_layout_iter_free(it);
    PangoRectangle logical;
    pango_layout_get_extents(l.get(), nullptr, &logical);
    const int total = pixels(logical.width);

    int previous_end = 0;
    for (size_t i = 0; i < n; ++i) {
        const int byte = u.byte_of_unit[i];
        auto c = clusters.upper_bound(byte);
        if (c == clusters.begin()) {
            out[i] = previous_end;
            continue;
        }
        --c;
        // The first unit of a cluster starts it; later units of the same cluster sit at its end.
        const bool starts = c->first == byte && (i == 0 || u.byte_of_unit[i - 1] < byte);
        out[i] = starts ? c->second.first : c->second.second;
        previous_end = c->second.second;
    }
    out[n] = total;
    // Left to right: keep the positions from ever going back.
    for (size_t i = 1; i <= n; ++i)
        out[i] = std::max(out[i], out[i - 1]);
    m->edges_cache.put(std::move(key), out);
    return out;
}

int TextEngine::width(const FontFace& face, std::u16string_view text) {
    if (text.empty())
        return 0;
    const Utf8Text u = utf8_of(text);
    std::lock_guard g(m->lock);
    return m->text_width(face, u.text);
}

void TextEngine::render(const FontFace& face, std::u16string_view text, Mask& mask, int left, int top,
                        POINT pivot) {
    if (text.empty() || mask.empty())
        return;
    const Utf8Text u = utf8_of(text);
    std::lock_guard g(m->lock);
    MaskPainter painter(mask);
    cairo_t* cr = painter.cr();
    if (face.escapement % 3600 != 0) {
        const double angle = face.escapement / 10.0 * 3.14159265358979323846 / 180.0;
        cairo_translate(cr, pivot.x, pivot.y);
        cairo_rotate(cr, -angle);
        cairo_translate(cr, -pivot.x, -pivot.y);
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    matrix.x0 = matrix.y0 = 0;
    if (!m->draw_matrix || std::memcmp(&*m->draw_matrix, &matrix, sizeof matrix) != 0) {
        cairo_save(cr);
        cairo_set_matrix(cr, &matrix);
        pango_cairo_update_context(cr, m->draw.get());
        cairo_restore(cr);
        m->draw_matrix = matrix;
    }
    std::string key = measure_key(face, u.text);
    const GObject<PangoLayout>* kept = m->draw_layouts.find(key);
    if (!kept)
        kept = &m->draw_layouts.put(std::move(key),
                                    GObject<PangoLayout>(m->layout(m->draw.get(), face, u.text)));
    PangoLayout* layout = kept->get();
    // Baseline at top + ascent, whatever line height Pango would have used.
    const int baseline = pixels(pango_layout_get_baseline(layout));
    cairo_move_to(cr, left, top + face.ascent - baseline);
    pango_cairo_show_layout(cr, layout);
    // Underline and strike-out lines inside the cell (the face's own underline position lies
    // below it), so an opaque cell or a clip to the line keeps them.
    const int thickness = std::max(1, face.em / 16);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const int width = pixels(logical.width);
    if (face.underline) {
        const int y =
            std::min(top + face.ascent + std::max(1, face.descent / 2), top + face.height() - thickness);
        cairo_rectangle(cr, left, y, width, thickness);
    }
    if (face.strike_out)
        cairo_rectangle(cr, left, top + face.ascent - (face.em * 3) / 10, width, thickness);
    cairo_fill(cr);
}

TextEngine::Kept TextEngine::render_cached(const FontFace& face, std::u16string_view text, const RECT& box,
                                           const RECT& to, int left, int top) {
    Kept out{std::unique_lock(m->lock), MaskView{}};
    if (text.empty() || rect_empty(to))
        return out;
    // The face's attributes and the box as their bytes, then the string's UTF-16 units: a key
    // made without a conversion or an allocation at each draw.
    std::string& key = m->drawn_key;
    key.assign(face.family);
    key += '\0';
    auto append = [&key](int v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (int v : {face.em, face.weight, int(face.italic), int(face.underline), int(face.strike_out)})
        append(v);
    for (LONG v : {box.left, box.top, box.right, box.bottom})
        append(v);
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    // The string's mask over `over` with the string at (0, 0), drawn the first time.
    auto kept_drawing = [&](const std::string& k, const RECT& over) -> const DrawnText& {
        if (const DrawnText* kept = m->drawn.find(k))
            return *kept;
        DrawnText drawn{Mask(over), RECT{}};
        render(face, text, drawn.mask, 0, 0, POINT{0, 0});
        drawn.ink = ink_box(drawn.mask);
        const size_t bytes =
            static_cast<size_t>(drawn.mask.stride()) * static_cast<size_t>(over.bottom - over.top);
        if (m->drawn_bytes + bytes > kDrawnBytes) {
            m->drawn.clear();
            m->drawn_bytes = 0;
        }
        m->drawn_bytes += bytes;
        return m->drawn.put(k, std::move(drawn));
    };
    // The covered pixels of a kept drawing, at (left, top).
    auto seen = [&](const DrawnText& kept) {
        if (rect_empty(kept.ink))
            return MaskView{};
        const RECT at{kept.ink.left + left, kept.ink.top + top, kept.ink.right + left, kept.ink.bottom + top};
        const RECT& b = kept.mask.box();
        return MaskView{at, kept.mask.row(kept.ink.top) + (kept.ink.left - b.left), kept.mask.stride()};
    };
    {
        const DrawnText& kept = kept_drawing(key, box);
        const MaskView whole = seen(kept);
        const RECT& ink = whole.box;
        if (whole.empty() ||
            (ink.left >= to.left && ink.top >= to.top && ink.right <= to.right && ink.bottom <= to.bottom)) {
            out.coverage = whole;
            return out;
        }
    }
    // The string runs off `to`: it is drawn (and kept) as cut by a mask at the same place
    // relative to the string, which gives the pixels render() gives, moved by whole pixels.
    const RECT cut{to.left - left, to.top - top, to.right - left, to.bottom - top};
    key += ';';
    for (LONG v : {cut.left, cut.top, cut.right, cut.bottom})
        append(v);
    out.coverage = seen(kept_drawing(key, cut));
    return out;
}

std::string TextEngine::loaded_family(const FontFace& face) {
    std::lock_guard g(m->lock);
    Description d = describe(face.family, face.em, face.weight, face.italic);
    GObject<PangoFont> font(pango_font_map_load_font(m->font_map.get(), m->measure.get(), d.get()));
    if (!font)
        return {};
    Description loaded(pango_font_describe(font.get()));
    const char* family = pango_font_description_get_family(loaded.get());
    return family ? family : "";
}

const FontFace& Font::face() const {
    std::call_once(m_once, [&] { m_face = TextEngine::instance().face_for(m_log); });
    return *m_face;
}

} // namespace olza::gdi
