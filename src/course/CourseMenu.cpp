/*
 * Fills the course menu from the course resources and turns the player's choices into the stored
 * keys that the course scene starts from. One index ties it together: entry i of the course list,
 * course button i and the id passed to a selection all mean the same course, so the list has to be
 * filled, as happens on waking, before a selection can succeed. Choices collect in the fields
 * while the pages are used. Nothing is stored until play is pressed, which writes the keys first
 * and then changes scene.
 */
#include "course/CourseMenu.h"

#include "course/CourseManager.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "services/StoredKeys.h"

#include <charconv>
#include <cmath>

namespace course {

namespace keys = services::keys;

namespace {
// The empty check matters because an empty string is found at every position and erasing nothing
// would loop without end. Each search resumes at the cut, so a match formed across it from earlier
// characters stays: taking "ab" out of "aabb" leaves "ab".
void eraseAll(std::string& s, const std::string& what) {
    if (what.empty()) return;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}
} // namespace

void CourseMenu::awake() {
    SetCourseButtons();
}

// Null entries in the button list are skipped without shifting the others, so a gap leaves its
// course without a button. Courses beyond the last button stay in the list and can still be chosen
// by id.
void CourseMenu::SetCourseButtons() {
    courseNames = fb::Resources::names("Courses");
    for (size_t i = 0; i < courseButtons.size(); ++i) {
        fb::ui::Button* b = courseButtons[i].get();
        if (!b) continue;
        bool used = i < courseNames.size();
        b->gameObject().setActive(used);
        // Read once and let go: the menu only checks that the course is there.
        if (used) (void)fb::Resources::loadText("Courses/" + courseNames[i]);
    }
}

// With a count of 2, inputs 0 and 1 are shown and the rest hidden. Hidden inputs keep their place
// in the list, so input i belongs to player i.
void CourseMenu::SetPlayerNameInputs() {
    for (size_t i = 0; i < playerNameInputs.size(); ++i)
        if (auto* in = playerNameInputs[i].get())
            in->gameObject().setActive(static_cast<int>(i) < playerCount);
}

// Going back to "menu" leaves the multiplayer flag as it was; only the two play pages set it.
void CourseMenu::SetPage(const std::string& page) {
    if (page == "menu") {
        fb::setActive(menuPage, true);
        fb::setActive(playPage, false);
    } else if (page == "play" || page == "playmultiplayer") {
        fb::setActive(menuPage, false);
        fb::setActive(playPage, true);
        isMultiplayer = page == "playmultiplayer";
        fb::setActive(multiplayerOptions, isMultiplayer);
    }
}

void CourseMenu::SelectCourse(int buttonId) {
    if (buttonId < 0 || buttonId >= static_cast<int>(courseNames.size())) {
        fb::Log::warn("_menu.SelectCourse: no course " + std::to_string(buttonId) + "; nothing is chosen");
        return;
    }
    // The choice is stored before the label is read, so a label that can't be parsed costs only
    // the text line. For a course "Dunes", the label "<b>Dunes</b>", line break, "9 Holes" is cut
    // down to "9" and gives "Dunes - 9 Holes".
    const std::string& name = courseNames[static_cast<size_t>(buttonId)];
    selectedCourse = name;
    for (size_t i = 0; i < courseButtons.size(); ++i)
        if (auto* b = courseButtons[i].get())
            if (fb::GameObject* mark = b->gameObject().findChild("Chosen"))
                mark->setActive(static_cast<int>(i) == buttonId);
    // A course without a button, or a button without a "Text" child, gives an empty remainder and
    // ends in the warning below.
    fb::GameObject* label = nullptr;
    if (buttonId < static_cast<int>(courseButtons.size()))
        if (auto* b = courseButtons[static_cast<size_t>(buttonId)].get())
            label = b->gameObject().findChild("Text");
    auto* text = label ? label->getComponent<fb::ui::Text>() : nullptr;
    std::string rest = text ? text->text : "";
    eraseAll(rest, "<b>" + name + "</b>\n");
    eraseAll(rest, " Holes");
    int holes = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), holes);
    // The number must use up the whole remainder: "9x" parses as 9 but stops early and is refused.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) {
        fb::Log::warn("_menu.SelectCourse: the label of course \"" + name + "\" gives no hole count (\"" +
                      rest + "\"); the chosen-course line stays");
        return;
    }
    if (auto* t = selectedCourseText.get()) t->text = name + " - " + std::to_string(holes) + " Holes";
}

// 2.9 gives 2. NaN and infinity become 0 first, because converting them to an int is undefined.
// The count must be set before the name inputs are refreshed, since they read it.
void CourseMenu::setPlayerCount(float value) {
    playerCount = std::isfinite(value) ? static_cast<int>(std::trunc(value)) : 0;
    if (auto* t = playerCountText.get()) t->text = std::to_string(playerCount);
    SetPlayerNameInputs();
}

void CourseMenu::UpdatePlayerCount(const fb::ui::Slider& slider) {
    setPlayerCount(slider.value());
}

void CourseMenu::PlayCourse() {
    if (selectedCourse.size() >= 2) {
        profile().setString(keys::Course, selectedCourse);
        // Written as 0 first, so a single player game clears the flag an earlier multiplayer game
        // stored.
        profile().setInt(keys::IsMultiplayer, 0);
        if (isMultiplayer) {
            profile().setInt(keys::IsMultiplayer, 1);
            profile().setInt(keys::PlayerCount, playerCount);
            // A player without an input gets the default name too. Only spaces count as blank, and
            // a name with other characters is stored with its outer spaces kept.
            for (int i = 0; i < playerCount; ++i) {
                auto* in = i < static_cast<int>(playerNameInputs.size())
                               ? playerNameInputs[static_cast<size_t>(i)].get()
                               : nullptr;
                std::string name = in ? in->text() : "";
                // A field left empty plays under its placeholder's name.
                if (name.find_first_not_of(' ') == std::string::npos)
                    name = CourseManager::defaultPlayerName(i);
                profile().setString(keys::coursePlayerName(i), name);
            }
        }
    }
    engine().loadScene("Game");
}

void CourseMenu::QuitGame() {
    device().quit();
}

void CourseMenu::BackToMainMenu() {
    engine().loadScene(1);
}

void CourseMenu::reflect(fb::Reflection& r) {
    r.op("SetCourseButtons", this, &CourseMenu::SetCourseButtons);
    r.op("SetPlayerNameInputs", this, &CourseMenu::SetPlayerNameInputs);
    r.op("SetPage", this, &CourseMenu::SetPage);
    r.op("SelectCourse", this, &CourseMenu::SelectCourse);
    // The slider hands its value to the binding.
    r.op("UpdatePlayerCount", this, &CourseMenu::setPlayerCount);
    r.op("PlayCourse", this, &CourseMenu::PlayCourse);
    r.op("QuitGame", this, &CourseMenu::QuitGame);
    r.op("BackToMainMenu", this, &CourseMenu::BackToMainMenu);
    r.field("courseNames", courseNames);
    r.field("selectedCourse", selectedCourse);
    r.field("menuPage", menuPage);
    r.field("playPage", playPage);
    r.field("isMultiplayer", isMultiplayer);
    r.field("playerCount", playerCount);
    r.field("courseButtons", courseButtons);
    r.field("selectedCourseText", selectedCourseText);
    r.field("multiplayerOptions", multiplayerOptions);
    r.field("playerCountText", playerCountText);
    r.field("playerNameInputs", playerNameInputs);
}

} // namespace course
