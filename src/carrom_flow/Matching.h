#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace carrom {

/// The opponent search panel. When it starts it shows both players' stakes (the entry fee), the prize
/// and the player's name. A search (`OnSearchForPlayers`) flickers through the designer's names and
/// pictures every frame for a random 5 to 9 seconds of real time; the ones on screen when the time is
/// up become the opponent ("OnlinePlayer2Name" and `tempOtherPlayerSprite`). Two seconds later the
/// loading panel shows, and one second after that the entry fee is taken, whatever the balance, and the
/// match opens: build index 3 when "IsPenalty" is nonzero, 2 otherwise.
///
/// `CancelSearch` ends a search at any point before the fee is taken: nothing is charged, the panel
/// closes, and the next time it shows its texts are written again for the table then chosen.
///
/// Published as `instance` when it starts and not cleared when its scene unloads: the match display
/// tests that it still exists before it reads the found picture. The texts are written once, when the
/// component first starts. Every scene reference is optional; empty name or picture lists leave the
/// opponent slot as it is.
class Matching : public fb::Component {
    FB_COMPONENT_AS(Matching, "_Matching")
public:
    static fb::EngineLocal<Matching> instance;

    fb::Ref<fb::ui::Text> Player1BitText;
    fb::Ref<fb::ui::Text> Player2BitText;
    fb::Ref<fb::ui::Text> MyPlayerNameText;
    fb::Ref<fb::ui::Text> OtherPlayerNameText;
    fb::Ref<fb::ui::Text> TotalBitText;
    fb::Ref<fb::ui::Image> OtherPlayerDp;
    /// Names and pictures the search may show.
    std::vector<std::string> OtherPlayersName;
    std::vector<std::shared_ptr<fb::Sprite>> OtherPlayersSprites;
    /// Receives the flag "IsMatched" when an opponent is found.
    fb::Ref<fb::ui::Animator> MatchAnimator;

private:
    bool isSearching = false;

public:
    /// Picture of the found opponent.
    std::shared_ptr<fb::Sprite> tempOtherPlayerSprite;
    fb::Ref<fb::GameObject> LoadingPanel;

    void start() override;
    /// Writes the texts again when the panel shows after a cancelled search.
    void onEnable() override;
    /// The flicker.
    void update() override;

    void OnSearchForPlayers();
    /// The done sound of the menu's sound player.
    void MAtchDone();
    void MatchDone();
    void Playad();
    /// Takes the entry fee and opens the match.
    void PlayAIScene();
    /// Ends the search before the fee is taken: stops the wait and the pending steps, the searching
    /// sound and the found flag ("IsMatched" false), hides the loading panel and closes the panel. The
    /// counters of searches begun stay counted.
    void CancelSearch();

    bool searching() const { return isSearching; }

protected:
    void reflect(fb::Reflection& r) override;

private:
    fb::Sequence Search();
    void showTexts();

    fb::SequenceId search_{};
    bool cancelled_ = false;
};

} // namespace carrom
