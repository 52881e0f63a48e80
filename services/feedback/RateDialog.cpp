/*
 * Decides when the rating prompt is due, then builds and runs it. isReady compares the finish
 * count with a comma-separated list of thresholds and moves a stored index forward when it answers
 * true. Star taps set selectedStar and refresh the icons, text and submit button; submit sends
 * five stars to the store rating and fewer to the feedback form. Submitting also stores
 * kRateUsClicked, after which isReady answers false.
 */
#include "services/feedback/RateDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/layout/LayoutValues.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/FeedbackDialog.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Settings.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr const char* kLayout = "layout/common/rate_dialog.xml";
constexpr const char* kStarIcon = "rate/img_star.png";
constexpr int kStarCount = 5;
// Compared with the zero-based selectedStar, so 4 is the fifth star.
constexpr int kFiveStars = 4;

/// The decimal number at the start of text; 0 when it does not begin with one.
int threshold(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

// Asking has a side effect: a true answer is counted as a showing, so call it only when the prompt
// will open. The stored count doubles as the index of the next threshold. With "5,20,50", nothing
// shown and 7 finishes, 7 >= 5 answers true and stores 1, so the next prompt waits for 20.
bool RateDialog::isReady(int /*n*/) {
    if (Settings::getBool(Settings::kRateUsClicked, false)) {
        return false;
    }
    const std::string interval = maple::getStringConfig("rate_interval");
    if (interval.empty()) {
        return false;
    }
    std::vector<std::string> pieces;
    tessera::split(interval, ',', std::back_inserter(pieces));
    std::vector<int> thresholds;
    for (const std::string& piece : pieces) {
        // A piece without a leading number becomes 0, a threshold that any finish count from 0 up
        // meets.
        thresholds.push_back(threshold(piece));
    }
    const int count = static_cast<int>(thresholds.size());
    int shown = Settings::getInt(Settings::kRateUsShownCount, 0);
    const int finished = Settings::getInt(Settings::kFinishCount, 0);
    if (shown == 0) {
        // A player who meets the prompt late starts at the highest threshold already passed (never skipping 0).
        for (int k = count - 1; k >= 1; --k) {
            // With "5,20,50" and 25 finishes, k = 2 fails and k = 1 matches. The prompt is then
            // due at once, the stored count ends at 2, and the threshold of 5 is not used for a
            // second prompt.
            if (finished >= thresholds[static_cast<size_t>(k)]) {
                shown = k;
                Settings::set(Settings::kRateUsShownCount, k);
                break;
            }
        }
    }
    // The count test comes first because it guards the index; it also ends the prompts once the
    // last threshold has been used.
    if (shown >= count || finished < thresholds[static_cast<size_t>(shown)]) {
        return false;
    }
    Settings::set(Settings::kRateUsShownCount, Settings::getInt(Settings::kRateUsShownCount, 0) + 1);
    return true;
}

void RateDialog::makeContent() {
    bgOpacity = 178;
    createBoard();
    if (content == nullptr) {
        return;
    }
    // Closing leaves kRateUsClicked unset, so the prompt can return at the next threshold.
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] {
            dismiss();
            Stats::onEvent("Rating_close");
        });
    }
    Stats::onEvent("Rate_show");
}

void RateDialog::createBoard() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    content = tessera::makeNodeWithXml(nullptr, kLayout, skin != nullptr ? skin->getConfig() : nlohmann::json());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "RateDialog: '%s' builds nothing", kLayout);
        return;
    }
    starButtons.clear();
    for (int n = 1; n <= kStarCount; ++n) {
        auto* star = tessera::findChildById<tessera::FlatButton>(content, "star_" + std::to_string(n));
        if (star == nullptr) {
            engine::logAt(engine::LogLevel::Error, "RateDialog: '%s' has no button 'star_%d'", kLayout, n);
            continue;
        }
        star->enableBtnClickMask(engine::Color4B(255, 255, 255, 0));
        // Layout ids count from 1 and selectedStar from 0: a tap on "star_3" stores 2.
        star->setCallBack([this, n] {
            selectedStar = n - 1;
            updateStarButtons();
        });
        starButtons.push_back(star);
    }
    if (auto* submitButton = tessera::findChildById<tessera::FlatButton>(content, "btn_submit")) {
        submitButton->setCallBack([this] { submit(); });
    }
    // Brings icons, text and submit button in line with selectedStar before the first tap.
    updateStarButtons();
    doLayout();
}

void RateDialog::updateStarButtons() {
    for (size_t i = 0; i < starButtons.size(); ++i) {
        // The index is cast to int because selectedStar is negative while nothing is chosen;
        // compared as unsigned, -1 would become huge and fill every star.
        starButtons[i]->setIcon(static_cast<int>(i) <= selectedStar ? kStarIcon : "", "");
    }
    auto* desc = tessera::findChildById<engine::Label>(content, "desc");
    auto* submitButton = tessera::findChildById<tessera::FlatButton>(content, "btn_submit");
    if (desc != nullptr) {
        desc->setString(tessera::L_STR(selectedStar < 0   ? "MAPLE_RATE_US_PROMPT"
                                       : selectedStar > 3 ? "MAPLE_RATE_US_5_STARS_ANDROID_DESC"
                                                          : "MAPLE_RATE_US_1_STARS_DESC"));
    }
    if (submitButton != nullptr) {
        const bool chosen = selectedStar >= 0;
        submitButton->setEnabled(chosen);
        // Dark rims: the white caption alone is hard to read on the green or the grey button.
        submitButton->enableOutline(chosen ? engine::Color4B(20, 74, 20, 255) : engine::Color4B(60, 60, 60, 255), -4);
    }
    // The new text can change the label's height, which the board's height depends on.
    doLayout();
}

void RateDialog::doLayout() {
    if (content == nullptr) {
        return;
    }
    auto* desc = tessera::findChildById<engine::Label>(content, "desc");
    const float descHeight = desc != nullptr ? desc->getContentSize().height : 0;
    // The height is set before the children are placed, since positions below are worked out from
    // it. A label 60 high gives a board of 760; if the board is the label's parent, the label then
    // goes to y = 760 / 2 - 102 = 278.
    content->setContentSize(engine::Size(content->getContentSize().width, descHeight + 700));
    for (const auto& [id, margin] : {std::pair{"btn_close", 14.0f}, {"icon", 90.0f}, {"row", 340.0f}}) {
        if (auto* node = tessera::findChildById<engine::Node>(content, id)) {
            tessera::Align(node).topMargin(margin);
        }
    }
    if (auto* submitButton = tessera::findChildById<engine::Node>(content, "btn_submit")) {
        // Adding the anchor's share of the scaled height puts the button's bottom edge at 60
        // whatever its anchor: with anchor 0.5, height 100 and scale 1, y is 110.
        submitButton->setPositionY(
            submitButton->getAnchorPoint().y * submitButton->getContentSize().height * submitButton->getScaleY() + 60);
    }
    if (desc != nullptr) {
        const engine::Node* parent = desc->getParent();
        const float height = parent != nullptr && parent->getContentSize().height > 0
                                 ? parent->getContentSize().height
                                 : engine::Director::shared()->getVisibleSize().height;
        desc->setPositionY(height / 2 - 102);
    }
}

void RateDialog::submit() {
    const int stars = selectedStar;
    if (stars < 0) {
        return;
    }
    dismiss();
    if (stars < kFiveStars) {
        Stats::onEvent("Rate_cancel");
        if (engine::Scene* scene = tessera::getSceneOnScreen()) {
            if (auto* form = tessera::create<tessera::FeedbackDialog>(
                    static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared()))) {
                scene->addChild(form, tessera::kDialogZOrder);
            }
        }
    } else {
        maple::rateApp();
        Stats::onEvent("Rate_click");
    }
    // Stored for both outcomes, even when no scene was there to take the feedback form.
    Settings::set(Settings::kRateUsClicked, true);
}
