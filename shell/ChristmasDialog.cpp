#include "shell/ChristmasDialog.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DateUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "classic/LevelManager.h"
#include "economy/SkinListDialog.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"
#include "shell/detail/LocalDay.h"

namespace {

constexpr int kNewSeasonDays = 90;
constexpr int kDaysBetweenShowings = 2;
constexpr int kMinLevel = 3;
constexpr int kMaxShowings = 2;

int64_t day(std::time_t t) {
    return shell::detail::localDayNumber(t);
}

} // namespace

bool ChristmasDialog::isReady() {
    SkinManager* skins = SkinManager::shared();
    if (!skins->isChristmasActive()) {
        return false;
    }
    const std::time_t now = engine::wallclock::now();
    const std::time_t last = shell::detail::fromSetting32(Settings::getInt(Settings::kSkinChristmasLastTime, 0));
    if (day(tessera::addDays(last, kNewSeasonDays)) < day(now)) {
        Settings::set(Settings::kSkinChristmasCount, 0);
    } else if (skins->getChristmasSkin()->isViewed()) {
        return false;
    }
    if (LevelManager::shared()->curLevel < kMinLevel) {
        return false;
    }
    if (Settings::getInt(Settings::kSkinChristmasCount, 0, 0, Settings::kCountMax) >= kMaxShowings) {
        return false;
    }
    return day(now) >= day(tessera::addDays(last, kDaysBetweenShowings));
}

void ChristmasDialog::makeContent() {
    bgOpacity = 178;
    nlohmann::json params = activeSkinOrEmpty().getConfig();
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    params["desc"] = formatChristmasText(tessera::L_STR("CHRISTMAS_DIALOG"));
    content = tessera::makeNodeWithXml(nullptr, "layout/common/christmas_dialog.xml", params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ChristmasDialog: layout/common/christmas_dialog.xml makes no node");
    }
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("Christmas_theme_dialog_close");
            dismiss();
        });
    }
    if (auto* tryIt = tessera::findChildById<tessera::FlatButton>(content, "btn_try")) {
        tryIt->setCallBack([this] {
            // The list opens over this dialog's scene (or the incoming one); nothing when there is none.
            (void)tessera::show<SkinListDialog>(0.0f);
            dismiss();
        });
    }

    Settings::set(Settings::kSkinChristmasCount,
                  Settings::getInt(Settings::kSkinChristmasCount, 0, 0, Settings::kCountMax) + 1);
    Settings::set(Settings::kSkinChristmasLastTime, static_cast<int>(static_cast<uint32_t>(engine::wallclock::now())));
    Stats::onEvent("Christmas_theme_dialog_show");
}

std::string formatChristmasText(std::string text) {
    const std::string color = activeSkinOrEmpty().getString("richtextHighLight");
    tessera::replaceAll(text, "<B>", "<font color='" + color + "'>");
    tessera::replaceAll(text, "</B>", "</font>");
    return text;
}
