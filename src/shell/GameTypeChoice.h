#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace shell {

/// The Classic / Points choice of the main menu's carrom matches against the computer and on one device.
/// Each toggle in `Toggles` shows it (on: Classic, off: Points) and changes it; they stay in step.
/// `WriteCounterType` stores the choice as "CounterType" (0 classic, 1 points): bind it before the load of
/// the match, after anything else that writes the key (the one-device panel writes 100 when it opens).
/// The choice starts as the stored "CounterType" says (1: Points, anything else: Classic).
class GameTypeChoice : public fb::Component {
    FB_COMPONENT(GameTypeChoice)
public:
    static constexpr int Classic = 0;
    static constexpr int Points = 1;

    std::vector<fb::Ref<fb::ui::Toggle>> Toggles;

    void start() override;

    /// Classic (0) or Points (1); any other value is logged and taken as Classic.
    void SetGameType(int type);
    void WriteCounterType();
    int gameType() const { return gameType_; }

protected:
    void reflect(fb::Reflection& r) override;

private:
    void showOnToggles();
    int gameType_ = Classic;
};

} // namespace shell
