#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace economy {

/// Keeps a text showing a stored balance ("Coins" or "Currency", default 0) with thousands separators,
/// re-reading it a few times a second while active, so the screens' headers follow every change.
class BalanceLabel : public fb::Component {
    FB_COMPONENT(BalanceLabel)
public:
    /// The stored key shown.
    std::string key = "Coins";
    /// The text written; the Text on the same object when unset.
    fb::Ref<fb::ui::Text> target;

    void onEnable() override;
    void update() override;
    /// Writes the balance now.
    void Refresh();

    /// 1234567 -> "1,234,567"; negative numbers keep their sign.
    static std::string withSeparators(long long value);

protected:
    void reflect(fb::Reflection& r) override;

private:
    float sinceRefresh_ = 0;
};

} // namespace economy
