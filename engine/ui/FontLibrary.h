#pragma once
// FontLibrary: the UI's fonts and its glyph cache.
//
// The main face is "WenQuanYi Micro Hei", found through fontconfig; "DejaVu
// Sans" backs it up, and for any code point neither has, fontconfig is
// asked for an installed font that covers it. Glyphs are rendered by
// FreeType at the exact pixel size asked for (bold is synthesised) into the
// UI atlas the first time they are used. Without any font the library stays
// usable: glyphs come back empty and a single error is logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIAtlas.h"

namespace engine {

struct GlyphInfo {
    AtlasRegion region;       // invalid for blank glyphs (space) and missing ones
    float bearingX = 0;       // pixels from the pen to the bitmap's left edge
    float bearingY = 0;       // pixels from the baseline up to the bitmap's top
    float advance = 0;        // pixels to the next pen position
    bool found = false;       // some face has this code point
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below the baseline (positive)
    float lineHeight = 0; // baseline to baseline
};

class FontLibrary {
public:
    static FontLibrary& I();
    ~FontLibrary();

    // At least one face loaded.
    bool Ready();
    // The glyph of a code point at a pixel size (sizes clamp to 4..512).
    const GlyphInfo& Glyph(char32_t cp, int pixelSize, bool bold);
    FontMetrics Metrics(int pixelSize);
    // Whether some face (including fontconfig fallbacks) has the code point.
    bool HasGlyph(char32_t cp);
    // Files of the loaded faces, main face first.
    std::vector<std::string> FaceFiles();

private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when every visible character of a (rich) text has a glyph; markup
// tags and control characters are not checked. Missing characters are
// appended to *missing (each once) when given.
bool FontCovers(const std::string& utf8, std::string* missing);

}  // namespace engine
