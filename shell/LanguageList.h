#pragma once

#include "engine/io/DeviceInfo.h"

#include "framework/scene/DialogBase.h"

#include <utility>
#include <vector>

namespace engine::ui {
class ListView;
}

class LanguageItem;

/// The language chooser: one row per offered language, in offered order, the current one marked. Choosing
/// another language stores it, reloads the texts and art words, and rebuilds the running stateful scene
/// from its state (no result then); closing or choosing the current language reports 0.
class LanguageList : public tessera::DialogBase {
public:
    void makeContent() override;
    /// Marks the current language's row and unmarks the others.
    void updateSelectBox();

    /// The rows made, with their languages, in list order; a language whose row could not be made is absent.
    [[nodiscard]] const std::vector<std::pair<LanguageItem*, engine::LanguageType>>& getRows() const { return m_rows; }

private:
    void choose(engine::LanguageType lang);

    engine::ui::ListView* m_list = nullptr;
    std::vector<std::pair<LanguageItem*, engine::LanguageType>> m_rows;
};
