/*
 * Runs a rating dialog through greeting, comment and thanks pages, where page names the one whose
 * buttons respond. Five stars on either star page lead to rate(); fewer on the greeting open the
 * comment page, and sendComment moves on to the thanks once its request is answered. A page is
 * built when it is reached, and the one before it is hidden rather than removed.
 * canSendRateComment is static, so all dialogs share it and a late reply can set it without a live
 * dialog.
 */
#include "services/feedback/RateUsDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/LoadingLayer.h"
#include "services/feedback/FeedbackDialog.h"
#include "services/feedback/detail/FeedbackReplies.h"
#include "services/net/NetworkUtils.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "bridge/Maple.h"

namespace tessera {

namespace {

constexpr size_t kCommentBytes = 2000;
constexpr int kGreet = 0;
constexpr int kComment = 1;
constexpr int kThanks = 2;

} // namespace

bool RateUsDialog::canSendRateComment = false;

bool RateUsDialog::init(FeedbackHelperBase* configuration, const RateUsDialogOption& option, float delay) {
    // makeContent and the page builders read these fields, so they are filled before the base init
    // runs.
    config = configuration;
    optionBgOpacity = option.bgOpacity;
    filledStarIcon = option.filledStarIcon;
    emptyStarIcon = option.emptyStarIcon;
    greetLayout = option.greetLayout;
    commentLayout = option.commentLayout;
    thanksLayout = option.thanksLayout;
    canSendRateComment = true;
    return DialogBase::init(delay);
}

void RateUsDialog::makeContent() {
    bgOpacity = optionBgOpacity;
    content = engine::Node::create();
    showGreet();
    Stats::onEvent("Rate_show");
}

void RateUsDialog::bindStars(engine::Node* pageNode, int pageIndex) {
    // Holds the stars of the page bound last, so redoLayout paints that page and not the hidden
    // one.
    starButtons.clear();
    for (int n = 1; n <= 5; ++n) {
        auto* star = findChildById<FlatButton>(pageNode, "star_" + std::to_string(n));
        if (star == nullptr) {
            continue;
        }
        star->setCallBack([this, n, pageIndex] {
            if (page != pageIndex) {
                return;
            }
            // Set before the branches because rate() and showComment() both read it. On the
            // comment page a tap below five just changes the stars and the texts.
            stars = n;
            if (n == 5) {
                rate();
            } else if (pageIndex == kGreet) {
                showComment();
            }
            redoLayout();
        });
        starButtons.push_back(star);
    }
}

void RateUsDialog::showGreet() {
    page = kGreet;
    greetPage = makeNodeWithXml(this, greetLayout, nullptr);
    if (greetPage == nullptr) {
        return;
    }
    bindStars(greetPage, kGreet);
    if (auto* close = findChildById<FlatButton>(greetPage, "btn_close")) {
        close->setCallBack([this] {
            if (page == kGreet) {
                later();
            }
        });
    }
}

void RateUsDialog::showComment() {
    page = kComment;
    commentPage = makeNodeWithXml(this, commentLayout, nullptr);
    hide(greetPage);
    if (commentPage == nullptr) {
        return;
    }
    // The delay equals the length of hide(), so this page pops in as the greeting finishes
    // shrinking.
    show(commentPage, 0.2f);
    bindStars(commentPage, kComment);
    if (auto* close = findChildById<FlatButton>(commentPage, "btn_close")) {
        close->setCallBack([this] {
            if (page == kComment) {
                later();
            }
        });
    }
    if (auto* submit = findChildById<FlatButton>(commentPage, "btn_submit")) {
        submit->setCallBack([this] {
            if (page == kComment) {
                sendComment();
            }
        });
    }
    redoLayout();
}

void RateUsDialog::showThank() {
    page = kThanks;
    thankPage = makeNodeWithXml(this, thanksLayout, nullptr);
    hide(commentPage);
    // No stars belong to the thanks page; an empty list leaves redoLayout nothing to paint.
    starButtons.clear();
    if (thankPage == nullptr) {
        return;
    }
    show(thankPage, 0.2f);
    if (auto* ok = findChildById<FlatButton>(thankPage, "btn_ok")) {
        ok->setCallBack([this] {
            if (page == kThanks) {
                notifyCallback(0);
                dismiss();
            }
        });
    }
}

void RateUsDialog::redoLayout() {
    for (size_t i = 0; i < starButtons.size(); ++i) {
        // stars is a count, not an index: 3 fills indices 0, 1 and 2.
        starButtons[i]->setIcon(static_cast<int>(i) < stars ? filledStarIcon : emptyStarIcon, "");
    }
    if (page != kComment || stars >= 5 || commentPage == nullptr) {
        return;
    }
    // Four stars get the high texts, fewer get the low ones.
    const bool high = stars == 4;
    if (auto* title = findChildById<engine::Label>(commentPage, "title")) {
        title->setString(L_STR(high ? "MAPLE_RATE_US_V2_HIGH_STAR_TITLE" : "MAPLE_RATE_US_V2_LOW_STAR_TITLE"));
    }
    if (auto* desc = findChildById<engine::Label>(commentPage, "desc")) {
        desc->setString(L_STR(high ? "MAPLE_RATE_US_V2_HIGH_STAR_DESC" : "MAPLE_RATE_US_V2_LOW_STAR_DESC"));
    }
    if (auto* box = findChildById<engine::ui::EditBox>(commentPage, "editbox")) {
        box->setPlaceHolder(L_STR(high ? "MAPLE_RATE_US_V2_HIGH_STAR_HOLDER" : "MAPLE_RATE_US_V2_LOW_STAR_HOLDER"));
    }
}

// Makes up to two independent posts: text and stars go to "feedback" even when the text is empty,
// while the feedback service gets the comment only if it is not empty, config is set and sending
// is still allowed.
void RateUsDialog::sendComment() {
    const auto* box = commentPage != nullptr ? findChildById<engine::ui::EditBox>(commentPage, "editbox") : nullptr;
    // The limit is in bytes: text made of three-byte characters is cut to 1998 bytes, 666
    // characters, rather than through the next one. The view may point into a temporary, so it is
    // copied within this statement.
    const std::string text(detail::cutUtf8(box != nullptr ? box->getText() : std::string(), kCommentBytes));
    const nlohmann::json body = {{"content", text}, {"star", stars}};
    exp::LoadingLayer::show(0);
    // Held by the reply callback, so the dialog object still exists when the answer arrives, even
    // if it has left the scene.
    const engine::RefPtr<RateUsDialog> self(this);
    if (canSendRateComment && !text.empty() && config != nullptr) {
        // Cleared before the post, so a second submit while the first is pending does not send the
        // comment again. The callback captures nothing of the dialog and allows sending again on
        // failure.
        canSendRateComment = false;
        // The loading layer is the "feedback" post's: this answer can come after it, under another layer.
        FeedbackDialog::POST(kFeedbackUrl, generateFeedbackMessage(text),
                             [](bool ok, const std::string&) { canSendRateComment = !ok; });
    }
    const int chosen = stars;
    NetworkUtils::POST("feedback", body, [self, chosen](bool ok, const std::string&) {
        // Comes before the isRunning test, so the loading layer goes away even when the dialog has
        // left the scene.
        exp::LoadingLayer::dismiss();
        if (!self->isRunning()) {
            return;
        }
        if (ok) {
            Stats::onEvent("Rate_submit", nlohmann::json{{"stars", chosen}});
        }
        // Shown on failure too; success matters only to the statistics event.
        self->showThank();
    });
}

void RateUsDialog::rate() {
    Stats::onEvent("Rate_submit", nlohmann::json{{"stars", stars}});
    // Without a running scene no review is requested, but the dialog still reports 0 and closes.
    if (engine::Scene* scene = engine::Director::shared()->getRunningScene()) {
        // The scene carries the task: the dialog is gone by then.
        scene->scheduleOnce(
            [](float) {
                AdManager::shared()->setJumpToStoreToRate();
                maple::rateInApp();
            },
            0.2f, "rate_app");
    }
    notifyCallback(0);
    dismiss();
}

void RateUsDialog::later() {
    Stats::onEvent("Rate_later");
    notifyCallback(1);
    dismiss();
}

void RateUsDialog::show(engine::Node* pageNode, float delay) {
    if (pageNode == nullptr) {
        return;
    }
    pageNode->setScale(0);
    // Drops a pending hide(), whose last step would make the page invisible again.
    pageNode->stopAllActions();
    // After the delay the page jumps to 0.2, grows to 1.15 and settles at 1. With a delay of 0.2 s
    // it is at full size after 0.52 s.
    pageNode->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(), engine::ScaleTo::create(0, 0.2f),
        engine::ScaleTo::create(0.16f, 1.15f), engine::ScaleTo::create(0.16f, 1.0f)));
}

void RateUsDialog::hide(engine::Node* pageNode) {
    if (pageNode == nullptr) {
        return;
    }
    pageNode->stopAllActions();
    pageNode->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0), engine::Hide::create()));
}

nlohmann::json RateUsDialog::generateFeedbackMessage(const std::string& text) {
    std::vector<std::string> options;
    std::string comment = text;
    std::string email;
    return FeedbackDialog::generateFeedbackMessage(config, options, comment, email);
}

void RateUsDialog::showEnterAnimation(float delay) {
    // The page pops in while the dialog's own opacity, the backdrop, fades up after the same
    // delay. greetPage is null if its layout built nothing, which show() accepts.
    show(greetPage, delay);
    setOpacity(0);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeTo::create(0.15f, bgOpacity)));
}

void RateUsDialog::showExitAnimation() {
    // Pages that finished hiding are invisible and are skipped.
    if (greetPage != nullptr && greetPage->isVisible()) {
        hide(greetPage);
    }
    if (commentPage != nullptr && commentPage->isVisible()) {
        hide(commentPage);
    }
    if (thankPage != nullptr) {
        hide(thankPage);
    }
    // The fade lasts as long as hide(), so the page has time to shrink before RemoveSelf takes the
    // dialog away.
    runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::RemoveSelf::create()));
}

} // namespace tessera
