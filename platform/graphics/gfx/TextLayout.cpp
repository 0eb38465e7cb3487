#include "gfx/TextLayout.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "fnd/LruCache.h"
#include "fnd/MainThread.h"
#include "fnd/SaturatingCast.h"
#include "gfx/Context.h"
#include "QuillorBuildPaths.h"

namespace gfx {

namespace {

// The phone's line metrics in em: its system font, and its CJK fallback font.
constexpr double kLatinAscent = 0.952, kLatinDescent = 0.241;
constexpr double kCJKAscent = 1.06, kCJKDescent = 0.34;
constexpr std::size_t kCacheLimit = 4096;

// The shipped file, unless told otherwise. Once, as other threads may read the environment
// later on.
void useShippedFontConfiguration() {
#ifdef QUILLOR_FONTS_CONF
  static const bool set = setenv("FONTCONFIG_FILE", QUILLOR_FONTS_CONF, 0) == 0;
  (void)set;
#endif
}

// Makes the configuration file the environment names the process's own, before Pango starts
// fontconfig's default set-up: that one also reads every template of the system's
// conf.avail (none of them applies) and made the first text wait ~5 ms more. Left to the
// default set-up when the file does not load.
void loadFontConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (!config) return;
  const auto* file = reinterpret_cast<const FcChar8*>(std::getenv("FONTCONFIG_FILE"));
  if (FcConfigParseAndLoad(config, file, FcTrue) && FcConfigBuildFonts(config)) FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration holds its own reference
}

void ensureFontConfiguration() {
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    useShippedFontConfiguration();
    loadFontConfiguration();
  });
}

// Pango is not thread-safe, so every use of the text system (measuring on a background
// queue, drawing on the main thread) holds this lock; the environment is made under it too.
std::recursive_mutex& textMutex() {
  static auto* mutex = new std::recursive_mutex();  // lives for the process
  return *mutex;
}

// One font map and context for the process.
struct PangoEnvironment {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;

  PangoEnvironment() {
    ensureFontConfiguration();
    fontMap = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
    context = pango_font_map_create_context(fontMap);
    // Unhinted metrics keep widths fractional and the same at every scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
  }
};

PangoEnvironment& pango() {
  static PangoEnvironment* environment = new PangoEnvironment();  // lives for the process
  return *environment;
}

// Opens the system font's regular face in cairo's font cache, where Pango's fonts of that
// face find it: cairo keeps one opened face per file and index for every font made of it,
// as long as one of them lives, so the face made here is kept for the process.
cairo_font_face_t* systemFace = nullptr;

void openSystemFace() {
  ensureFontConfiguration();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(Font::kSystemFamily).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return;
  systemFace = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, 17, 17);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_destroy(cairo_scaled_font_create(systemFace, &size, &identity, options));
  cairo_font_options_destroy(options);
}

bool isCJK(char32_t c) {
  return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0x2fdf) || (c >= 0x3000 && c <= 0x9fff) ||
         (c >= 0xa960 && c <= 0xa97f) || (c >= 0xac00 && c <= 0xd7ff) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

bool hasCJK(const char* text, std::size_t length) {
  const char* end = text + length;
  for (const char* p = text; p < end; p = g_utf8_next_char(p)) {
    if (isCJK(g_utf8_get_char(p))) return true;
  }
  return false;
}

PangoFontDescription* describe(const Font& font) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, std::string(Font::kSystemFamily).c_str());
  pango_font_description_set_weight(d, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
  return d;
}

guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

bool isParagraphBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

struct TextLayout::Impl {
  struct PangoLine {
    PangoLayoutLine* line = nullptr;
    std::size_t byteShift = 0;  // where its layout's text starts in the source
    bool clip = false;
    bool holdsTheRest = false;  // the last kept line of a cut text
  };
  std::vector<PangoLayout*> layouts;
  std::vector<PangoLine> lines;

  ~Impl() {
    std::lock_guard lock(textMutex());
    for (auto& l : lines) pango_layout_line_unref(l.line);
    for (auto* layout : layouts) g_object_unref(layout);
  }

  // A layout of source bytes [from, to) (plus an optional suffix) with the source's attributes.
  PangoLayout* build(const AttributedString& text, std::size_t from, std::size_t to, const std::string& suffix) {
    PangoLayout* layout = pango_layout_new(pango().context);
    std::string part = text.string().substr(from, to - from) + suffix;
    pango_layout_set_text(layout, part.c_str(), static_cast<int>(part.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    const auto& runs = text.runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
      std::size_t a = text.byteOffset(runs[i].range.location), b = text.byteOffset(runs[i].range.end());
      if (b <= from || a >= to) continue;
      guint start = static_cast<guint>(std::max(a, from) - from);
      guint end = i + 1 == runs.size() ? G_MAXUINT : static_cast<guint>(std::min(b, to) - from);
      const TextAttributes& at = runs[i].attributes;
      PangoFontDescription* d = describe(at.fontOrDefault());
      Color c = at.colorOrDefault();
      for (PangoAttribute* attr : {pango_attr_font_desc_new(d), pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)),
                                   pango_attr_foreground_alpha_new(channel(c.a))}) {
        attr->start_index = start;
        attr->end_index = end;
        pango_attr_list_insert(attrs, attr);
      }
      pango_font_description_free(d);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    layouts.push_back(layout);
    return layout;
  }
};

TextLayout::~TextLayout() = default;

TextLayout::TextLayout(const AttributedString& text, const TextContainer& container)
    : text_(text), container_(container), impl_(std::make_unique<Impl>()) {
  if (text.empty()) return;
  std::lock_guard lock(textMutex());
  ParagraphStyle paragraph = text.runs().front().attributes.paragraphStyleOrDefault();
  LineBreakMode mode = container.lineBreakMode.value_or(paragraph.lineBreakMode);
  bool wrapping = mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap;
  double width = container.size.width;
  bool limitedWidth = width < 1e7;
  int pangoWidth = limitedWidth ? std::max(0, fnd::saturatingCast<int>(std::floor(width * PANGO_SCALE))) : -1;

  PangoLayout* full = impl_->build(text, 0, text.string().size(), "");
  pango_layout_set_width(full, pangoWidth);
  pango_layout_set_wrap(full, mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  if (paragraph.alignment == TextAlignment::Justified) pango_layout_set_justify(full, TRUE);

  struct Metrics {
    double ascent = 0, descent = 0, width = 0;
  };
  auto measureLine = [&](PangoLayoutLine* line, std::size_t shift) {
    Metrics m;
    for (GSList* r = line->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      const char* layoutText = pango_layout_get_text(line->layout);
      std::size_t at = std::min(shift + run->item->offset, text.string().size() ? text.string().size() - 1 : 0);
      double size = text.attributesAt(text.utf16Index(at)).fontOrDefault().pointSize();
      bool cjk = hasCJK(layoutText + run->item->offset, run->item->length);
      m.ascent = std::max(m.ascent, size * (cjk ? kCJKAscent : kLatinAscent));
      m.descent = std::max(m.descent, size * (cjk ? kCJKDescent : kLatinDescent));
    }
    if (!line->runs) {  // an empty line keeps the height of the font where it stands
      std::size_t at = std::min(shift + line->start_index, text.string().size() - 1);
      double size = text.attributesAt(text.utf16Index(at)).fontOrDefault().pointSize();
      m.ascent = size * kLatinAscent;
      m.descent = size * kLatinDescent;
    }
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    m.width = static_cast<double>(logical.width) / PANGO_SCALE;
    return m;
  };

  int total = pango_layout_get_line_count(full);
  int visible = 0;
  double y = 0;
  for (int i = 0; i < total; ++i) {
    if (container.maximumNumberOfLines > 0 && i >= container.maximumNumberOfLines) break;
    Metrics m = measureLine(pango_layout_get_line_readonly(full, i), 0);
    if (i > 0 && y + m.ascent + m.descent > container.size.height + 1e-6) break;
    visible = i + 1;
    y += m.ascent + m.descent + paragraph.lineSpacing;
  }
  for (int i = 0; i < visible; ++i) {
    impl_->lines.push_back({pango_layout_line_ref(pango_layout_get_line_readonly(full, i)), 0, false});
  }

  truncated_ = visible < total;
  if (truncated_ && (!wrapping || container.truncatesLastLine)) {
    // The last kept line takes the rest of its paragraph and ends as the mode says.
    std::size_t from = static_cast<std::size_t>(impl_->lines.back().line->start_index);
    std::size_t paragraphEnd = from;
    while (paragraphEnd < text.string().size() && !isParagraphBreak(text.string()[paragraphEnd])) ++paragraphEnd;
    bool moreAfter = paragraphEnd < text.string().size();
    PangoEllipsizeMode ellipsize = mode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                   : mode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                   : mode == LineBreakMode::Clip           ? PANGO_ELLIPSIZE_NONE
                                                                           : PANGO_ELLIPSIZE_END;
    bool clip = mode == LineBreakMode::Clip;
    // A cut after this paragraph still shows at the tail.
    std::string suffix = ellipsize == PANGO_ELLIPSIZE_END && moreAfter ? "\u2026" : "";
    PangoLayout* last = impl_->build(text, from, paragraphEnd, suffix);
    pango_layout_set_width(last, clip ? -1 : pangoWidth);
    pango_layout_set_ellipsize(last, ellipsize);
    pango_layout_line_unref(impl_->lines.back().line);
    impl_->lines.back() = {pango_layout_line_ref(pango_layout_get_line_readonly(last, 0)), from, clip, true};
  }

  // Place the lines: the phone's heights, spacing between lines, alignment in the width.
  y = 0;
  double widest = 0;
  std::vector<Metrics> metrics;
  for (const auto& l : impl_->lines) {
    Metrics m = measureLine(l.line, l.byteShift);
    if (l.clip && limitedWidth) m.width = std::min(m.width, width);
    metrics.push_back(m);
    widest = std::max(widest, m.width);
  }
  double alignWidth = limitedWidth ? width : widest;
  for (std::size_t i = 0; i < impl_->lines.size(); ++i) {
    const auto& l = impl_->lines[i];
    const Metrics& m = metrics[i];
    double x = 0;
    if (paragraph.alignment == TextAlignment::Center) x = (alignWidth - m.width) / 2;
    if (paragraph.alignment == TextAlignment::Right) x = alignWidth - m.width;
    std::size_t startByte = l.byteShift + l.line->start_index;
    std::size_t endByte =
        l.holdsTheRest ? text.string().size() : std::min(startByte + l.line->length, text.string().size());
    std::size_t a = text.utf16Index(startByte), b = text.utf16Index(endByte);
    lines_.push_back({Rect(x, y, m.width, m.ascent + m.descent), y + m.ascent, {a, b - a},
                      truncated_ && i + 1 == impl_->lines.size()});
    y += m.ascent + m.descent + (i + 1 < impl_->lines.size() ? paragraph.lineSpacing : 0);
  }
  size_ = {widest, y};
}

namespace {

std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a,", v);
  return buf;
}

std::string cacheKey(const AttributedString& text, const TextContainer& c) {
  std::string key = text.string();
  key += '\0';
  for (const auto& run : text.runs()) {
    const auto& at = run.attributes;
    key += std::to_string(run.range.location) + ":" + std::to_string(run.range.length) + ":";
    if (at.font) key += at.font->fontName() + "/" + number(at.font->pointSize()) + (at.font->isBold() ? "b" : "r");
    key += ';';
    if (at.color) key += number(at.color->r) + number(at.color->g) + number(at.color->b) + number(at.color->a);
    key += ';';
    if (at.paragraphStyle) {
      key += number(at.paragraphStyle->lineSpacing) + std::to_string(int(at.paragraphStyle->alignment)) +
             std::to_string(int(at.paragraphStyle->lineBreakMode));
    }
    key += '|';
  }
  key += number(c.size.width) + number(c.size.height) + std::to_string(c.maximumNumberOfLines) +
         (c.lineBreakMode ? std::to_string(int(*c.lineBreakMode)) : "-") + (c.truncatesLastLine ? "t" : "f");
  return key;
}

std::atomic<std::size_t> mainThreadLayouts{0};

// The least recently used layout goes when the cache is full: emptying it whole would drop
// the layouts made ahead for rows not yet drawn and those every frame draws. Each costs one,
// so the limit counts layouts.
struct LayoutCache {
  std::mutex mutex;
  fnd::LruCache<std::string, std::shared_ptr<const TextLayout>> layouts{kCacheLimit};
};

LayoutCache& layoutCache() {
  static LayoutCache* cache = new LayoutCache();
  return *cache;
}

}  // namespace

std::shared_ptr<const TextLayout> TextLayout::make(const AttributedString& text, const TextContainer& container) {
  std::string key = cacheKey(text, container);
  auto& cache = layoutCache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto found = cache.layouts.find(key)) return *found;
  }
  if (fnd::isMainThread()) mainThreadLayouts.fetch_add(1, std::memory_order_relaxed);
  auto layout = std::make_shared<const TextLayout>(text, container);
  std::lock_guard lock(cache.mutex);
  // Made meanwhile on another thread: the first one stays.
  if (!cache.layouts.contains(key)) cache.layouts.insert(std::move(key), layout, 1);
  return layout;
}

std::size_t TextLayout::mainThreadLayoutCount() { return mainThreadLayouts.load(std::memory_order_relaxed); }

void TextLayout::prepare() { useShippedFontConfiguration(); }

void TextLayout::warmUp(const AttributedString& sample) {
  std::lock_guard lock(textMutex());
  // The lock is held until the face is open: FreeType opens one face of a library at a
  // time, and cairo leaves that to its callers, so no other text may open one meanwhile.
  static bool faceOpened = false;  // under the lock
  std::thread face;
  if (!faceOpened) {
    faceOpened = true;
    face = std::thread(openSystemFace);
  }
  TextLayout(sample, TextContainer{});
  if (face.joinable()) face.join();
}

void TextLayout::clearCache() {
  auto& cache = layoutCache();
  std::lock_guard lock(cache.mutex);
  cache.layouts.clear();
}

Size TextLayout::measure(const AttributedString& text, const TextContainer& container) {
  return make(text, container)->size();
}

Rect TextLayout::boundingRect(const AttributedString& text, Size size, unsigned options) {
  if (!(options & kDrawingUsesLineFragmentOrigin)) {
    // Without line fragments the phone measures one line from its baseline.
    auto layout = make(text, TextContainer{});
    double ascent = layout->lines().empty() ? 0 : layout->lines().front().baseline;
    return {0, -ascent, layout->size().width, layout->size().height};
  }
  TextContainer container;
  container.size = size;
  container.truncatesLastLine = options & kDrawingTruncatesLastLine;
  return {Point{}, measure(text, container)};
}

Size TextLayout::lineSize(const AttributedString& text) { return measure(text, TextContainer{}); }

void TextLayout::draw(Context& context, const AttributedString& text, const Rect& rect,
                      const TextContainer& container) {
  TextContainer inRect = container;
  inRect.size = rect.size;
  make(text, inRect)->draw(context, rect.origin);
}

void TextLayout::draw(Context& context, const AttributedString& text, const Rect& rect) {
  draw(context, text, rect, TextContainer{});
}

void TextLayout::draw(Context& context, const AttributedString& text, Point point) {
  make(text, TextContainer{})->draw(context, point);
}

void TextLayout::draw(Context& context, Point origin) const {
  auto op = context.currentOperation(DrawOperation::Kind::Text);
  op.text = text_.string();
  if (!text_.runs().empty()) {
    op.font = text_.runs().front().attributes.fontOrDefault();
    op.color = text_.runs().front().attributes.colorOrDefault();
  }
  op.rect = Rect(origin, size_);
  context.record(op);
  if (lines_.empty()) return;
  std::lock_guard lock(textMutex());
  cairo_t* cr = context.cairo();
  bool fade = op.alpha < 1;
  if (fade) cairo_push_group(cr);
  cairo_save(cr);
  double clipWidth = container_.size.width < 1e7 ? container_.size.width : size_.width;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto& l = impl_->lines[i];
    const Line& line = lines_[i];
    if (l.clip) {
      cairo_save(cr);
      cairo_rectangle(cr, origin.x, origin.y + line.frame.y(), clipWidth, line.frame.height());
      cairo_clip(cr);
    }
    cairo_move_to(cr, origin.x + line.frame.x(), origin.y + line.baseline);
    pango_cairo_show_layout_line(cr, l.line);
    if (l.clip) cairo_restore(cr);
  }
  cairo_restore(cr);
  if (fade) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, op.alpha);
  }
}

std::optional<std::size_t> TextLayout::characterIndexAt(Point point) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    double bottom = i + 1 < lines_.size() ? lines_[i + 1].frame.y() : line.frame.maxY();
    if (point.y < line.frame.y() || point.y >= bottom) continue;
    if (point.x < line.frame.x() || point.x >= line.frame.maxX()) return std::nullopt;
    std::lock_guard lock(textMutex());
    const auto& l = impl_->lines[i];
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(l.line, fnd::saturatingCast<int>((point.x - line.frame.x()) * PANGO_SCALE), &index,
                                 &trailing);
    std::size_t byte = l.byteShift + static_cast<std::size_t>(index);
    if (byte >= text_.string().size()) return std::nullopt;  // on an added ellipsis
    return text_.utf16Index(byte);
  }
  return std::nullopt;
}

}  // namespace gfx
