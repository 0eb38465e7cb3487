#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "gfx/TextLayout.h"
#include "ui/View.h"

namespace attributedlabel {

enum class VerticalAlignment { Center, Top, Bottom };

// A label whose lines keep a set spacing between them, placed at the top, middle or
// bottom of its bounds. Sizing to fit keeps the width and takes the height the lines need.
// Only whole lines that fit the bounds are drawn, the last one truncated when text is left.
//
// Links are URLs over ranges of the text, drawn with the link attributes over the text's
// own: the normal ones, the inactive ones while the label takes no touches, the active
// ones while a finger is down on the link. A touch that begins and ends on a link reports
// it; a touch off the links goes on to the label's next responder.
class AttributedLabel : public ui::View {
 public:
  struct Link {
    std::string url;
    gfx::TextRange range;  // UTF-16, as the text counts
    bool operator==(const Link&) const = default;
  };
  using LinkTapped = std::function<void(const Link& link)>;

  explicit AttributedLabel(const gfx::Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const gfx::Font& font() const { return font_; }
  void setFont(const gfx::Font& font);
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color color);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment alignment);
  // Added between lines.
  double lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double spacing);
  // 0: any number.
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int lines);
  VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(VerticalAlignment alignment);

  // Text with attributes of its own (the label's font and colour stay for runs without);
  // setText() goes back to plain text. Either drops the links.
  void setAttributedText(const gfx::AttributedString& text);
  // The text with the label's font, colour, alignment and spacing, and the link attributes.
  gfx::AttributedString attributedText() const;

  const gfx::TextAttributes& linkAttributes() const { return linkAttributes_; }
  void setLinkAttributes(const gfx::TextAttributes& attributes);
  const gfx::TextAttributes& inactiveLinkAttributes() const { return inactiveLinkAttributes_; }
  void setInactiveLinkAttributes(const gfx::TextAttributes& attributes);
  const gfx::TextAttributes& activeLinkAttributes() const { return activeLinkAttributes_; }
  void setActiveLinkAttributes(const gfx::TextAttributes& attributes);

  void addLinkToURL(const std::string& url, gfx::TextRange range);
  const std::vector<Link>& links() const { return links_; }
  // The link drawn under `point` (the label's coordinates), from the laid-out lines.
  std::optional<Link> linkAtPoint(gfx::Point point) const;
  void setLinkTapped(LinkTapped tapped) { linkTapped_ = std::move(tapped); }

  void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;
  // Where the text is drawn within `bounds`.
  gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;

  // The own width and the height the text takes in it (rounded up); `size` is not used.
  gfx::Size sizeThatFits(gfx::Size size) const override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "AttributedLabel"; }
  std::vector<std::string> dumpTexts() const override;

 private:
  gfx::TextContainer containerFor(gfx::Size size) const;
  void setActiveLink(std::optional<Link> link);

  std::string text_;
  std::optional<gfx::AttributedString> ownAttributes_;
  gfx::TextAttributes linkAttributes_;
  gfx::TextAttributes inactiveLinkAttributes_;
  gfx::TextAttributes activeLinkAttributes_;
  std::vector<Link> links_;
  std::optional<Link> activeLink_;
  LinkTapped linkTapped_;
  gfx::Font font_ = gfx::Font::systemFont(17);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Natural;
  double lineSpacing_ = 0;
  int lines_ = 1;
  VerticalAlignment verticalAlignment_ = VerticalAlignment::Center;
};

}  // namespace attributedlabel
