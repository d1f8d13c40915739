#pragma once

namespace soccer {

/// The page a soccer match shows: play, or the pause panel.
enum class Page { PLAY = 0, PAUSE = 1 };

} // namespace soccer
