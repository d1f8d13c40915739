/*
 * Picks the pitch's material once at creation, from the stored field number or, in a tournament,
 * from a random draw.
 */
#include "soccer/match/SoccerFieldBgController.h"

#include "engine/core/GameObject.h"
#include "engine/device/Random.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "services/StoredKeys.h"

namespace soccer {

namespace keys = services::keys;

void SoccerFieldBgController::awake() {
    selectedFieldId = profile().getInt(keys::GameField, 0);
    fb::Log::debug("selectedFieldId: " + std::to_string(selectedFieldId));
    int count = static_cast<int>(availableFields.size());
    // Drawn outside tournaments too, so the number of random draws does not depend on the mode.
    randomFieldId = count > 0 ? random().range(0, count) : 0;
    auto* renderer = gameObject().getComponent<fb::MeshRenderer>();
    if (!renderer || count == 0) return;
    // Only this copy is corrected: with 3 fields and a stored 7, field 0 is shown while
    // selectedFieldId stays 7.
    int field = selectedFieldId;
    if (field < 0 || field >= count) {
        fb::Log::warn("SoccerFieldBgController: no field " + std::to_string(field) + " among " +
                      std::to_string(count) + "; field 0 is shown");
        field = 0;
    }
    if (profile().getInt(keys::IsTournament, 0) == 1) field = randomFieldId;
    renderer->sharedMaterial = availableFields[static_cast<size_t>(field)];
}

void SoccerFieldBgController::reflect(fb::Reflection& r) {
    r.field("randomFieldId", randomFieldId);
    r.field("selectedFieldId", selectedFieldId);
}

} // namespace soccer
