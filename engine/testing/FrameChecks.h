#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Label;
class Node;
} // namespace engine

namespace engine::testing {

/// One thing a player would notice in a frame: which check, the node (its id, or the nearest id above it
/// and its kind), the label's text when it is about a label, and what was measured.
struct FrameFinding {
    std::string check;
    std::string node;
    std::string text;
    std::string detail;
};

/// Looks at one rendered frame and the node tree that drew it, in world points. `root` is the part the
/// player is meant to read (the topmost dialog, else the scene); `frame` is the captured frame, and
/// `worldToFrame` maps world points to its pixels (y up), so the checks hold at any pixel scale.
/// Nodes are borrowed for the inspector's life; run it right after the frame is drawn.
class FrameInspector {
public:
    FrameInspector(Node* root, const Image* frame, const AffineTransform& worldToFrame, const Rect& visibleArea);
    ~FrameInspector();
    FrameInspector(const FrameInspector&) = delete;
    FrameInspector& operator=(const FrameInspector&) = delete;

    /// Takes in what `scene` draws after the root (a hint opened over the dialog): a dimming layer there
    /// puts the root's texts under it out of the checks, as one drawn inside the root does.
    void drawnAbove(Node* scene);

    /// A shown label whose drawn box leaves the visible area, or the panel (nine-slice), picture or widget it
    /// sits on (one holding its centre). What a clipping parent cuts away is scrolled out, not clipped.
    [[nodiscard]] std::vector<FrameFinding> clipped();
    /// Two shown labels whose drawn boxes overlap ("overlap"); a label under an opaque part of a picture or
    /// panel drawn after it, or over an icon drawn before it ("covered"). Pictures running actions (a glint
    /// sweeping past) are left out: one frame cannot judge them.
    [[nodiscard]] std::vector<FrameFinding> overlapping();
    /// A label whose colour (or outline) against the median of the pixels around its box is below `minRatio`;
    /// the captions of disabled widgets are left out.
    [[nodiscard]] std::vector<FrameFinding> unreadable(float minRatio = 3.0f);
    /// A stretched nine-slice whose middle band crosses a change of its picture's opaque outline.
    [[nodiscard]] std::vector<FrameFinding> steppedNineSlices();
    /// Pixels of the frame that show `clear` (the renderer's clear colour), also under a dimming layer.
    [[nodiscard]] std::vector<FrameFinding> uncovered(Color3B clear);

    /// Each node's drawn box (a label's glyphs, else its bounding box in world points) meeting `area`.
    [[nodiscard]] static std::vector<FrameFinding> meeting(const std::vector<Node*>& nodes, const Rect& area,
                                                           const std::string& check);
    /// Each node's drawn box not inside `area` (half a point of slack).
    [[nodiscard]] static std::vector<FrameFinding> outside(const std::vector<Node*>& nodes, const Rect& area,
                                                           const std::string& check);

    /// The union of a label's glyph quads in world points (empty for a label with no glyphs).
    [[nodiscard]] static Rect drawnBox(Label* label);
    /// A node's box in world points: a label's drawn box, else its bounding box.
    [[nodiscard]] static Rect worldBox(Node* node);
    /// Shown: it and every parent visible, and drawn at more than a quarter of full opacity.
    [[nodiscard]] static bool isShown(const Node* node);
    /// The node's id, or the nearest id above it with the node's kind ("panel/Label").
    [[nodiscard]] static std::string describe(const Node* node);
    /// The WCAG contrast ratio of two colours.
    [[nodiscard]] static float contrast(Color3B a, Color3B b);

private:
    struct Readable {
        Label* label;
        Rect box;
        Rect clip; // the area its clipping parents let through, or the visible area
    };
    const std::vector<Readable>& readables();
    [[nodiscard]] bool opaqueAt(Node* sprite, Vec2 world);

    Node* m_root;
    const Image* m_frame;
    AffineTransform m_worldToFrame;
    Rect m_visible;
    std::vector<Node*> m_drawOrder;
    std::vector<Node*> m_above; // what the scene draws after the root
    std::vector<Readable> m_readables;
    bool m_collected = false;
    std::map<std::string, std::shared_ptr<Image>> m_pictures;
};

} // namespace engine::testing
