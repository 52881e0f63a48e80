#pragma once

/// Tests only: drops the manager (and the remembered art-word sheet) so that the next SkinManager::shared()
/// reads the catalogue, the state file and the setting "skin" afresh.
void resetSkinManagerForTesting();
