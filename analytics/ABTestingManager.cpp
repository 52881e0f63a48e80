/*
 * Forwards each call to an ABTestingManagerImpl that holds the state and does the work, so callers
 * of the public class do not depend on its internals. The shared client is built on first use.
 */
#include "analytics/ABTestingManager.h"

#include "analytics/ABTestingManagerImpl.h"
#include "analytics/ExperimentDB.h"

namespace tessera {

ABTestingManager* ABTestingManager::shared() {
    static ABTestingManager* instance = new ABTestingManager(*ExperimentDB::shared());
    return instance;
}

ABTestingManager::ABTestingManager(ExperimentDB& db) : m_impl(std::make_unique<ABTestingManagerImpl>(db)) {}

// Defined here, where ABTestingManagerImpl is a complete type, because the unique_ptr member needs
// that to delete it.
ABTestingManager::~ABTestingManager() = default;

void ABTestingManager::preloadTests(int levelIndex) {
    m_impl->preloadTests(levelIndex);
}

void ABTestingManager::startExperiment(int levelIndex) {
    m_impl->startExperiment(levelIndex);
}

int ABTestingManager::getExperimentId(int levelIndex) {
    return m_impl->getExperimentId(levelIndex);
}

std::string ABTestingManager::getExperimentGroup(int levelIndex) {
    return m_impl->getExperimentGroup(levelIndex);
}

int ABTestingManager::getVarientPuzzleId(int levelIndex) {
    return m_impl->getVarientPuzzleId(levelIndex);
}

DataRef* ABTestingManager::loadPuzzleData(int puzzleId) {
    return m_impl->loadPuzzleData(puzzleId);
}

} // namespace tessera
