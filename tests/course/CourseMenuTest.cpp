/*
 * Tests the course menu and what it hands over to the game. The menu side picks a course, page and
 * player count and presses play; the profile keys are the only thing passed on, so the tests read
 * those or write them directly and open the game. The last tests cover the game's own lookups by
 * name and the main menu's tile that leads here.
 */
#include "course/CourseFixture.h"
#include "engine/ui/Slider.h"
#include "scenes/ShellScenes.h"
#include "shell/SceneTile.h"

#include <gtest/gtest.h>

namespace coursetest {
namespace {

// Opens the menu without running a frame, so the tests see it as it stands right after opening.
struct MenuScene {
    std::unique_ptr<fb::Engine> e = courseEngine();
    course::CourseMenu* menu = nullptr;
    MenuScene() {
        e->openScene(e->sceneIndex("Menu"));
        menu = e->findObjectOfType<course::CourseMenu>();
    }
    // Reads the object's own switch and ignores its parents, so a button can count as shown while
    // the page it sits on is closed.
    bool shown(const std::string& path) const { return e->findPath(path)->activeSelf(); }
};

TEST(CourseMenu, ButtonsBeyondTheCoursesHideAndLabelsGiveTheHoles) {
    MenuScene m;
    ASSERT_NE(m.menu, nullptr);
    EXPECT_EQ(m.menu->courseNames, (std::vector<std::string>{"Acorn Park", "Bay Links", "Crown Valley"}));
    EXPECT_EQ(text(*m.e, "Canvas/PlayPage/Course2/Text"), "<b>Crown Valley</b>\n18 Holes");
    // The page has five buttons for three courses; numbers 3 and 4 must be switched off.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.shown("Canvas/PlayPage/Course" + std::to_string(i)), i < 3) << i;
    m.menu->SelectCourse(1);
    EXPECT_EQ(m.menu->selectedCourse, "Bay Links");
    EXPECT_EQ(text(*m.e, "Canvas/PlayPage/Chosen/Text"), "Bay Links - 9 Holes");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.shown("Canvas/PlayPage/Course" + std::to_string(i) + "/Chosen"), i == 1)
            << "the chosen one is marked";
    // A label whose remainder is no number: the line stays, the course is chosen.
    m.e->findPath("Canvas/PlayPage/Course0/Text")->getComponent<fb::ui::Text>()->text =
        "<b>Acorn Park</b>\nsix Holes";
    // The hole count is read from the label's text. With "six" there is no number to show, so the
    // line keeps the previous course although the selection has moved on.
    m.menu->SelectCourse(0);
    EXPECT_EQ(m.menu->selectedCourse, "Acorn Park");
    EXPECT_EQ(text(*m.e, "Canvas/PlayPage/Chosen/Text"), "Bay Links - 9 Holes");
}

TEST(CourseMenu, PagesOpenOnlyByTheirExactNames) {
    MenuScene m;
    const std::pair<const char*, bool> ignored[] = {
        {"Play", false}, {"", false}, {"MENU", false}, {"other", false}};
    // A name that differs only in case is not a page, and an unknown name must leave the menu page
    // open rather than close everything.
    for (auto [page, _] : ignored) {
        m.menu->SetPage(page);
        EXPECT_TRUE(m.shown("Canvas/MenuPage")) << page;
        EXPECT_FALSE(m.shown("Canvas/PlayPage")) << page;
    }
    m.menu->SetPage("playmultiplayer");
    EXPECT_TRUE(m.menu->isMultiplayer);
    EXPECT_TRUE(m.shown("Canvas/PlayPage/MultiplayerOptions"));
    m.menu->SetPage("play");
    EXPECT_FALSE(m.menu->isMultiplayer);
    EXPECT_FALSE(m.shown("Canvas/PlayPage/MultiplayerOptions"));
    m.menu->SetPage("menu");
    EXPECT_TRUE(m.shown("Canvas/MenuPage"));
    EXPECT_FALSE(m.shown("Canvas/PlayPage"));
}

TEST(CourseMenu, ASliderAt29GivesTwoPlayersAndTwoNameInputs) {
    MenuScene m;
    fb::GameObject& o = m.e->create("LooseSlider");
    auto& s = o.addComponent<fb::ui::Slider>();
    s.maxValue = 4;
    // The count is cut down, not rounded: 2.9 gives 2, so two name inputs are shown and the other
    // two hidden.
    s.setValueWithoutNotify(2.9f);
    m.menu->UpdatePlayerCount(s);
    EXPECT_EQ(m.menu->playerCount, 2);
    EXPECT_EQ(text(*m.e, "Canvas/PlayPage/MultiplayerOptions/PlayerCountText"), "2");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.shown("Canvas/PlayPage/MultiplayerOptions/Name" + std::to_string(i)), i < 2) << i;
}

TEST(CourseMenu, PlayWritesTheKeysOnlyForARealCourseAndAlwaysOpensTheGame) {
    struct Case {
        const char* course;
        bool multi;
        bool writes;
    } cases[] = {
        {nullptr, false, false}, {"X", true, false}, {"Bay Links", false, true}, {"Bay Links", true, true}};
    for (const auto& c : cases) {
        MenuScene m;
        auto& p = m.e->profile();
        // Marks to look for afterwards: if 3 and "Old" are still there, the menu did not write
        // these keys.
        p.setInt(keys::PlayerCount, 3);
        p.setString(keys::coursePlayerName(0), "Old");
        m.menu->SetPage(c.multi ? "playmultiplayer" : "play");
        if (c.course) {
            // Either name is added at index 3 and chosen there, so a difference in what gets
            // written comes from the name and not from its position.
            m.menu->courseNames.push_back(c.course);
            m.menu->SelectCourse(static_cast<int>(m.menu->courseNames.size()) - 1);
        }
        m.e->findPath("Canvas/PlayPage/MultiplayerOptions/Name0")
            ->getComponent<fb::ui::InputField>()
            ->setText("Ann");
        m.menu->PlayCourse();
        m.e->runFrames(1);
        // The game opens in all four cases, even when no course was chosen and nothing was stored.
        EXPECT_EQ(m.e->activeScene()->name(), "Game") << (c.course ? c.course : "none");
        EXPECT_EQ(p.hasKey(keys::Course), c.writes);
        EXPECT_EQ(p.hasKey(keys::IsMultiplayer), c.writes);
        // A single-player start writes the course and the mode but leaves the stored count and
        // names alone. The menu's own count is 2 here, which is why 2 replaces the 3.
        bool namesWritten = c.writes && c.multi;
        EXPECT_EQ(p.getInt(keys::PlayerCount), namesWritten ? 2 : 3);
        EXPECT_EQ(p.getString(keys::coursePlayerName(0)), namesWritten ? "Ann" : "Old");
        if (c.writes) {
            EXPECT_EQ(p.getInt(keys::IsMultiplayer), c.multi ? 1 : 0);
        }
    }
}

TEST(CourseMenu, NameFieldsShowPlayerNAsAPlaceholderAndAnEmptiedNameFallsBackToIt) {
    MenuScene m;
    m.menu->SetPage("playmultiplayer");
    auto field = [&](int i) {
        return m.e->findPath("Canvas/PlayPage/MultiplayerOptions/Name" + std::to_string(i))
            ->getComponent<fb::ui::InputField>();
    };
    EXPECT_EQ(field(0)->text(), "") << "nothing to delete before typing";
    EXPECT_EQ(text(*m.e, "Canvas/PlayPage/MultiplayerOptions/Name1/Placeholder"), "Player 2");
    field(0)->setText("Ann");
    // Spaces alone count as an emptied name, so the placeholder's text is what gets stored.
    field(1)->setText("   ");
    m.menu->SelectCourse(0);
    m.menu->PlayCourse();
    EXPECT_EQ(m.e->profile().getString(keys::coursePlayerName(0)), "Ann");
    EXPECT_EQ(m.e->profile().getString(keys::coursePlayerName(1)), "Player 2");
}

TEST(CourseMenu, TheGameBringsAStoredPlayerCountWithinOneToFourAndNamesTheNameless) {
    // Stored count, then the count played: 0 and -3 are raised to 1, 3 is kept, and 9 is cut to 4.
    const std::pair<int, int> table[] = {{0, 1}, {-3, 1}, {3, 3}, {9, 4}};
    for (auto [stored, played] : table) {
        auto e = courseEngine();
        e->profile().setString(keys::Course, "Acorn Park");
        e->profile().setInt(keys::IsMultiplayer, 1);
        e->profile().setInt(keys::PlayerCount, stored);
        e->profile().setString(keys::coursePlayerName(0), "Ann");
        e->openScene(e->sceneIndex("Game"));
        e->runFrames(2);
        auto& gm = manager(*e);
        EXPECT_EQ(gm.playerCount, played) << stored;
        ASSERT_EQ(gm.players.size(), static_cast<size_t>(played));
        int balls = 0;
        // The scene may hold more balls than players; what matters is that each player has one and
        // that it is active.
        for (const auto& p : gm.players)
            balls += p.ball && p.ball->gameObject().activeInHierarchy();
        EXPECT_EQ(balls, played) << stored;
        EXPECT_EQ(gm.players[0].name, "Ann");
        // Only the first name is stored. With three players the last is therefore "Player 3", and
        // with one player the last is Ann herself.
        EXPECT_EQ(gm.players.back().name, played > 1 ? "Player " + std::to_string(played) : "Ann");
        EXPECT_EQ(text(*e, "Canvas/TurnText"), "Ann's Turn");
    }
}

TEST(CourseMenu, TilePrefabsGoByTheirExactNames) {
    auto e = openGame("Acorn Park", {"Ann"}, false);
    auto& gm = manager(*e);
    // Zero stands for no match. The numbers run from 1 to 24 and sit one lower in the list, so
    // Course_1 is at index 0; a small first letter, a leading zero or 25 finds nothing.
    const std::pair<const char*, int> table[] = {{"course_1", 0},  {"Course_0", 0}, {"Course_25", 0},
                                                 {"Course_01", 0}, {"", 0},         {"Course_1", 1},
                                                 {"Course_24", 24}};
    for (auto [name, n] : table) {
        fb::GameObject* got = gm.GetTilePrefab(name);
        EXPECT_EQ(got, n ? gm.course_[static_cast<size_t>(n - 1)].get() : nullptr) << name;
    }
    EXPECT_EQ(gm.GetTilePrefab("Course_24")->name(), "Course_24");
}

TEST(CourseMenu, AnUnknownCourseKeepsTheDesignersHoleAndNoneStoredPlaysTheFirst) {
    auto unknown = openGame("Nowhere", {"Ann"}, false);
    // A name that matches no course does not fall back to the first one; the round keeps a single
    // hole.
    EXPECT_EQ(manager(*unknown).holeCount, 1);
    auto none = openGame("", {"Ann"}, false);
    EXPECT_EQ(manager(*none).holeCount, 6);
    EXPECT_EQ(text(*none, "Canvas/TopBar/CourseName"), "Acorn Park");
}

TEST(CourseMenu, TheMainMenusCourseTileOpensTheCourseMenu) {
    auto e = fbtest::makeEngine();
    e->addScene("Splash", scenes::buildSplash);
    e->addScene("MainMenu", scenes::buildMainMenu);
    e->addScene("Menu", scenes::buildCourseMenu);
    // Index 1 is the main menu, the second scene added above.
    e->openScene(1);
    e->runFrames(2);
    fb::GameObject* tile = nullptr;
    // The tile is found by the scene it opens, so the test does not depend on where it stands in
    // the menu.
    for (auto* t : e->findObjectsOfType<shell::SceneTile>(true))
        if (t->sceneName == "Menu") tile = &t->gameObject();
    ASSERT_NE(tile, nullptr);
    auto* st = tile->getComponent<shell::SceneTile>();
    EXPECT_TRUE(st->available());
    EXPECT_FALSE(st->comingSoonBadge->activeSelf());
    st->Open();
    e->runFrames(1);
    EXPECT_EQ(e->activeScene()->name(), "Menu");
}

} // namespace
} // namespace coursetest
