#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace carrom {

/// The location carousel: a horizontal scroll view of location cards that snaps to the card nearest the
/// release point, moves one card on after a fling, and keeps the card in focus (`targetValue`) scaled
/// up. The next and previous buttons move the focus by one card; the play button checks the balance
/// against the focused card's fee and records the choice.
///
/// Positions are the scroll view's horizontal normalized position, 0 at the first card and 1 at the last;
/// card i snaps at i / (`screens` - 1). The scroll view sits on the same object and must be bound to
/// `OnDrag` (every drag step) and `DragEnd` (release). A card count below 2 is bad design data: logged,
/// and the carousel keeps a single snap point at 0.
class LocationCarousel : public fb::Component {
    FB_COMPONENT_AS(LocationCarousel, "_Player_Search")
public:
    static fb::EngineLocal<LocationCarousel> instance;

private:
    std::vector<float> points;

public:
    int screens = 1;
    float snapSpeed = 10;
    /// Fling speed (canvas units a second) above which a release moves one card on.
    float inertiaCutoffMagnitude = 600;

private:
    float stepSize = 0;
    fb::Ref<fb::ui::ScrollRect> scroll;
    bool LerpH = false;
    float targetH = 0;

public:
    bool snapInH = true;

private:
    bool dragInit = true;
    int dragStartNearest = 0;
    fb::Ref<fb::GameObject> incButton;
    fb::Ref<fb::GameObject> decButton;

public:
    std::vector<int> ModePrizes;
    std::vector<int> ModeFees;

private:
    std::vector<fb::Ref<fb::GameObject>> LerpContant;
    int targetValue = 0;

public:
    void start() override;
    /// The snap.
    void update() override;

    void ButtScroll(int value);
    void OnDrag();
    void DragEnd();
    void GoOnLocation();
    /// Index of the entry closest to `f`; on equal distances the lowest index; 0 for an empty list.
    static int FindNearest(float f, const std::vector<float>& array);

    // --- Scene wiring (the designer's references) ---
    void setButtons(fb::GameObject* next, fb::GameObject* previous);
    void setCards(std::vector<fb::Ref<fb::GameObject>> cards) { LerpContant = std::move(cards); }

    // --- State, for the play button's wiring and for tests ---
    int focused() const { return targetValue; }
    const std::vector<float>& snapPoints() const { return points; }
    bool snapping() const { return LerpH; }
    float snapTarget() const { return targetH; }
    int dragStart() const { return dragStartNearest; }
    /// Prize and fee of card `index`: 0, with a log line, when the lists have no such entry.
    int prizeOf(int index) const;
    int feeOf(int index) const;
    /// Whether "Coins" (1000 when absent) covers the fee of the card in focus: what GoOnLocation checks.
    bool canAffordFocused() const;
    /// Whether a float equals another within a tiny relative tolerance (the snap's end test).
    static bool approximately(float a, float b);

protected:
    void reflect(fb::Reflection& r) override;

private:
    float position() const;
    void startSnap(int card);
};

} // namespace carrom
