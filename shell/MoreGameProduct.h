#pragma once

#include <map>
#include <string>

/// A key of the cross-promotion catalogue: 0 to 7.
using kMoreGameProductType = int;

/// One of the maker's other games.
struct Product {
    /// Equal to the row's key.
    int productType = 0;
    std::string storeId;
    /// The store link's id; empty in a row that the catalogue file left without one.
    std::string packageName;
    std::string secondId;
    std::string utmSource;
    std::string utmMedium;
    /// "fb" followed by the product's social app id.
    std::string socialScheme;
};

/// How a screen shows a product: the word its click events end in, its button's id in the layouts and its
/// icons (empty: the layout's own picture stays).
struct ProductLook {
    std::string eventWord;
    std::string buttonId;
    std::string androidIcon;
    std::string stripIcon;
};

/// The store web address that every link starts with, ending in "?". A build setting.
extern std::string kMoreGameStoreUrl;

/// The catalogue, read from "config/more_games.json" on first use and never changed. A file that is missing
/// or not a catalogue leaves it empty, and a row without a package name keeps an empty one (each logged once).
/// Main thread only.
[[nodiscard]] const std::map<kMoreGameProductType, Product>& getMoreGameProducts();
/// Null when the catalogue has no row of that key.
[[nodiscard]] const ProductLook* getMoreGameProductLook(kMoreGameProductType type);

/// The store link of the product with its referrer: the store address, "id=" + package name, then the utm
/// source, medium and campaign, appended as they are. Empty when the row or its package name is absent.
[[nodiscard]] std::string getMoreGameProductUrl(kMoreGameProductType type, const std::string& campaign);
/// Empty when the key is absent.
[[nodiscard]] std::string getProductPackageName(kMoreGameProductType type);
/// The social scheme of the first row with that package name; empty when none has it.
[[nodiscard]] std::string getFbInfoByPackageName(const std::string& packageName);
