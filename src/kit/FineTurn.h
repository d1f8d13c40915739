#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"

#include <string>

namespace kit {

/// The fine-turn control of steady aim: a "-" and a "+" button with the offset shown ("+0.50°"). Each
/// step turns the next drag shot's aim by StepDegrees, clockwise as seen on the screen for "+" (the aim
/// leans towards the "+" button, which stands on the right), the other way for "-", up to MaxSteps
/// either way. Every drag aim (the carrom striker, the course ball, the soccer disc) turns its direction
/// and its drawn aim with fineTurned() and calls resetFineTurn() once the drag shot is away.
///
/// The match screens build it (addFineTurn) only while "SteadyAim" is on, so with the setting off no
/// object of it exists and the aims shoot as they always did. Published as `instance` when created;
/// one a scene.
class FineTurn : public fb::Component {
    FB_COMPONENT(FineTurn)
public:
    static fb::EngineLocal<FineTurn> instance;
    static constexpr float StepDegrees = 0.25f;
    static constexpr int MaxSteps = 20;

    /// Steps of StepDegrees, -MaxSteps..MaxSteps.
    int steps = 0;
    /// Shows the offset; optional.
    fb::Ref<fb::ui::Text> valueText;
    /// Put before the offset in `valueText`.
    std::string caption;

    void awake() override;
    /// Adds `by` steps (bound to the buttons with -1 and +1), kept within the range whatever `by` is.
    void Turn(int by);
    /// Back to no offset.
    void Reset();
    float degrees() const { return static_cast<float>(steps) * StepDegrees; }
    /// The offset of `steps` as the control shows it: "0.00°", "+0.25°", "-1.50°".
    static std::string label(int steps);

protected:
    void reflect(fb::Reflection& r) override;

private:
    void show();
};

/// The turn of the next drag shot in degrees, clockwise on the screen: the live control's offset, 0 when
/// the scene has none.
float fineTurnDegrees();
/// `v`, a direction in the world's XY plane, turned by the live offset. Every match camera looks at that
/// plane from the +z side (screen right, screen up and +z form a right-handed frame), so the turn is
/// clockwise on the screen in every game. Without a control, or at 0, `v` comes back bit for bit.
fb::Vec2 fineTurned(fb::Vec2 v);
fb::Vec3 fineTurned(fb::Vec3 v);
/// Puts the live control (if any) back to no offset; the aims call it after a drag shot.
void resetFineTurn();

/// Where addFineTurn puts the control's three parts, in canvas units relative to `anchor` of the parent.
struct FineTurnPlaces {
    fb::Vec2 anchor{0.5f, 0};
    fb::Vec2 minus;
    fb::Vec2 plus;
    fb::Vec2 value;
    fb::Vec2 buttonSize{130, 110};
    fb::Vec2 valueSize{220, 64};
    int fontSize = 40;
    /// Shown before the offset ("AIM" gives "AIM +0.50°"); empty for the offset alone.
    std::string caption;
};

/// Builds the control under `parent` (a canvas or a panel on one): the object "FineTurn" stretched over
/// `parent` holding the buttons "FineTurn/Minus" and "FineTurn/Plus" and the text "FineTurn/Value" on
/// its backing. Only the two buttons take presses; the rest lets them through to the board.
FineTurn& addFineTurn(fb::GameObject& parent, const FineTurnPlaces& places);

} // namespace kit
