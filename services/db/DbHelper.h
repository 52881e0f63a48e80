#pragma once

#include "services/db/BaseDbHelper.h"

/// The game database "game.db" at schema version 3: records (best classic score per day) and the tangram
/// progress (tangram_small, tangram_big). Its users run their own statements through the base.
class DbHelper : public tessera::BaseDbHelper {
public:
    /// The process-wide instance, opened on first use; never freed. The writable path must be set by then.
    static DbHelper* shared();

    DbHelper();
    ~DbHelper() override;

    void createTables() override;
    void createTangramTables();
    /// 1 or less: creates the tangram tables. 2: adds tangram_big.unlocked and unlocks every picture that
    /// is finished or has a finished puzzle. 3 and above: nothing.
    void updateTables(int oldVersion) override;
    /// Deletes every row of the three tables; the schema and the version stay.
    void clearData();
};
