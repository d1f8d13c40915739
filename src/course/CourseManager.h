#pragma once
#include "course/CoursePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"

#include <array>
#include <string>
#include <vector>

namespace course {

class CourseDisplay;

/// The course scene's manager: sets the course up from the stored choices of the course menu, and runs
/// the play: whose turn it is, sinking a ball, the hole score names, the slide from hole to hole, and
/// the end of the course.
///
/// Set-up, when created: "IsMultiplayer" (1: multiplayer) picks the players: in multiplayer
/// "PlayerCount" records (a stored count outside 1 to MaxPlayers is logged and brought within) named by
/// "_Striker" + i + "Name" (an empty or missing name is "Player " + (i + 1)), each with a copy of
/// `golfBallPrefab` (and a second copy at `ObjectBall`); in single player one record without a name on
/// `ballObj`. Then `LoadCourse` with the stored "Course": the course's holes (copies of the course objects
/// "Course_1" to "Course_24", as its plan in CourseBook.h says) are laid under `courseParent` 15 units apart
/// along x, hole 1 at the parent's origin, every `scores` list is sized to the hole count and every ball
/// waits on hole 1's tee. A course named by no resource keeps what the designer laid under the parent; with
/// no course stored, the first course resource is played.
///
/// Play: `SinkBall` records the player's `curStroke` for the hole, pops up its name (`GetHoleScore`),
/// and passes the turn while balls are left, else goes to the next hole (the balls back on the next
/// tee, the parent sliding over 1.5 s later and landing exactly on its place) or, after the last hole, ends
/// the course: the score board shows, and "Menu" opens 10 s later. Tab shows the score board while held,
/// until the course is over.
///
/// Strokes: each hole is a par 2; the shot (CourseShot) raises `curStroke` by one for every shot after
/// the first, and by one when the player's own shot puts the ball in water. So a hole in one is
/// "Birdie", two shots "Par". A player still out after StrokeLimit strokes is picked up and scored there.
class CourseManager : public fb::Component {
    FB_COMPONENT_AS(CourseManager, "_Game_Manager")
public:
    /// The ball of the player whose turn it is (its disc body).
    fb::Ref<kit::DiscBody> curBall;
    bool isMultiplayer = false;
    std::vector<CoursePlayer> players;
    int playerCount = 0;
    int curPlayerTurn = 0;
    /// Balls not yet sunk on the current hole (multiplayer).
    int ballsLeft = 0;
    /// All holes and balls hang under it.
    fb::Ref<fb::GameObject> courseParent;
    bool courseFinished = false;
    /// The current hole, from 1.
    int curHole = 0;
    fb::Ref<CourseDisplay> ui;
    /// The 24 course objects "Course_1" to "Course_24" (templates, kept out of play).
    std::array<fb::Ref<fb::GameObject>, 24> course_;
    /// The ball template of multiplayer.
    fb::Ref<fb::GameObject> golfBallPrefab;
    /// The current ball is taken from the scene object tagged "Striker", 3 s after the set-up.
    bool IsOnline = false;
    /// World position of each player's second ball copy (multiplayer).
    fb::Vec3 ObjectBall;
    /// The scene's own ball, used in single player.
    fb::Ref<fb::GameObject> ballObj;

    /// Plays when a ball drops into the cup (optional).
    fb::Ref<fb::AudioSource> cupSound;
    /// Holes of the course being played (the plan's count, or the holes the designer laid out).
    int holeCount = 0;
    static constexpr float HoleSpacing = 15;
    /// Strokes a player may play on a hole; a ball still out after them is picked up.
    static constexpr int StrokeLimit = 10;
    /// Players the course scene has room for.
    static constexpr int MaxPlayers = 4;
    /// "Player " + (index + 1): the name of a player whose name was left empty.
    static std::string defaultPlayerName(int index);

    void awake() override;
    /// Tab shows the score board while held.
    void update() override;
    void lateUpdate() override;

    // --- Set-up ---
    void LoadCourse(const std::string& courseName);
    void BuildCourse();
    /// "Course_1" to "Course_24" (exact case) give those course objects; any other name gives null.
    fb::GameObject* GetTilePrefab(const std::string& name) const;

    // --- Play ---
    /// The ball of player `id` dropped into the current hole. An index out of range, or a ball already
    /// sunk, is logged and ignored; so is a sink after the course end.
    void SinkBall(int id);
    /// Sets the current player's stroke value to 2 (three strokes played).
    void SetPlayerStroke();
    /// Player `id` has played the stroke limit without sinking: the ball is picked up and the hole is
    /// scored at the limit (stroke value StrokeLimit - 1, "10 Strokes"), as a sink without the cup.
    void PickUpAtLimit(int id);
    /// Passes the turn to the next player who has not sunk (nothing while no ball is left).
    void NextPlayerTurn();
    /// The hole score name of player `id`'s stroke value ("" for an index out of range).
    std::string GetHoleScore(int id) const;
    /// The hole score name of a stroke value: -4 or less "", -3 "Condor" ... 4 "Triple-Bogey", 5 or more
    /// the strokes played (the value + 1) + " Strokes", so that the number counts every stroke.
    static std::string holeScoreName(int stroke);

    /// Seconds after the course end before "Menu" opens.
    static constexpr double MenuDelay = 10;
    /// Seconds left before "Menu" opens (MenuDelay until the course is over).
    double secondsToMenu() const;
    /// The names of the players with the fewest strokes in total (every player in a tie), in order.
    std::vector<std::string> winners() const;

    /// The object of the current hole under the course parent, or null.
    fb::GameObject* currentHole() const;
    /// The index of the player whose ball is `ball`, or -1.
    int playerOf(const fb::GameObject& ball) const;
    /// The ball object of player `id`, or null.
    fb::GameObject* ballObject(int id) const;
    /// Puts every ball, shown, at rest on the current hole's tee.
    void TeeUp();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void NextHole();
    fb::Sequence LerpToNextHole();
    void CourseComplete();
    fb::Sequence CourseCompleteTimer();
    fb::Sequence TakeOnlineBall();
    void showTurn();
    void layOut(const std::vector<int>& layouts);
    /// Copies the players' records into the inspectable fields below.
    void mirror();

    double completedAt_ = 0;
    /// What currentHole() found last: the hole, its number and the parent's child count then.
    mutable fb::Ref<fb::GameObject> foundHole_;
    mutable int foundHoleNumber_ = 0;
    mutable size_t foundHoleSiblings_ = 0;
    std::vector<std::string> playerNames_;
    std::vector<int> curStrokes_;
    std::vector<int> strokes_;
    std::vector<std::vector<int>> scores_;
    std::vector<int> sunkBalls_;
};

} // namespace course
