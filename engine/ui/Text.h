#pragma once
// A text box. The renderer lays the string out inside the rect (alignment, wrapping, best fit);
// sizes here are reference units and reach the draw list scaled to pixels.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Text : public Graphic {
 public:
  // Size of a string at a font size, same units in and out. The renderer installs the real
  // font's metrics; until then a rough estimate (0.55 em per character, 1.2 em lines) is used.
  using MeasureFunction = std::function<Vec2(std::string_view text, float font_size)>;
  static void SetMeasureFunction(MeasureFunction fn);
  static Vec2 Measure(std::string_view text, float font_size);

  const std::string& text() const { return mText; }
  void SetText(std::string text) { mText = std::move(text); }
  float fontSize() const { return mFontSize; }  // reference units (pixels at 1080×1920)
  void SetFontSize(float size);                 // >= 0
  TextAnchor alignment() const { return mAlignment; }
  void SetAlignment(TextAnchor a) { mAlignment = a; }
  float lineSpacing() const { return mLineSpacing; }
  void SetLineSpacing(float s);
  bool wrap() const { return mWrap; }  // else lines overflow sideways
  void SetWrap(bool on) { mWrap = on; }
  bool clipVertically() const { return mClipVertically; }
  void SetClipVertically(bool on) { mClipVertically = on; }
  // Off by default. When on, the renderer shrinks the text between the two sizes to fit.
  bool bestFit() const { return mBestFit; }
  void SetBestFit(bool on, float min_size = 10, float max_size = 40);
  float bestFitMinSize() const { return mBestFitMin; }
  float bestFitMaxSize() const { return mBestFitMax; }

  Vec2 preferredSize() const override;
  void AppendDrawItems(std::vector<UiDrawItem>& out, const UiDrawContext& ctx) override;

 private:
  std::string mText;
  float mFontSize = 14;
  TextAnchor mAlignment = TextAnchor::UpperLeft;
  float mLineSpacing = 1;
  bool mWrap = true;
  bool mClipVertically = false;
  bool mBestFit = false;
  float mBestFitMin = 10;
  float mBestFitMax = 40;
};

}  // namespace eng
