#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class PlistValue;

/// Particles drawn as textured quads, configured from a particle property list (emitter type 0 gravity
/// or 1 radius, duration, maxParticles, particleLifespan, emission rate, angle, speed, sizes, colours
/// with variance, gravity, textureFileName or embedded textureImageData). Runs on its own update while
/// the node is running; random numbers come from the shared engine.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    /// Free: particles stay where they were emitted in the world; Relative: they move with the parent;
    /// Grouped: with the emitter itself.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;

    /// Null when the file is missing or not a particle list (logged).
    static ParticleSystem* create(const std::string& plistFile);
    /// From a list already read; `folder` resolves a relative texture file name.
    static ParticleSystem* createWithDictionary(const PlistValue& dictionary, const std::string& folder = "");

    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDictionary(const PlistValue& dictionary, const std::string& folder);

    /// Stops emitting; living particles finish their lives.
    void stopSystem();
    /// Removes every particle and starts emitting again from the beginning.
    void resetSystem();
    [[nodiscard]] bool isActive() const { return m_active; }
    /// Removes itself from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setPositionType(PositionType type) { m_positionType = type; }
    [[nodiscard]] PositionType getPositionType() const { return m_positionType; }
    [[nodiscard]] size_t getParticleCount() const { return m_particles.size(); }
    [[nodiscard]] size_t getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(size_t total) { m_totalParticles = total; }
    [[nodiscard]] float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    [[nodiscard]] float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    [[nodiscard]] Mode getEmitterMode() const { return m_mode; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture) { m_texture = texture; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;
        Vec2 start;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float life = 0;
        // gravity
        Vec2 direction;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // radius
        float angle = 0;
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    };
    void emit();
    [[nodiscard]] Vec2 emitterOrigin() const;

    std::vector<Particle> m_particles;
    RefPtr<Texture> m_texture;
    BlendFunc m_blend;
    Mode m_mode = Mode::Gravity;
    PositionType m_positionType = PositionType::Free;
    bool m_active = true;
    bool m_autoRemove = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;

    size_t m_totalParticles = 0;
    float m_duration = kDurationInfinity;
    float m_emissionRate = 0;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Color4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
    Vec2 m_sourcePositionVar;
    // gravity mode
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    // radius mode
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
};

} // namespace engine
