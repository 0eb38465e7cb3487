#include "gfx/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"

namespace gfx {
namespace {

AttributedString text(const std::string& s, double size = 14, std::optional<ParagraphStyle> style = {}) {
  return AttributedString(s, TextAttributes{Font::systemFont(size), Color::black(), style});
}

TextContainer width(double w, int lines = 0) {
  TextContainer c;
  c.size = {w, kUnlimited};
  c.maximumNumberOfLines = lines;
  return c;
}

const std::string kChinese60 =
    "今天我们学习了古诗《静夜思》，同学们都能熟练地背诵。老师还讲了诗人的故事，大家听得很认真。"
    "回家后请家长检查背诵情况。";

TEST(TextLayoutTest, ChineseLineIsOnePointFourEmAndLatinLineKeepsSystemHeight) {
  struct Case {
    std::string text;
    double size;
    double height;
  } cases[] = {
      {"你好", 14, 19.6},       {"Hello", 14, 14 * 1.193}, {"abc 中", 14, 19.6},
      {"12:30", 10, 11.93},     {"学习", 20, 28},           {"Hg", 20, 23.86},
  };
  for (const auto& c : cases) {
    Size s = TextLayout::lineSize(text(c.text, c.size));
    EXPECT_NEAR(s.height, c.height, 1e-9) << c.text;
    EXPECT_GT(s.width, 0) << c.text;
  }
}

TEST(TextLayoutTest, LineSpacingGoesBetweenLines) {
  ParagraphStyle spaced;
  spaced.lineSpacing = 5;
  auto layout = TextLayout::make(text("第一行\n第二行\nthird", 14, spaced), width(300));
  ASSERT_EQ(layout->lines().size(), 3u);
  EXPECT_NEAR(layout->lines()[0].frame.y(), 0, 1e-9);
  EXPECT_NEAR(layout->lines()[1].frame.y(), 19.6 + 5, 1e-9);
  EXPECT_NEAR(layout->lines()[2].frame.y(), 2 * (19.6 + 5), 1e-9);
  EXPECT_NEAR(layout->size().height, 2 * (19.6 + 5) + 14 * 1.193, 1e-9);
}

TEST(TextLayoutTest, LineLimitTruncatesWithEllipsis) {
  ParagraphStyle tail;
  tail.lineBreakMode = LineBreakMode::TruncateTail;
  auto full = TextLayout::make(text(kChinese60, 14, tail), width(200));
  ASSERT_GT(full->lines().size(), 2u);
  EXPECT_FALSE(full->isTruncated());

  auto two = TextLayout::make(text(kChinese60, 14, tail), width(200, 2));
  ASSERT_EQ(two->lines().size(), 2u);
  EXPECT_TRUE(two->isTruncated());
  EXPECT_TRUE(two->lines()[1].truncated);
  EXPECT_NEAR(two->size().height, 2 * 19.6, 1e-9);
  EXPECT_LE(two->size().width, 200);
  // The last line holds the rest of the text, ending in "…" within the width.
  EXPECT_EQ(two->lines()[1].range.end(), text(kChinese60).length());

  // A wrapping mode just cuts.
  auto cut = TextLayout::make(text(kChinese60), width(200, 2));
  EXPECT_EQ(cut->lines().size(), 2u);
  EXPECT_FALSE(cut->lines()[1].truncated && cut->lines()[1].range.end() == text(kChinese60).length());
}

TEST(TextLayoutTest, HeightLimitKeepsWholeLinesAndAtLeastOne) {
  TextContainer c = width(200);
  c.size.height = 60;
  EXPECT_NEAR(TextLayout::measure(text(kChinese60), c).height, 3 * 19.6, 1e-9);
  c.size.height = 5;
  EXPECT_NEAR(TextLayout::measure(text(kChinese60), c).height, 19.6, 1e-9);
}

TEST(TextLayoutTest, HugeWidthsLayOutAsUnlimited) {
  // Widths beyond what the layout engine's integer units hold must not wrap as if zero.
  for (double w : {2.2e6, 5e6, 9e6, 1e300}) {
    auto layout = TextLayout::make(text("hello world"), width(w));
    EXPECT_EQ(layout->lines().size(), 1u) << "width " << w;
  }
}

TEST(TextLayoutTest, MoreWidthNeverGivesMoreLines) {
  const std::string mixed = "Parents can follow 孩子的学习 every day, 每天都可以看到老师的点评 and homework.";
  for (const auto& s : {kChinese60, mixed}) {
    std::size_t previous = SIZE_MAX;
    for (double w = 40; w <= 600; w += 7) {
      std::size_t lines = TextLayout::make(text(s), width(w))->lines().size();
      EXPECT_LE(lines, previous) << "width " << w;
      EXPECT_LE(TextLayout::measure(text(s), width(w)).width, w + 1e-9);
      previous = lines;
    }
  }
}

TEST(TextLayoutTest, EmptyTextMeasuresZero) {
  EXPECT_EQ(TextLayout::measure(text(""), width(100)), (Size{0, 0}));
  EXPECT_EQ(TextLayout::boundingRect(text(""), {100, kUnlimited}, kDrawingUsesLineFragmentOrigin), Rect());
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheWidth) {
  ParagraphStyle centered;
  centered.alignment = TextAlignment::Center;
  auto layout = TextLayout::make(text("你好", 14, centered), width(100));
  const auto& f = layout->lines()[0].frame;
  EXPECT_NEAR(f.x(), (100 - f.width()) / 2, 1e-9);
  EXPECT_NEAR(f.width(), 28, 0.5);  // two full-width characters
}

// Text drawn into a context: every inked pixel lies inside the measured box.
Rect inkBounds(const Image& image) {
  int x0 = image.pixelWidth(), y0 = image.pixelHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (image.pixelColor(x, y).a > 0.05) {
        x0 = std::min(x0, x); y0 = std::min(y0, y);
        x1 = std::max(x1, x); y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  return {x0 / image.scale(), y0 / image.scale(), (x1 + 1 - x0) / image.scale(), (y1 + 1 - y0) / image.scale()};
}

TEST(TextLayoutTest, DrawnTextLandsInsideItsMeasuredRect) {
  for (const std::string& s : {kChinese60, std::string("Homework due Friday, gjpqy ÀÉ")}) {
    Context context({240, 200}, 2);
    Point origin{10, 20};
    auto layout = TextLayout::make(text(s), width(220));
    layout->draw(context, origin);
    Rect box(origin, layout->size());
    Rect ink = inkBounds(*context.takeImage());
    ASSERT_FALSE(ink.isEmpty()) << s;
    EXPECT_TRUE(box.insetBy(-0.5, -0.5).contains(ink)) << s << ": ink " << toString(ink) << " box " << toString(box);
  }
}

TEST(TextLayoutTest, ChineseGlyphsAreRealGlyphsNotBoxes) {
  // "一" is one horizontal stroke; a missing-glyph box would ink its sides.
  Context context({40, 40}, 2);
  TextLayout::draw(context, text("一", 28), Point{4, 0});
  Rect ink = inkBounds(*context.takeImage());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.width(), 20);
  EXPECT_LT(ink.height(), 6);
}

TEST(TextLayoutTest, ADegreeRingMissingFromTheChineseFaceIsStillARing) {
  // "˚" (U+02DA, the rotate tool's degree sign) is not in the Chinese face: it comes from the
  // fallback face as a small ring high on the line, where a missing-glyph box would fill the
  // line from the baseline (about 27 below the top at 28 points) up to near the top.
  Context context({40, 40}, 2);
  TextLayout::draw(context, text("˚", 28), Point{4, 0});
  Rect ink = inkBounds(*context.takeImage());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.height(), 10) << ink.height();
  EXPECT_LT(ink.maxY(), 16) << ink.maxY();
}

// The text system loads the shipped configuration itself rather than through fontconfig's
// default set-up: its rules must hold all the same, so only the faces it accepts are known.
TEST(TextLayoutTest, OnlyTheFacesTheShippedConfigurationAcceptsAreKnown) {
  TextLayout::lineSize(text("孩子"));
  std::set<std::string> files;
  FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
  ASSERT_NE(fonts, nullptr);
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
      files.insert(std::filesystem::path(reinterpret_cast<const char*>(file)).filename());
    }
  }
  EXPECT_EQ(files, (std::set<std::string>{"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "NotoSansCJK-Bold.ttc",
                                          "NotoSansCJK-Regular.ttc"}));
}

TEST(TextLayoutTest, CachesLayoutsByTextAttributesAndWidth) {
  auto a = TextLayout::make(text(kChinese60), width(200));
  EXPECT_EQ(a, TextLayout::make(text(kChinese60), width(200)));
  EXPECT_NE(a, TextLayout::make(text(kChinese60), width(201)));
  EXPECT_NE(a, TextLayout::make(text(kChinese60, 15), width(200)));
}

// A full cache lets go of the layout asked for least recently, not of everything: layouts
// made ahead for rows about to show, and the ones every frame draws, stay.
TEST(TextLayoutTest, AFullCacheDropsTheLayoutAskedForLeastRecently) {
  TextLayout::clearCache();
  auto kept = TextLayout::make(text(kChinese60), width(200));
  std::vector<std::shared_ptr<const TextLayout>> numbers;
  for (int i = 0; i < 4095; ++i) numbers.push_back(TextLayout::make(text(std::to_string(i)), TextContainer{}));
  // 4096 held; asking again makes the paragraph the most recent, "0" the least.
  EXPECT_EQ(TextLayout::make(text(kChinese60), width(200)), kept);
  TextLayout::make(text("one more"), TextContainer{});
  EXPECT_EQ(TextLayout::make(text(kChinese60), width(200)), kept);
  EXPECT_EQ(TextLayout::make(text("1"), TextContainer{}), numbers[1]);
  EXPECT_EQ(TextLayout::make(text("4094"), TextContainer{}), numbers[4094]);
  EXPECT_NE(TextLayout::make(text("0"), TextContainer{}), numbers[0]);
}

TEST(TextLayoutTest, RecordsTheTextItDraws) {
  Context context({100, 40});
  context.drawText(AttributedString("作业", {Font::boldSystemFont(16), Color::red(), {}}), Point{5, 6});
  ASSERT_EQ(context.operations().size(), 1u);
  const auto& op = context.operations()[0];
  EXPECT_EQ(op.kind, DrawOperation::Kind::Text);
  EXPECT_EQ(op.text, "作业");
  EXPECT_EQ(op.font, Font::boldSystemFont(16));
  EXPECT_EQ(op.color, Color::red());
  EXPECT_NEAR(op.rect.height(), 16 * 1.4, 1e-9);
}

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

TEST(TextLayoutTest, MeasuresTheSameOnManyThreads) {
  const Size expected = TextLayout::measure(text(kChinese60), width(180));
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        TextContainer c = width(180 + (i % 5 == 0 ? 0 : t + i));  // mostly uncached
        Size s = TextLayout::measure(text(kChinese60), c);
        if (c.size.width == 180 && !(s == expected)) ++mismatches;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(TextLayoutTest, FindsTheCharacterUnderAPoint) {
  auto layout = TextLayout::make(text("ab中文\n第二行"), width(300));
  ASSERT_EQ(layout->lines().size(), 2u);
  EXPECT_EQ(layout->characterIndexAt({1, 5}), 0u);
  EXPECT_EQ(layout->characterIndexAt({layout->lines()[0].frame.maxX() - 1, 5}), 3u);
  EXPECT_EQ(layout->characterIndexAt({1, layout->lines()[1].frame.y() + 2}), 5u);
  EXPECT_EQ(layout->characterIndexAt({250, 5}), std::nullopt);
  EXPECT_EQ(layout->characterIndexAt({1, 100}), std::nullopt);
}

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

TEST(TextLayoutTest, OneLineLimitHoldsTheWholeTextInItsLastLine) {
  ParagraphStyle tail;
  tail.lineBreakMode = LineBreakMode::TruncateTail;
  auto one = TextLayout::make(text(kChinese60, 14, tail), width(120, 1));
  ASSERT_EQ(one->lines().size(), 1u);
  EXPECT_EQ(one->lines()[0].range, (TextRange{0, text(kChinese60).length()}));
  EXPECT_LE(one->size().width, 120);
}

}  // namespace
}  // namespace gfx
