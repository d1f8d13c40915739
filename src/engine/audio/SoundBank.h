#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

/// Every synthesised sound of the game, looked up by name. The clips are deferred: each is synthesised
/// (by Synth, once) the first time its samples are read, which is when a real audio device first plays
/// it; a scene that only sets its sounds up, or a headless run, synthesises nothing.
///
/// The bank is immutable after construction, so one bank may serve every engine in the process:
/// shared() builds it on first use (thread-safe) and keeps it to the end of the process.
class SoundBank {
public:
    static constexpr const char* DiscClick = "DiscClick";
    static constexpr const char* WallKnock = "WallKnock";
    static constexpr const char* PocketDrop = "PocketDrop";
    static constexpr const char* FoulBuzz = "FoulBuzz";
    static constexpr const char* Whistle = "Whistle";
    static constexpr const char* GoalHorn = "GoalHorn";
    static constexpr const char* CrowdCheer = "CrowdCheer";
    static constexpr const char* CoinJingle = "CoinJingle";
    static constexpr const char* ButtonTap = "ButtonTap";
    static constexpr const char* TurnChime = "TurnChime";
    static constexpr const char* WinFanfare = "WinFanfare";
    static constexpr const char* LoseTone = "LoseTone";
    /// The looping menu music bed (play it with loop on).
    static constexpr const char* MenuMusic = "MenuMusic";

    /// Every sound of a Synth of this seed (made when first read).
    explicit SoundBank(uint32_t seed = 0x0F11C4B0u);
    /// The process's bank of the default seed.
    static const SoundBank& shared();

    /// The clip of that name; an unknown name is bad data: logged, and nullptr (which plays nothing).
    AudioClipPtr clip(std::string_view name) const;
    bool has(std::string_view name) const;
    /// Every name, in the order above.
    const std::vector<std::string>& names() const { return names_; }

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<std::string> names_;
};

} // namespace fb
