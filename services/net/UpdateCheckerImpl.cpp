/*
 * Brings together two events that may come in either order: the server's announcement and the
 * game's request for a dialog. onReply stores a verified result in m_response, showIfAny stores
 * the factory and sets m_showWanted, and whichever comes second lets doShowDialog build the
 * dialog. A rejected reply leaves m_response as it was, so it shows nothing.
 */
#include "services/net/UpdateCheckerImpl.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/JsonUtils.h"
#include "services/net/BaseUpdateDialog.h"
#include "services/net/NetworkUtils.h"
#include "services/net/UpdateChecker.h"
#include "services/net/detail/AnnouncementId.h"

#include "shell/Settings.h"

namespace tessera {

namespace {

bool isStringWhenPresent(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_string();
}

} // namespace

void UpdateCheckerImpl::start() {
    // The weak pointer lets a reply that lands after the checker is gone do nothing. start needs
    // an object already owned by a shared_ptr, or self is empty and the reply is lost.
    const std::weak_ptr<UpdateCheckerImpl> self = weak_from_this();
    NetworkUtils::GET("checkUpdate?language=" + getLanguageCode(), [self](bool ok, const std::string& body) {
        // Locked for the whole call: showing the dialog destroys the checker.
        if (const std::shared_ptr<UpdateCheckerImpl> checker = self.lock()) {
            checker->onReply(ok, body);
        }
    });
}

void UpdateCheckerImpl::onReply(bool ok, const std::string& body) {
    if (!ok) {
        engine::logAt(engine::LogLevel::Info, "UpdateChecker: reply failed; nothing to show this launch");
        return;
    }
    nlohmann::json reply = parseJson(body);
    if (!verifyResponse(reply)) {
        engine::logAt(engine::LogLevel::Info, "UpdateChecker: reply holds no announcement to show");
        return;
    }
    engine::logAt(engine::LogLevel::Info, "UpdateChecker: reply holds an announcement");
    m_response = std::move(reply["result"]);
    if (m_showWanted) {
        doShowDialog();
    }
}

bool UpdateCheckerImpl::verifyResponse(const nlohmann::json& reply) const {
    if (!reply.is_object()) {
        return false;
    }
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) {
        return false;
    }
    if (const auto id = result->find("id"); id != result->end()) {
        // After a skip of 7, id 7 is rejected and id 8 passes this test; an announcement without
        // an id passes too, one with an unreadable id does not.
        const std::optional<int> value = detail::readAnnouncementId(*id);
        if (!value || *value == Settings::getInt(kSkipUpdateKey, -1)) {
            return false;
        }
    }
    if (!isStringWhenPresent(*result, "title") || !isStringWhenPresent(*result, "msg")) {
        return false;
    }
    const auto buttons = result->find("buttons");
    if (buttons == result->end() || !buttons->is_array() || buttons->empty() || buttons->size() > 3) {
        return false;
    }
    for (const nlohmann::json& button : *buttons) {
        if (!button.is_object()) {
            return false;
        }
        const auto title = button.find("title");
        const auto action = button.find("action");
        // The action's value is not compared with the known ones: another string passes, and its
        // button does nothing when pressed.
        if (title == button.end() || !title->is_string() || action == button.end() || !action->is_string()) {
            return false;
        }
    }
    return true;
}

bool UpdateCheckerImpl::showIfAny(const std::function<BaseUpdateDialog*()>& factory) {
    m_factory = factory;
    m_showWanted = true;
    // Tells whether an announcement is there, not whether a dialog came up: it is true even when
    // the factory returns null.
    const bool there = !m_response.is_null();
    if (there) {
        doShowDialog();
    }
    return there;
}

void UpdateCheckerImpl::doShowDialog() {
    if (!m_showWanted || m_response.is_null()) {
        return;
    }
    engine::Scene* target = engine::Director::shared()->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(target)) {
        // During a transition the running scene is the transition itself, so the dialog goes to
        // the scene that remains.
        target = transition->getInScene();
    }
    if (target == nullptr || !m_factory) {
        return;
    }
    BaseUpdateDialog* dialog = m_factory();
    if (dialog == nullptr) {
        // Kept: a later showUpdateIfAny with a factory that works still shows the announcement.
        engine::logAt(engine::LogLevel::Warning, "UpdateChecker: the dialog factory made no dialog; nothing shown");
        return;
    }
    dialog->bindMessage(m_response);
    target->addChild(dialog, kDialogZOrder);
    // Drops the launch's reference; the caller's own shared_ptr keeps this object alive until the
    // call returns. Reached only with the dialog added, so the early returns above leave the
    // announcement for another try.
    UpdateChecker::destroy(this);
}

} // namespace tessera
