/*
 * Builds the dialog around a text whose height is known only after layout. makeContent loads the
 * document, formats the text at a fixed width, makes the content as tall as the result needs and
 * then places the button; accept stores the consent and closes.
 */
#include "shell/TermsConfirmDialog.h"

#include "engine/base/Log.h"
#include "engine/text/RichText.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "shell/Fonts.h"
#include "shell/Settings.h"
#include "tangram/RichTextMarkup.h"

namespace {

constexpr float kTextWidth = 514;
// The content is the text plus this much: the space above it and the button's row below.
constexpr float kHeightAroundText = 228;
// Of the 228 points around the text, 57 lie above it, which leaves 171 below for the button.
constexpr float kTextTopMargin = 57;
constexpr float kButtonRightMargin = 12;
constexpr float kButtonBottom = 20;

} // namespace

void TermsConfirmDialog::makeContent() {
    bgOpacity = 178;
    content = tessera::makeNodeWithXml(nullptr, "layout/common/terms_confirm_dialog.xml", nlohmann::json::object());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error,
                      "TermsConfirmDialog: layout/common/terms_confirm_dialog.xml makes no node");
        // Without content nothing is bound and the show event is not sent.
        return;
    }
    auto* confirm = tessera::findChildById<tessera::FlatButton>(content, "btn_confirm");
    if (confirm != nullptr) {
        confirm->setCallBack([this] { accept(); });
    }

    const tessera::RichTextDefaults defaults = {
        {engine::RichText::kKeyFontSize, "33"},
        {engine::RichText::kKeyFontFace, defaultFontName()},
        {engine::RichText::kKeyFontColor, "#333333"},
        {engine::RichText::kKeyLinkUnderline, "true"},
        {engine::RichText::kKeyLinkUnderlineColor, "#1A7BFF"},
    };
    m_richText = tessera::makeRichText(content, formatRichText(tessera::L_STR("TERMS_CONFIRM_CONTENT")), defaults, {});
    if (m_richText != nullptr) {
        m_richText->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Left);
        // Height 0 leaves the height to the text: formatText wraps at 514 and the result is read
        // back. A text 300 high gives a content height of 528.
        m_richText->setContentSize({kTextWidth, 0});
        m_richText->formatText(true);
        const float textHeight = m_richText->getContentSize().height;
        content->setContentSize({content->getContentSize().width, textHeight + kHeightAroundText});
        m_richText->setAnchorPoint({0.5f, 0.5f});
        // Aligned after the content has its final height, because the top margin is measured from
        // the content's upper edge.
        tessera::Align(m_richText).centerX(0).topMargin(kTextTopMargin);
    }
    if (confirm != nullptr) {
        tessera::Align(confirm).rightMargin(kButtonRightMargin);
        // Puts the button's lower edge at 20 whatever its anchor or scale: with anchor 0.5, height
        // 90 and scale 1 the position is 20 + 45 = 65.
        confirm->setPositionY(kButtonBottom +
                              confirm->getAnchorPoint().y * confirm->getContentSize().height * confirm->getScaleY());
    }
    Stats::onEvent("Privacy_terms_dialog_show");
}

void TermsConfirmDialog::accept() {
    Stats::onEvent("Privacy_terms_dialog_accept");
    // Stored before dismiss, so the consent is already recorded when the dialog closes.
    Settings::set(Settings::kAcceptPrivacy, true);
    dismiss();
}
