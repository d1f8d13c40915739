#pragma once

namespace kit {

/// Told by a `DiscBody` that a shot it was waiting on is over. A game's board manager implements it and
/// is set as the striker's `boardManager`; the disc body knows nothing else of the game.
class ShotListener {
public:
    /// Called 0.1 s after every body the striker waits on has come to rest.
    virtual void shotSettled() = 0;

protected:
    ~ShotListener() = default;
};

} // namespace kit
