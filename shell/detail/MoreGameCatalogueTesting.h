#pragma once

#include <string>

/// Forgets the catalogue, so that the next use reads `path` (a resource path) as the catalogue file.
void resetMoreGameCatalogueForTesting(const std::string& path = "config/more_games.json");
