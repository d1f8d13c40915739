#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

namespace soccer {

/// The shop menu "Shop-qz": shows the soccer coin balance ("PlayerMoney", read when the menu is created)
/// and opens the shop of teams, the formation shop or the soccer menu, each one second after the button
/// sound.
class ShopManager : public fb::Component {
    FB_COMPONENT(ShopManager)
public:
    /// Seconds from a press to the scene it opens.
    static constexpr double LoadDelay = 1;

    fb::AudioClipPtr tapSfx;
    fb::Ref<fb::GameObject> playerMoney; ///< an object with a text

    void awake() override;
    /// The device back key (Escape) leaves at once, for "Menu-qz".
    void update() override;

    /// "ShopTeam-qz".
    void BuyTeams();
    /// "ShopFormation-qz".
    void BuyFormations();
    /// "Menu-qz".
    void GoBack();

protected:
    void reflect(fb::Reflection& r) override;

private:
    int availableMoney = 0;
    void playSfx(const fb::AudioClipPtr& clip);
    void open(std::string scene);
    fb::Sequence LoadScene(std::string scene);
};

} // namespace soccer
