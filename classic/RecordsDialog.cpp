/*
 * Fills one layout with the player's scores and then corrects its widths. makeContent copies the
 * active skin's config, adds a caption and a score text for each row of the table, and builds the
 * node tree from that. Real text widths can be measured once the tree exists, so shrinking and
 * alignment come last: first the period rows, then the shared right edge, then the all-time
 * caption, which depends on the final place of its score.
 */
#include "classic/RecordsDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "classic/GameScene.h"
#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr const char* kLayout = "layout/records/records_dialog.xml";
constexpr unsigned char kBackdropOpacity = 178;

struct Row {
    const char* label;
    const char* score;
    HighScore::TYPE type;
};

// The four periods first: they are fitted together; the all-time row is placed on its own.
constexpr std::array<Row, 5> kRows = {{
    {"label_today", "score_today", HighScore::kToday},
    {"label_week", "score_week", HighScore::kThisWeek},
    {"label_month", "score_month", HighScore::kThisMonth},
    {"label_year", "score_year", HighScore::kThisYear},
    {"label_best", "score_best", HighScore::kAllTime},
}};
// Covers the leading entries of kRows that are fitted together, so it must follow a change in
// their number or order.
constexpr size_t kPeriodCount = 4;

int recordOf(const std::vector<HighScore>& records, HighScore::TYPE type) {
    for (const HighScore& record : records) {
        if (record.type == type) {
            return record.score;
        }
    }
    return 0;
}

/// Every node found scaled by max / widest when the widest is at least max; returns the widest content width.
constexpr float kScoreRightMargin = 24;
constexpr float kCaptionGap = 16;

// One common scale keeps the texts in proportion: widths 182 and 455 with max 364 both get 0.8. It
// replaces a scale the layout may have set. An empty list returns 0 without dividing.
float fitToWidth(const std::vector<engine::Node*>& nodes, float max) {
    float widest = 0;
    for (const engine::Node* node : nodes) {
        widest = std::max(widest, node->getContentSize().width);
    }
    const float scale = widest >= max ? max / widest : 1.0f;
    for (engine::Node* node : nodes) {
        node->setScale(scale);
    }
    return widest;
}

} // namespace

void RecordsDialog::makeContent() {
    bgOpacity = kBackdropOpacity;
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    // Setting a value by string key throws on a JSON array, number or string, so anything but an
    // object gives way to an empty one.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    const StateManager* state = StateManager::shared();
    const std::vector<HighScore>& records = state->getHighScores();
    const int current = state->getSavedData().curScore;
    for (const Row& row : kRows) {
        params[row.label] = getRecordsConfig(row.type);
        // A missing record counts as 0. With 500 in the running game, a record of 300 shows as 500
        // and one of 900 stays 900.
        params[row.score] = std::to_string(std::max(recordOf(records, row.type), current));
    }
    content = tessera::makeNodeWithXml(nullptr, kLayout, params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "RecordsDialog: %s makes no node", kLayout);
        return;
    }
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] { dismiss(); });
    }

    std::vector<engine::Node*> labels;
    std::vector<engine::Node*> scores;
    for (size_t i = 0; i < kPeriodCount; ++i) {
        if (auto* label = tessera::findChildById<engine::Node>(content, kRows[i].label)) {
            labels.push_back(label);
        }
        if (auto* score = tessera::findChildById<engine::Node>(content, kRows[i].score)) {
            scores.push_back(score);
        }
    }
    (void)fitToWidth(labels, kLabelMaxWidth);
    (void)fitToWidth(scores, kScoreMaxWidth);
    // All five numbers end on one column, as far in from the right as the captions start from the left.
    if (auto* best = tessera::findChildById<engine::Node>(content, "score_best")) {
        scores.push_back(best);
    }
    for (engine::Node* score : scores) {
        // With the anchor on the right edge, scores of different widths end at the same x, and
        // getPositionX further down gives that edge.
        score->setAnchorPoint({1.0f, 0.5f});
        tessera::Align(score).right(kScoreRightMargin);
    }
    // The all-time caption keeps its size unless a long translation would run into its score.
    auto* caption = tessera::findChildById<engine::Node>(content, "label_best");
    auto* best = tessera::findChildById<engine::Node>(content, "score_best");
    if (caption != nullptr && best != nullptr && caption->getContentSize().width > 0) {
        // Free width between the caption's start and the score, taking the caption's x as its left
        // edge. A score ending at 500 and 120 wide, with the caption at 24, leaves 340, so a
        // caption 400 wide gets scale 0.85. Room of zero or less is skipped, as it would hide or
        // mirror the caption.
        const float room = best->getPositionX() - best->getContentSize().width * best->getScaleX() - kCaptionGap -
                           caption->getPositionX();
        if (caption->getContentSize().width * caption->getScaleX() > room && room > 0) {
            caption->setScale(room / caption->getContentSize().width);
        }
    }
}
