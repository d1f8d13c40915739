#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <vector>

namespace course {

class CourseManager;

/// The course display: the turn line, the list of the strokes each player has played on the hole (out
/// of the stroke limit; in single player the one player's), a name tag over every ball, the hole score
/// pop-up and the score board with each player's total.
///
/// `strokeText` is the text of the scene object tagged "StrokeText", looked up when the display is
/// created. Every frame in multiplayer the name tags follow the balls and hide for a ball sunk or out
/// of play: each tag sits over its ball where it covers no other tag or ball, else under it, else a
/// step further out (TagSlots), so that names never run into each other. The totals on the board are the sums
/// of each player's recorded stroke values, holes not yet played counting 0. Every reference is optional.
class CourseDisplay : public fb::Component {
    FB_COMPONENT_AS(CourseDisplay, "_Game_UI")
public:
    /// Course title and information (designer; not written here).
    fb::Ref<fb::ui::Text> courseName;
    fb::Ref<fb::ui::Text> courseInfo;
    fb::Ref<fb::ui::Text> strokeText;
    /// Shot power, filled by the shot while aiming.
    fb::Ref<fb::ui::Image> powerBar;
    fb::Ref<fb::ui::Text> holeScoreText;
    fb::Ref<fb::ui::Text> playerTurnText;
    std::vector<fb::Ref<fb::TextMesh>> playerNameTags;
    fb::Ref<fb::GameObject> scoreBoard;
    /// Score board rows, each with a child text "Name" and a child text "TotalScore".
    std::vector<fb::Ref<fb::GameObject>> playerScores;
    fb::Ref<CourseManager> gameManager;
    /// "Hole 2 of 9" (optional).
    fb::Ref<fb::ui::Text> holeText;
    /// The board's close button, hidden once the course is over (optional).
    fb::Ref<fb::GameObject> scoreBoardClose;
    /// The winner line on the final board, and the count down to the menu under it (optional).
    fb::Ref<fb::ui::Text> resultText;
    fb::Ref<fb::ui::Text> countdownText;

    /// Where a tag may sit, as heights of its centre over its ball's, in the order they are tried.
    static constexpr std::array<float, 6> TagSlots{0.45f, -0.45f, 0.75f, -0.75f, 1.05f, -1.05f};
    /// Room kept round a tag's text, and between a tag and any ball's centre (world units).
    static constexpr float TagPadding = 0.03f;
    static constexpr float TagBallRoom = 0.22f;

    void awake() override;
    /// The name tags follow the balls, after the frame's slide step has moved them.
    void lateUpdate() override;

    void SetPlayerNameTags();
    void UpdatePlayerStrokeUI();
    void SetScoreBoard();
    void UpdateScoreBoardPlayers();
    void SetScoreBoardPlayers();
    void HideScoreBoard();
    /// The totals button: shows the board, or hides it when shown; nothing once the course is over.
    void ToggleScoreBoard();
    /// The final board: the winner ("Ann wins!", "Ann and Bo tie!"; "Round complete!" alone) and, from
    /// then on every frame, "Back to the menu in N".
    void ShowResult();
    /// Counts down to the menu once the course is over.
    void update() override;
    /// The turn line's text.
    void SetTurnText(const std::string& text);
    /// The pop-up's text (shown by BeginHoleScorePopUp).
    void SetHoleScoreText(const std::string& text);
    /// Starts the pop-up, ending one still running.
    void BeginHoleScorePopUp();
    /// "Hole n of N" from the manager.
    void UpdateHoleInfo();

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence HoleScoreTextPopUp();
    /// The world size of tag `i` (measured once for each text).
    fb::Vec2 tagSize(size_t i);

    fb::SequenceId popUp_ = 0;
    /// The countdown line and the seconds it was made for.
    std::string countdownLine_;
    int countdownSeconds_ = -1;
    std::vector<std::pair<std::string, float>> tagWidths_;
    /// Room the tag placement reuses from frame to frame.
    struct TagBox {
        fb::Vec2 centre, half;
    };
    std::vector<fb::Vec2> ballsInPlay_;
    std::vector<TagBox> placedTags_;
};

} // namespace course
