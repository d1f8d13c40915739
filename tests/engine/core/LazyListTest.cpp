/*
 * Pins down when LazyList calls its maker function: on the first read of an entry, and not again,
 * even if the result was null. Calls are counted by the functions themselves as well as by made(),
 * so a needless second call shows up.
 */
#include "engine/core/LazyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A list of five strings "0".."4" that notes every call of its function.
struct Counted {
    std::vector<int> calls;
    // The lambda holds this, so a Counted must stay where it was built. The calls member is
    // declared first so that it exists before the list and outlives it.
    fb::LazyList<std::string> list{5, [this](int i) {
                                       calls.push_back(i);
                                       return std::make_shared<std::string>(std::to_string(i));
                                   }};
};

TEST(LazyList, MakesAnEntryOnItsFirstReadAndKeepsIt) {
    Counted c;
    EXPECT_EQ(c.list.size(), 5u);
    EXPECT_EQ(c.list.made(), 0);
    EXPECT_TRUE(c.calls.empty());

    auto three = c.list[3];
    EXPECT_EQ(*three, "3");
    EXPECT_EQ(c.list.at(3), three); // the same object, not a second one
    EXPECT_EQ(*c.list.at(1), "1");
    EXPECT_EQ(c.list.made(), 2);
    EXPECT_EQ(c.calls, (std::vector<int>{3, 1}));
}

TEST(LazyList, AnEntryMadeAsNothingIsNotMadeAgain) {
    int calls = 0;
    fb::LazyList<int> list(2, [&](int) {
        ++calls;
        return std::shared_ptr<int>();
    });
    EXPECT_EQ(list[0], nullptr);
    // The list has to tell "made as null" from "not made yet"; a test of the pointer alone would
    // call the function again.
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.made(), 1);
}

TEST(LazyList, ACopyKeepsWhatWasMadeAndMakesTheRestItself) {
    Counted c;
    auto first = c.list[0];
    fb::LazyList<std::string> copy = c.list;
    EXPECT_EQ(copy[0], first);
    EXPECT_EQ(*copy[4], "4");
    EXPECT_EQ(copy.made(), 2);
    EXPECT_EQ(c.list.made(), 1);
    // The copied function still writes to the same Counted, so the copy's call for 4 is recorded
    // after the original's call for 0.
    EXPECT_EQ(c.calls, (std::vector<int>{0, 4}));
}

TEST(LazyList, ADefaultListIsEmpty) {
    fb::LazyList<int> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.made(), 0);
}

TEST(LazyListDeathTest, AnIndexPastTheEndAsserts) {
    Counted c;
    EXPECT_DEATH(c.list[5], "check it against size");
    fb::LazyList<int> empty;
    EXPECT_DEATH(empty.at(0), "check it against size");
}

} // namespace
