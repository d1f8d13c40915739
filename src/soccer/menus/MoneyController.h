#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace soccer {

/// The soccer coin pack screen "BuyCoinPack-qz": shows the soccer coin balance ("PlayerMoney") and adds
/// a pack's coins to it at once, with no payment step; the screen then reloads a second later to show the
/// new balance. The back button returns to "Menu-qz" a second after its press.
///
/// One press is taken per visit: once a pack has been added or the way back pressed, further presses
/// (packs or back) do nothing until the scene changes, so a quick second press neither pays twice nor
/// races the reload.
class MoneyController : public fb::Component {
    FB_COMPONENT(MoneyController)
public:
    /// Seconds between a press and the scene it opens (the payment or button sound plays meanwhile).
    static constexpr double LoadDelay = 1;

    fb::AudioClipPtr coinsCheckout;
    fb::AudioClipPtr tapSfx;
    fb::Ref<fb::GameObject> playerMoney; ///< an object with a text
    int availableMoney = 0;

    void start() override;
    /// The device back key (Escape) leaves at once, for "Menu-qz", where GoBack leads.
    void update() override;

    /// Adds `a` coins (saturating at the 32-bit limit) and reloads the screen a second later. A negative
    /// amount is bad design data: logged, and nothing is added.
    void BuyCoinpack(int a);
    void GoBack();

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool taken_ = false;
    void playSfx(const fb::AudioClipPtr& clip);
    void showBalance();
    fb::Sequence LoadScene(std::string name);
};

} // namespace soccer
