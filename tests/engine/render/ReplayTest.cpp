// What the recording hands the backend: each draw call's triangles, in order, whatever path the replay
// takes (ranges of the stores as recorded, or copies once the order or the batch limit splits them).
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

/// Each call as the quad ids its triangles come from; a triangle of quad i has its corners at x = i.
class TriangleRecorder : public engine::Renderer {
public:
    // Holds one entry per submit of the current frame. It is cleared when a frame begins, so it
    // can still be read after endFrame.
    std::vector<std::vector<int>> calls;
    // Once false it stays false, also across frames, because onBeginFrame does not reset it. A
    // test that plays several frames has to set it back itself.
    bool wellFormed = true;

    engine::Image* captureFrame() override { return nullptr; }

protected:
    void onBeginFrame(const engine::Size&, const engine::AffineTransform&) override { calls.clear(); }
    // Turns the index list back into quad ids: six indices make one quad, and the x of its first
    // corner is the id that play gave it. Texture and blend function are ignored, so a test sees
    // how draws were grouped and ordered but not which state they carried.
    void submit(const engine::Texture*, engine::BlendFunc, const engine::Vertex* vertices, size_t vertexCount,
                const uint16_t* indices, size_t indexCount) override {
        std::vector<int> quads;
        for (size_t t = 0; t + 6 <= indexCount; t += 6) {
            const uint16_t* q = indices + t;
            for (size_t k = 0; k < 6; ++k) {
                // The indices are checked before the vertices are read through them. On a bad
                // index the method returns without recording the call.
                wellFormed = wellFormed && q[k] < vertexCount;
            }
            if (!wellFormed) {
                return;
            }
            // The quad's own corner order (0, 1, 2, 2, 1, 3): bottom-left, bottom-right, top-left, top-right.
            const Vec2 bl = vertices[q[0]].position;
            // Quad 3, for example, must have its corners at (3, 0), (3.5, 0), (3, 1) and (3.5, 1).
            // Equal indices are required for the two shared corners, so a copy that duplicated
            // vertices or changed the winding would fail here.
            wellFormed = wellFormed && vertices[q[1]].position == Vec2(bl.x + 0.5f, bl.y) &&
                         vertices[q[2]].position == Vec2(bl.x, bl.y + 1) && q[3] == q[2] && q[4] == q[1] &&
                         vertices[q[5]].position == Vec2(bl.x + 0.5f, bl.y + 1);
            quads.push_back(static_cast<int>(bl.x));
        }
        // The loop above passes over a tail of fewer than six indices, so a call cut in the middle
        // of a quad is caught here.
        wellFormed = wellFormed && indexCount % 6 == 0;
        calls.push_back(quads);
    }
    void onClipChanged(Mode, const std::vector<ClipLevel>&) override {}
};

// One action of a recorded frame. The order is set for every kind of step, but the texture matters
// only to Quad and Mesh.
struct Step {
    enum Kind { Quad, Mesh, Flush, ClipStencil, ClipContent, ClipEnd } kind = Quad;
    float order = 0;
    int texture = 0; // 0 flat, 1 or 2 a texture
};

class ReplayTest : public ::testing::Test {
protected:
    // Plays the steps as one whole frame. Ids count the drawing steps alone, so in quad, flush,
    // quad the second quad has id 1 and not 2.
    void play(const std::vector<Step>& steps) {
        renderer.beginFrame({100, 100}, {});
        int id = 0;
        for (const Step& step : steps) {
            const engine::Texture* texture = step.texture == 0 ? nullptr : textures[step.texture - 1];
            renderer.setGlobalOrder(step.order);
            switch (step.kind) {
            case Step::Quad:
            case Step::Mesh: {
                const auto x = static_cast<float>(id++);
                const engine::Vertex quad[4] = {
                    {{x, 0}, {}, {}}, {{x + 0.5f, 0}, {}, {}}, {{x, 1}, {}, {}}, {{x + 0.5f, 1}, {}, {}}};
                if (step.kind == Step::Quad) {
                    renderer.drawQuad(texture, {}, quad);
                } else {
                    // The same quad through the general entry, its corners stored in another order.
                    const engine::Vertex mesh[4] = {quad[3], quad[0], quad[2], quad[1]};
                    // Following the indices through the shuffled corners gives quad[0], quad[1],
                    // quad[2], quad[2], quad[1], quad[3], the same corner order the recorder
                    // expects of drawQuad. Changing either array alone breaks that match.
                    const uint16_t indices[6] = {1, 3, 2, 2, 3, 0};
                    renderer.drawTriangles(texture, {}, mesh, 4, indices, 6);
                }
                break;
            }
            case Step::Flush:
                renderer.flush();
                break;
            case Step::ClipStencil:
                (void)renderer.beginClipStencil(1, false);
                break;
            case Step::ClipContent:
                renderer.beginClipContent();
                break;
            case Step::ClipEnd:
                renderer.endClip();
                break;
            }
        }
        renderer.endFrame();
    }

    engine::Texture a;
    engine::Texture b;
    const engine::Texture* textures[2] = {&a, &b};
    TriangleRecorder renderer;
};

// Draws are sorted by global order, and equal orders keep the order they were recorded in.
// Neighbours with the same texture then share a call. Sorting stays within a flush or clip
// section: in the last case quad 1 has order 4 and moves behind quad 2, yet still comes before
// quad 3, which is drawn after the clip ends.
TEST_F(ReplayTest, EachCallHoldsItsQuadsInDrawingOrder) {
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The outer list is the expected calls and the inner one the quad ids in each.
        std::vector<std::vector<int>> calls;
    };
    const Case kCases[] = {
        {"recorded order", {{S::Quad, 0, 1}, {S::Quad, 0, 1}, {S::Mesh, 0, 1}}, {{0, 1, 2}}},
        {"a raised quad in the middle", {{S::Quad, 0, 1}, {S::Quad, 5, 1}, {S::Quad, 0, 1}}, {{0, 2, 1}}},
        {"the first quad raised", {{S::Quad, 5, 1}, {S::Mesh, 0, 1}, {S::Quad, 0, 1}}, {{1, 2, 0}}},
        {"lowered below the rest", {{S::Quad, 0, 1}, {S::Quad, 0, 1}, {S::Quad, -1, 1}}, {{2, 0, 1}}},
        {"a flush splits", {{S::Quad, 0, 1}, {S::Flush}, {S::Quad, 0, 1}}, {{0}, {1}}},
        {"textures in turn",
         {{S::Quad, 0, 1}, {S::Quad, 0, 2}, {S::Quad, 0, 1}, {S::Quad, 0, 0}},
         {{0}, {1}, {2}, {3}}},
        {"two runs of one texture brought together",
         {{S::Quad, 0, 1}, {S::Quad, 3, 2}, {S::Quad, 0, 1}},
         {{0, 2}, {1}}},
        {"rising orders keep one call", {{S::Quad, 0, 1}, {S::Quad, 1, 1}, {S::Mesh, 2, 1}}, {{0, 1, 2}}},
        {"sorted next to each other",
         {{S::Quad, 0, 1}, {S::Quad, 0, 2}, {S::Quad, 2, 1}, {S::Quad, 2, 1}},
         {{0}, {1}, {2, 3}}},
        {"a clip between two runs",
         {{S::Quad, 0, 1},
          {S::ClipStencil},
          {S::Quad, 0, 1},
          {S::ClipContent},
          {S::Quad, 0, 1},
          {S::Quad, 0, 1},
          {S::ClipEnd},
          {S::Quad, 0, 1}},
         {{0}, {1}, {2, 3}, {4}}},
        {"raised inside a clip, then drawn after it",
         {{S::ClipStencil},
          {S::Quad, 0, 0},
          {S::ClipContent},
          {S::Quad, 4, 1},
          {S::Quad, 0, 1},
          {S::ClipEnd},
          {S::Quad, 0, 1}},
         {{0}, {2, 1}, {3}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The renderer is shared by all cases, so without this reset one malformed case would fail
        // those after it.
        renderer.wellFormed = true;
        play(c.steps);
        EXPECT_TRUE(renderer.wellFormed);
        EXPECT_EQ(renderer.calls, c.calls);
        EXPECT_EQ(renderer.getDrawCalls(), c.calls.size());
    }
}

TEST_F(ReplayTest, RunsPastTheVertexLimitSplitIntoWholeQuads) {
    // 16,400 quads are 65,600 vertices, past the 65,535 one call can index; quad 100 is raised to the end.
    constexpr int kQuads = 16400;
    std::vector<Step> steps(kQuads, {Step::Quad, 0, 1});
    steps[100].order = 1;
    play(steps);
    ASSERT_TRUE(renderer.wellFormed);
    std::vector<int> drawn;
    for (const std::vector<int>& call : renderer.calls) {
        // Four vertices per quad allow at most 16,383 quads in a call, which is 65,532 vertices;
        // one more would make 65,536.
        EXPECT_LE(call.size() * 4, 65535u);
        drawn.insert(drawn.end(), call.begin(), call.end());
    }
    // Two is the fewest calls that can hold 16,400 quads, so this also checks that the raised quad
    // does not cost a call of its own.
    EXPECT_EQ(renderer.calls.size(), 2u);
    std::vector<int> expected;
    for (int i = 0; i < kQuads; ++i) {
        if (i != 100) {
            expected.push_back(i);
        }
    }
    expected.push_back(100);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(renderer.getVertexCount(), static_cast<size_t>(kQuads) * 4);
}

} // namespace
