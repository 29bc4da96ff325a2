// Line breaking, alignment, extents, the caret and font fallback of the text layout,
// on fonts whose numbers can be read off their tables: DejaVu Sans Mono advances every
// character by 1233 units of its 2048 per em, its lines reach 1901 above the baseline
// and 483 below. At 2048 pixels per em a unit is a pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FontLibrary.h"
#include "engine/TextLayout.h"

namespace {

using eng::TextAlign;
using eng::TextLayout;

constexpr double EM = 2048, CELL = 1233, ASCENT = 1901, LINE = 1901 + 483;

const eng::Font* fontFile(const std::string& name) {
    static std::vector<std::unique_ptr<eng::Font>> kept;
    std::string err;
    kept.push_back(eng::Font::load(eng::FontLibrary::folder() + "/" + name, err));
    EXPECT_TRUE(kept.back()) << err;
    return kept.back().get();
}

const std::vector<const eng::Font*>& mono() {
    static const std::vector<const eng::Font*> fonts = {fontFile("DejaVuSansMono.ttf")};
    return fonts;
}

std::vector<std::string> lineTexts(const TextLayout& t, const std::string& text) {
    std::vector<std::string> out;
    for (const auto& l : t.lines()) out.push_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

struct WrapCase {
    const char* what;
    std::string text;
    double wrapCells;
    TextAlign align;
    std::vector<std::string> lines;
    std::vector<double> xCells;  // where each line starts
};

TEST(TextLayoutTest, LinesBreakAtSpacesAndInsideOverlongWordsAndAlignInTheWidth) {
    const WrapCase cases[] = {
        // "AAA B" would take 5 cells of 4.5: the word goes down, the space stays up.
        {"word down", "AAA BBB", 4.5, TextAlign::Left, {"AAA ", "BBB"}, {0, 0}},
        // Centred on its words: 6 cells in 6.5 leave 0.25 each side; 2 in 6.5 leave 2.25.
        {"centred", "AAA BB CC", 6.5, TextAlign::Center, {"AAA BB ", "CC"}, {0.25, 2.25}},
        // Seven letters in 3.5 cells: three, three, one, flush right.
        {"long word", "AAAAAAA", 3.5, TextAlign::Right, {"AAA", "AAA", "A"}, {0.5, 0.5, 2.5}},
        // A word too long for any line starts a line of its own before it breaks.
        {"long word after a short", "AB CDEFGHIJ", 4.5, TextAlign::Left, {"AB ", "CDEF", "GHIJ"}, {0, 0, 0}},
        // Spaces where a line wraps take no room: the line is still 4 cells, centred.
        {"hanging spaces", "AAAA    BB", 4.5, TextAlign::Center, {"AAAA    ", "BB"}, {0.25, 1.25}},
        {"newline", "AB\nCD", 10, TextAlign::Left, {"AB", "CD"}, {0, 0}},
        {"empty line", "AB\n\nCD", 10, TextAlign::Right, {"AB", "", "CD"}, {8, 10, 8}},
        // Two-byte letters: lines end between characters, not inside one.
        {"accents", "ÁÉ ÍÓÚ", 3.5, TextAlign::Left, {"ÁÉ ", "ÍÓÚ"}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout t(mono(), c.text, EM, c.wrapCells * CELL, c.align);
        EXPECT_EQ(lineTexts(t, c.text), c.lines);
        ASSERT_EQ(t.lines().size(), c.xCells.size());
        for (size_t i = 0; i < c.xCells.size(); ++i) {
            EXPECT_NEAR(t.lines()[i].x, c.xCells[i] * CELL, 1e-6) << "line " << i;
            EXPECT_NEAR(t.lines()[i].top, i * LINE, 1e-6) << "line " << i;
        }
    }
}

TEST(TextLayoutTest, ExtentsAndCaret) {
    // One line: as wide as its characters, as tall as the font's line.
    const TextLayout one(mono(), "AAA", EM);
    EXPECT_NEAR(one.logical().x, 0, 1e-9);
    EXPECT_NEAR(one.logical().w, 3 * CELL, 1e-6);
    EXPECT_NEAR(one.logical().h, LINE, 1e-6);
    // Capitals stand on the baseline; one more letter reaches one cell further.
    const TextLayout a(mono(), "A", EM), aa(mono(), "AA", EM);
    EXPECT_NEAR(a.ink().y + a.ink().h, ASCENT, 1e-6);
    EXPECT_GT(a.ink().h, 1000);
    EXPECT_NEAR(aa.ink().x, a.ink().x, 1e-6);
    EXPECT_NEAR(aa.ink().w, a.ink().w + CELL, 1e-6);
    EXPECT_TRUE(TextLayout(mono(), "   ", EM).ink().empty()) << "spaces have no ink";

    // Two lines of three centred in 4.5 cells: 3 wide from 0.75, two lines tall; the
    // second line's capitals stand on its own baseline.
    const TextLayout two(mono(), "AAA BBB", EM, 4.5 * CELL, TextAlign::Center);
    EXPECT_NEAR(two.logical().x, 0.75 * CELL, 1e-6);
    EXPECT_NEAR(two.logical().w, 3 * CELL, 1e-6);
    EXPECT_NEAR(two.logical().h, 2 * LINE, 1e-6);
    EXPECT_NEAR(two.ink().y + two.ink().h, LINE + ASCENT, 1e-6);

    struct CaretCase {
        const char* what;
        std::string text;
        double wrapCells;
        TextAlign align;
        double xCells;
        int line;
    };
    const CaretCase carets[] = {
        {"after the last letter", "AB", 0, TextAlign::Left, 2, 0},
        {"after a typed space", "AB ", 0, TextAlign::Left, 3, 0},
        {"on the wrapped line", "AAA BBB", 4.5, TextAlign::Left, 3, 1},
        {"centred, on the second line", "AAA BB", 4.5, TextAlign::Center, 1.25 + 2, 1},
        {"empty, centred", "", 4, TextAlign::Center, 2, 0},
    };
    for (const auto& c : carets) {
        SCOPED_TRACE(c.what);
        const eng::Rect caret = TextLayout(mono(), c.text, EM, c.wrapCells * CELL, c.align).caret();
        EXPECT_NEAR(caret.x, c.xCells * CELL, 1e-6);
        EXPECT_NEAR(caret.y, c.line * LINE, 1e-6);
        EXPECT_NEAR(caret.h, LINE, 1e-6);
    }
}

TEST(TextLayoutTest, CharactersAFontLacksComeFromTheNextFontInTheChain) {
    const eng::Font* comic = fontFile("ComicNeue-Bold.otf");
    const eng::Font* dejavu = fontFile("DejaVuSans-Bold.ttf");
    const std::vector<const eng::Font*> chain = {comic, dejavu};
    struct Case {
        const char* what;
        std::string text;
        std::vector<const eng::Font*> fonts;  // of each glyph
    };
    const Case cases[] = {
        {"Cyrillic in a Latin text", "AЖB", {comic, dejavu, comic}},
        // A space between two fallback letters stays in their run.
        {"space inside a fallback run", "Ж Ж", {dejavu, dejavu, dejavu}},
        {"accented letters", "ñé", {comic, comic}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout t(chain, c.text, 100);
        std::vector<const eng::Font*> got;
        for (const auto& g : t.glyphs()) {
            got.push_back(g.font);
            EXPECT_NE(g.id, 0u) << "a missing glyph";
        }
        EXPECT_EQ(got, c.fonts);
    }
    // A character no font has is the first font's missing-glyph box.
    const TextLayout none(chain, "\xee\x80\x80", 100);  // U+E000, private use
    ASSERT_EQ(none.glyphs().size(), 1u);
    EXPECT_EQ(none.glyphs()[0].font, comic);
    EXPECT_EQ(none.glyphs()[0].id, 0u);
    // A line holding fallback glyphs is as tall as the taller metrics of each side:
    // Comic Neue 0.9 + 0.25 em, DejaVu Sans (1901 + 483) / 2048 em.
    EXPECT_NEAR(TextLayout(chain, "AB", 1000).lines()[0].height, 1150, 1e-6);
    EXPECT_NEAR(TextLayout(chain, "AЖB", 1000).lines()[0].height, 1901.0 / 2048 * 1000 + 250, 1e-6);
}

TEST(TextLayoutTest, BrokenUtf8ShowsAsReplacementCharactersAndStillLaysOut) {
    const std::string text = "A\xff" "B\xc3";  // a stray byte and a cut two-byte letter
    const TextLayout t(mono(), text, EM);
    EXPECT_EQ(t.glyphs().size(), 4u);
    EXPECT_NEAR(t.logical().w, 4 * CELL, 1e-6);
}

}  // namespace
