#pragma once

#include "tests/shell/ShellDialogFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

#include "economy/DailyTaskManager.h"
#include "economy/Task.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace economytest {

/// The shell's dialog fixture with the card sheet, at a pinned time in UTC: 2024-03-13 12:00, a Wednesday.
/// The day's tasks are dealt afresh (the log-in counted) and the Java side's log is empty.
class EconomyDialogTest : public shelltest::SheetsDialogTest {
protected:
    static constexpr int64_t kWednesdayNoonMs = 1710331200000;

    explicit EconomyDialogTest(engine::testing::Harness::Backend backend = engine::testing::Harness::Backend::None)
        : SheetsDialogTest(backend) {}

    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_oldTz = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kWednesdayNoonMs);
        SheetsDialogTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/card.plist"));
        DailyTaskManager::shared()->clearData();
        (void)testing_jni::JavaSide::takeCalls();
    }

    void TearDown() override {
        SheetsDialogTest::TearDown();
        engine::wallclock::setForTesting(std::nullopt);
        if (m_oldTz) {
            engine::timezone::set(*m_oldTz);
        } else {
            ::unsetenv("TZ");
        }
    }

    static Task* task(size_t index) { return DailyTaskManager::shared()->getTasks().at(index); }

    /// The names of the analytics events since the last take, in order.
    static std::vector<std::string> takeEventNames() {
        std::vector<std::string> names;
        for (const nlohmann::json& e : testing_jni::JavaSide::takeEvents()) {
            names.push_back(e.at(0).get<std::string>());
        }
        return names;
    }

private:
    std::optional<std::string> m_oldTz;
};

} // namespace economytest
