#pragma once

#include "social/AccountStore.h"

/// Tests only: replaces the shared store's record in memory (the next saveData() writes it to "guid").
void setAccountRecordForTesting(const AccountInfo& info);
