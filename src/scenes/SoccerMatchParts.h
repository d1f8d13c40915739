#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <memory>

namespace fb {
class Engine;
}
namespace soccer {
class GameController;
class MatchExit;
class PauseManager;
} // namespace soccer

/// Pieces of the soccer match scenes that stand beside the pitch: the result panel's statistics, the
/// pause controls and the shoot-out's extras, with the drawing helpers the match builder shares.
namespace scenes::soccerparts {

/// An unlit (unless `lit`) material of one colour, optionally textured.
std::shared_ptr<fb::Material> flat(fb::Color c, std::shared_ptr<fb::Texture> tex = nullptr, bool lit = false);
fb::MeshRenderer& meshObject(fb::GameObject& o, std::shared_ptr<fb::Mesh> mesh,
                             std::shared_ptr<fb::Material> m, int order = 0);
/// The statistics table and its `GameSummaryManager` on the result panel's card.
void addSummary(fb::Engine& e, fb::GameObject& card);
/// The pause button, the pause panel and the formation picker as 3D objects in front of the camera,
/// for `PauseManager` and `IngameFormation`; the second side's picker button becomes `p2FormationButton`
/// of `gc`. `twoPickers`: that button stays shown (else the first side's stands alone in the middle).
/// Hazard: the camera tagged "MainCamera" must be built first.
void addPauseControls(fb::Engine& e, soccer::PauseManager& pm, soccer::GameController& gc, bool tournament,
                      bool twoPickers);
/// The shoot-out's extras on the referee's object `ref`; the match display must be built first.
void addPenaltyParts(fb::Engine& e, fb::GameObject& ref);
/// The tutorial's hint panel and finished panel, set on `gc`; its button leaves through `exit`. The match
/// display must be built first.
void addTutorialParts(fb::Engine& e, soccer::GameController& gc, soccer::MatchExit& exit);

} // namespace scenes::soccerparts
