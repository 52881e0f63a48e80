/*
 * Simulates a bounded set of short-lived particles and draws them as rotated, tinted quads with
 * one shared texture. Initialisation reads the settings from a property list and fails unless a
 * texture is found in the cache, on disk or embedded in the list. While the node is entered,
 * update() emits new particles, ages and moves the living ones and drops the dead, and draw()
 * turns the survivors into triangle batches. The origin that emit() stores in each particle is in
 * a space chosen by the position type, so emitterOrigin() and draw() must treat each type the same
 * way.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/detail/Create.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = static_cast<float>(M_PI) / 180.0f;

/// -1..1
float random11() { return randomFloat(-1.0f, 1.0f); }

// Gathers six bits per character and emits a byte as soon as eight are waiting. With "TW", T is 19
// and W is 22, so the value is 19 * 64 + 22 = 1238 with 12 bits held; shifting right by 4 gives
// 77, the byte 'M', and 4 bits stay for the next character. Older bits left in the upper part of
// the value are masked off. Characters outside the alphabet, such as line breaks and '=' padding,
// are skipped, and fewer than eight bits left at the end are dropped.
std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    unsigned value = 0;
    int bits = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') {
            v = ch - 'A';
        } else if (ch >= 'a' && ch <= 'z') {
            v = ch - 'a' + 26;
        } else if (ch >= '0' && ch <= '9') {
            v = ch - '0' + 52;
        } else if (ch == '+') {
            v = 62;
        } else if (ch == '/') {
            v = 63;
        } else {
            continue;
        }
        value = (value << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((value >> bits) & 0xFF));
        }
    }
    return out;
}

/// Gzip or zlib data inflated; the input itself when it is neither. Bounded, as the input is outside data.
std::vector<uint8_t> inflateIfCompressed(const std::vector<uint8_t>& in) {
    bool gzip = in.size() > 2 && in[0] == 0x1F && in[1] == 0x8B;
    // A zlib header has 8 (deflate) in the low nibble of its first byte, and its two bytes read as
    // a big-endian number divide by 31: 0x78 0x9C is 30876 = 31 * 996.
    bool zlib = in.size() > 2 && (in[0] & 0x0F) == 8 && ((unsigned(in[0]) << 8) | in[1]) % 31 == 0;
    if (!gzip && !zlib) {
        return in;
    }
    constexpr size_t kMaxOut = 64u << 20;
    z_stream stream{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header itself, so
    // one call serves both formats.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return {};
    }
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    // The size limit is tested before each chunk, so the output can pass it by less than one
    // chunk. Truncated or corrupt input makes inflate() return something other than Z_OK, which
    // ends the loop.
    while (rc == Z_OK && out.size() < kMaxOut) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts. Damaged data, or data cut off by the limit, gives
    // an empty result rather than a partial picture.
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

// Builds four keys from one prefix: "startColor" reads "startColorRed", "startColorGreen",
// "startColorBlue" and "startColorAlpha".
Color4F colorOf(const PlistValue& d, const char* prefix) {
    std::string p(prefix);
    return {d[p + "Red"].asFloat(), d[p + "Green"].asFloat(), d[p + "Blue"].asFloat(), d[p + "Alpha"].asFloat()};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return detail::initOrDelete(new ParticleSystem(), [&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

// The folder is put directly before the texture name, so it must end with a slash unless it is
// empty.
ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dictionary, const std::string& folder) {
    return detail::initOrDelete(new ParticleSystem(),
                                [&](ParticleSystem* p) { return p->initWithDictionary(dictionary, folder); });
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::shared().fullPathForFilename(plistFile);
    if (full.empty()) {
        logAt(LogLevel::Error, "ParticleSystem: no particle file '%s'", plistFile.c_str());
        return false;
    }
    PlistValue dict = readPlistFile(full);
    if (dict.getType() != PlistValue::Type::Dict) {
        logAt(LogLevel::Error, "ParticleSystem: '%s' is not a particle list", plistFile.c_str());
        return false;
    }
    // Keeps the trailing slash: "fx/fire.plist" gives the folder "fx/".
    size_t slash = full.find_last_of('/');
    return initWithDictionary(dict, slash == std::string::npos ? std::string() : full.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& folder) {
    if (!Node::init()) {
        return false;
    }
    ENGINE_CHECK_RETURN(d.getType() == PlistValue::Type::Dict && d.has("maxParticles"), false,
                        "ParticleSystem: the list has no \"maxParticles\"");
    // Clamped while still signed; a negative count cast to size_t would become a huge limit.
    m_totalParticles = static_cast<size_t>(std::clamp<int64_t>(d["maxParticles"].asInteger(), 0, 100000));
    m_angle = d["angle"].asFloat();
    m_angleVar = d["angleVariance"].asFloat();
    m_duration = d.has("duration") ? d["duration"].asFloat() : kDurationInfinity;
    // The two blend factors are taken as a pair, and only when the source key exists; otherwise
    // the member keeps its default.
    if (d.has("blendFuncSource")) {
        m_blend = {static_cast<uint32_t>(d["blendFuncSource"].asInteger()),
                   static_cast<uint32_t>(d["blendFuncDestination"].asInteger())};
    }
    m_startColor = colorOf(d, "startColor");
    m_startColorVar = colorOf(d, "startColorVariance");
    m_endColor = colorOf(d, "finishColor");
    m_endColorVar = colorOf(d, "finishColorVariance");
    m_startSize = d["startParticleSize"].asFloat();
    m_startSizeVar = d["startParticleSizeVariance"].asFloat();
    m_endSize = d["finishParticleSize"].asFloat();
    m_endSizeVar = d["finishParticleSizeVariance"].asFloat();
    m_sourcePositionVar = {d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat()};
    m_startSpin = d["rotationStart"].asFloat();
    m_startSpinVar = d["rotationStartVariance"].asFloat();
    m_endSpin = d["rotationEnd"].asFloat();
    m_endSpinVar = d["rotationEndVariance"].asFloat();
    // Any value other than 1 selects gravity mode.
    m_mode = d["emitterType"].asInteger() == 1 ? Mode::Radius : Mode::Gravity;
    m_gravity = {d["gravityx"].asFloat(), d["gravityy"].asFloat()};
    m_speed = d["speed"].asFloat();
    m_speedVar = d["speedVariance"].asFloat();
    m_radialAccel = d["radialAcceleration"].asFloat();
    m_radialAccelVar = d["radialAccelVariance"].asFloat();
    m_tangentialAccel = d["tangentialAcceleration"].asFloat();
    m_tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    // The radius runs from the "max" key at birth to the "min" key at death, so a list with max
    // above min pulls its particles inwards.
    m_startRadius = d["maxRadius"].asFloat();
    m_startRadiusVar = d["maxRadiusVariance"].asFloat();
    m_endRadius = d["minRadius"].asFloat();
    m_endRadiusVar = d["minRadiusVariance"].asFloat();
    m_rotatePerSecond = d["rotatePerSecond"].asFloat();
    m_rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    m_life = d["particleLifespan"].asFloat();
    m_lifeVar = d["particleLifespanVariance"].asFloat();
    // Without an explicit rate, the rate is the one that keeps the system full: 200 particles
    // living 2 seconds need 100 per second. A life of zero gives rate 0, and update() then emits
    // nothing.
    m_emissionRate = d.has("emissionRate") ? d["emissionRate"].asFloat()
                                           : (m_life > 0 ? static_cast<float>(m_totalParticles) / m_life : 0);
    int64_t positionType = d["positionType"].asInteger();
    m_positionType = positionType == 1 ? PositionType::Relative
                     : positionType == 2 ? PositionType::Grouped
                                         : PositionType::Free;
    m_particles.reserve(m_totalParticles);

    std::string textureName = d["textureFileName"].asString();
    if (!textureName.empty()) {
        std::string path = folder + textureName;
        // The folder next to the list is tried first, then the bare name as the file lookup
        // resolves it.
        if (!FileUtils::shared().isFileExist(path)) {
            path = textureName;
        }
        m_texture = TextureCache::shared().getTextureForKey(textureName);
        if (m_texture == nullptr && FileUtils::shared().isFileExist(path)) {
            m_texture = TextureCache::shared().addImage(path);
        }
    }
    // The embedded picture is decoded only when neither the cache nor a file supplied the texture.
    if (m_texture == nullptr && d.has("textureImageData")) {
        std::vector<uint8_t> bytes = inflateIfCompressed(decodeBase64(d["textureImageData"].asString()));
        auto* image = new Image();
        if (!bytes.empty() && image->initWithImageData(bytes.data(), bytes.size())) {
            m_texture = TextureCache::shared().addImage(image, textureName.empty() ? "particle-embedded" : textureName);
        }
        // Balances the new above, whether or not the picture could be decoded.
        image->release();
    }
    if (m_texture == nullptr) {
        logAt(LogLevel::Error, "ParticleSystem: no texture ('%s' is missing and there is no embedded picture)",
              textureName.c_str());
        return false;
    }
    setContentSize({0, 0});
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Living particles are left in place; update() goes on ageing them because its movement loop does
// not depend on m_active.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

Vec2 ParticleSystem::emitterOrigin() const {
    // Free particles live in world space, the others in the parent's (relative) or own (grouped) space.
    switch (m_positionType) {
    case PositionType::Free:
        return getNodeToWorldTransform().apply(getAnchorPointInPoints());
    case PositionType::Relative:
        return getPosition();
    case PositionType::Grouped:
        break;
    }
    return getAnchorPointInPoints();
}

// Each property is its base value plus its variance times a fresh random number in -1..1. Changes
// over life are stored as per-second rates, (end - start) / life, so update() only multiplies by
// dt: a size going from 20 to 4 in 2 seconds gets -8 per second.
void ParticleSystem::emit() {
    Particle p;
    p.life = std::max(0.0f, m_life + m_lifeVar * random11());
    p.start = emitterOrigin();
    p.position = {m_sourcePositionVar.x * random11(), m_sourcePositionVar.y * random11()};
    Color4F start{clamp01(m_startColor.r + m_startColorVar.r * random11()),
                  clamp01(m_startColor.g + m_startColorVar.g * random11()),
                  clamp01(m_startColor.b + m_startColorVar.b * random11()),
                  clamp01(m_startColor.a + m_startColorVar.a * random11())};
    Color4F end{clamp01(m_endColor.r + m_endColorVar.r * random11()),
                clamp01(m_endColor.g + m_endColorVar.g * random11()),
                clamp01(m_endColor.b + m_endColorVar.b * random11()),
                clamp01(m_endColor.a + m_endColorVar.a * random11())};
    // Keeps the divisions below finite when the life came out as zero. Such a particle still has
    // p.life at 0, so the update() that emitted it removes it.
    float life = std::max(p.life, 1e-6f);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, m_startSize + m_startSizeVar * random11());
    // A finish size of -1 keeps the start size.
    float endSize = m_endSize < 0 ? p.size : std::max(0.0f, m_endSize + m_endSizeVar * random11());
    // With a negative finish size both ends are equal, so the rate is 0.
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = m_startSpin + m_startSpinVar * random11();
    p.deltaRotation = (m_endSpin + m_endSpinVar * random11() - p.rotation) / life;
    float angle = (m_angle + m_angleVar * random11()) * kDegToRad;
    if (m_mode == Mode::Gravity) {
        float speed = m_speed + m_speedVar * random11();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    } else {
        p.radius = m_startRadius + m_startRadiusVar * random11();
        float endRadius = m_endRadius + m_endRadiusVar * random11();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second despite the field's name, matching p.angle, which is in radians
        // too.
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * random11()) * kDegToRad;
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0) {
        // Seconds between two particles, not particles per second.
        float rate = 1.0f / m_emissionRate;
        // Time does not accumulate while the system is full, so a freed slot is not followed by a
        // burst making up for the wait.
        if (m_particles.size() < m_totalParticles) {
            m_emitCounter += dt;
        }
        // The remainder carries over to the next frame. At 50 particles per second the interval is
        // 0.02, so a 0.05 second frame emits two and keeps about 0.01.
        while (m_particles.size() < m_totalParticles && m_emitCounter > rate) {
            emit();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        // A negative duration, such as kDurationInfinity, never ends the emission by itself.
        if (m_duration >= 0 && m_elapsed > m_duration) {
            stopSystem();
        }
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not preserve
            // order. The index stays put so that the moved particle is also updated in this frame.
            // The reference must not be used after pop_back(), as it may have named the removed
            // element.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::Gravity) {
            // The position is an offset from p.start, so this direction points away from the
            // particle's origin. The tangent is it turned by 90 degrees: (1, 0) becomes (0, 1).
            Vec2 radial = p.position.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = m_gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Velocity changes before position, so this frame's acceleration already affects this
            // frame's movement.
            p.direction += accel * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Recomputed from angle and radius each frame, replacing the offset set in emit(). The
            // minus signs put the particle opposite its angle: angle 0 with radius 10 gives (-10,
            // 0).
            p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Kept as the last step because removal may release the last reference to this node, after
    // which no member may be touched.
    if (!m_active && m_particles.empty() && m_autoRemove && getParent() != nullptr) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (renderer == nullptr || m_particles.empty() || m_texture == nullptr) {
        return;
    }
    float opacity = static_cast<float>(displayedOpacity) / 255.0f;
    AffineTransform toWorld = nodeToWorld;
    Vec2 shift;
    // Rotation and scale stay but the translation is zeroed: p.start already holds the world
    // position, and adding the node's translation would count it twice.
    if (m_positionType == PositionType::Free) {
        // Positions are already in the world; only the emitter's scale applies to sizes.
        toWorld = {nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, 0, 0};
    } else if (m_positionType == PositionType::Relative) {
        // Cancels the node's own movement since emission. With the anchor offset at 0 and an
        // unrotated, unscaled node, a particle born at x = 100 while the node is now at 130 gets
        // local x = -30, which the transform puts back at 100 in the parent.
        shift = getAnchorPointInPoints() - getPosition();
    }
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(m_particles.size() * 4);
    indices.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        Vec2 centre = p.start + p.position + shift;
        if (m_positionType == PositionType::Free) {
            Vec2 offset = toWorld.applyToVector(p.position);
            centre = p.start + offset;
        }
        float half = p.size / 2;
        // Negated so that a positive rotation turns the quad clockwise where y points up.
        float r = -p.rotation * kDegToRad;
        float c = std::cos(r);
        float s = std::sin(r);
        // update() lets colours drift past 0..1, so they are clamped here before conversion to
        // bytes. The node's opacity scales alpha only.
        Color4F col{clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a) * opacity};
        Color4B color(col);
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        // The v coordinate runs against y: the corners at -half take v = 1.
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        // Index of this quad's first corner within the current batch; it starts again at 0 after a
        // flush.
        auto base = static_cast<uint16_t>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 local(corners[k].x * c - corners[k].y * s, corners[k].x * s + corners[k].y * c);
            Vec2 world = m_positionType == PositionType::Free ? centre + toWorld.applyToVector(local)
                                                              : nodeToWorld.apply(centre + local);
            vertices.push_back({world, color, uvs[k]});
        }
        // Two triangles sharing the diagonal between corners 1 and 2.
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        for (uint16_t q : quad) {
            indices.push_back(static_cast<uint16_t>(base + q));
        }
        // Flushes while indices still fit in 16 bits. A full batch has 65532 vertices, or 16383
        // quads, so its highest index is 65531.
        if (vertices.size() + 4 > 65532) {
            renderer->drawTriangles(m_texture.get(), m_blend, vertices.data(), vertices.size(), indices.data(),
                                    indices.size());
            vertices.clear();
            indices.clear();
        }
    }
    renderer->drawTriangles(m_texture.get(), m_blend, vertices.data(), vertices.size(), indices.data(),
                            indices.size());
}

} // namespace engine
