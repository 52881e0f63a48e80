/*
 * Checks reference counting through a probe that adds one to a counter when it is destroyed, so
 * each test can tell exactly when an object dies.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* counter) : deaths(counter) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
};

TEST(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* loose = new Probe(&deaths);
    loose->autorelease();
    engine::RefPtr<Probe> kept(new Probe(&deaths));
    kept->release(); // hand the creator's reference over to the RefPtr
    // The count for kept goes from 1 after the hand-over to 2 with retain(), and back to 1 at the
    // drain. Only reset() then deletes it.
    kept->autorelease();
    kept->retain();
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, RefVectorRetainsWhileHeld) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    {
        engine::RefVector<Probe> items;
        items.pushBack(probe);
        probe->release();
        EXPECT_EQ(probe->getReferenceCount(), 1u);
        engine::RefVector<Probe> copy = items;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
    }
    // Both vectors have left scope, taking the count from 2 to 0 with one deletion.
    EXPECT_EQ(deaths, 1);
}

} // namespace
