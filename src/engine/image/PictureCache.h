#pragma once
#include "engine/image/Image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace fb {

/// Pictures that are slow to draw, kept between runs in the cache folder ($XDG_CACHE_HOME/flickboard,
/// by default ~/.cache/flickboard), one file a picture.
///
/// A file holds a header (format, the drawing versions, the size, the picture's name and a checksum of
/// the pixels) and the raw RGBA rows. It is used only when its versions are those asked for, it names
/// the picture asked for, and its size and checksum hold: a stale file (drawn by other drawing code, or
/// of an older format) or a damaged one is drawn anew and replaced, with a log line unless it is merely
/// of other drawing code. So a cached picture is always the very picture `draw` makes; bump the version
/// passed in whenever the drawing changes, and Image::DrawingVersion whenever a drawing primitive's
/// pixels do. Only a regular file is read, opened without waiting (a FIFO in its place never blocks),
/// and no room is made for pixels before the file's size shows they are all there.
///
/// The cache never fails the game: a folder that cannot be made or written is logged once per process
/// (one line) and the pictures are drawn every time. Files are written under a temporary name and
/// renamed, so processes that run side by side never read half a file; the temporary file of a writer
/// killed mid-write is removed by the next process that writes there. Safe from any thread.
///
/// Beside it a read-only folder of pictures made when the game was built (`setShippedFolder`: the
/// install tree's share/flickboard/pictures) serves a first start: a picture the cache folder holds no
/// sound copy of is read from there, checked the same way, and only drawn when neither holds it.
class PictureCache {
public:
    /// The picture `name` drawn by code of `version`: read from the cache folder, or drawn by `draw` and
    /// written there for the next run. `name` is a file name of letters, digits, '-' and '_' (asserted);
    /// it must tell apart everything that changes the picture other than the version (its size, its
    /// variant).
    static Image get(const std::string& name, uint32_t version, const std::function<Image()>& draw);
    /// get() in two halves, for pictures drawn over several frames (PictureJob): the cached picture
    /// `name` of `version` when a sound one is there (lastOutcome() tells why not), and the writing of a
    /// finished one for the next run.
    static std::optional<Image> find(const std::string& name, uint32_t version);
    static void store(const std::string& name, uint32_t version, const Image& picture);

    /// The folder now in use: $XDG_CACHE_HOME/flickboard, else $HOME/.cache/flickboard; "" (no cache)
    /// when neither variable is set. Read at each call, so tests can point it elsewhere.
    static std::string folder();
    /// Makes `dir` the cache folder in place of the variables ("" goes back to them): the build's
    /// picture bake writes into the folder it ships so.
    static void setFolder(const std::string& dir);

    /// The read-only folder of pictures made at build time, "" (the default) for none. Its files are
    /// never written; one that is stale or damaged is passed over for the cache folder's copy or a
    /// fresh drawing. When a shipped picture serves, a stale or damaged copy in the cache folder is
    /// removed (it would only be read again to be passed over).
    static void setShippedFolder(const std::string& dir);
    static std::string shippedFolder();
    /// The file that holds the picture `name`.
    static std::string fileFor(const std::string& name);

    /// What the last get() on this thread did, for tests.
    /// Shipped: read from the shipped folder (the cache folder had no sound copy).
    enum class Outcome { Read, Shipped, Drawn, Stale, Damaged, NoCache };
    static Outcome lastOutcome();
};

} // namespace fb
