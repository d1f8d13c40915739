#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fb {
class Profile;
}

namespace soccer {

/// One formation's shop data as `getFormationInfo` returns it: (price, owned, 0, 0).
struct FormationInfo {
    float x = 0; ///< price in soccer coins
    float y = 0; ///< owned: 1 or 0
    float z = 0;
    float w = 0;
};

/// The formation table: five formations of five unit spots each, for the side that defends the
/// negative-X goal (the second human side uses X × -1, the computer -X), with labels, prices and
/// ownership. Class-level values; the component carries no state.
class FormationManager : public fb::Component {
    FB_COMPONENT(FormationManager)
public:
    static constexpr int32_t formations = 5;
    /// Z of every unit on the pitch.
    static constexpr float fixedZ = -0.5f;
    /// Y of the pitch's centre line, added to every table offset.
    static constexpr float yFixer = -0.75f;

    /// The spot of `unit` (0 is the goalkeeper's spot) in `formation`: (X, yFixer + Y offset, fixedZ).
    /// A formation or unit number outside 0 to 4 gives (0, 0, 0).
    static fb::Vec3 getPositionInFormation(int formation, int unit);
    /// (price, owned, 0, 0): price 100 for formations 0 to 2, 200 for 3, 300 for 4 and any other number;
    /// formation 0 is always owned, another when stored "shopItem-" + formation holds 1.
    static FormationInfo getFormationInfo(const fb::Profile& profile, int formation);
    /// "1-2-2" (0 and any unknown number), "1-3-1", "1-2-1-1", "1-4-0", "1-1-1-1-1".
    static std::string getFormationString(int formation);
    /// The formation stored under `key` ("PlayerFormation", "Player2Formation", "OpponentFormation"):
    /// absent, or outside 0 to 4 (logged once), it reads as formation 0, which every side owns.
    static int storedFormation(const fb::Profile& profile, std::string_view key);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
