#pragma once
#include "engine/core/Component.h"
#include "engine/device/DateTime.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace carrom {

/// A free-standing countdown label: once `startReward` is called it shows, every frame, how long is left of
/// twelve hours counted from the moment the label was created, as "HH:MM:SS". Past the twelve hours the
/// components turn negative and print with a leading minus sign ("00:-01:-05").
class _Time_tester : public fb::Component {
    FB_COMPONENT(_Time_tester)
public:
    fb::Ref<fb::ui::Text> TimeChecktext;
    /// Local date and time when the label was created.
    fb::DateTime leaveDateTime;
    bool isreward = false;
    /// Time left, in microseconds (negative once the twelve hours are over).
    int64_t WaitTime = 0;

    void awake() override;
    void update() override;
    void startReward();

    /// The label text for a time span in microseconds: hours (of the day part), minutes and seconds, each
    /// with at least two digits, truncated toward zero.
    static std::string format(int64_t spanMicros);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
