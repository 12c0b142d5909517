#pragma once

#include <string_view>

namespace engine {

// The sizes of text in a font, in pixels, at a font size (the em, as CSS means
// it) of whole pixels: the platform answers with its real fonts, so that layout, fitting and
// drawing agree to the pixel.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The advance width of one line (no line breaks in it).
    virtual float LineWidth(std::string_view line, int fontPixels, bool bold) = 0;
    // The height of a drawn line, ascent to descent.
    virtual float LineHeight(int fontPixels, bool bold) = 0;
    // The distance from one line's top to the next's.
    virtual float LineSpacing(int fontPixels, bool bold) = 0;
};

// A stand-in for tests and headless tools: every character (UTF-8 code point) advances
// `advance` ems (a tenth more in bold), lines are `height` ems high and as far apart.
class FixedAdvanceTextMeasure : public TextMeasure {
  public:
    explicit FixedAdvanceTextMeasure(float advance = 0.55f, float height = 1.2f)
        : advance_(advance), height_(height) {}

    float LineWidth(std::string_view line, int fontPixels, bool bold) override {
        int characters = 0;
        for (const char c : line)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return static_cast<float>(characters) * advance_ * (bold ? 1.1f : 1.0f) *
               static_cast<float>(fontPixels);
    }
    float LineHeight(int fontPixels, bool) override {
        return height_ * static_cast<float>(fontPixels);
    }
    float LineSpacing(int fontPixels, bool bold) override { return LineHeight(fontPixels, bold); }

  private:
    float advance_;
    float height_;
};

}  // namespace engine
