#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "services/StoredKeys.h"

namespace services {

/// Keeps a text showing a stored balance ("Coins" or "Currency", default 0), re-reading it a few times a
/// second while active, so every screen that shows a balance follows each change without the code that
/// changed it knowing who shows it.
class BalanceLabel : public fb::Component {
    FB_COMPONENT(BalanceLabel)
public:
    /// The stored key shown.
    std::string key{keys::Coins};
    /// The text written; the Text on the same object when unset.
    fb::Ref<fb::ui::Text> target;
    /// Thousands separators ("12,000"); off shows the bare number ("12000").
    bool separators = true;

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

} // namespace services
