#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace tessera {

class BaseUpdateDialog;

/// One update check: the request, the accepted announcement and the app's wish to show it. Owned by
/// UpdateChecker, which destroys it once its dialog is shown. Main thread only.
class UpdateCheckerImpl : public std::enable_shared_from_this<UpdateCheckerImpl> {
public:
    /// GET "checkUpdate?language=<code>". The reply reaches this checker only while it is alive and owned
    /// by a shared_ptr; a stale reply does nothing.
    void start();
    /// True when reply is an announcement to show: a "result" object whose "id" (optional) is a number or a
    /// boolean other than the stored skipped id, whose "title" and "msg" are strings when present, and whose
    /// "buttons" are 1 to 3 objects with a string "title" and "action". Never throws.
    [[nodiscard]] bool verifyResponse(const nlohmann::json& reply) const;
    /// Keeps factory (replacing an earlier one), notes that the app wants the dialog and shows it when an
    /// announcement is there. Returns whether one was there.
    bool showIfAny(const std::function<BaseUpdateDialog*()>& factory);
    /// Shows the dialog when both the announcement and the wish are there and a scene is running; then the
    /// checker is destroyed. A factory that makes nothing shows nothing and keeps the checker.
    void doShowDialog();

    /// The request's outcome as NetworkUtils reports it (ok only for status 200).
    void onReply(bool ok, const std::string& body);
    /// The accepted "result" object; null while there is none.
    [[nodiscard]] const nlohmann::json& getResponse() const { return m_response; }

private:
    nlohmann::json m_response;
    bool m_showWanted = false;
    std::function<BaseUpdateDialog*()> m_factory;
};

} // namespace tessera
