#pragma once
#include "engine/render/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace kit {

/// Where the menus keep the pictures they make once (backgrounds, emblems, portraits, store art), so that
/// they can be let go of: releaseAll() empties every shelf, as a match opens and the menus' pictures would
/// only take memory. A picture asked for after that is made again, read back from the PictureCache; one
/// that an object still shows lives on with that object. Thread-safe.
class PictureShelfBase {
public:
    /// Lets go of the pictures on every shelf.
    static void releaseAll();
    /// Pictures kept on every shelf, for tests.
    static size_t keptEverywhere();

    PictureShelfBase(const PictureShelfBase&) = delete;
    PictureShelfBase& operator=(const PictureShelfBase&) = delete;

protected:
    PictureShelfBase();
    virtual ~PictureShelfBase();
    virtual void release() = 0;
    virtual size_t kept() const = 0;
};

/// One shelf of pictures under keys of type K (ordered with std::less<>).
template <class K> class PictureShelf : public PictureShelfBase {
public:
    PictureShelf() = default;

    /// The picture under `key`, made by `make` (which returns a std::shared_ptr<fb::Sprite>) when the
    /// shelf has none. `make` may ask this shelf for other pictures.
    template <class Key, class F> std::shared_ptr<fb::Sprite> get(const Key& key, F&& make) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (auto it = kept_.find(key); it != kept_.end()) return it->second;
        std::shared_ptr<fb::Sprite> s = make();
        kept_.emplace(K(key), s);
        return s;
    }

private:
    void release() override {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        kept_.clear();
    }
    size_t kept() const override {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        return kept_.size();
    }

    mutable std::recursive_mutex lock_;
    std::map<K, std::shared_ptr<fb::Sprite>, std::less<>> kept_;
};

} // namespace kit
