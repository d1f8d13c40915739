// JavaScript the game's C++ calls into (emscripten --js-library).
mergeInto(LibraryManager.library, {
  // SDL's browser audio calls emscripten's autoResumeAudioContext and dynCall from its own JavaScript,
  // which emscripten cannot see; a call of this at start brings them into the page.
  fb_web_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  fb_web_keep_sdl_helpers: function () {},
});
