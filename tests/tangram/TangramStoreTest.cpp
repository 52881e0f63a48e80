/*
 * Covers the picture catalogue: reading its entries, loading a picture's image and puzzles on
 * demand, and opening pictures in order as earlier ones are finished. The store, the database and
 * the user data are shared objects, so each test starts by clearing them and loading the packaged
 * catalogue afresh. The catalogue alone gives ids, counts and prices; a picture's data stays null
 * until loadData(). Load callbacks are expected to run before the call returns, which is why their
 * results are read on the next line.
 */
#include "TangramFixtures.h"

#include "engine/testing/LogCapture.h"
#include "framework/zip/ZipLoad.h"
#include "services/db/DbHelper.h"
#include "shell/Settings.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramUserData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

using nlohmann::json;

namespace {

/// The packaged catalogue, fresh progress.
class TangramStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved progress is cleared before the catalogue is loaded, so pictures finished by an
        // earlier test do not appear open in this one.
        DbHelper::shared()->clearData();
        TangramUserData::shared()->clearData();
        m_store->resetForTesting();
        bool loaded = false;
        m_store->loadBigPuzzles([&](bool ok) { loaded = ok; });
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        m_store->resetForTesting();
        // The shared store is filled again after the reset, so tests that read it without loading
        // it themselves still find pictures.
        m_store->loadLocalPuzzles(nullptr);
        DbHelper::shared()->clearData();
        TangramUserData::shared()->clearData();
    }

    TangramPuzzleStore* m_store = TangramPuzzleStore::shared();
};

TEST_F(TangramStoreTest, PackagedCatalogueListsThePicturesInOrder) {
    const auto& pictures = m_store->getBigPuzzles();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(m_store->getReleaseTag(), "local-1");
    const int ids[] = {1, 2, 3};
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i]->getId(), ids[i]);
        // The count is known here although no picture data has been loaded in this test.
        EXPECT_EQ(pictures[i]->getCount(), 6);
        EXPECT_EQ(pictures[i]->getIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(pictures[0]->getName(), "Sunrise");
    EXPECT_EQ(pictures[2]->getPrice(), 15);
    // Lookup is by id and not by position: id 2 is the picture at index 1.
    EXPECT_EQ(m_store->getBigPuzzleById(2), pictures[1].get());
    EXPECT_EQ(m_store->getBigPuzzleById(99), nullptr);
    EXPECT_EQ(m_store->getPreviousBigPuzzle(pictures[0].get()), nullptr);
    EXPECT_EQ(m_store->getPreviousBigPuzzle(pictures[2].get()), pictures[1].get());
}

TEST_F(TangramStoreTest, PicturesLoadOnceWithImagesAndLinkedPuzzles) {
    TangramBigPuzzle* second = m_store->getBigPuzzles()[1].get();
    // Makes sure that the load below is the first one for this picture.
    ASSERT_EQ(second->getData(), nullptr);
    bool ok = false;
    second->loadData([&](bool loaded) { ok = loaded; });
    ASSERT_TRUE(ok);
    TangramBigPuzzleData* data = second->getData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getBigPuzzle(), second);
    EXPECT_EQ(data->getId(), 2);
    ASSERT_NE(data->getImage(), nullptr);
    EXPECT_EQ(data->getImage()->getWidth(), 12);
    EXPECT_GE(data->getImage()->getPalette()->size(), 2u);
    ASSERT_EQ(data->getSubPuzzles().size(), 6u);

    std::set<int> levels;
    for (const auto& big : m_store->getBigPuzzles()) {
        big->loadData(nullptr);
        for (const auto& puzzle : big->getData()->getSubPuzzles()) {
            levels.insert(puzzle->getSkillLevel());
            for (const TangramShapeData& piece : puzzle->getPieces()) {
                const IRect own = computeBounds(piece);
                // A piece's cells start at (0, 0) and its place in the puzzle is held in offset
                // alone. The picture cell is therefore the sum of puzzle origin, piece offset and
                // cell.
                EXPECT_EQ(own.x, 0);
                EXPECT_EQ(own.y, 0);
                // Every silhouette cell has a colour of the picture.
                for (const BlockData& b : piece.cells) {
                    EXPECT_NE(puzzle->getColor(puzzle->getOrigin() + piece.offset + b.toIVec2()), 0u);
                }
            }
        }
    }
    // The levels are gathered over all pictures, so each of the five must occur at least once in
    // the package.
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4}));

    const TangramPuzzleData* third = data->getSubPuzzles()[2].get();
    // For the third puzzle of picture 2 the title counts from one and gives 2-3, while the key
    // counts from zero and gives 2-2.
    EXPECT_EQ(third->getTitle(), "2-3");
    EXPECT_EQ(third->getStatKey(), "2-2");
    EXPECT_EQ(third->getImage(), data->getImage());

    // Loaded: the second call answers at once with the same data.
    second->loadData([&](bool loaded) { ok = loaded; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(second->getData(), data);
}

TEST_F(TangramStoreTest, MissingPictureOrArchiveFailsAndLogs) {
    engine::testing::LogCapture logs;
    engine::RefPtr<TangramBigPuzzle> unknown(new TangramBigPuzzle());
    unknown->release();
    unknown->setId(77);
    // Starts as true, so the false checked below can only come from the callback.
    bool ok = true;
    unknown->loadData([&](bool loaded) { ok = loaded; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(unknown->getData(), nullptr);
    EXPECT_TRUE(logs.contains("Fail to load: 77"));
    // A missing archive gives a null value and no exception, while a present one gives an object.
    EXPECT_TRUE(tessera::loadMsgpackInZip("no-such.bin", "conf").is_null());
    EXPECT_TRUE(tessera::loadMsgpackInZip("data.bin", "conf").is_object());
}

TEST_F(TangramStoreTest, CatalogueKeysAreOptionalAndTyped) {
    m_store->resetForTesting();
    // Three entries, each lacking something: no price, an id of the wrong type, and a number in
    // place of an object. None of them is dropped: a missing price becomes 10, a text id becomes
    // 0, and the bare 7 still makes a picture. The numeric release tag is read as empty.
    EXPECT_TRUE(m_store->appendCatalogue(json{{"puzzles", {json{{"id", 5}}, json{{"id", "x"}, {"price", 3}}, 7}},
                                              {"release_tag", 12}}));
    const auto& pictures = m_store->getBigPuzzles();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0]->getPrice(), 10);
    EXPECT_EQ(pictures[1]->getId(), 0);
    EXPECT_EQ(pictures[1]->getPrice(), 3);
    EXPECT_EQ(m_store->getReleaseTag(), "");
    // No "en" name: created empty.
    EXPECT_EQ(pictures[0]->getName(), "");
}

TEST_F(TangramStoreTest, EmptyCatalogueAnswers) {
    m_store->resetForTesting();
    EXPECT_FALSE(m_store->appendCatalogue(json::object()));
    // With no locked picture to take a price from, the store answers with a fixed 20.
    EXPECT_EQ(m_store->getCurPuzzleUnlockKeys(), 20);
    EXPECT_TRUE(m_store->isAllPuzzlesUnlock());
    EXPECT_FALSE(m_store->isHaveUnlockBigPuzzle());
    // Index 0 is already past the end of an empty list.
    EXPECT_FALSE(m_store->canUnlockBigPuzzle(0));
}

TEST_F(TangramStoreTest, PicturesOpenOneAfterAnother) {
    const auto& pictures = m_store->getBigPuzzles();
    EXPECT_FALSE(pictures[0]->isLocked());
    EXPECT_TRUE(pictures[1]->isLocked());
    EXPECT_TRUE(pictures[1]->isFrontLocked());
    // The keys asked for belong to the first locked picture: 10 while that is the second one, then
    // 15, the price of the third, once the second has opened.
    EXPECT_EQ(m_store->getCurPuzzleUnlockKeys(), 10);
    EXPECT_FALSE(m_store->canUnlockBigPuzzle(-1));
    // The argument is an index, so 3 is out of range for three pictures even though it is the id
    // of the last one.
    EXPECT_FALSE(m_store->canUnlockBigPuzzle(3));
    EXPECT_FALSE(m_store->canUnlockBigPuzzle(0));  // not locked

    pictures[0]->loadData(nullptr);
    // Finishing all six puzzles finishes the picture, and that alone opens the next one without
    // any keys.
    for (const auto& puzzle : pictures[0]->getData()->getSubPuzzles()) {
        puzzle->setFinished(30, 0);
    }
    EXPECT_TRUE(pictures[0]->isFinished());
    EXPECT_FALSE(pictures[1]->isLocked());
    EXPECT_EQ(m_store->getFrontLockedBigPuzzle(), pictures[2].get());
    EXPECT_EQ(m_store->getCurPuzzleUnlockKeys(), 15);
    // No keys held yet.
    EXPECT_FALSE(m_store->isHaveUnlockBigPuzzle());
}

} // namespace
