#pragma once

#include "framework/scene/DialogBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace tessera {

class FeedbackHelperBase;
class FlatButton;

/// How a caller dresses the rate-us dialog: its backdrop, star icons and the three page layouts.
struct RateUsDialogOption {
    uint8_t bgOpacity = 178;
    std::string filledStarIcon;
    std::string emptyStarIcon;
    /// "star_1".."star_5", "btn_close".
    std::string greetLayout;
    /// The greeting's ids plus "btn_submit", labels "title" and "desc", edit box "editbox".
    std::string commentLayout;
    /// "btn_ok".
    std::string thanksLayout;
};

/// The framework's three-page rating dialog: five stars go to the in-app review; fewer open a comment page
/// whose text goes to the API ("feedback") and, once per dialog, to the feedback service; a thank-you page
/// ends it. Results: 0 rated or thanked, 1 closed before. Every button acts only on its own page, so a tap on
/// a page that is popping out does nothing. A post that completes after the dialog left the scene only sets
/// canSendRateComment and dismisses the loading layer. Main thread only.
class RateUsDialog : public DialogBase {
public:
    /// True while a comment may still go to the feedback service; init sets it, a send clears it, a failed
    /// send sets it again.
    static bool canSendRateComment;

    using DialogBase::init;
    using DialogBase::showEnterAnimation;
    using DialogBase::showExitAnimation;
    /// config (borrowed, may be null: no comment goes to the feedback service then); delay in seconds.
    bool init(FeedbackHelperBase* config, const RateUsDialogOption& option, float delay);
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    virtual void showComment();

    void showGreet();
    void showThank();
    /// The stars' icons, and on the comment page the texts for the number of stars.
    void redoLayout();
    /// Five stars: reports them, asks for the in-app review 0.2 s later on the running scene, closes with 0.
    void rate();
    /// Closes with 1.
    void later();
    void show(engine::Node* page, float delay);
    void hide(engine::Node* page);
    /// The feedback message of the comment: no topic, no e-mail address.
    nlohmann::json generateFeedbackMessage(const std::string& text);

    uint8_t optionBgOpacity = 178;
    std::string filledStarIcon;
    std::string emptyStarIcon;
    std::string greetLayout;
    std::string commentLayout;
    std::string thanksLayout;
    FeedbackHelperBase* config = nullptr;
    int stars = 0;
    int page = 0;
    engine::Node* greetPage = nullptr;
    engine::Node* commentPage = nullptr;
    engine::Node* thankPage = nullptr;
    std::vector<FlatButton*> starButtons;

private:
    /// Binds the five stars of a page; onTap runs with n only while that page is the current one.
    void bindStars(engine::Node* pageNode, int pageIndex);
    void sendComment();
};

} // namespace tessera
