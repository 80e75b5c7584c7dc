// Faces, glyph caching, metrics against SDL2_ttf's own string layout, and fallback for Korean and Japanese.
#include "engine/backend/text/TtfFontProvider.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BackendTestSupport.h"
#include "engine/backend/text/TtfFontFace.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

using testing::RecordingUploader;

// Each lead byte gives the sequence length, and the mask 0x7F >> length keeps its payload bits;
// each following byte adds six more. For 現, the bytes E7 8F BE give 7, then 0x1CF, then 0x73FE.
// The input must be well-formed UTF-8, as the literals in these tests are, because the lengths are
// taken on trust.
std::u32string decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own provider and
// atlas, and glyph counts can be compared with absolute numbers.
class TtfFontProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::getInstance().setAssetRoot(testing::assetRoot());
        setLogEcho(false);
        // The log outlives a single test; emptying it here lets a test count only the lines it
        // caused itself.
        clearLog();
    }
    // The asset root sits in a singleton, so it has to be put back or it would carry over into
    // whichever test runs next.
    void TearDown() override { FileUtils::getInstance().setAssetRoot(""); }

    /** The glyph's pixels as alpha values, read back from the atlas page it landed on. */
    std::vector<std::uint8_t> inkOf(const Glyph& g) {
        GlyphAtlas& atlas = _fonts.getAtlas();
        // A glyph names only its texture, so the page is found by comparing handles; with no match
        // the result is empty.
        for (int p = 0; p < atlas.getPageCount(); ++p) {
            if (atlas.getPageTexture(p) != g.texture) continue;
            // Texture coordinates are fractions of the page, and the product can land a hair
            // beside the whole pixel, so it is rounded rather than cut off.
            const int x0 = static_cast<int>(std::lround(g.u0 * atlas.getPageWidth()));
            const int y0 = static_cast<int>(std::lround(g.v0 * atlas.getPageHeight()));
            std::vector<std::uint8_t> alpha;
            for (int y = 0; y < static_cast<int>(g.height); ++y) {
                for (int x = 0; x < static_cast<int>(g.width); ++x) {
                    // Pages hold four bytes per pixel with alpha last, hence the + 3. The result
                    // is row by row, g.width values to a row.
                    alpha.push_back(
                        atlas.getPagePixels(p)[((y0 + y) * atlas.getPageWidth() + x0 + x) * 4 + 3]);
                }
            }
            return alpha;
        }
        return {};
    }

    // Must stay declared before _fonts, which is constructed from it; members are destroyed in
    // reverse, so the uploader also goes last.
    RecordingUploader _uploader;
    TtfFontProvider _fonts{_uploader};
};

TEST_F(TtfFontProviderTest, MeasuringAgainRasterisesNothingNew) {
    FontFace* face = _fonts.getTtfFace("fonts/arial.ttf", 24, true);
    ASSERT_NE(face, nullptr);
    Glyph g;
    // Looping over the literal itself also visits its terminating zero, which the cp == 0 test
    // lets through. The std::u32string loop below has no such extra element.
    for (char32_t cp : U"1010") ASSERT_TRUE(cp == 0 || face->getGlyph(cp, g));
    EXPECT_EQ(_fonts.getRasterisedGlyphCount(), 2u);
    for (char32_t cp : std::u32string(U"01 11 00")) face->getGlyph(cp, g);
    EXPECT_EQ(_fonts.getRasterisedGlyphCount(), 3u);  // only the space was new
    EXPECT_EQ(_fonts.getTtfFace("fonts/arial.ttf", 24, true), face);
    EXPECT_NE(_fonts.getTtfFace("fonts/arial.ttf", 25, true), face);
}

TEST_F(TtfFontProviderTest, GlyphsSitWhereTheRasteriserDrawsThem) {
    const int size = 40;
    FontFace* face = _fonts.getTtfFace("fonts/arial.ttf", size, true);
    ASSERT_NE(face, nullptr);
    TTF_Font* reference = TTF_OpenFont((testing::assetRoot() + "/fonts/arial.ttf").c_str(), size);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(face->getAscent(), TTF_FontAscent(reference));
    // SDL2_ttf gives the descent as a negative offset from the baseline, while the face reports it
    // as a positive distance.
    EXPECT_EQ(face->getDescent(), -TTF_FontDescent(reference));
    EXPECT_EQ(face->getLineHeight(), TTF_FontLineSkip(reference));

    // One character at a time, so the reference has no kerning (labels use advances alone): our glyph,
    // drawn with its pen at x = 0 and the baseline `ascent` rows down, must cover the same pixels.
    for (char32_t cp : std::u32string(U"1jgWf.")) {
        SCOPED_TRACE(static_cast<char>(cp));
        Glyph g;
        ASSERT_TRUE(face->getGlyph(cp, g));
        const std::string text(1, static_cast<char>(cp));
        SDL_Surface* line = TTF_RenderUTF8_Blended(reference, text.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->format->format, SDL_PIXELFORMAT_ARGB8888);
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_GlyphMetrics32(reference, cp, &minX, &maxX, &minY, &maxY, &advance);
        EXPECT_EQ(g.advance, advance);
        // If minX is -2, the pen stands at column 2 of the line box; with left also -2, column 0
        // of the box then maps to column 0 of the glyph.
        const int penX = std::max(0, -minX);  // the line box starts at the leftmost ink
        const std::vector<std::uint8_t> ink = inkOf(g);
        int worst = 0, inked = 0;
        for (int y = 0; y < line->h; ++y) {
            for (int x = 0; x < line->w; ++x) {
                // The pitch counts bytes, so the row is reached through a byte pointer before
                // indexing whole 32-bit pixels.
                const Uint32 p = static_cast<const Uint32*>(
                    static_cast<const void*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch))[x];
                const int gx = x - penX - static_cast<int>(g.left);
                // The top is measured upwards from the baseline: with an ascent of 36 and a top of
                // 29, the glyph's first row is row 7 of the line.
                const int gy = y - static_cast<int>(face->getAscent() - g.top);
                int ours = 0;
                // Outside the glyph's box our value stays 0, so reference ink that our bitmap
                // lacks still counts as a difference.
                if (gx >= 0 && gy >= 0 && gx < static_cast<int>(g.width) && gy < static_cast<int>(g.height)) {
                    ours = ink[static_cast<std::size_t>(gy) * static_cast<std::size_t>(g.width) + gx];
                }
                worst = std::max(worst, std::abs(static_cast<int>(p >> 24) - ours));
                inked += ours > 0;
            }
        }
        SDL_FreeSurface(line);
        EXPECT_EQ(worst, 0);
        // The loop visits only the line box. Comparing its count with all the inked pixels of the
        // bitmap catches ink that falls outside that box.
        EXPECT_EQ(inked,
                  static_cast<int>(ink.size()) - static_cast<int>(std::count(ink.begin(), ink.end(), 0)));
    }
    TTF_CloseFont(reference);

    // Digits have one advance, so a two-digit label is twice as wide as one digit.
    Glyph one;
    ASSERT_TRUE(face->getGlyph(U'1', one));
    float pen = 0.0f;
    for (char32_t cp : std::u32string(U"11")) {
        Glyph g;
        face->getGlyph(cp, g);
        pen += g.advance;
    }
    EXPECT_GT(one.advance, 0.0f);
    EXPECT_EQ(pen, 2.0f * one.advance);
}

TEST_F(TtfFontProviderTest, MissingFontIsReportedOnceAndGivesNoFace) {
    EXPECT_EQ(_fonts.getTtfFace("fonts/nothere.ttf", 20, false), nullptr);
    EXPECT_EQ(_fonts.getTtfFace("fonts/nothere.ttf", 20, false), nullptr);
    // Another size and weight of the same file must add no second line: the report is per file,
    // not per request.
    EXPECT_EQ(_fonts.getTtfFace("fonts/nothere.ttf", 30, true), nullptr);
    const auto lines = getLogLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("fonts/nothere.ttf") != std::string::npos; }),
        1);
}

TEST_F(TtfFontProviderTest, EmboldensOnlyFilesThatAreNotBoldFaces) {
    FontFile regular;
    FontConfigResolver resolver;
    ASSERT_TRUE(resolver.findFamily("Liberation Sans", false, regular));
    const FontFile shipped{testing::assetRoot() + "/fonts/arial.ttf", 0};
    struct Case {
        FontFile file;
        bool bold, synthetic;
    };
    // Bold is asked of both files, but only the regular one may be thickened; the last case shows
    // that a regular file is left alone when bold is not asked for.
    for (const Case& c :
         {Case{shipped, true, false}, Case{regular, true, true}, Case{regular, false, false}}) {
        TtfFontFace* face = _fonts.openFace(c.file, 20, c.bold, false, "");
        ASSERT_NE(face, nullptr) << c.file.path;
        EXPECT_EQ(face->isSyntheticBold(), c.synthetic) << c.file.path << " bold " << c.bold;
    }
}

TEST_F(TtfFontProviderTest, SystemNamesResolveToInstalledFiles) {
    struct Case {
        const char* name;
        const char* family;
    };
    // The directory and the extension are dropped and spaces stay. In "a.b/plain" the dot belongs
    // to the directory, so it must not be taken for the start of an extension.
    for (Case c : {Case{"res/arial.ttf", "arial"}, Case{"Arial", "Arial"},
                   Case{"fonts/Marker Felt.ttf", "Marker Felt"}, Case{"a.b/plain", "plain"}}) {
        EXPECT_EQ(FontConfigResolver::familyFromName(c.name), c.family);
    }
    FontConfigResolver resolver;
    FontFile file;
    ASSERT_TRUE(resolver.findFamily("Arial", true, file));
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(file.path)) << file.path;

    FontFace* byFamily = _fonts.getSystemFace("Arial", 24, true);
    ASSERT_NE(byFamily, nullptr);
    // This name reduces to "arial", which differs from "Arial" in case, yet both must lead to the
    // very same face object.
    EXPECT_EQ(_fonts.getSystemFace("res/arial.ttf", 24, true), byFamily);
    Glyph a;
    EXPECT_TRUE(byFamily->getGlyph(U'A', a));
    EXPECT_GT(a.width, 0.0f);
}

TEST_F(TtfFontProviderTest, KoreanAndJapaneseDrawEveryCharacterFromAFallbackFace) {
    auto* face = static_cast<TtfFontFace*>(_fonts.getSystemFace("Arial", 24, true));
    ASSERT_NE(face, nullptr);
    Glyph absent;
    EXPECT_FALSE(face->getGlyph(0x10FFFD, absent));  // no box for what no font has

    for (const char* text : {"현재 상태가 저장되었습니다.", "現在の状態が保存されました。"}) {
        SCOPED_TRACE(text);
        std::set<std::uint64_t> bitmaps;  // hashes of the bitmaps
        std::size_t drawn = 0;
        for (char32_t cp : decode(text)) {
            // A space has no ink and would fail the size checks below.
            if (cp == U' ') continue;
            Glyph g;
            ASSERT_TRUE(face->getGlyph(cp, g)) << std::hex << static_cast<std::uint32_t>(cp);
            ASSERT_GT(g.width, 0.0f);
            ASSERT_GT(g.height, 0.0f);
            EXPECT_GT(g.advance, 0.0f);
            // On the line: inside the ascent, reaching at most the descent below it.
            EXPECT_LE(g.top, face->getAscent() + 2.0f);
            // Top minus height is the glyph's lower edge relative to the baseline: with a descent
            // of 5 it may reach down to -7, two pixels of slack included.
            EXPECT_GE(g.top - g.height, -face->getDescent() - 2.0f);
            const std::vector<std::uint8_t> ink = inkOf(g);
            EXPECT_GT(*std::max_element(ink.begin(), ink.end()), 128);
            if (cp < 0x3000) continue;  // punctuation is shared by both lines and may be the primary's own
            // The primary face lacks the character, so the glyph obtained above must have come
            // from a fallback.
            EXPECT_FALSE(face->provides(cp));
            // An FNV-1a hash over the alpha values, relying on unsigned wraparound. The width is
            // mixed in afterwards because the values alone do not tell a 2 × 8 bitmap from a 4 × 4
            // one.
            std::uint64_t hash = 14695981039346656037ull;
            for (std::uint8_t a : ink) hash = (hash ^ a) * 1099511628211ull;
            bitmaps.insert(hash ^ (static_cast<std::uint64_t>(g.width) << 48));
            ++drawn;
        }
        // One repeated placeholder box would collapse into a single bitmap; real characters differ
        // (except for the one character written twice in the Korean line).
        EXPECT_GE(bitmaps.size() + 1, drawn);
    }
    // Every character of the word below was already drawn in the Korean line, so glyphs from a
    // fallback face must be reused just as the primary's are.
    const std::uint64_t rasterised = _fonts.getRasterisedGlyphCount();
    Glyph again;
    for (char32_t cp : decode("저장되었습니다")) face->getGlyph(cp, again);
    EXPECT_EQ(_fonts.getRasterisedGlyphCount(), rasterised);
}

}  // namespace
}  // namespace engine
