#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace course {

/// The course menu: lists the course resources ("Courses"), takes single player or multiplayer, the
/// player count and names, and a course, writes them into the stored keys and opens the course scene
/// "Game".
///
/// Course button i stands for course i in the resource loader's order; buttons beyond the courses hide.
/// The chosen course's button shows its child "Chosen", when it has one, and the others hide theirs.
/// A course's hole count is read from its button's label ("<b>Name</b>" + line break + "N Holes"); a
/// label whose remainder is no number leaves the chosen-course line as it was (logged), the course
/// still chosen. `PlayCourse` writes the keys only for a chosen course name of two characters or more
/// ("PlayerCount" and the names only in multiplayer; a name left empty or blank is "Player " + (i + 1))
/// and opens "Game" in every case.
class CourseMenu : public fb::Component {
    FB_COMPONENT_AS(CourseMenu, "_menu")
public:
    std::vector<std::string> courseNames;
    std::string selectedCourse;
    fb::Ref<fb::GameObject> menuPage;
    fb::Ref<fb::GameObject> playPage;
    bool isMultiplayer = false;
    int playerCount = 0;
    std::vector<fb::Ref<fb::ui::Button>> courseButtons;
    fb::Ref<fb::ui::Text> selectedCourseText;
    fb::Ref<fb::GameObject> multiplayerOptions;
    fb::Ref<fb::ui::Text> playerCountText;
    std::vector<fb::Ref<fb::ui::InputField>> playerNameInputs;

    /// SetCourseButtons.
    void awake() override;

    void SetCourseButtons();
    void SetPlayerNameInputs();
    /// "menu", "play" or "playmultiplayer"; anything else (other case included) changes nothing.
    void SetPage(const std::string& page);
    void SelectCourse(int buttonId);
    /// The player count from the slider's value, the fraction cut off.
    void UpdatePlayerCount(const fb::ui::Slider& slider);
    void PlayCourse();
    void QuitGame();
    /// Back to the main menu (build index 1).
    void BackToMainMenu();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void setPlayerCount(float value);
};

} // namespace course
