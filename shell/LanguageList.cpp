/*
 * Fills the language dialog from its layout and switches the game to the language tapped.
 * makeContent() makes a row for each supported language that has a name and keeps it in m_rows,
 * from which updateSelectBox() draws the marks. A tap goes to choose(), which closes the dialog,
 * stores the language and replaces the running scene with one restored from its own state.
 */
#include "shell/LanguageList.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

#include "economy/SkinManager.h"
#include "shell/LanguageItem.h"

#include <stdexcept>
#include <string>

void LanguageList::makeContent() {
    bgOpacity = 178;
    content =
        tessera::makeNodeWithXml(nullptr, "layout/settings/language_list_dialog.xml", activeSkinOrEmpty().getConfig());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "LanguageList: layout/settings/language_list_dialog.xml makes no node");
        return;
    }
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] {
            dismiss();
            notifyCallback(0);
        });
    }
    m_list = tessera::findChildById<engine::ui::ListView>(content, "list");
    if (m_list == nullptr) {
        engine::logAt(engine::LogLevel::Error, "LanguageList: the layout has no list view \"list\"");
        return;
    }
    for (const engine::LanguageType lang : tessera::getSupportedLangs()) {
        std::string name;
        try {
            // A language without a name throws here. Catching it inside the loop costs only that
            // row, and the rest of the list is still built.
            name = tessera::getLangName(lang);
        } catch (const std::out_of_range&) {
            engine::logAt(engine::LogLevel::Error, "LanguageList: language %d has no name; its row is left out",
                          static_cast<int>(lang));
            continue;
        }
        auto* row = tessera::make<LanguageItem>(m_list, name);
        if (row == nullptr) {
            engine::logAt(engine::LogLevel::Error, "LanguageList: no row for '%s'; it is left out", name.c_str());
            continue;
        }
        row->setCallBack([this, lang] { choose(lang); });
        // Rows enter m_rows only once made, so updateSelectBox() can use its pointers without
        // checking them.
        m_rows.emplace_back(row, lang);
    }
    updateSelectBox();
}

void LanguageList::updateSelectBox() {
    // Compares with the stored language rather than the last tap, so the marks agree with
    // getLang() whenever this runs.
    const engine::LanguageType current = tessera::getLang();
    for (const auto& [row, lang] : m_rows) {
        row->setIcon(lang == current ? "language/select_box_click.png" : "language/select_box_nor.png", "");
    }
}

void LanguageList::choose(engine::LanguageType lang) {
    dismiss();
    if (lang == tessera::getLang()) {
        notifyCallback(0);
        return;
    }
    // The language is stored and the art words reloaded before restore() below, so the new scene
    // is built with the new language already in force.
    tessera::setLang(lang);
    SkinManager::shared()->reloadArtWord();

    auto* scene = dynamic_cast<tessera::StatefulScene*>(engine::Director::shared()->getRunningScene());
    if (scene == nullptr) {
        return;
    }
    const engine::RefPtr<tessera::SceneState> state(scene->getState());
    // A scene without a state and a state that restores nothing both end as null here and share
    // the error path below.
    engine::Scene* rebuilt = state ? state->restore() : nullptr;
    if (rebuilt == nullptr) {
        // Replacing with nothing would leave no scene at all: keep the one that runs, in the old texts.
        engine::logAt(engine::LogLevel::Error, "LanguageList: the scene could not be rebuilt in the new language");
        return;
    }
    engine::Director::shared()->replaceScene(rebuilt);
}
