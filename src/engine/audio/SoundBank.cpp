#include "engine/audio/SoundBank.h"

#include "engine/audio/Synth.h"
#include "engine/log/Log.h"

namespace fb {

static_assert(Synth::DefaultSeed == 0x0F11C4B0u, "SoundBank's default seed follows Synth's");

SoundBank::SoundBank(uint32_t seed) {
    Synth s(seed);
    for (AudioClipPtr c : {s.discClick(), s.wallKnock(), s.pocketDrop(), s.foulBuzz(), s.whistle(),
                           s.goalHorn(), s.crowdCheer(), s.coinJingle(), s.buttonTap(), s.turnChime(),
                           s.winFanfare(), s.loseTone(), s.menuMusic()}) {
        names_.push_back(c->name());
        clips_.emplace(c->name(), std::move(c));
    }
}

const SoundBank& SoundBank::shared() {
    static const SoundBank bank;
    return bank;
}

AudioClipPtr SoundBank::clip(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Log::warn("SoundBank: no sound named \"" + std::string(name) + "\"; nothing will play");
    return nullptr;
}

bool SoundBank::has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

} // namespace fb
