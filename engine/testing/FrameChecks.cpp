/*
 * Looks for layout faults a player would notice, by comparing the boxes, pictures and pixels of a
 * node tree with each other. The constructor flattens the tree into draw order, and the label
 * checks share one list of readable labels that is built on first use and then kept. So drawnAbove
 * has to come before the first of those checks, and the tree must stay alive and unchanged while
 * the inspector is in use. Decoded picture files are also kept, by path, for the opacity and
 * nine-slice checks. The checks that sample the rendered frame return nothing when there is no
 * frame.
 */
#include "engine/testing/FrameChecks.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine::testing {
namespace {

// Boxes that merely touch, or overlap by antialiasing, are not a fault a player sees.
constexpr float kSlack = 1.0f;

// Every argument arrives as a double, so patterns may use only floating-point conversions; that is
// why counts are printed with %.0f. Arguments the pattern does not use are ignored, and text
// beyond 159 characters is cut off.
std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

std::string boxText(const Rect& r) {
    return format("(%.1f, %.1f, %.1f x %.1f)", r.getMinX(), r.getMinY(), r.size.width, r.size.height);
}

Rect worldRectOf(const Node* node, const Rect& local) {
    return node->getNodeToWorldTransform().apply(local);
}

// True for an empty string too, as all_of holds over no characters.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// Turns an 8-bit sRGB channel into linear light, from 0 for 0 to 1 for 255, because luminance may
// only be summed from linear values.
float channel(uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Color3B c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, the largest
// ratio, and equal luminances give 1.
float ratioOf(float l1, float l2) { return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f); }

// The walk starts at the parent, so a node does not count as its own ancestor.
bool isAncestor(const Node* maybe, const Node* of) {
    for (const Node* n = of->getParent(); n != nullptr; n = n->getParent()) {
        if (n == maybe) {
            return true;
        }
    }
    return false;
}

// Scales each channel by the tint and rounds down: 200 under a tint of 128 gives 200 * 128 / 255 =
// 100. The products are computed as int, so they do not overflow a byte. Alpha is dropped.
Color3B tinted(Color4B colour, Color3B tint) {
    return {static_cast<uint8_t>(colour.r * tint.r / 255), static_cast<uint8_t>(colour.g * tint.g / 255),
            static_cast<uint8_t>(colour.b * tint.b / 255)};
}

/// The frame's pixels as world-point samples: `each(world point, pixel)` for the pixel centres inside `area`.
template <typename F>
void forPixels(const Image* frame, const AffineTransform& worldToFrame, const Rect& area, F&& each) {
    const Rect px = worldToFrame.apply(area);
    const AffineTransform frameToWorld = worldToFrame.inverse();
    // The bounds are widened to whole pixels and then held inside the frame, so an area partly or
    // wholly off the frame yields fewer samples or none and getPixel stays in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(px.getMinX())));
    const int x1 = std::min(frame->getWidth(), static_cast<int>(std::ceil(px.getMaxX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(px.getMinY())));
    const int y1 = std::min(frame->getHeight(), static_cast<int>(std::ceil(px.getMaxY())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 world = frameToWorld.apply(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // Frame coordinates count y upwards while the image's rows count from the top, hence
            // the flip: in a frame 100 pixels high, y = 0 reads row 99.
            each(world, frame->getPixel(x, frame->getHeight() - 1 - y));
        }
    }
}

} // namespace

FrameInspector::FrameInspector(Node* root, const Image* frame, const AffineTransform& worldToFrame,
                               const Rect& visibleArea)
    : m_root(root), m_frame(frame), m_worldToFrame(worldToFrame), m_visible(visibleArea) {
    // The order is taken once, here; nodes added or moved later are not seen. With a null root the
    // list stays empty and the tree checks find nothing.
    if (m_root != nullptr) {
        collectInDrawOrder(m_root, m_drawOrder);
    }
}

FrameInspector::~FrameInspector() = default;

// Keeps the nodes of the whole scene that are drawn after the last node of the inspected tree. If
// the scene draws A, B, C, D and the tree ends with C, only D is kept. readables() looks among
// them for dimming layers, and since its result is not rebuilt, a later call here has no effect on
// it.
void FrameInspector::drawnAbove(Node* scene) {
    m_above.clear();
    if (scene == nullptr || m_drawOrder.empty()) {
        return;
    }
    std::vector<Node*> order;
    collectInDrawOrder(scene, order);
    // When the tree's last node is not part of this scene, the list stays empty.
    const auto last = std::find(order.begin(), order.end(), m_drawOrder.back());
    if (last != order.end()) {
        m_above.assign(last + 1, order.end());
    }
}

// A hidden ancestor hides the node. The displayed opacity must also exceed 64 of 255, so something
// about a quarter opaque or fainter counts as not shown. The node must not be null.
bool FrameInspector::isShown(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return node->getDisplayedOpacity() > 64;
}

std::string FrameInspector::describe(const Node* node) {
    if (node == nullptr) {
        return "(none)";
    }
    if (!node->getName().empty()) {
        return node->getName();
    }
    std::string kind = dynamic_cast<const Label*>(node)            ? "Label"
                       : dynamic_cast<const Scale9Sprite*>(node)   ? "Scale9Sprite"
                       : dynamic_cast<const Sprite*>(node)         ? "Sprite"
                       : dynamic_cast<const ui::Widget*>(node)     ? "Widget"
                                                                   : "Node";
    // A node without a name is reported by its kind under the nearest named ancestor, so an
    // unnamed label somewhere inside "dialog" becomes "dialog/Label".
    for (const Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
        if (!n->getName().empty()) {
            return n->getName() + "/" + kind;
        }
    }
    return kind;
}

// Measures the glyphs themselves, not the label's content size, which may be larger or smaller
// than the ink. The union is formed in the label's own space and then taken to world space; a
// label without visible glyphs gives an empty rectangle.
Rect FrameInspector::drawnBox(Label* label) {
    const std::vector<Label::Quad>& quads = label->getQuads();
    Rect box;
    bool any = false;
    for (const Label::Quad& quad : quads) {
        if (quad.rect.size.width <= 0 || quad.rect.size.height <= 0) {
            continue;
        }
        // The first quad replaces the default rectangle instead of joining it, which would
        // otherwise stretch the box to the label's origin.
        box = any ? box.unionWithRect(quad.rect) : quad.rect;
        any = true;
    }
    return any ? worldRectOf(label, box) : Rect();
}

Rect FrameInspector::worldBox(Node* node) {
    if (auto* label = dynamic_cast<Label*>(node)) {
        return drawnBox(label);
    }
    return worldRectOf(node, Rect(Vec2(), node->getContentSize()));
}

float FrameInspector::contrast(Color3B a, Color3B b) { return ratioOf(luminance(a), luminance(b)); }

const std::vector<FrameInspector::Readable>& FrameInspector::readables() {
    if (m_collected) {
        return m_readables;
    }
    // Set before the work, so that a tree with no readable label is not walked again at the next
    // call.
    m_collected = true;
    for (auto at = m_drawOrder.begin(); at != m_drawOrder.end(); ++at) {
        auto* label = dynamic_cast<Label*>(*at);
        // Text of nothing but spaces and line breaks has no ink to judge.
        if (label == nullptr || isBlank(label->getString()) || !isShown(label)) {
            continue;
        }
        const Rect box = drawnBox(label);
        if (box.size.width <= 0 || box.size.height <= 0) {
            continue;
        }
        // Under a dimming layer drawn later (a hint over the dialog) the text is meant to step back.
        const auto dims = [&](Node* n) {
            auto* layer = dynamic_cast<ColorLayer*>(n);
            // Between 65 and 249 a layer dims what lies below. From 250 up it is practically solid
            // and does not excuse the label.
            if (layer == nullptr || !isShown(layer) || layer->getDisplayedOpacity() >= 250) {
                return false;
            }
            // The layer must cover the whole text box; one that covers only part of it leaves the
            // label in the list.
            const Rect cover = worldBox(layer);
            return cover.getMinX() <= box.getMinX() && cover.getMaxX() >= box.getMaxX() &&
                   cover.getMinY() <= box.getMinY() && cover.getMaxY() >= box.getMaxY();
        };
        const bool dimmed =
            std::any_of(at + 1, m_drawOrder.end(), dims) || std::any_of(m_above.begin(), m_above.end(), dims);
        if (dimmed) {
            continue;
        }
        // What clipping parents cut is scrolled out of view, not clipped by mistake.
        Rect clip = m_visible;
        // Every clipping ancestor narrows the region further, so nested scroll areas leave only
        // what all of them let through. A stencil counts as its bounding box, whatever its shape.
        for (Node* n = label->getParent(); n != nullptr; n = n->getParent()) {
            if (auto* layout = dynamic_cast<ui::Layout*>(n); layout != nullptr && layout->isClippingEnabled()) {
                clip = clip.intersection(layout->getClippingRect());
            } else if (auto* clipping = dynamic_cast<ClippingNode*>(n);
                       clipping != nullptr && clipping->getStencil() != nullptr) {
                clip = clip.intersection(worldBox(clipping->getStencil()));
            }
        }
        // Less than one unit of the text left in either direction counts as scrolled away.
        if (!clip.intersectsRect(box) || box.intersection(clip).size.width < kSlack ||
            box.intersection(clip).size.height < kSlack) {
            continue;
        }
        // The full box is stored, not the visible part, so that the checks can still measure how
        // far the text sticks out.
        m_readables.push_back({label, box, clip});
    }
    return m_readables;
}

std::vector<FrameFinding> FrameInspector::clipped() {
    std::vector<FrameFinding> out;
    // Each side may stick out by the slack of one unit: a box from -0.8 to 100.9 still fits an
    // outer one from 0 to 100.
    auto within = [](const Rect& inner, const Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
               inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
    };
    for (const Readable& r : readables()) {
        // A clip that differs from the visible area means that some ancestor cuts the label, so
        // leaving the screen may just be scrolling. The panel test below still applies to such a
        // label.
        const bool scrolled = !(r.clip == m_visible);
        if (!scrolled && !within(r.box, m_visible)) {
            out.push_back({"clipped", describe(r.label), r.label->getString(),
                           "drawn box " + boxText(r.box) + " leaves the visible area " + boxText(m_visible)});
            // One finding per label is enough; text off the screen is not tested against its panel
            // as well.
            continue;
        }
        // The nearest panel, or picture or widget the label sits on, must hold all of it. A picture or widget
        // that only carries the label beside it (an amount under an icon, a caption below a button) does not.
        const Vec2 centre(r.box.getMidX(), r.box.getMidY());
        for (Node* n = r.label->getParent(); n != nullptr && n != m_root; n = n->getParent()) {
            const Size size = n->getContentSize();
            // Plain grouping nodes often have no size and so cannot hold text.
            if (size.width <= 0 || size.height <= 0) {
                continue;
            }
            const Rect box = worldBox(n);
            const bool panel = dynamic_cast<Scale9Sprite*>(n) != nullptr;
            // A scroll view is left out because its content is expected to run past its edges. The
            // centre test tells a label lying on a picture from one merely attached to it.
            const bool under = (dynamic_cast<Sprite*>(n) != nullptr ||
                                (dynamic_cast<ui::Widget*>(n) != nullptr && dynamic_cast<ui::ScrollView*>(n) == nullptr)) &&
                               box.containsPoint(centre);
            if (!panel && !under) {
                continue;
            }
            if (!within(r.box, box)) {
                out.push_back({"clipped", describe(r.label), r.label->getString(),
                               "drawn box " + boxText(r.box) + " leaves " + describe(n) + " " + boxText(box)});
            }
            // Only the nearest holder is tested, whether or not the text fits it; panels further
            // out are not looked at.
            break;
        }
    }
    return out;
}

// Tells whether the node paints a solid pixel at a world point. Where the picture cannot be looked
// up the answer is true, so the point counts as covered.
bool FrameInspector::opaqueAt(Node* node, Vec2 world) {
    if (auto* slice = dynamic_cast<Scale9Sprite*>(node)) {
        // A panel or button body: opaque inside, whatever its rounded corners leave out.
        const Size size = slice->getContentSize();
        // The margin is a tenth of the shorter side: a 200 x 60 panel has a margin of 6 and counts
        // as solid from 6 to 194 across and from 6 to 54 up.
        const float margin = std::min(size.width, size.height) * 0.1f;
        const Vec2 p = slice->convertToNodeSpace(world);
        return p.x >= margin && p.x <= size.width - margin && p.y >= margin && p.y <= size.height - margin;
    }
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite == nullptr || sprite->getTexture() == nullptr) {
        return false;
    }
    const Sprite::Quad quad = sprite->getLocalQuad();
    const Vec2 p = sprite->convertToNodeSpace(world);
    const Vec2 low = quad.corners[0].position;
    const Vec2 high = quad.corners[3].position;
    // Corner 0 is taken as the low corner and corner 3 as the high one. A quad without width or
    // height is rejected here, before the divisions below.
    if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y || high.x <= low.x || high.y <= low.y) {
        return false;
    }
    const float tx = (p.x - low.x) / (high.x - low.x);
    const float ty = (p.y - low.y) / (high.y - low.y);
    // Walks from corner 0 along the edges to corners 1 and 2. Because it follows the texture
    // coordinates of the corners, a flipped or turned region is read at the right place.
    const Vec2 uv = quad.corners[0].texCoord + (quad.corners[1].texCoord - quad.corners[0].texCoord) * tx +
                    (quad.corners[2].texCoord - quad.corners[0].texCoord) * ty;
    const std::string path = TextureCache::shared().getTextureFilePath(sprite->getTexture());
    if (path.empty()) {
        return true; // a texture made in memory: count its whole quad
    }
    // A reference into the map, so filling it stores the picture for later points; overlapping()
    // asks for hundreds of points per sprite, and each file should be decoded once.
    std::shared_ptr<Image>& picture = m_pictures[path];
    if (picture == nullptr) {
        picture = std::make_shared<Image>();
        if (!picture->initWithImageFile(path)) {
            return true;
        }
    }
    if (picture->getWidth() == 0) {
        return true;
    }
    // A coordinate of exactly 1 would land one past the last pixel: 1.0 * 256 gives 256, which is
    // clamped to 255.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(picture->getWidth())), 0, picture->getWidth() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(picture->getHeight())), 0, picture->getHeight() - 1);
    return picture->getPixel(x, y).a > 128;
}

std::vector<FrameFinding> FrameInspector::overlapping() {
    std::vector<FrameFinding> out;
    const std::vector<Readable>& labels = readables();
    for (size_t i = 0; i < labels.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a label with itself.
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Rect meet = labels[i].box.intersection(labels[j].box);
            if (!labels[i].box.intersectsRect(labels[j].box) || meet.size.width <= kSlack ||
                meet.size.height <= kSlack) {
                continue;
            }
            // A copy of the same text drawn a little offset is a drop shadow, not two texts.
            const bool shadow = labels[i].label->getString() == labels[j].label->getString() &&
                                meet.size.width * meet.size.height >
                                    0.7f * labels[i].box.size.width * labels[i].box.size.height;
            // Two equal texts of 100 x 20 set 2 units apart both ways share 98 x 18 = 1764, more
            // than 0.7 * 2000 = 1400, and pass as a shadow. Equal texts that overlap less are
            // reported.
            if (shadow) {
                continue;
            }
            out.push_back({"overlap", describe(labels[i].label) + " & " + describe(labels[j].label),
                           labels[i].label->getString() + " & " + labels[j].label->getString(),
                           "drawn boxes " + boxText(labels[i].box) + " and " + boxText(labels[j].box) + " meet"});
        }
    }
    // An opaque picture drawn later over a label hides it; an icon drawn under it (smaller than the text, so
    // not the panel the text sits on) shows through it.
    for (const Readable& r : labels) {
        // The label's place in the draw order divides the nodes painted before it from those
        // painted after it.
        const auto at = std::find(m_drawOrder.begin(), m_drawOrder.end(), r.label);
        for (auto it = m_drawOrder.begin(); it != m_drawOrder.end(); ++it) {
            Node* above = *it;
            const bool picture = dynamic_cast<Sprite*>(above) != nullptr || dynamic_cast<Scale9Sprite*>(above) != nullptr;
            // A glint sweeping past or rays turning behind a title move on: one frame cannot call them a fault.
            if (it == at || !picture || isAncestor(above, r.label) || !isShown(above) ||
                above->getDisplayedOpacity() < 128 || above->getNumberOfRunningActions() > 0) {
                continue;
            }
            const Rect spriteBox = worldBox(above);
            // Less than twice the text's area makes a sprite an icon. For text of 100 x 20 the
            // limit is 4000, so a 60 x 60 sprite (3600) is one and an 80 x 80 sprite (6400) is a
            // background.
            const bool icon = dynamic_cast<Sprite*>(above) != nullptr &&
                              spriteBox.size.width * spriteBox.size.height < 2 * r.box.size.width * r.box.size.height;
            // Of the nodes drawn before the label only icons matter; larger pictures and
            // nine-slices are what text is normally placed on.
            if (it < at && !icon) {
                continue;
            }
            if (!spriteBox.intersectsRect(r.box)) {
                continue;
            }
            const Rect meet = spriteBox.intersection(r.box);
            int samples = 0;
            int covered = 0;
            // The grid has about eight points across the shorter side and is never finer than one
            // unit. A 100 x 20 box gets a step of 2.5, which makes 40 x 8 = 320 samples.
            const float step = std::max(1.0f, std::min(r.box.size.width, r.box.size.height) / 8);
            for (float y = r.box.getMinY() + step / 2; y < r.box.getMaxY(); y += step) {
                for (float x = r.box.getMinX() + step / 2; x < r.box.getMaxX(); x += step) {
                    // Counted over the whole text box and not just the shared part, so the result
                    // is a share of the text.
                    ++samples;
                    if (meet.containsPoint({x, y}) && opaqueAt(above, {x, y})) {
                        ++covered;
                    }
                }
            }
            // Reports when more than one sample in 40, or 2.5%, is covered: of 320 samples, 8 pass
            // and 9 are reported. Multiplying avoids the rounding of an integer division.
            if (samples > 0 && covered * 40 > samples) {
                out.push_back({"covered", describe(r.label), r.label->getString(),
                               describe(above) + (it < at ? " drawn under " : " drawn over ") +
                                   format("%.0f%% of the text", 100.0 * covered / samples)});
            }
        }
    }
    return out;
}

std::vector<FrameFinding> FrameInspector::unreadable(float minRatio) {
    std::vector<FrameFinding> out;
    if (m_frame == nullptr) {
        return out;
    }
    for (const Readable& r : readables()) {
        Label* label = r.label;
        // A control that cannot be used yet (a greyed Submit) is faint on purpose.
        bool inactive = false;
        // A disabled widget anywhere above the label is enough, as the label may be nested deep
        // inside its button.
        for (const Node* n = label->getParent(); n != nullptr && !inactive; n = n->getParent()) {
            const auto* widget = dynamic_cast<const ui::Widget*>(n);
            inactive = widget != nullptr && !widget->isEnabled();
        }
        if (inactive) {
            continue;
        }
        // The ring just around the box, clipped to what is on screen of it.
        const float pad = std::max(3.0f, r.box.size.height * 0.15f);
        const Rect outer(r.box.origin - Vec2(pad, pad), Size(r.box.size.width + 2 * pad, r.box.size.height + 2 * pad));
        std::vector<float> ring;
        std::vector<float> inside;
        forPixels(m_frame, m_worldToFrame, outer.intersection(r.clip), [&](Vec2 world, Image::Rgba px) {
            const float l = luminance({px.r, px.g, px.b});
            (r.box.containsPoint(world) ? inside : ring).push_back(l);
        });
        // With no background pixels on screen there is nothing to compare the text with.
        if (ring.empty()) {
            continue;
        }
        // Puts the median in place without sorting the rest. A median keeps a few odd pixels, such
        // as a border or a neighbouring icon, from passing for the background.
        std::nth_element(ring.begin(), ring.begin() + static_cast<long>(ring.size() / 2), ring.end());
        const float around = ring[ring.size() / 2];
        float best = 0;
        if (label->getLabelType() == LabelType::BMFont || label->getLabelType() == LabelType::CharMap) {
            // The glyphs carry their own colours: judge the ink the frame shows inside the box.
            std::vector<float> far;
            for (float l : inside) {
                far.push_back(ratioOf(l, around));
            }
            if (!far.empty()) {
                std::sort(far.begin(), far.end());
                // Takes the value nine tenths of the way up, not the maximum, so a few stray
                // pixels cannot make faint text pass: with 200 pixels it is the one at index 180.
                best = far[far.size() * 9 / 10];
            }
        } else {
            // Here the colours set on the label are judged, not the pixels, since antialiasing
            // thins small text and would make its contrast look lower than it is.
            const Color3B tint = label->getDisplayedColor();
            best = ratioOf(luminance(tinted(label->getTextColor(), tint)), around);
            if (label->getOutlineSize() > 0) {
                // Either the fill or the outline is enough to make the letters stand out, so the
                // better of the two counts.
                best = std::max(best, ratioOf(luminance(tinted(label->getEffectColor(), tint)), around));
            }
        }
        if (best < minRatio) {
            out.push_back({"contrast", describe(label), label->getString(),
                           format("contrast %.2f:1 against the median around it (luminance %.3f)", best, around)});
        }
    }
    return out;
}

// Finds nine-slices whose stretched middle band takes in part of a rounded end. Such a band should
// have the same outline in every column (or row); where it does not, stretching turns the curve
// into visible steps.
std::vector<FrameFinding> FrameInspector::steppedNineSlices() {
    std::vector<FrameFinding> out;
    for (Node* node : m_drawOrder) {
        auto* slice = dynamic_cast<Scale9Sprite*>(node);
        // The scan below reads the frame's rectangle upright from the sheet, so rotated frames are
        // left out.
        if (slice == nullptr || !isShown(slice) || slice->getSpriteFrame() == nullptr ||
            slice->getSpriteFrame()->getTexture() == nullptr || slice->getSpriteFrame()->isRotated()) {
            continue;
        }
        SpriteFrame* frame = slice->getSpriteFrame();
        const std::string path = TextureCache::shared().getTextureFilePath(frame->getTexture());
        if (path.empty()) {
            continue;
        }
        // The same store as in opaqueAt, so a picture decoded by either check serves both.
        std::shared_ptr<Image>& picture = m_pictures[path];
        if (picture == nullptr) {
            picture = std::make_shared<Image>();
            (void)picture->initWithImageFile(path);
        }
        if (picture->getWidth() == 0) {
            continue;
        }
        const Rect rect = frame->getRect();
        Rect insets = slice->getCapInsets();
        // Insets that are empty or reach beyond the frame are replaced by the middle third: a 30 x
        // 30 frame gets the band from 10 to 20 both ways.
        if (insets.size.width <= 0 || insets.size.height <= 0 || insets.getMaxX() > rect.size.width ||
            insets.getMaxY() > rect.size.height) {
            insets = {rect.size.width / 3, rect.size.height / 3, rect.size.width / 3, rect.size.height / 3};
        }
        const Size content = slice->getContentSize();
        const int ox = static_cast<int>(rect.origin.x);
        const int oy = static_cast<int>(rect.origin.y);
        const int w = static_cast<int>(rect.size.width);
        const int h = static_cast<int>(rect.size.height);
        // Coordinates are relative to the frame; its origin on the sheet is added here.
        auto opaque = [&](int x, int y) { return picture->getPixel(ox + x, oy + y).a > 128; };
        // The opaque extent across the picture at one column (or row): where the stretched band repeats it.
        auto extent = [&](int at, bool column) {
            // Stays (-1, -1) for a line without opaque pixels. Only the outermost opaque pixels
            // are kept, so holes inside the shape go unnoticed.
            int first = -1;
            int last = -1;
            for (int i = 0; i < (column ? h : w); ++i) {
                if (column ? opaque(at, i) : opaque(i, at)) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            }
            return std::pair<int, int>(first, last);
        };
        auto bandSteps = [&](float from, float to, bool column) {
            const int a = static_cast<int>(std::ceil(from));
            const int b = static_cast<int>(std::floor(to)) - 1;
            if (b <= a) {
                return false;
            }
            const std::pair<int, int> ref = extent(a, column);
            for (int i = a + 1; i <= b; ++i) {
                const std::pair<int, int> e = extent(i, column);
                // Each line is compared with the first one, not with its neighbour, so a gentle
                // curve is caught once it has moved by two pixels. From a reference of 0..29, a
                // line of 1..28 passes and one of 2..27 is a step.
                if (std::abs(e.first - ref.first) > 1 || std::abs(e.second - ref.second) > 1) {
                    return true;
                }
            }
            return false;
        };
        // A direction that is not drawn larger than the picture is not stretched, so its band
        // cannot show steps.
        const bool wider = content.width > rect.size.width + kSlack;
        const bool taller = content.height > rect.size.height + kSlack;
        if (wider && bandSteps(insets.getMinX(), insets.getMaxX(), true)) {
            out.push_back({"nine-slice", describe(slice), "",
                           format("stretched columns %.0f..%.0f of a %.0f-pixel-wide picture cross its rounded end",
                                  insets.getMinX(), insets.getMaxX(), rect.size.width) +
                               " (" + path.substr(path.find_last_of('/') + 1) + ")"});
        }
        // Both directions are tested separately, so one slice can give two findings.
        if (taller && bandSteps(insets.getMinY(), insets.getMaxY(), false)) {
            out.push_back({"nine-slice", describe(slice), "",
                           format("stretched rows %.0f..%.0f of a %.0f-pixel-high picture cross its rounded end",
                                  insets.getMinY(), insets.getMaxY(), rect.size.height) +
                               " (" + path.substr(path.find_last_of('/') + 1) + ")"});
        }
    }
    return out;
}

std::vector<FrameFinding> FrameInspector::uncovered(Color3B clear) {
    std::vector<FrameFinding> out;
    if (m_frame == nullptr) {
        return out;
    }
    // A dimming layer over the clear colour scales it: keep the hue, allow any brightness above black.
    const float cr = clear.r;
    const float cg = clear.g;
    const float cb = clear.b;
    const float peak = std::max({cr, cg, cb});
    int count = 0;
    Rect where;
    forPixels(m_frame, m_worldToFrame, m_visible, [&](Vec2 world, Image::Rgba px) {
        const float top = std::max({float(px.r), float(px.g), float(px.b)});
        // Nearly black pixels are passed over, because so dark a colour has too little hue to
        // compare.
        if (top < 24) {
            return;
        }
        // Scales the clear colour to the pixel's brightness. With a clear colour of (200, 100,
        // 50), a pixel of (100, 50, 25) gives k = 0.5 and matches exactly; each channel may be off
        // by 6.
        const float k = top / peak;
        if (std::abs(px.r - cr * k) > 6 || std::abs(px.g - cg * k) > 6 || std::abs(px.b - cb * k) > 6) {
            return;
        }
        const Rect dot(world, Size(1, 1));
        where = count == 0 ? dot : where.unionWithRect(dot);
        ++count;
    });
    // All matching pixels make one finding, with a box around them; that box may also enclose
    // pixels that do not match.
    if (count > 0) {
        out.push_back({"uncovered", "(frame)", "",
                       format("%.0f pixels show the clear colour", count) + ", within " + boxText(where)});
    }
    return out;
}

namespace {

// A finding for each shown node whose world box `finding` speaks of.
template <typename Finding>
std::vector<FrameFinding> findingsOfShown(const std::vector<Node*>& nodes, Finding finding) {
    std::vector<FrameFinding> out;
    for (Node* node : nodes) {
        if (node == nullptr || !FrameInspector::isShown(node)) {
            continue;
        }
        // The callback decides by returning a finding or nullopt. Null and hidden nodes never
        // reach it, so it can use the node directly.
        if (std::optional<FrameFinding> found = finding(node, FrameInspector::worldBox(node))) {
            out.push_back(std::move(*found));
        }
    }
    return out;
}

} // namespace

std::vector<FrameFinding> FrameInspector::meeting(const std::vector<Node*>& nodes, const Rect& area,
                                                  const std::string& check) {
    return findingsOfShown(nodes, [&](Node* node, const Rect& box) -> std::optional<FrameFinding> {
        const Rect meet = box.intersection(area);
        // The overlap must be more than one unit in both directions, so boxes that only share an
        // edge do not count as meeting.
        if (!box.intersectsRect(area) || meet.size.width <= kSlack || meet.size.height <= kSlack) {
            return std::nullopt;
        }
        auto* label = dynamic_cast<Label*>(node);
        return FrameFinding{check, describe(node), label != nullptr ? label->getString() : "",
                            boxText(box) + " meets " + boxText(area)};
    });
}

std::vector<FrameFinding> FrameInspector::outside(const std::vector<Node*>& nodes, const Rect& area,
                                                  const std::string& check) {
    return findingsOfShown(nodes, [&](Node* node, const Rect& box) -> std::optional<FrameFinding> {
        // The tolerance is half a unit on each side, tighter than the slack used above: for an
        // area ending at 100, a box reaching 100.4 passes and one reaching 100.6 is reported.
        if (box.getMinX() >= area.getMinX() - 0.5f && box.getMaxX() <= area.getMaxX() + 0.5f &&
            box.getMinY() >= area.getMinY() - 0.5f && box.getMaxY() <= area.getMaxY() + 0.5f) {
            return std::nullopt;
        }
        return FrameFinding{check, describe(node), "", boxText(box) + " leaves " + boxText(area)};
    });
}

} // namespace engine::testing
