#pragma once
#include <string>

/// The build step that makes the game's slow pictures ahead of time: every picture the scenes and their
/// panels keep in the PictureCache, drawn into `folder` (created when missing) exactly as the game draws
/// them, so the game ships them and a first start reads them instead of drawing (`flickboard
/// --bake-pictures DIR`). Pictures the folder already holds, sound and of the present drawing code, are
/// kept as they are, so baking again after a change redraws only what the change touched. Each scene of
/// the build list is opened once on a throw-away profile, then the variants no scene opens with (every
/// team, field, skin and board) are made. Returns 0, or 1 with a line on standard error when `folder`
/// cannot be written.
int bakePictures(const std::string& folder);

/// The shipped pictures the game reads: $FLICKBOARD_PICTURES when set (empty for none), else the install
/// tree's share/flickboard/pictures beside the program when it is there, else the build tree's folder.
std::string shippedPictures();
