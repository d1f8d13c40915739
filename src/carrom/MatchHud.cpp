/*
 * Writes match values into the on-screen texts, images and sprites, resolving the scene reference
 * again on each call and skipping one that is missing. No method depends on an earlier call of
 * another, so they may run in any order. Most take what to show as arguments; the pictures come
 * from the menu and search instances, and the board look from the player's stored indices, where
 * an unusable index leaves the scene's own look.
 */
#include "carrom/MatchHud.h"

#include "carrom_flow/Matching.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Animator.h"
#include "services/MenuLink.h"
#include "services/StoredKeys.h"

#include <cstdint>
#include <optional>

namespace keys = services::keys;

namespace carrom {

namespace {
void setText(const fb::Ref<fb::ui::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->setText(s);
}

/// "#RRGGBB" as an opaque colour.
std::optional<fb::Color> parseHex(const std::string& text) {
    // Exactly six digits follow the '#', so the value fits in 24 bits; a short form such as "#FFF"
    // is refused. Each digit shifts the value up by four bits: "6A" gives 6, then 6 * 16 + 10 =
    // 106. One wrong character rejects the whole text.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return fb::Color::hex(v);
}
} // namespace

// Built at the first call and kept, so the returned reference stays valid. Players' stored indices
// point into this order: reordering the list would change tints already chosen.
const std::vector<std::string>& MatchHud::backgroundTints() {
    static const std::vector<std::string> tints = {"#FFFFFF", "#6AFF5D", "#995DFF", "#FF8134"};
    return tints;
}

void MatchHud::showTurn(const std::string& turn) {
    if (auto* popup = TurnPopup.get()) {
        // Off and on again so that the pop-up shows anew even while it is still up.
        popup->setActive(false);
        popup->setActive(true);
        if (auto* a = popup->getComponent<fb::ui::Animator>()) a->play(PopupShowState);
    }
    setText(PlyersTurnText, turn);
}

void MatchHud::showWhiteScore(int score) {
    setText(myScoreText, std::to_string(score));
}

void MatchHud::showBlackScore(int score) {
    setText(OtherScoreText, std::to_string(score));
}

void MatchHud::showDecorations(bool counter, bool standard) {
    fb::setActive(CounterAssets, counter);
    fb::setActive(StandardCarromAssets, standard);
}

void MatchHud::showNames(const std::string& mine, const std::string& other) {
    setText(MyPlayerNameText, mine);
    setText(OtherPlayerNameText, other);
}

// A source without a picture is passed over, so an image keeps what it had and is not blanked by a
// null sprite.
void MatchHud::takePictures() {
    if (auto* menu = services::MenuLink::instance.get())
        if (auto* pic = MyPlayer_ProfilePic.get(); pic && menu->DpSprite) pic->sprite = menu->DpSprite;
    if (auto* search = Matching::instance.get())
        if (auto* pic = OtherPlayer_ProfilePic.get(); pic && search->tempOtherPlayerSprite)
            pic->sprite = search->tempOtherPlayerSprite;
}

void MatchHud::showBoard(fb::Profile& p) {
    if (auto* board = BoardSpriteRender.get()) {
        const int count = static_cast<int>(BoardSprites.size());
        // With no pictures the range would be 0 to -1, so the index is set to 0 without reading
        // the profile; 0 < 0 then fails below and the warning branch runs. An empty slot in the
        // list ends there too.
        const int boardIndex = count > 0 ? p.getIntIn(keys::BoardSkinIndex, 0, 0, count - 1, 0) : 0;
        if (boardIndex < count && BoardSprites[static_cast<size_t>(boardIndex)])
            board->sprite = BoardSprites[static_cast<size_t>(boardIndex)];
        else
            fb::Log::warn("_Gameplay_UI: no board picture " + std::to_string(boardIndex) + " among " +
                          std::to_string(BoardSprites.size()) + "; the board keeps its picture");
    }
    if (auto* bg = BGSpriteRendere.get()) {
        // A value with no tint leaves the scene's own.
        int bgIndex = p.getInt(keys::BgSkinIndex, 0);
        const auto& tints = backgroundTints();
        if (bgIndex >= 0 && bgIndex < static_cast<int>(tints.size()))
            if (auto c = parseHex(tints[static_cast<size_t>(bgIndex)])) bg->color = *c;
    }
}

} // namespace carrom
