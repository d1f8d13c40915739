#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <string>

namespace kit {
class SoundControl;
class DiscBody;
} // namespace kit

namespace carrom {

class PlayControls;

/// One of the board's four pockets, on a 2D trigger area. Whatever enters is taken off the board
/// (deactivated, never destroyed: the board manager may put a disc back), a picture of it shows at the
/// pocket for a second, a sound plays, and the board manager is told:
/// - the striker ("PlayerDisc"): a foul. It goes off the board to (20, 20, 20) frozen, the shooter loses a
///   disc back to the free spot nearest the centre (or 5 points in the points game), and it comes back one
///   second later, still off the board and not at rest, so that its settle check ends the shot (even when
///   it slid in just as the shot was ending); a second entry while this pocket handles it is ignored;
/// - the queen ("QueenDisc"), a white ("WhiteDisc") or black ("BlackDisc") disc: counted or scored; the
///   shooter's own colour, the sixth disc of either colour, and in the points game any disc, earn another
///   shot;
/// - once the result is declared the striker is only taken off the board: no foul follows a result;
/// - anything else is left alone, and so is any trigger area (the striker's press area and overlap guard
///   are not bodies; the striker's own collider reports its fall). In the tutorial everything that enters is
///   simply taken off the board; the striker alone comes back a second later on white's base line (the
///   tutorial's turn never changes, so nothing else would return it).
///
/// Designer values: `boardManager` and the four pictures (each optional; a missing one is logged at start
/// and not shown).
class Pocket : public fb::Component {
    FB_COMPONENT_AS(Pocket, "_poke")
public:
    fb::Ref<PlayControls> boardManager;
    /// The match sound holder, found in the scene at start.
    fb::Ref<kit::SoundControl> sounds;
    fb::Ref<fb::GameObject> WhiteBallDummy;
    fb::Ref<fb::GameObject> BlackBallDummy;
    /// Takes the striker's current skin when shown.
    fb::Ref<fb::GameObject> PlayerBallDummy;
    fb::Ref<fb::GameObject> QueenBallDummy;
    /// The striker's body component, from the board manager's `Striker` at start.
    fb::Ref<kit::DiscBody> Striker;
    /// Set while this pocket handles a pocketed striker, until it comes back.
    bool playerQueenOnhold = false;

    void start() override;
    void onTriggerEnter2D(fb::Collider2D& other) override;

    /// The entry handler, for an object whose collider entered the pocket.
    void Enter(fb::GameObject& other);
    /// Runs the entry handler for the active object at `path` (scripts and tests play pockets this way).
    void PockObject(std::string path);

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence ShowOffPocked();
    fb::Sequence PlayerBallReset();
    /// Tutorial: one second after the striker fell, it lies on white's base line again, placement on.
    fb::Sequence TutorialStrikerReturn();
    void strikerEntered(fb::GameObject& striker);
    /// Shows a picture and begins the sequence that hides the pictures again.
    void showDummy(const fb::Ref<fb::GameObject>& dummy);
    void playSuccess();
    bool pointsGame() const;
    /// The striker's body: the one `Striker` names, else the pocketed object's own.
    fb::Rigidbody2D* strikerBody(fb::GameObject* striker) const;

    fb::Ref<fb::GameObject> pocketedStriker_; ///< the striker this pocket took, to bring back
};

} // namespace carrom
