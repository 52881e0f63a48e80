#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class ParticleSystem;
} // namespace engine

/// The points pop-up of a placement that clears lines: the points, the multi-line picture, the combo picture
/// with its count, particles and a sound. Named "score_animation"; the caller creates it, calls init, adds and
/// places it; its action removes it. Main thread only.
class ScoreAnimation : public engine::Node {
public:
    using engine::Node::init;
    /// points of the placement, lines it cleared, the scene's combo count after it.
    bool init(int points, int lines, int combo);
};

// The pop-up's parts, shared with the falling-block mode. Each adds the new node to parent (when not null)
// and returns it, or null when the font or plist does not load.
engine::Label* makeScoreLabel(engine::Node* parent, const std::string& text);
engine::Label* makeComboLabel(engine::Node* parent, const std::string& text);
engine::Label* makeStreakLabel(engine::Node* parent, const std::string& text);
/// At local z -1, at (x, y).
engine::ParticleSystem* createParticle(engine::Node* parent, const std::string& plist, float x, float y);
