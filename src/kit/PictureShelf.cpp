/*
 * Keeps one list of the live shelves behind a single mutex. A shelf joins in its constructor and
 * leaves in its destructor, and the static calls walk the list to empty or count them.
 */
#include "kit/PictureShelf.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {

struct Shelves {
    std::mutex lock;
    std::vector<PictureShelfBase*> all;
};

/// Made by the first shelf, so it outlives every shelf.
Shelves& shelves() {
    static Shelves s;
    return s;
}

} // namespace

PictureShelfBase::PictureShelfBase() {
    std::lock_guard<std::mutex> hold(shelves().lock);
    shelves().all.push_back(this);
}

PictureShelfBase::~PictureShelfBase() {
    std::lock_guard<std::mutex> hold(shelves().lock);
    std::erase(shelves().all, this);
}

void PictureShelfBase::releaseAll() {
    std::lock_guard<std::mutex> hold(shelves().lock);
    // Locks are taken list first, then shelf. A `make` callback runs under its shelf's lock, so it
    // must not call back into the list.
    for (PictureShelfBase* s : shelves().all)
        s->release();
}

size_t PictureShelfBase::keptEverywhere() {
    std::lock_guard<std::mutex> hold(shelves().lock);
    size_t n = 0;
    for (const PictureShelfBase* s : shelves().all)
        n += s->kept();
    return n;
}

} // namespace kit
