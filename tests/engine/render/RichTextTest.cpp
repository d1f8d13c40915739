#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace fb {
namespace {

using TextRun = RichText::Run;

TEST(RichTextTest, ParsesTheTagsTheGameStringsCarry) {
    struct Case {
        std::string markup;
        std::vector<TextRun> runs;
    };
    const Color gold = Color::rgb8(0xF2, 0xB6, 0x32);
    std::vector<Case> cases = {
        {"plain", {{"plain", false, 20, std::nullopt}}},
        {"<b>Win</b> now", {{"Win", true, 20, std::nullopt}, {" now", false, 20, std::nullopt}}},
        {"<size=30>Big</size>", {{"Big", false, 30, std::nullopt}}},
        {"<color=#F2B632>1000</color> coins",
         {{"1000", false, 20, gold}, {" coins", false, 20, std::nullopt}}},
        {"<b><size=40>A<color=#F2B632>B</color></size></b>C",
         {{"A", true, 40, std::nullopt}, {"B", true, 40, gold}, {"C", false, 20, std::nullopt}}},
        // A tag left open applies to the end.
        {"<b>open", {{"open", true, 20, std::nullopt}}},
        // Unknown tags, bad values and stray closings stay as literal text.
        {"a<u>b</u>", {{"a<u>b</u>", false, 20, std::nullopt}}},
        {"<size=big>x", {{"<size=big>x", false, 20, std::nullopt}}},
        {"<color=#12>x", {{"<color=#12>x", false, 20, std::nullopt}}},
        {"x</b>", {{"x</b>", false, 20, std::nullopt}}},
        {"<b>x</size></b>", {{"x</size>", true, 20, std::nullopt}}},
        {"1 < 2", {{"1 < 2", false, 20, std::nullopt}}},
        {"<size=9999>x</size>", {{"x", false, 512, std::nullopt}}},
        {"", {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(RichText::parse(c.markup, 20), c.runs) << c.markup;
}

// Sizes in tags are in the text's own units: a UI text drawn at half scale draws its tagged runs at half
// size too, as its base size is.
TEST(RichTextTest, TagSizesScaleWithTheText) {
    EXPECT_EQ(RichText::parse("a<size=30>1</size>", 13, false, 0.5f),
              (std::vector<TextRun>{{"a", false, 13, std::nullopt}, {"1", false, 15, std::nullopt}}));
    EXPECT_EQ(RichText::parse("<size=300>x</size>", 20, false, 2),
              (std::vector<TextRun>{{"x", false, 512, std::nullopt}}));
    EXPECT_EQ(RichText::parse("<size=1>x</size>", 20, false, 0.1f),
              (std::vector<TextRun>{{"x", false, 1, std::nullopt}}));
}

TEST(RichTextTest, StripTagsKeepsTheTextOnly) {
    EXPECT_EQ(RichText::stripTags("<b>You</b> <color=#FF0000>Win</color><size=30>!</size>"), "You Win!");
}

TEST(RichTextTest, Colours) {
    EXPECT_EQ(RichText::parseColor("#FF8134"), Color::rgb8(255, 0x81, 0x34));
    EXPECT_EQ(RichText::parseColor("#00000080"), Color::rgb8(0, 0, 0, 128));
    EXPECT_EQ(RichText::parseColor("white"), Color::white());
    EXPECT_FALSE(RichText::parseColor("#GG0000"));
    EXPECT_FALSE(RichText::parseColor("mauve"));
}

} // namespace
} // namespace fb
