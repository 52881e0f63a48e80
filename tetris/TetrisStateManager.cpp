#include "tetris/TetrisStateManager.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "classic/LevelManager.h"
#include "classic/detail/MsgPack.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisFillData.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisShape.h"
#include "tetris/TetrisShapeData.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

constexpr const char* kStateFile = "TetisState";
constexpr int kUnlockLevel = 5;

} // namespace

struct TetrisStateManager::WriteSlot {
    std::mutex mutex;
    // The bytes of the one write waiting on the queue, replaced by later saves until the task takes them.
    std::optional<std::vector<uint8_t>> waiting;
    std::string path;
    std::atomic<long> writesDone{0};
};

TetrisStateManager* TetrisStateManager::shared() {
    static auto* instance = [] {
        auto* manager = new TetrisStateManager();
        manager->loadData();
        return manager;
    }();
    return instance;
}

TetrisStateManager::TetrisStateManager() : m_slot(std::make_shared<WriteSlot>()) {}

std::string TetrisStateManager::statePath() {
    return engine::FileUtils::shared().getWritablePath() + kStateFile;
}

void TetrisStateManager::loadData() {
    m_data = TetrisSavedData();
    std::ifstream in(statePath(), std::ios::binary);
    if (!in) {
        return;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json value = nlohmann::json::from_msgpack(bytes, true, false);
    if (value.is_discarded()) {
        engine::log("Invalid state file");
        return;
    }
    readSavedData(value, m_data);
}

void TetrisStateManager::saveData() {
    std::vector<uint8_t> bytes = classic_detail::toMsgpackWide(toJson(m_data));
    std::lock_guard<std::mutex> lock(m_slot->mutex);
    // The path is fixed now: the task must not see a writable folder changed after this call.
    m_slot->path = statePath();
    const bool queued = m_slot->waiting.has_value();
    m_slot->waiting = std::move(bytes);
    if (queued) {
        return;
    }
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [slot = m_slot] {
        std::vector<uint8_t> taken;
        std::string path;
        {
            std::lock_guard<std::mutex> inner(slot->mutex);
            taken = std::move(*slot->waiting);
            slot->waiting.reset();
            path = slot->path;
        }
        if (!engine::writeFileAtomically(path, taken.data(), taken.size())) {
            engine::logAt(engine::LogLevel::Warning, "[TetrisState] the saved game could not be written; the next "
                                                     "save writes it whole");
        }
        slot->writesDone.fetch_add(1);
    });
}

long TetrisStateManager::getWritesDone() const {
    return m_slot->writesDone.load();
}

int TetrisStateManager::getWritesWaiting() const {
    std::lock_guard<std::mutex> lock(m_slot->mutex);
    return m_slot->waiting.has_value() ? 1 : 0;
}

bool TetrisStateManager::hasSavedGame() const {
    if (m_data.score <= 0 || m_data.shapeData.size() != static_cast<size_t>(TetrisMetrics::shared()->queueLength)) {
        return false;
    }
    // A queue entry the model refuses would give a slot without a piece.
    for (const TetrisShapeSaveData& shape : m_data.shapeData) {
        if (!TetrisShapeData::isValidPattern(shape.raw)) {
            return false;
        }
    }
    return true;
}

void TetrisStateManager::saveGameState(const TetrisFillData& board, const TetrisDrawer& queue, IVec2 position,
                                       const TetrisShape* shape) {
    m_data.shapeData.clear();
    m_data.fillData.clear();
    board.cloneStates(m_data.fillData);
    board.cloneCellSkins(m_data.fillDecors);
    m_data.shapeData = queue.getShapeSaveData();
    m_data.position = position;
    m_data.fallingShape = shape != nullptr ? TetrisShapeSaveData{shape->decor, shape->data.raw} : TetrisShapeSaveData{};
    saveData();
}

void TetrisStateManager::clearGameState() {
    m_data.level = 1;
    m_data.exp = 0;
    m_data.score = 0;
    m_data.duration = 0;
    m_data.position = {-1, -1};
    m_data.fillData.clear();
    m_data.fillDecors.clear();
    m_data.shapeData.clear();
    TetrisLevelManager::shared()->initScore(0, 1, 0);
    saveData();
}

void TetrisStateManager::clearData() {
    clearGameState();
    m_data.bestScore = 0;
    saveData();
}

void TetrisStateManager::setScore(int score) {
    m_data.score = score;
    if (score > m_data.bestScore) {
        m_data.bestScore = score;
    }
}

void TetrisStateManager::saveLevel(int level, int exp) {
    m_data.level = level;
    m_data.exp = exp;
}

void TetrisStateManager::increaseDuration(float seconds) {
    m_data.duration += seconds;
}

bool TetrisStateManager::isLocked() const {
    return LevelManager::shared()->curLevel < kUnlockLevel;
}
