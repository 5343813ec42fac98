/*
 * Turns a code point into a face, then into a rendered bitmap in the UI atlas, and remembers both
 * answers. Glyph asks FaceFor for a face index; FaceFor searches the loaded faces in order and,
 * when none has the character, lets LoadCovering add one through fontconfig. The chosen face is
 * set to the wanted pixel size, and the glyph is rendered, copied row by row through a scratch
 * buffer and written to the atlas. Faces are shared between sizes, so SetSize has to run before
 * metrics or outlines are read. Lookups can therefore add faces and change the current size.
 */
#include "engine/ui/FontLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

constexpr const char* kMainFamily = "WenQuanYi Micro Hei";
constexpr const char* kBackupFamily = "DejaVu Sans";
// Counts the two named families as well, so with both loaded at most six fallback faces can be
// added. Each loaded face also keeps one file descriptor open.
constexpr size_t kMaxFaces = 8;

// A font file read through its descriptor rather than mapped: FreeType
// reads a glyph's few hundred bytes, but every fault in a mapping brings in
// the pages around it too, and a CJK font is megabytes of outlines, so a
// few hundred glyphs made most of it resident.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // FreeType calls with a count of zero to seek, and then expects an error code instead of a
    // byte count. No position needs storing, because pread gets the absolute offset each time.
    if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: 0 is success
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    // pread may return fewer bytes than asked, so the loop continues from where it stopped and
    // retries after a signal. At end of file or on an error it returns the short count, which
    // FreeType treats as a failed read.
    while (done < count) {
        ssize_t n = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

void CloseFont(FT_Stream stream) {
    close(static_cast<int>(stream->descriptor.value));
    delete stream;
}

// Opens a face on such a stream; the face owns it (closed with the face).
FT_Error OpenFace(FT_Library ft, const std::string& file, int index, FT_Face* face) {
    // The descriptor lives as long as the face, so O_CLOEXEC keeps it from leaking into programs
    // the process starts.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FT_Err_Cannot_Open_Resource;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0) {
        close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    // Must come from new, since CloseFont releases it with delete. From the FT_Open_Face call on,
    // FreeType decides when that happens.
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->descriptor.value = fd;
    stream->read = ReadFont;
    stream->close = CloseFont;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    // On failure FreeType has already closed (and so freed) the stream.
    return FT_Open_Face(ft, &args, index, face);
}

}  // namespace

struct FontLibrary::Impl {
    struct Face {
        FT_Face face = nullptr;
        std::string file;
        int index = 0;
        int pixelSize = 0;
    };

    FT_Library ft = nullptr;
    bool fcReady = false;
    std::vector<Face> faces;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    // Misses are stored too, so a character without a font costs one fontconfig search, not one
    // per use.
    std::unordered_map<char32_t, int> faceOf;          // code point -> face index, -1 none
    std::unordered_set<std::string> triedFiles;
    std::vector<uint8_t> scratch;
    GlyphInfo empty;

    Impl() {
        if (FT_Init_FreeType(&ft) != 0) {
            Log::Error("Fonts: FreeType did not start; text will not show");
            ft = nullptr;
            // Leaves fcReady false and faces empty, so the loaders return at once and FaceFor
            // answers -1.
            return;
        }
        fcReady = FcInit() == FcTrue;
        if (!LoadFamily(kMainFamily, true)) Log::Error(std::string("Fonts: \"") + kMainFamily + "\" is not installed (fonts-wqy-microhei)");
        LoadFamily(kBackupFamily, true);
        if (faces.empty()) Log::Error("Fonts: no usable font found; text will not show");
    }

    ~Impl() {
        // Faces go before the library that created them; closing each one also closes its stream
        // and descriptor.
        for (Face& f : faces) FT_Done_Face(f.face);
        if (ft) FT_Done_FreeType(ft);
        // The library is a process-wide singleton, so this is the last user
        // of fontconfig: release its caches so leak checks see a clean exit.
        if (fcReady) FcFini();
    }

    bool LoadFile(const std::string& file, int index) {
        if (faces.size() >= kMaxFaces || !ft) return false;
        // The index is part of the key because one collection file can hold several faces: index 0
        // and index 1 of the same file are separate entries.
        std::string key = file + "#" + std::to_string(index);
        // Recorded before opening, so a file that fails to open or is not scalable is not tried
        // again.
        if (!triedFiles.insert(key).second) return false;
        FT_Face face = nullptr;
        if (OpenFace(ft, file, index, &face) != 0) return false;
        if (!FT_IS_SCALABLE(face)) {  // bitmap-only faces (colour emoji) do not scale to UI sizes
            FT_Done_Face(face);
            return false;
        }
        faces.push_back({face, file, index, 0});
        return true;
    }

    // Loads the face fontconfig picks for a family; with exact, only when
    // the pick really is that family (fontconfig always answers something).
    bool LoadFamily(const char* family, bool exact) {
        if (!fcReady) return false;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        if (!pat) return false;
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        if (!match) return false;
        bool ok = false;
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            bool familyOk = !exact;
            // A font can list several family names, for instance in different languages, so each
            // is compared until the pattern runs out.
            for (int i = 0; exact && FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
                if (std::string(reinterpret_cast<char*>(fam)) == family) familyOk = true;
            if (familyOk) ok = LoadFile(reinterpret_cast<char*>(file), index);
        }
        // The file and family strings belong to the match, so it is destroyed after LoadFile has
        // used the path.
        FcPatternDestroy(match);
        return ok;
    }

    // Asks fontconfig for an installed font covering cp.
    void LoadCovering(char32_t cp) {
        if (!fcReady || faces.size() >= kMaxFaces) return;
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, static_cast<FcChar32>(cp));
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        FcCharSetDestroy(cs);
        if (!match) return;
        FcChar8* file = nullptr;
        FcCharSet* have = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // Fontconfig returns its nearest match even if that lacks the character, so the charset is
        // checked before a face slot is spent.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch && FcCharSetHasChar(have, static_cast<FcChar32>(cp)))
            LoadFile(reinterpret_cast<char*>(file), index);
        FcPatternDestroy(match);
    }

    int FaceFor(char32_t cp) {
        auto it = faceOf.find(cp);
        if (it != faceOf.end()) return it->second;
        int found = -1;
        for (size_t i = 0; i < faces.size() && found < 0; ++i)
            if (FT_Get_Char_Index(faces[i].face, cp) != 0) found = static_cast<int>(i);
        // Space and control characters do not trigger a fontconfig search.
        if (found < 0 && cp > 0x20) {
            size_t before = faces.size();
            LoadCovering(cp);
            // Starts at the old face count, as the earlier faces have already been searched. If
            // LoadCovering added nothing, the loop does not run and -1 is cached.
            for (size_t i = before; i < faces.size() && found < 0; ++i)
                if (FT_Get_Char_Index(faces[i].face, cp) != 0) found = static_cast<int>(i);
        }
        faceOf[cp] = found;
        return found;
    }

    void SetSize(Face& f, int px) {
        // Sizing is skipped when the face already has this size, so runs of text at one size set
        // it once.
        if (f.pixelSize == px) return;
        FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
        f.pixelSize = px;
    }
};

FontLibrary& FontLibrary::I() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

bool FontLibrary::Ready() { return !impl_->faces.empty(); }

std::vector<std::string> FontLibrary::FaceFiles() {
    std::vector<std::string> out;
    for (const auto& f : impl_->faces) out.push_back(f.file);
    return out;
}

bool FontLibrary::HasGlyph(char32_t cp) { return impl_->FaceFor(cp) >= 0; }

FontMetrics FontLibrary::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    FontMetrics m;
    if (impl_->faces.empty()) {
        m.ascender = pixelSize * 0.8f;
        m.descender = pixelSize * 0.2f;
        m.lineHeight = pixelSize * 1.2f;
        return m;
    }
    Impl::Face& f = impl_->faces[0];
    impl_->SetSize(f, pixelSize);
    const FT_Size_Metrics& sm = f.face->size->metrics;
    // FreeType gives these in 1/64 pixel units, with the descender negative below the baseline,
    // hence the division and the sign change.
    m.ascender = sm.ascender / 64.0f;
    m.descender = -sm.descender / 64.0f;
    m.lineHeight = std::max(sm.height / 64.0f, m.ascender + m.descender);
    return m;
}

const GlyphInfo& FontLibrary::Glyph(char32_t cp, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    // Packs the three inputs without overlap: a code point fits in 21 bits and the clamped size in
    // the next 10. Bold 'A' at 16 pixels gives 0x41 | 0x2000000 | 0x200000000 = 0x202000041.
    uint64_t key = static_cast<uint64_t>(cp) | (static_cast<uint64_t>(pixelSize) << 21) | (static_cast<uint64_t>(bold) << 33);
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;

    GlyphInfo g;
    int fi = impl_->FaceFor(cp);
    if (fi < 0) {
        // Missing: keep the pen moving so layouts stay stable.
        g.advance = pixelSize * 0.5f;
        return impl_->glyphs[key] = g;
    }
    // Taken after FaceFor, which may grow the vector and move its elements.
    Impl::Face& f = impl_->faces[fi];
    impl_->SetSize(f, pixelSize);
    FT_UInt index = FT_Get_Char_Index(f.face, cp);
    if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = f.face->glyph;
        // Emboldening works on the outline, so it precedes rendering; it also widens the advance,
        // which is read afterwards.
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
        g.found = true;
        g.advance = slot->advance.x / 64.0f;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.bearingX = static_cast<float>(slot->bitmap_left);
            g.bearingY = static_cast<float>(slot->bitmap_top);
            int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
            // A space has no bitmap, and Allocate can refuse; in both cases the glyph is still
            // cached with its advance, so the pen moves correctly.
            if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && UIAtlas::I().Allocate(w, h, g.region)) {
                impl_->scratch.resize(static_cast<size_t>(w) * h);
                // Bitmap rows may be padded, so pitch can exceed the width. Copying row by row
                // packs them tightly, matching the stride of w passed below.
                for (int row = 0; row < h; ++row)
                    std::copy_n(bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, w, &impl_->scratch[static_cast<size_t>(row) * w]);
                UIAtlas::I().WriteCoverage(g.region, impl_->scratch.data(), w);
            }
        }
    }
    // Map elements keep their address when the table grows, and nothing here erases them, so
    // returned references stay valid while the library lives.
    return impl_->glyphs[key] = g;
}

bool FontCovers(const std::string& utf8, std::string* missing) {
    std::vector<RichItem> items;
    RichText::Parse(utf8, items);
    bool all = true;
    std::string seen;
    for (const RichItem& it : items) {
        if (it.kind != RichItem::Kind::Char) continue;
        char32_t cp = it.codepoint;
        // Skips characters that draw nothing: controls, the ideographic space, the byte order mark
        // and the zero-width space and joiners.
        if (cp < 0x20 || cp == 0x7F || cp == 0x3000 || cp == 0xFEFF || (cp >= 0x200B && cp <= 0x200D)) continue;
        if (FontLibrary::I().HasGlyph(cp)) continue;
        all = false;
        if (missing) {
            std::string enc = Utf8::Encode(cp);
            // The search covers text already in *missing, so one string can collect results over
            // several calls without duplicates.
            if (missing->find(enc) == std::string::npos) *missing += enc;
        }
    }
    return all;
}

}  // namespace engine
