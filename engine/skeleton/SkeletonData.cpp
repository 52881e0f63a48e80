/*
 * Holds lookups for parsed skeleton data and the reader that fills it from JSON. createFromJson
 * parses the text and runs the reader's steps in a fixed order: header, bones, slots, skins,
 * animations. Later steps turn names into indices into the lists that earlier ones filled, and the
 * header decides how curves and rotations are read. The steps share one error string: the first
 * failure is kept, stops the chain and makes the whole load return null, so a caller never
 * receives half-read data.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace engine::skeletal {

using nlohmann::json;

Skin::Skin(std::string name) : m_name(std::move(name)) {}
Skin::~Skin() = default;
// readSkin moves each finished skin into the data; noexcept lets a std::vector move its skins, not
// copy them, when it grows.
Skin::Skin(Skin&&) noexcept = default;

// The key is the pair of slot index and name, so two slots may use the same name for different
// attachments. The result stays owned by the skin.
const Attachment* Skin::getAttachment(int slot, const std::string& name) const {
    auto it = m_attachments.find({slot, name});
    return it == m_attachments.end() ? nullptr : it->second.get();
}

void Skin::addAttachment(int slot, std::unique_ptr<Attachment> attachment) {
    // The name is copied out before the pointer is handed to the map. A second attachment with the
    // same slot and name replaces and destroys the first, so pointers to the first must not be
    // kept.
    std::string name = attachment->getName();
    m_attachments[{slot, name}] = std::move(attachment);
}

SkeletonData::~SkeletonData() = default;

// Searches in list order, so the first of two equal names wins. While the file is being read it
// sees only the bones added so far, and readBones relies on that to check parents.
int SkeletonData::findBoneIndex(const std::string& name) const {
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Points at an element of m_skins, so take it once the list is complete, as readSkins does for the
// default skin.
const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const Skin& skin : m_skins) {
        if (skin.getName() == name) {
            return &skin;
        }
    }
    return nullptr;
}

// Animations are held by pointer, so a result stays valid as long as the data does, even if the
// list grows.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& animation : m_animations) {
        if (animation->getName() == name) {
            return animation.get();
        }
    }
    return nullptr;
}

// Reads the JSON form. Two generations of the format exist: the older keeps bezier control points as
// fractions of a step and rotate keys as "angle"; the newer (version 4 and later) writes control points
// in time and value units, one set per value, and rotate keys as "value".
struct SkeletonJsonReader {
    SkeletonData& data;
    const Atlas& atlas;
    // Multiplies lengths and positions; angles, shear and scale factors are read as they are.
    float scale;
    // Set by readHeader and used for curves and rotate keys, so the header has to be read before
    // the animations.
    bool newer = false;
    // Empty means that nothing has failed so far. readSkin depends on this, because a null
    // attachment alone does not say whether it was skipped or bad.
    std::string error;

    // Returns false in every case, so a step can end with "return fail(...)". The first message is
    // kept because it is nearest to the cause.
    bool fail(std::string why) {
        if (error.empty()) {
            error = std::move(why);
        }
        return false;
    }

    // A missing key and a value of the wrong type both give the fallback and raise no error;
    // text() works the same way. Where a wrong type must stop the load, the caller checks it
    // itself.
    static float number(const json& obj, const char* key, float fallback) {
        auto it = obj.find(key);
        return it != obj.end() && it->is_number() ? it->get<float>() : fallback;
    }

    static std::string text(const json& obj, const char* key, const std::string& fallback = {}) {
        auto it = obj.find(key);
        return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
    }

    // A missing key is fine and leaves `out` as the caller set it. A present key must be a string
    // of 6 or 8 hex digits, or the load fails.
    bool color(const json& obj, const char* key, Color4F& out) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return true;
        }
        if (!it->is_string()) {
            return fail(std::string("\"") + key + "\" is not a colour string");
        }
        const std::string& hex = it->get_ref<const std::string&>();
        if (hex.size() != 8 && hex.size() != 6) {
            return fail("bad colour \"" + hex + "\"");
        }
        // Alpha starts at 1 and stays there for six digits: "ff8000" gives 1, 128/255 (about
        // 0.502), 0 and alpha 1.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned value = 0;
            for (size_t j = 0; j < 2; ++j) {
                char ch = hex[i * 2 + j];
                unsigned digit = 0;
                if (ch >= '0' && ch <= '9') {
                    digit = static_cast<unsigned>(ch - '0');
                } else if (ch >= 'a' && ch <= 'f') {
                    digit = static_cast<unsigned>(ch - 'a' + 10);
                } else if (ch >= 'A' && ch <= 'F') {
                    digit = static_cast<unsigned>(ch - 'A' + 10);
                } else {
                    return fail("bad colour \"" + hex + "\"");
                }
                // Two digits build one byte, high digit first: "80" gives 8 * 16 + 0 = 128.
                value = value * 16 + digit;
            }
            channels[i] = static_cast<float>(value) / 255.0f;
        }
        // Written only after every digit has passed, so a bad string leaves `out` unchanged.
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }

    // A file without a header is accepted and read as the older form. The step cannot fail; it
    // returns a bool to fit the chain in createFromJson.
    bool readHeader(const json& root) {
        auto it = root.find("skeleton");
        if (it == root.end() || !it->is_object()) {
            return true;
        }
        std::string version = text(*it, "spine");
        // The first character decides: "4.1" is read as newer, while "3.8" or a missing version is
        // read as older.
        newer = !version.empty() && version[0] >= '4' && version[0] <= '9';
        data.m_width = number(*it, "width", 0);
        data.m_height = number(*it, "height", 0);
        return true;
    }

    // Needs at least one bone. The first is the root, and every other bone must name a parent that
    // stands before it in the list.
    bool readBones(const json& root) {
        auto it = root.find("bones");
        if (it == root.end() || !it->is_array() || it->empty()) {
            return fail("no bones");
        }
        for (const json& b : *it) {
            // The key is checked before b["name"] is used, because indexing a const object with a
            // missing key is undefined in this library.
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
                return fail("a bone without a name");
            }
            BoneData bone;
            bone.name = b["name"].get<std::string>();
            if (b.contains("parent")) {
                std::string parent = text(b, "parent");
                // The bone itself has not been added yet, so naming itself or a later bone finds
                // nothing. Each parent index is therefore smaller than its child's, which rules
                // out cycles and lets world matrices be computed in list order.
                bone.parent = data.findBoneIndex(parent);
                if (bone.parent < 0) {
                    return fail("bone \"" + bone.name + "\": parent \"" + parent + "\" is not an earlier bone");
                }
            } else if (!data.m_bones.empty()) {
                return fail("bone \"" + bone.name + "\" has no parent; only the first bone is the root");
            }
            bone.length = number(b, "length", 0) * scale;
            bone.x = number(b, "x", 0) * scale;
            bone.y = number(b, "y", 0) * scale;
            bone.rotation = number(b, "rotation", 0);
            bone.scaleX = number(b, "scaleX", 1);
            bone.scaleY = number(b, "scaleY", 1);
            bone.shearX = number(b, "shearX", 0);
            bone.shearY = number(b, "shearY", 0);
            data.m_bones.push_back(std::move(bone));
        }
        return true;
    }

    // A file without slots is valid. List order is kept, as it is the setup draw order and the
    // slot index that skins and timelines refer to. Needs the bones to be read already.
    bool readSlots(const json& root) {
        auto it = root.find("slots");
        if (it == root.end()) {
            return true;
        }
        if (!it->is_array()) {
            return fail("\"slots\" is not a list");
        }
        for (const json& s : *it) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                return fail("a slot without a name");
            }
            SlotData slot;
            slot.name = s["name"].get<std::string>();
            std::string bone = text(s, "bone");
            slot.bone = data.findBoneIndex(bone);
            if (slot.bone < 0) {
                return fail("slot \"" + slot.name + "\": no bone \"" + bone + "\"");
            }
            if (!color(s, "color", slot.color)) {
                return false;
            }
            // Not checked against any skin, since the skins are read later; a slot without the key
            // gets an empty name and shows nothing.
            slot.attachmentName = text(s, "attachment");
            std::string blend = text(s, "blend", "normal");
            // An unknown blend name falls back to Normal and does not fail the load.
            slot.blend = blend == "additive"   ? BlendMode::Additive
                         : blend == "multiply" ? BlendMode::Multiply
                         : blend == "screen"   ? BlendMode::Screen
                                               : BlendMode::Normal;
            data.m_slots.push_back(std::move(slot));
        }
        return true;
    }

    // Appends to `out`, so callers pass an empty vector. A missing key and a value that is not a
    // list give the same message, and a single non-number rejects the mesh.
    bool readFloats(const json& obj, const char* key, std::vector<float>& out) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_array()) {
            return fail(std::string("mesh without \"") + key + "\"");
        }
        out.reserve(it->size());
        for (const json& v : *it) {
            if (!v.is_number()) {
                return fail(std::string("mesh \"") + key + "\" holds a non-number");
            }
            out.push_back(v.get<float>());
        }
        return true;
    }

    // Null has two meanings: with `error` still empty the type is one that is skipped, and with
    // `error` set the load has failed. Callers must look at `error` to tell them apart.
    std::unique_ptr<Attachment> readAttachment(const std::string& name, const json& a, int slot) {
        std::string type = text(a, "type", "region");
        if (type != "region" && type != "mesh") {
            // Bounding boxes, paths, points, clipping and linked meshes draw nothing here.
            return nullptr;
        }
        // The region name is "path" if given, then "name", then the entry's own key. The
        // attachment itself keeps the key as its name, whichever region it draws.
        std::string path = text(a, "path", text(a, "name", name));
        const AtlasRegion* region = atlas.findRegion(path);
        if (region == nullptr) {
            fail("attachment \"" + name + "\": the atlas has no region \"" + path + "\"");
            return nullptr;
        }
        Color4F tint;
        if (!color(a, "color", tint)) {
            return nullptr;
        }
        if (type == "region") {
            RegionAttachment::Setup setup;
            setup.x = number(a, "x", 0) * scale;
            setup.y = number(a, "y", 0) * scale;
            setup.rotation = number(a, "rotation", 0);
            setup.scaleX = number(a, "scaleX", 1);
            setup.scaleY = number(a, "scaleY", 1);
            // Without a size in the file the region's original size is used, and both are scaled:
            // 128 at scale 0.5 gives 64.
            setup.width = number(a, "width", static_cast<float>(region->originalWidth)) * scale;
            setup.height = number(a, "height", static_cast<float>(region->originalHeight)) * scale;
            return std::make_unique<RegionAttachment>(name, region, tint, setup);
        }

        std::vector<float> uvs;
        std::vector<float> vertices;
        // Indices are read as floats so that readFloats can serve all three lists. Nothing is
        // lost, since a float holds whole numbers exactly far beyond the 16-bit range.
        std::vector<float> triangleValues;
        if (!readFloats(a, "uvs", uvs) || !readFloats(a, "vertices", vertices) ||
            !readFloats(a, "triangles", triangleValues)) {
            return nullptr;
        }
        size_t vertexCount = uvs.size() / 2;
        // Uvs come in pairs, one pair per vertex. The upper limit keeps every vertex index within
        // the 16 bits that the triangles use.
        if (uvs.size() % 2 != 0 || vertexCount == 0 || vertexCount > std::numeric_limits<uint16_t>::max()) {
            fail("mesh \"" + name + "\": bad uvs");
            return nullptr;
        }
        std::vector<uint16_t> triangles;
        if (triangleValues.size() % 3 != 0) {
            fail("mesh \"" + name + "\": triangles are not in threes");
            return nullptr;
        }
        for (float t : triangleValues) {
            // Tested before the cast below, because converting a negative or too large float to
            // uint16_t is undefined.
            if (t < 0 || t >= static_cast<float>(vertexCount)) {
                fail("mesh \"" + name + "\": a triangle names a missing vertex");
                return nullptr;
            }
            triangles.push_back(static_cast<uint16_t>(t));
        }
        // Plain vertices have one x, y pair per uv pair, so equal lengths mean unweighted. Four
        // vertices have 8 uvs: plain vertices are 8 numbers as well, but with one bone each they
        // are 4 * (1 + 4) = 20.
        bool weighted = vertices.size() != uvs.size();
        if (!weighted) {
            for (float& v : vertices) {
                v *= scale;
            }
        } else {
            // Per vertex: bone count, then (bone, x, y, weight) for each bone.
            size_t i = 0;
            for (size_t v = 0; v < vertexCount; ++v) {
                if (i >= vertices.size()) {
                    fail("mesh \"" + name + "\": weighted vertices end early");
                    return nullptr;
                }
                float count = vertices[i++];
                // The count is bounded by the number of bones before it is cast, and then all its
                // entries must fit in what is left: a count of 2 needs 8 more numbers. The loop
                // below can then index without further checks.
                if (count < 0 || count > static_cast<float>(data.m_bones.size()) ||
                    i + static_cast<size_t>(count) * 4 > vertices.size()) {
                    fail("mesh \"" + name + "\": bad weighted vertex");
                    return nullptr;
                }
                for (size_t k = 0; k < static_cast<size_t>(count); ++k, i += 4) {
                    float bone = vertices[i];
                    // Checked here once, so that code computing vertices can use the index as it
                    // stands.
                    if (bone < 0 || bone >= static_cast<float>(data.m_bones.size())) {
                        fail("mesh \"" + name + "\": a weight names a missing bone");
                        return nullptr;
                    }
                    // Only x and y, at i + 1 and i + 2, are lengths. The bone index at i and the
                    // weight at i + 3 must stay unscaled.
                    vertices[i + 1] *= scale;
                    vertices[i + 2] *= scale;
                }
            }
            // Numbers left over mean that the list was not laid out for this many vertices, so the
            // values read so far cannot be relied on.
            if (i != vertices.size()) {
                fail("mesh \"" + name + "\": vertices do not match uvs");
                return nullptr;
            }
        }
        (void)slot;
        return std::make_unique<MeshAttachment>(name, region, tint, std::move(uvs), std::move(triangles),
                                                std::move(vertices), weighted);
    }

    bool readSkin(const std::string& skinName, const json& slots) {
        if (!slots.is_object()) {
            return fail("skin \"" + skinName + "\" is not an object");
        }
        // Filled as a local and added to the data only when all its slots have been read.
        Skin skin(skinName);
        for (const auto& [slotName, attachments] : slots.items()) {
            // Attachments are stored by slot index, so the slots must be read before the skins. An
            // unknown slot name fails the load.
            int slot = data.findSlotIndex(slotName);
            if (slot < 0) {
                return fail("skin \"" + skinName + "\": no slot \"" + slotName + "\"");
            }
            if (!attachments.is_object()) {
                return fail("skin \"" + skinName + "\": slot \"" + slotName + "\" is not an object");
            }
            for (const auto& [name, a] : attachments.items()) {
                if (!a.is_object()) {
                    return fail("attachment \"" + name + "\" is not an object");
                }
                std::unique_ptr<Attachment> attachment = readAttachment(name, a, slot);
                // Tests the error and not the pointer: a skipped type also gives null, and it must
                // not stop the skin.
                if (!error.empty()) {
                    return false;
                }
                if (attachment) {
                    skin.addAttachment(slot, std::move(attachment));
                }
            }
        }
        data.m_skins.push_back(std::move(skin));
        return true;
    }

    // Accepts both layouts: a list of objects with "name" and "attachments", or one object that
    // maps skin names to their slots. A file without skins is valid.
    bool readSkins(const json& root) {
        auto it = root.find("skins");
        if (it == root.end()) {
            return true;
        }
        if (it->is_array()) {
            for (const json& s : *it) {
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                    return fail("a skin without a name");
                }
                // Stands in for a missing "attachments" key, so such a skin is added empty and can
                // still be found by name.
                json empty = json::object();
                auto attachments = s.find("attachments");
                if (!readSkin(s["name"].get<std::string>(), attachments == s.end() ? empty : *attachments)) {
                    return false;
                }
            }
        } else if (it->is_object()) {
            for (const auto& [name, slots] : it->items()) {
                if (!readSkin(name, slots)) {
                    return false;
                }
            }
        } else {
            return fail("\"skins\" is neither a list nor an object");
        }
        // Looked up after the last skin is added, so that the pointer refers to the finished list.
        // Null when no skin has that name.
        data.m_defaultSkin = data.findSkin("default");
        return true;
    }

    // Fills `out` (one curve per value) for the step from key `k` to `next`.
    bool readCurve(const json& key, const json* next, size_t values, const float* from, const float* to, float t0,
                   std::vector<Curve>& out) {
        // One curve per value, each left at its default unless the key says otherwise. The last
        // key has no step after it, so its "curve" is ignored, and a string other than "stepped"
        // changes nothing.
        std::vector<Curve> curves(values);
        auto it = key.find("curve");
        if (it != key.end() && next != nullptr) {
            if (it->is_string()) {
                if (it->get_ref<const std::string&>() == "stepped") {
                    for (Curve& c : curves) {
                        c.type = Curve::Type::Stepped;
                    }
                }
            } else if (newer && it->is_array()) {
                float t1 = number(*next, "time", 0);
                // Each value has its own four numbers, the set for value v starting at v * 4. A
                // colour key needs 16, with green at 4 to 7.
                if (it->size() < values * 4) {
                    return fail("a curve with too few control points");
                }
                for (size_t v = 0; v < values; ++v) {
                    float p[4];
                    for (size_t j = 0; j < 4; ++j) {
                        const json& n = (*it)[v * 4 + j];
                        if (!n.is_number()) {
                            return fail("a curve control point is not a number");
                        }
                        p[j] = n.get<float>();
                    }
                    float span = t1 - t0;
                    float range = to[v] - from[v];
                    // A step without duration or without change would divide by zero below. The
                    // value keeps its default curve, which is enough because there is nothing to
                    // ease.
                    if (span <= 0 || range == 0) {
                        continue;
                    }
                    // Turns time and value units into fractions of the step. For a step from time
                    // 1 to 3, a control time of 1.5 gives 0.25; for values from 10 to 30, a
                    // control value of 15 also gives 0.25.
                    curves[v] = {Curve::Type::Bezier, (p[0] - t0) / span, (p[1] - from[v]) / range, (p[2] - t0) / span,
                                 (p[3] - from[v]) / range};
                }
            } else {
                float p[4] = {0, 0, 1, 1};
                if (it->is_array()) {
                    if (it->size() < 4) {
                        return fail("a curve with too few control points");
                    }
                    for (size_t j = 0; j < 4; ++j) {
                        if (!(*it)[j].is_number()) {
                            return fail("a curve control point is not a number");
                        }
                        p[j] = (*it)[j].get<float>();
                    }
                } else if (it->is_number()) {
                    // In this spelling "curve" is itself the first control number and the other
                    // three are separate keys beside it, with defaults 0, 1 and 1.
                    p[0] = it->get<float>();
                    p[1] = number(key, "c2", 0);
                    p[2] = number(key, "c3", 1);
                    p[3] = number(key, "c4", 1);
                } else {
                    return fail("a curve that is neither \"stepped\" nor control points");
                }
                // The older form has one set of fractions per key, so all values of the key share
                // it.
                for (Curve& c : curves) {
                    c = {Curve::Type::Bezier, p[0], p[1], p[2], p[3]};
                }
            }
        }
        // Only x is limited. Control y may lie outside 0..1, which lets a value overshoot its
        // target and come back.
        for (Curve& c : curves) {
            // Control x outside 0..1 would make time run backwards within a step.
            c.cx1 = std::clamp(c.cx1, 0.0f, 1.0f);
            c.cx2 = std::clamp(c.cx2, 0.0f, 1.0f);
            // Appended for every key, the last one included, so the curve for value v of key k is
            // at k * values + v.
            out.push_back(c);
        }
        return true;
    }

    // Appends one time per key and checks that they do not decrease. Equal times are allowed and
    // make a step of no length, which readCurve handles.
    bool readKeyTimes(const json& keys, const std::string& what, std::vector<float>& times) {
        if (!keys.is_array()) {
            return fail(what + " is not a list of keys");
        }
        // Minus infinity lets the first key have any time.
        float last = -std::numeric_limits<float>::infinity();
        for (const json& k : keys) {
            if (!k.is_object()) {
                return fail(what + " holds a key that is not an object");
            }
            // A missing time counts as 0, so it suits a first key but fails after a key with a
            // positive time.
            float t = number(k, "time", 0);
            if (t < last) {
                return fail(what + ": key times go backwards");
            }
            last = t;
            times.push_back(t);
        }
        return true;
    }

    // Builds one timeline with a time, a value and two curves per key. Kinds that are not played
    // return true, so they are left out without failing the load.
    bool readBoneTimeline(Animation& animation, int bone, const std::string& kind, const json& keys) {
        BoneTimeline tl;
        tl.bone = bone;
        std::string what = "animation \"" + animation.getName() + "\" " + kind;
        float def = 0;
        float valueScale = 1;
        if (kind == "rotate") {
            tl.kind = BoneTimeline::Kind::Rotate;
            // Older files need the shorter way round between two rotate keys; newer ones are
            // marked to go by the plain values.
            tl.shortestRotation = !newer;
        } else if (kind == "translate") {
            tl.kind = BoneTimeline::Kind::Translate;
            valueScale = scale;
        } else if (kind == "scale") {
            tl.kind = BoneTimeline::Kind::Scale;
            // A scale key without x or y means 1, no change, where a translate key without them
            // means 0.
            def = 1;
        } else {
            return true; // shear and split-axis timelines are not played
        }
        if (!readKeyTimes(keys, what, tl.times)) {
            return false;
        }
        std::vector<Vec2> raw;
        for (const json& k : keys) {
            if (tl.kind == BoneTimeline::Kind::Rotate) {
                // Tries the newer key first and then the older one, so either spelling works
                // whatever the version says.
                raw.emplace_back(number(k, "value", number(k, "angle", 0)), 0.0f);
            } else {
                raw.emplace_back(number(k, "x", def), number(k, "y", def));
            }
        }
        size_t values = tl.kind == BoneTimeline::Kind::Rotate ? 1 : 2;
        for (size_t i = 0; i < raw.size(); ++i) {
            const json* next = i + 1 < raw.size() ? &keys[i + 1] : nullptr;
            // The last key has no target, so it stands for its own; readCurve receives a null
            // `next` and ignores the curve.
            const Vec2& to = next != nullptr ? raw[i + 1] : raw[i];
            // The unscaled values are passed because control points in the file are unscaled too.
            // Scaling just one side would give wrong fractions.
            float fromV[2] = {raw[i].x, raw[i].y};
            float toV[2] = {to.x, to.y};
            if (!readCurve(keys[i], next, values, fromV, toV, tl.times[i], tl.curves)) {
                return false;
            }
            // Rotation has one value, but its curve is stored twice so that each key of any bone
            // timeline takes up two places, and key i starts at i * 2.
            if (values == 1) {
                tl.curves.push_back(tl.curves.back());
            }
            // Scaling happens here, after the curve is worked out: a translate of 40 at scale 0.5
            // is stored as 20. For rotate and scale the factor is 1.
            tl.values.push_back(raw[i] * valueScale);
        }
        // An empty key list is dropped, so each stored timeline has at least one key.
        if (!tl.times.empty()) {
            animation.boneTimelines.push_back(std::move(tl));
        }
        return true;
    }

    // Reads attachment changes and colours; other kinds are passed over without looking at their
    // keys.
    bool readSlotTimelines(Animation& animation, int slot, const json& timelines) {
        for (const auto& [kind, keys] : timelines.items()) {
            std::string what = "animation \"" + animation.getName() + "\" slot " + kind;
            if (kind == "attachment") {
                AttachmentTimeline tl;
                tl.slot = slot;
                if (!readKeyTimes(keys, what, tl.times)) {
                    return false;
                }
                for (const json& k : keys) {
                    auto name = k.find("name");
                    if (name != k.end() && name->is_string()) {
                        tl.names.emplace_back(name->get<std::string>());
                    } else {
                        // A key with no name, or with null for it, is kept as an empty optional.
                        // It must not be left out, since names and times are matched by position.
                        tl.names.emplace_back(std::nullopt);
                    }
                }
                if (!tl.times.empty()) {
                    animation.attachmentTimelines.push_back(std::move(tl));
                }
            } else if (kind == "color" || kind == "rgba") {
                ColorTimeline tl;
                tl.slot = slot;
                if (!readKeyTimes(keys, what, tl.times)) {
                    return false;
                }
                // All colours are read before any curve, because a curve needs the colour of the
                // key after it as its target.
                for (const json& k : keys) {
                    Color4F c;
                    if (!color(k, "color", c)) {
                        return false;
                    }
                    tl.colors.push_back(c);
                }
                for (size_t i = 0; i < tl.colors.size(); ++i) {
                    const json* next = i + 1 < tl.colors.size() ? &keys[i + 1] : nullptr;
                    const Color4F& a = tl.colors[i];
                    const Color4F& b = next != nullptr ? tl.colors[i + 1] : a;
                    float from[4] = {a.r, a.g, a.b, a.a};
                    float to[4] = {b.r, b.g, b.b, b.a};
                    // Four values per key, so four curves are added in the order r, g, b, a.
                    if (!readCurve(keys[i], next, 4, from, to, tl.times[i], tl.curves)) {
                        return false;
                    }
                }
                if (!tl.times.empty()) {
                    animation.colorTimelines.push_back(std::move(tl));
                }
            }
        }
        return true;
    }

    // The last key of any timeline, played or not (events, draw order and deforms count for the length).
    static float lastKeyTime(const json& value) {
        // Walks the whole animation and takes the largest "time" found at any depth. Starting at 0
        // keeps the length from being negative. If the last rotate key is at 1.0 and an event is
        // at 1.5, the length is 1.5.
        float last = 0;
        if (value.is_object()) {
            auto t = value.find("time");
            if (t != value.end() && t->is_number()) {
                last = t->get<float>();
            }
            for (const auto& [key, child] : value.items()) {
                if (child.is_structured()) {
                    last = std::max(last, lastKeyTime(child));
                }
            }
        } else if (value.is_array()) {
            for (const json& child : value) {
                if (child.is_structured()) {
                    last = std::max(last, lastKeyTime(child));
                }
            }
        }
        return last;
    }

    // Needs bones and slots, because timelines store their indices; a name that is not found fails
    // the load. A file without animations is valid.
    bool readAnimations(const json& root) {
        auto it = root.find("animations");
        if (it == root.end()) {
            return true;
        }
        if (!it->is_object()) {
            return fail("\"animations\" is not an object");
        }
        for (const auto& [name, a] : it->items()) {
            if (!a.is_object()) {
                return fail("animation \"" + name + "\" is not an object");
            }
            // The length comes from the raw JSON, before any timeline is read, so kinds that are
            // skipped below still count towards it.
            auto animation = std::make_unique<Animation>(name, lastKeyTime(a));
            // An animation may lack "bones" or "slots", or have something other than an object
            // there; that part is then passed over.
            if (auto bones = a.find("bones"); bones != a.end() && bones->is_object()) {
                for (const auto& [boneName, timelines] : bones->items()) {
                    int bone = data.findBoneIndex(boneName);
                    if (bone < 0) {
                        return fail("animation \"" + name + "\": no bone \"" + boneName + "\"");
                    }
                    if (!timelines.is_object()) {
                        return fail("animation \"" + name + "\": bone \"" + boneName + "\" is not an object");
                    }
                    for (const auto& [kind, keys] : timelines.items()) {
                        if (!readBoneTimeline(*animation, bone, kind, keys)) {
                            return false;
                        }
                    }
                }
            }
            if (auto slots = a.find("slots"); slots != a.end() && slots->is_object()) {
                for (const auto& [slotName, timelines] : slots->items()) {
                    int slot = data.findSlotIndex(slotName);
                    if (slot < 0) {
                        return fail("animation \"" + name + "\": no slot \"" + slotName + "\"");
                    }
                    if (!timelines.is_object()) {
                        return fail("animation \"" + name + "\": slot \"" + slotName + "\" is not an object");
                    }
                    if (!readSlotTimelines(*animation, slot, timelines)) {
                        return false;
                    }
                }
            }
            data.m_animations.push_back(std::move(animation));
        }
        return true;
    }
};

// Returns complete data or null. On null the reason goes to `error` if the caller gave one; on
// success `error` is not touched.
std::shared_ptr<SkeletonData> SkeletonData::createFromJson(const std::string& text, std::shared_ptr<Atlas> atlas,
                                                           float scale, std::string* error) {
    // Returns a null pointer, so each failure can record its reason and leave in one statement.
    auto setError = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    if (!atlas) {
        return setError("no atlas");
    }
    // With false as the last argument, bad text gives a discarded value and no parse exception,
    // which the next test catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return setError("not a JSON object");
    }
    std::shared_ptr<SkeletonData> data(new SkeletonData());
    // The attachments are built with pointers to regions found in this atlas, so the data holds on
    // to it. It must be stored before the reader is made, which takes a reference to it.
    data->m_atlas = std::move(atlas);
    SkeletonJsonReader reader{*data, *data->m_atlas, scale, false, {}};
    // The order matters: the header sets the format, slots and mesh weights need the bones, skins
    // need the slots, and animations need both. The chain stops at the first step that fails.
    bool ok = reader.readHeader(root) && reader.readBones(root) && reader.readSlots(root) && reader.readSkins(root) &&
              reader.readAnimations(root);
    if (!ok) {
        return setError(reader.error);
    }
    return data;
}

} // namespace engine::skeletal
