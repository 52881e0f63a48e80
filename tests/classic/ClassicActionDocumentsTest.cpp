// The classic mode's action documents played on their own, with the parameters their callers pass (formatted
// the same way), so that a document edit that drops a callback, ignores a parameter or leaves the target in the
// wrong state fails here rather than only through CellSprite and Shape.

#include "engine/base/RefPtr.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/anim/XmlAction.h"
#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;
using engine::testing::Harness;

constexpr float kFrame = Harness::kFrame;
constexpr float kEps = 1e-3f;

struct Sample {
    float t = 0;
    Vec2 pos;
    float scale = 0;
    float rotation = 0;
    uint8_t opacity = 0;
    bool visible = false;
    bool attached = false;
};

Sample sample(const Node* node, float t) {
    return {t,
            node->getPosition(),
            node->getScale(),
            node->getRotation(),
            node->getOpacity(),
            node->isVisible(),
            node->getParent() != nullptr};
}

struct Call {
    std::string name;
    Sample target; // the target's state when the callback ran
};

/// What one play of a document did: the callbacks in the order they ran, and the state of the target ("")
/// and of each watched child before the first frame and after every frame.
struct Played {
    std::vector<Call> calls;
    std::map<std::string, std::vector<Sample>> frames;

    [[nodiscard]] const std::vector<Sample>& of(const std::string& id = "") const { return frames.at(id); }
    [[nodiscard]] const Sample& last(const std::string& id = "") const { return of(id).back(); }
    [[nodiscard]] const Call* call(const std::string& name) const {
        const auto it = std::find_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; });
        return it == calls.end() ? nullptr : &*it;
    }
    [[nodiscard]] float minScale(const std::string& id = "") const {
        float least = std::numeric_limits<float>::max();
        for (const Sample& s : of(id)) {
            least = std::min(least, s.scale);
        }
        return least;
    }
};

/// The shape of a tray piece as runReviveAnim leaves it: a light behind it and a flash inside a clipping node.
void addReviveChildren(Node* shape) {
    Node* light = Node::create();
    light->setName("light");
    light->setPosition(200, 250);
    shape->addChild(light, 10);
    auto* clipping = engine::ClippingNode::create(Node::create());
    clipping->setName("clipping");
    shape->addChild(clipping, 5);
    Node* flash = Node::create();
    flash->setName("flash");
    flash->setPosition(200, 250);
    clipping->addChild(flash);
}

void expectAt(const Sample& s, Vec2 pos, float scale) {
    EXPECT_NEAR(s.pos.x, pos.x, kEps);
    EXPECT_NEAR(s.pos.y, pos.y, kEps);
    EXPECT_NEAR(s.scale, scale, kEps);
}

/// True when the call ran within the frame that reaches `seconds`.
void expectCalledAt(const Played& played, const std::string& name, float seconds) {
    const Call* call = played.call(name);
    ASSERT_NE(call, nullptr) << name;
    EXPECT_GE(call->target.t, seconds - kEps) << name;
    EXPECT_LE(call->target.t, seconds + kFrame + kEps) << name;
}

class ClassicActionDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(engine::Scene::create()); }

    /// Runs the document on a fresh node under the scene (prepared by `setup`), with a recording callback for
    /// each name in `provided`, and steps frames for `seconds`.
    Played play(const std::string& document, const nlohmann::json& params, const std::vector<std::string>& provided,
                const std::function<void(Node*)>& setup, const std::vector<std::string>& watched, float seconds) {
        engine::RefPtr<Node> node(Node::create());
        scene->addChild(node.get());
        if (setup) {
            setup(node.get());
        }
        Played played;
        float now = 0;
        tessera::ActionCallbacks callbacks;
        for (const std::string& name : provided) {
            callbacks[name] = [&played, &now, name, target = node.get()] {
                played.calls.push_back({name, sample(target, now)});
            };
        }
        tessera::runActionWithXml(node.get(), document, params, callbacks);
        std::vector<Node*> children;
        for (const std::string& id : watched) {
            children.push_back(tessera::findChildById<Node>(node.get(), id));
            EXPECT_NE(children.back(), nullptr) << id;
        }
        // The state the document starts from, before any frame.
        played.frames[""].push_back(sample(node.get(), 0));
        for (size_t i = 0; i < watched.size(); ++i) {
            if (children[i] != nullptr) {
                played.frames[watched[i]].push_back(sample(children[i], 0));
            }
        }
        while (now < seconds) {
            now += kFrame;
            harness.step();
            played.frames[""].push_back(sample(node.get(), now));
            for (size_t i = 0; i < watched.size(); ++i) {
                if (children[i] != nullptr) {
                    played.frames[watched[i]].push_back(sample(children[i], now));
                }
            }
        }
        node->removeFromParent();
        return played;
    }

    Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(ClassicActionDocumentsTest, EachDocumentCallsBackInOrderAndEndsInItsState) {
    struct Case {
        const char* name;
        const char* document;
        nlohmann::json params;
        std::vector<std::string> provided;
        std::function<void(Node*)> setup;
        std::vector<std::string> watched;
        std::vector<std::string> expectedCalls;
        std::function<void(const Played&)> check;
    };
    const auto startAt = [](Vec2 pos, float scale) {
        return [pos, scale](Node* n) {
            n->setPosition(pos);
            n->setScale(scale);
        };
    };
    // A cleared cell: its picture changes after its turn along the line, it bursts, and it ends invisible
    // without leaving the board.
    const auto killedCell = [](float delay, float duration) {
        return [delay, duration](const Played& p) {
            expectCalledAt(p, "changeCellSprite", delay);
            const Sample& end = p.last();
            EXPECT_TRUE(end.scale == 0 || end.opacity == 0);
            EXPECT_TRUE(end.attached);
            // Invisible by the end of its own time, not only eventually.
            const float over = delay + 0.05f + duration + kFrame;
            const auto it = std::find_if(p.of().begin(), p.of().end(), [&](const Sample& s) { return s.t >= over; });
            ASSERT_NE(it, p.of().end());
            EXPECT_TRUE(it->scale == 0 || it->opacity == 0);
        };
    };
    // The falling copy: hidden until its turn, when it shows and hides the board cell in the same step; then a
    // curve that rises towards the control points and ends at `end` turned by `angle`, and it removes itself.
    const Vec2 fallStart(200, 300);
    const auto fellTo = [fallStart](float delay1, Vec2 end, float angle) {
        return [=](const Played& p) {
            EXPECT_FALSE(p.of().front().visible);
            expectCalledAt(p, "hide", delay1);
            ASSERT_NE(p.call("hide"), nullptr);
            EXPECT_TRUE(p.call("hide")->target.visible);
            float highest = fallStart.y;
            for (const Sample& s : p.of()) {
                highest = std::max(highest, s.pos.y);
            }
            EXPECT_GT(highest, fallStart.y + 50);
            const Sample& last = p.last();
            EXPECT_FALSE(last.attached);
            EXPECT_NEAR(last.pos.x, end.x, kEps);
            EXPECT_NEAR(last.pos.y, end.y, kEps);
            EXPECT_NEAR(last.rotation, angle, kEps);
        };
    };
    // A drop-back: the sound at its end, at home and tray scale, never smaller than the tray scale on the way
    // (the squash step of the holder move must not show).
    const Vec2 home(120, 80);
    const float trayScale = 0.52f;
    const auto droppedBack = [home, trayScale](float duration) {
        return [=](const Played& p) {
            expectCalledAt(p, "finish", duration);
            ASSERT_NE(p.call("finish"), nullptr);
            expectAt(p.call("finish")->target, home, trayScale);
            expectAt(p.last(), home, trayScale);
            EXPECT_GE(p.minScale(), trayScale - kEps);
        };
    };
    const nlohmann::json fall = {{"delay1", "0.100000"},           {"delay2", "0.200000"},
                                 {"duration", "0.600000"},         {"angle", "-45"},
                                 {"c1", "260.000000,550.000000"},  {"c2", "260.000000,550.000000"},
                                 {"end", "320.000000,-980.000000"}};
    const nlohmann::json fallAtOnce = {{"delay1", "0.000000"},           {"delay2", "0.300000"},
                                       {"duration", "0.500000"},         {"angle", "60"},
                                       {"c1", "90.000000,600.000000"},   {"c2", "90.000000,600.000000"},
                                       {"end", "-20.000000,-980.000000"}};
    const auto dropBack = [](const char* duration) {
        return nlohmann::json{{"pos", "120.000000, 80.000000"}, {"scale", "0.520000"}, {"duration", duration}};
    };

    const Case kCases[] = {
        {"cat_kill_cell, clear type 1",
         "anim/cat_kill_cell",
         {{"delay", "0.120000"}, {"duration", "0.3"}},
         {"changeCellSprite", "plist"},
         startAt({200, 300}, 1),
         {},
         {"changeCellSprite", "plist"},
         killedCell(0.12f, 0.3f)},
        {"cat_kill_cell, clear type 2 first in line",
         "anim/cat_kill_cell",
         {{"delay", "0.000000"}, {"duration", "0.1"}},
         {"changeCellSprite", "plist"},
         startAt({200, 300}, 1),
         {},
         {"changeCellSprite", "plist"},
         killedCell(0, 0.1f)},
        {"fall_cell",
         "anim/fall_cell",
         fall,
         {"particle", "hide"},
         startAt(fallStart, 1),
         {},
         {"hide", "particle"},
         fellTo(0.1f, {320, -980}, -45)},
        {"fall_cell, first in line",
         "anim/fall_cell",
         fallAtOnce,
         {"particle", "hide"},
         startAt(fallStart, 1),
         {},
         {"hide", "particle"},
         fellTo(0, {-20, -980}, 60)},
        {"shape_drop_down, shortest drop-back",
         "anim/shape_drop_down",
         dropBack("0.080000"),
         {"finish"},
         startAt({400, 700}, 1.05f),
         {},
         {"finish"},
         droppedBack(0.08f)},
        {"shape_drop_down, drop-back",
         "anim/shape_drop_down",
         dropBack("0.150000"),
         {"finish"},
         startAt({400, 700}, 1.05f),
         {},
         {"finish"},
         droppedBack(0.15f)},
        {"shape_drop_down, longest drop-back",
         "anim/shape_drop_down",
         dropBack("0.300000"),
         {"finish"},
         startAt({400, 700}, 1.05f),
         {},
         {"finish"},
         droppedBack(0.3f)},
        {"shape_drop_down, into the holder",
         "anim/shape_drop_down",
         {{"pos", "120.000000, 80.000000"}, {"scale", "0.520000"}, {"minScale", "0.370000"}},
         {},
         startAt({300, 500}, 1.05f),
         {},
         {},
         [home, trayScale](const Played& p) {
             // At home at once, squashed to minScale and no further, back at tray scale within 0.08 s.
             ASSERT_GE(p.of().size(), 2U);
             expectAt(p.of()[1], home, p.of()[1].scale);
             EXPECT_GE(p.minScale(), 0.37f - kEps);
             EXPECT_LT(p.minScale(), trayScale - 0.1f);
             const auto settled =
                 std::find_if(p.of().begin(), p.of().end(), [](const Sample& s) { return s.t >= 0.08f + kFrame; });
             ASSERT_NE(settled, p.of().end());
             expectAt(*settled, home, trayScale);
             expectAt(p.last(), home, trayScale);
         }},
        {"generate_cell",
         "anim/generate_cell",
         {{"scale1", "0.936000"}, {"scale2", "0.478400"}, {"scale3", "0.520000"}},
         {"particle", "finish"},
         [startAt](Node* n) {
             startAt({120, 80}, 1)(n);
             addReviveChildren(n);
         },
         {"light", "flash"},
         {"particle", "finish"},
         [](const Played& p) {
             ASSERT_EQ(p.calls.size(), 2U);
             EXPECT_EQ(p.of().front().scale, 0); // it starts from nothing
             EXPECT_NEAR(p.calls[0].target.scale, 0, 0.05f);
             EXPECT_NEAR(p.calls[1].target.scale, 0.52f, kEps);
             // Overshoots to scale1, dips to scale2 after it, rests at scale3.
             const std::vector<Sample>& frames = p.of();
             const auto peak = std::max_element(frames.begin(), frames.end(),
                                                [](const Sample& a, const Sample& b) { return a.scale < b.scale; });
             EXPECT_NEAR(peak->scale, 0.936f, 0.01f);
             float dip = peak->scale;
             for (auto it = peak; it != frames.end(); ++it) {
                 dip = std::min(dip, it->scale);
             }
             EXPECT_NEAR(dip, 0.4784f, 0.01f);
             EXPECT_NEAR(p.last().scale, 0.52f, kEps);
             EXPECT_NEAR(p.last().pos.x, 120, kEps);
             EXPECT_NEAR(p.last().pos.y, 80, kEps);
             for (const char* id : {"light", "flash"}) {
                 const std::vector<Sample>& child = p.of(id);
                 const bool moved = std::any_of(child.begin(), child.end(), [&](const Sample& s) {
                     return s.pos != child.front().pos || s.scale != child.front().scale ||
                            s.opacity != child.front().opacity;
                 });
                 EXPECT_TRUE(moved) << id;
                 EXPECT_FALSE(p.last(id).visible) << id;
                 EXPECT_TRUE(p.last(id).attached) << id;
             }
             const std::vector<Sample>& light = p.of("light");
             EXPECT_TRUE(std::any_of(light.begin(), light.end(), [](const Sample& s) { return s.opacity > 0; }));
         }},
    };

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Played played = play(c.document, c.params, c.provided, c.setup, c.watched, 2.0f);
        std::vector<std::string> names;
        for (const Call& call : played.calls) {
            names.push_back(call.name);
        }
        EXPECT_EQ(names, c.expectedCalls);
        c.check(played);
    }
}

TEST_F(ClassicActionDocumentsTest, ScoreAndRewardDocumentsCallBackAndRemoveTheirTarget) {
    // The level-up flight with the parameters LevelUpAnimation passes: it starts on the chest, grows from 0,
    // passes "mid", calls "callback" before "spark" before "finish", and ends at "end".
    const Vec2 begin(200, 1200);
    const Vec2 mid(375, 900);
    const Vec2 end(60, 1250);
    const nlohmann::json flight = {{"begin", "200.000000, 1200.000000"}, {"delay", "0.800000"},
                                   {"c1", "287.500000, 1300.000000"},    {"c2", "287.500000, 1300.000000"},
                                   {"mid", "375.000000, 900.000000"},    {"end", "60.000000, 1250.000000"}};
    const Played reward = play(
        "anim/level_up_animation", flight, {"callback", "spark", "finish"}, [](Node* n) { n->setScale(0); }, {}, 5);
    ASSERT_EQ(reward.calls.size(), 3u);
    EXPECT_EQ(reward.calls[0].name, "callback");
    EXPECT_EQ(reward.calls[1].name, "spark");
    EXPECT_EQ(reward.calls[2].name, "finish");
    EXPECT_LT(reward.calls[0].target.t, reward.calls[2].target.t);
    const Sample& first = reward.of()[0];
    EXPECT_NEAR(first.pos.x, begin.x, kEps);
    EXPECT_NEAR(first.pos.y, begin.y, kEps);
    EXPECT_EQ(first.scale, 0);
    EXPECT_NEAR(reward.call("callback")->target.pos.x, mid.x, kEps) << "on its way from mid at callback";
    EXPECT_NEAR(reward.call("callback")->target.pos.y, mid.y, kEps);
    EXPECT_NEAR(reward.call("spark")->target.pos.x, end.x, kEps);
    EXPECT_NEAR(reward.call("spark")->target.pos.y, end.y, kEps);
    float largest = 0;
    for (const Sample& sample : reward.of()) {
        largest = std::max(largest, sample.scale);
    }
    EXPECT_GE(largest, 1.0f);
    // The longer delay of a skin reward moves the callback later by the difference.
    nlohmann::json skinFlight = flight;
    skinFlight["delay"] = "1.200000";
    const Played skin = play(
        "anim/level_up_animation", skinFlight, {"callback", "spark", "finish"}, [](Node* n) { n->setScale(0); }, {}, 5);
    ASSERT_NE(skin.call("callback"), nullptr);
    EXPECT_NEAR(skin.call("callback")->target.t - reward.call("callback")->target.t, 0.4f, 2 * kFrame);

    // The score labels and the pop-up animate their target away and remove it.
    for (const char* document : {"anim/block_score", "anim/combo_score", "anim/default_score"}) {
        SCOPED_TRACE(document);
        const Played played = play(
            document, nullptr, {}, [](Node* n) { n->setPosition(300, 600); }, {}, 3);
        EXPECT_TRUE(played.of()[1].attached);
        EXPECT_FALSE(played.last().attached);
        float highest = 0;
        for (const Sample& sample : played.of()) {
            highest = std::max(highest, sample.pos.y);
        }
        EXPECT_GT(highest, 600) << "it rises";
    }
}

} // namespace
