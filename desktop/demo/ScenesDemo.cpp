#include "desktop/demo/ScenesDemo.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/scene/StatefulScene.h"
#include "framework/scene/TransitionCustom.h"
#include "framework/widgets/FlatButton.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace desktop::demo {

namespace {

constexpr int kBackKey = 6;

/// A layout document of desktop/demo/layout/, built by the game's layout maker; null (logged) when missing.
engine::Node* buildLayout(engine::Node* parent, const std::string& name) {
    return tessera::makeNodeWithXml(parent, TESSERA_DEMO_DIR "/layout/" + name + ".xml", nullptr);
}

/// Asks one question; reports 1 for yes, 0 for no. Back closes it without an answer.
class QuestionDialog : public tessera::DialogBase {
public:
    QuestionDialog() = default;

    void makeContent() override {
        content = buildLayout(nullptr, "demo_dialog");
        dismissOnBack = true;
        bind("yes", 1);
        bind("no", 0);
    }

private:
    void bind(const std::string& id, int answer) {
        if (auto* button = tessera::findChildById<tessera::FlatButton>(content, id)) {
            button->setCallBack([this, answer] {
                notifyCallback(answer);
                dismiss();
            });
        }
    }
};

/// Both pages: a layout document and its buttons.
class DemoPage : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    bool build(const std::string& layout) {
        if (buildLayout(this, layout) == nullptr) {
            return false;
        }
        tessera::registerKeyboardEvents(this);
        return true;
    }
    virtual void onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event) = 0;

    void setText(const std::string& id, const std::string& text) {
        if (auto* label = tessera::findChildById<engine::Label>(this, id)) {
            label->setString(text);
        }
    }
    void onClick(const std::string& id, std::function<void()> fn) {
        if (auto* button = tessera::findChildById<tessera::FlatButton>(this, id)) {
            button->setCallBack(std::move(fn));
        }
    }
};

class SecondPage;

/// Remembers how often it was entered through its state.
class FirstPage : public DemoPage {
public:
    FirstPage() = default;
    using DemoPage::init;
    bool init(tessera::SceneState* state) override;
    tessera::SceneState* getState() override {
        tessera::SceneState* state = tessera::makeState<FirstPage>();
        state->data["visits"] = m_visits;
        return state;
    }
    void onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) override {
        if (static_cast<int>(code) == kBackKey) {
            engine::Director::shared()->end();
        }
    }

private:
    int m_visits = 1;
};

class SecondPage : public DemoPage {
public:
    SecondPage() = default;
    using DemoPage::init;
    bool init(tessera::SceneState* state) override {
        if (!StatefulScene::init(state) || !build("demo_second")) {
            return false;
        }
        onClick("ask", [this] {
            if (auto* dialog = tessera::show<QuestionDialog>()) {
                dialog->setCallback([this](int answer) { setText("answer", answer == 1 ? "You said yes" : "You said no"); });
            }
        });
        return true;
    }
    tessera::SceneState* getState() override { return tessera::makeState<SecondPage>(); }
    void onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) override {
        if (static_cast<int>(code) != kBackKey) {
            return;
        }
        // Back: the saved first page, rebuilt, through the mirror transition.
        tessera::SceneState* state = tessera::SceneStack::globalStack.pop();
        engine::Scene* previous = state != nullptr ? state->restore() : nullptr;
        if (previous == nullptr) {
            return;
        }
        if (auto* transition = tessera::TransitionCustom::create(previous, "trans/settings_to_home")) {
            engine::Director::shared()->replaceScene(transition);
        } else {
            engine::Director::shared()->replaceScene(previous);
        }
    }
};

bool FirstPage::init(tessera::SceneState* state) {
    if (!StatefulScene::init(state) || !build("demo_home")) {
        return false;
    }
    if (state != nullptr) {
        m_visits = state->data.value("visits", 0) + 1;
        setText("visits", "Visit number " + std::to_string(m_visits));
    }
    onClick("open", [] { tessera::pushSceneWithAnim<SecondPage>("trans/home_to_settings"); });
    return true;
}

/// Plays the demo through the event dispatcher, as a player would: each step at its time.
class Tour {
public:
    void start() {
        // Seconds from the start; each transition takes 0.3 s and a dialog 0.3 s to open.
        m_steps = {
            {0.6f, [] { tapButton("open"); }}, {1.6f, [] { tapButton("ask"); }},  {2.4f, [] { tapButton("yes"); }},
            {3.2f, [] { pressBack(); }},      {4.2f, [] { tapButton("open"); }}, {5.2f, [] { tapButton("ask"); }},
        };
        // Outside the pages, which come and go: on the director's scheduler, for the whole run.
        engine::Director::shared()->getScheduler()->schedule([this](float dt) { update(dt); }, this, 0, false,
                                                             "scenes-demo-tour");
    }

private:
    void update(float dt) {
        m_time += dt;
        while (m_next < m_steps.size() && m_time >= m_steps[m_next].first) {
            m_steps[m_next++].second();
        }
    }
    static void tapButton(const std::string& id) {
        engine::Scene* scene = engine::Director::shared()->getRunningScene();
        auto* button = tessera::findChildById<tessera::FlatButton>(scene, id);
        if (button == nullptr) {
            engine::logAt(engine::LogLevel::Warning, "scenes demo tour: no button '%s' on screen", id.c_str());
            return;
        }
        const engine::Size size = button->getContentSize();
        const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
        engine::EventDispatcher* dispatcher = engine::Director::shared()->getEventDispatcher();
        dispatcher->handleTouchBegan(0, centre);
        dispatcher->handleTouchEnded(0, centre);
    }
    static void pressBack() {
        engine::EventDispatcher* dispatcher = engine::Director::shared()->getEventDispatcher();
        dispatcher->handleKey(static_cast<engine::KeyCode>(kBackKey), true);
        dispatcher->handleKey(static_cast<engine::KeyCode>(kBackKey), false);
    }

    std::vector<std::pair<float, std::function<void()>>> m_steps;
    size_t m_next = 0;
    float m_time = 0;
};

} // namespace

engine::Scene* createScenesDemo(bool tour) {
    auto* first = tessera::create<FirstPage>(static_cast<tessera::SceneState*>(nullptr));
    if (first != nullptr && tour) {
        static Tour guide;
        guide.start();
    }
    return first;
}

} // namespace desktop::demo
