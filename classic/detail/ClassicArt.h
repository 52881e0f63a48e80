#pragma once

#include <string>

namespace engine {
class ParticleSystem;
class Sprite;
} // namespace engine

namespace classic_detail {

/// Shows the picture on the sprite: a sprite frame of that name, else an image file. False, with the sprite
/// unchanged, when neither exists.
bool setPicture(engine::Sprite* sprite, const std::string& name);
/// A particle system from the file that removes itself when it ends; null (quietly) when the file is missing.
engine::ParticleSystem* makeParticle(const std::string& file);

/// The current skin's integer and text values.
int skinInt(const std::string& key, int defaultValue);
std::string skinString(const std::string& key);
/// Logs the line once per skin and topic.
void warnOncePerSkin(const char* topic, const std::string& line);

} // namespace classic_detail
