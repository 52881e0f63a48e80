#pragma once

#include "tests/services/db/DbFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "services/net/NetworkUtils.h"

#include "analytics/ABTestingManager.h"
#include "analytics/ABTestingManagerImpl.h"
#include "analytics/Experiment.h"
#include "analytics/ExperimentDB.h"
#include "analytics/Stats.h"
#include "shell/BaseUrl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace exptest {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;
using State = Experiment::State;

/// A record of the server's "matchedExpList".
inline json record(int id, int min, int max, const std::vector<std::pair<int, int>>& data,
                   const std::string& group = "B") {
    json entries = json::array();
    for (const auto& [level, puzzleId] : data) {
        entries.push_back({{"level", level}, {"puzzleId", puzzleId}});
    }
    return {{"id", id},
            {"name", "exp" + std::to_string(id)},
            {"scope", {{"min", min}, {"max", max}}},
            {"conf", {{"groupName", group}, {"data", entries}}}};
}

inline json applyEntries(const std::vector<std::pair<int, int>>& entries) {
    json list = json::array();
    for (const auto& [level, puzzleId] : entries) {
        list.push_back({{"level", level}, {"puzzleId", puzzleId}});
    }
    return list;
}

/// A new experiment with the given fields; the caller holds the one reference through the RefPtr-less vector.
inline engine::RefVector<Experiment>
experiments(std::initializer_list<std::tuple<int, int, int, State, PuzzleMap>> rows) {
    engine::RefVector<Experiment> list;
    for (const auto& [id, min, max, state, map] : rows) {
        auto* experiment = new Experiment();
        experiment->id = id;
        experiment->name = "exp" + std::to_string(id);
        experiment->scopeMin = min;
        experiment->scopeMax = max;
        experiment->state = state;
        experiment->groupName = "G" + std::to_string(id);
        experiment->puzzleMap = map;
        list.pushBack(experiment);
        experiment->release();
    }
    return list;
}

/// The "exp_id" and "exp_group" of every analytics event the Java side received since the last take, as
/// "name" or "name:id/group".
inline std::vector<std::string> takeTaggedEvents() {
    std::vector<std::string> out;
    for (const json& event : testing_jni::JavaSide::takeEvents()) {
        std::string line = event[0].get<std::string>();
        if (event.size() > 1 && event[1].is_object() && event[1].contains("exp_id")) {
            line += ":" + event[1]["exp_id"].dump() + "/" + event[1].value("exp_group", std::string("?"));
        }
        out.push_back(line);
    }
    return out;
}

/// A fresh writable folder, a loopback API server and the client on a store in that folder, made on first use.
class ExperimentTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_jni::JavaSide::setConfig(json::object());
        m_savedBaseUrl = kBaseUrl;
        kBaseUrl = m_server.url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        Stats::clearCommonParameters({"exp_id", "exp_group"});
        testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        m_server.releaseHangs();
        m_client.reset();
        m_db.reset();
        // Replies still on their way land on a destroyed client and must do nothing.
        EXPECT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
        Stats::clearCommonParameters({"exp_id", "exp_group"});
        kBaseUrl = m_savedBaseUrl;
        tessera::kRequestTimeoutSeconds = 15;
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    }

    ExperimentDB& db() {
        if (!m_db) {
            m_db = std::make_unique<ExperimentDB>();
        }
        return *m_db;
    }
    tessera::ABTestingManagerImpl& client() {
        if (!m_client) {
            m_client = std::make_unique<tessera::ABTestingManagerImpl>(db());
        }
        return *m_client;
    }
    /// The next client() and db() are new ones on the same folder, as after a restart.
    void restart() {
        m_client.reset();
        m_db.reset();
    }

    /// Drains replies until the client waits for none, then a little longer so that a late extra call shows.
    void settle() {
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return client().isIdle(); }));
        engine::testing::runMainThreadUntil([] { return false; }, 0.05);
    }

    void serveExperiments(const json& reply) {
        m_server.setReply("/api/experiment", LoopbackReply::make(200, reply.dump()));
    }
    void servePuzzle(int id, const std::string& body) {
        m_server.setReply("/api/generalPuzzle/" + std::to_string(id) + "/data", LoopbackReply::make(200, body));
    }
    static std::string puzzleBody(int id) { return std::string("puz\0", 4) + std::to_string(id); }

    /// Request targets without the "/api/" prefix, in arrival order; forgets them for the next call.
    std::vector<std::string> takeTargets() {
        const std::vector<RecordedRequest> all = m_server.requests();
        std::vector<std::string> out;
        for (size_t i = m_seenRequests; i < all.size(); ++i) {
            out.push_back(all[i].target.substr(5));
        }
        m_seenRequests = all.size();
        return out;
    }

    /// "id:state" of the client's experiments, in list order.
    std::string listed() {
        std::string out;
        for (const Experiment* e : client().getExperiments()) {
            out += (out.empty() ? "" : ",") + std::to_string(e->id) + ":" + std::to_string(static_cast<int>(e->state));
        }
        return out;
    }

    /// Rows of the store as "id|state" and the stored puzzle ids.
    std::vector<std::string> storedStates() {
        return dbtest::RawDb(m_dir.file("abtesting.db")).rows("SELECT id, state FROM experiments ORDER BY id");
    }
    std::vector<std::string> storedPuzzles() {
        return dbtest::RawDb(m_dir.file("abtesting.db")).rows("SELECT id FROM puzzles ORDER BY id");
    }

    engine::testing::TempDir m_dir;
    engine::testing::LogCapture m_log;
    LoopbackServer m_server;
    std::string m_savedBaseUrl;
    size_t m_seenRequests = 0;
    std::unique_ptr<ExperimentDB> m_db;
    std::unique_ptr<tessera::ABTestingManagerImpl> m_client;
};

} // namespace exptest
