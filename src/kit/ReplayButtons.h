#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Button.h"

#include <string>

namespace kit {

/// The match screen's instant-replay buttons: "REPLAY" plays the last shot again at its own speed and
/// "SLOW" at a quarter of it (fb::InstantReplay). They show once a shot has come to rest and stay
/// hidden before; while a replay plays they show as they did when the match played (the match is
/// played again under them) and a press does nothing.
class ReplayButtons : public fb::Component {
    FB_COMPONENT(ReplayButtons)
public:
    /// The row of buttons, shown and hidden.
    fb::Ref<fb::GameObject> row;

    void update() override;
    void Replay();
    void Slow();

protected:
    void reflect(fb::Reflection& r) override;
};

/// Adds the buttons to a match screen's canvas, centred at `pos` from `anchor`: side by side, or one above
/// the other when `stacked` (for a narrow margin).
ReplayButtons& addReplayButtons(fb::GameObject& canvas, fb::Vec2 anchor, fb::Vec2 pos, bool stacked = false);

/// Marks where an instant replay's strip stands on a match screen (fb::ReplayControls): a full-width band
/// of `height` canvas units (at least fb::ReplayControls::LeastHeight) whose centre is `centreY` from the
/// top (`fromTop`) or the bottom of `canvas`, a full-screen canvas. Mark a band that nothing the player
/// reads lies in while a replay plays (buttons, which do nothing then, may lie under it).
void markReplayStripBand(fb::GameObject& canvas, bool fromTop, float centreY, float height);

/// "WATCH THE MATCH": plays the whole match so far again, then comes back (for result panels).
fb::ui::Button& watchMatchButton(fb::GameObject& parent, fb::Vec2 anchor, fb::Vec2 pos, fb::Vec2 size);

} // namespace kit
