#pragma once
#include "engine/render/Texture.h"

#include <memory>

namespace soccer {

/// The match's small pictures that the pitch and team art do not cover: the aim display, the unit
/// markers and the selection ring. Drawn once per process on first use and shared; safe from several
/// threads.
class AimArt {
public:
    /// The power plate: a cone widening from the centre to the right edge (it points along +X), on a
    /// transparent square (256 x 256).
    static std::shared_ptr<fb::Texture> powerPlate();
    /// A thin white ring round the edge of a transparent square (the power ring and the selection ring).
    static std::shared_ptr<fb::Texture> ring();
    /// The aim arrow: a shaft and head pointing along -X (the arrow is drawn with a negative scale), 256
    /// x 64.
    static std::shared_ptr<fb::Texture> arrow();
    /// The character marker on a disc: a chevron pointing along +Y, 128 x 128.
    static std::shared_ptr<fb::Texture> marker();
    /// `square` with everything outside its inscribed circle made transparent (a disc top laid on a flat
    /// square), made once per texture.
    static std::shared_ptr<fb::Texture> roundFace(const std::shared_ptr<fb::Texture>& square);
};

} // namespace soccer
