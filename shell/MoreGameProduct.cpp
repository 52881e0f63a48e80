/*
 * Reads a JSON catalogue of products once and answers lookups from it: links, package names,
 * social schemes and button looks. Every public lookup goes through catalogue(), which loads the
 * file on first use and keeps the result. Bad rows are logged and left out or stripped of their
 * link, so callers meet an empty string or a null pointer rather than an error.
 */
#include "shell/MoreGameProduct.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "shell/detail/MoreGameCatalogueTesting.h"

#include <nlohmann/json.hpp>

#include <memory>

#ifndef TESSERA_STORE_DETAILS_URL
#error "TESSERA_STORE_DETAILS_URL comes from shell/CMakeLists.txt"
#endif

std::string kMoreGameStoreUrl = TESSERA_STORE_DETAILS_URL;

namespace {

// Both maps are filled together and hold the same keys, so a product in one also has its entry in
// the other.
struct Catalogue {
    std::map<kMoreGameProductType, Product> products;
    std::map<kMoreGameProductType, ProductLook> looks;
};

std::string& cataloguePath() {
    static std::string path = "config/more_games.json";
    return path;
}

// A missing key and a value that is not a string both give an empty text, so a badly typed field
// counts as absent.
std::string text(const nlohmann::json& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Catalogue readCatalogue(const std::string& path) {
    Catalogue catalogue;
    const std::string body = engine::FileUtils::shared().getStringFromFile(path);
    if (body.empty()) {
        engine::logAt(engine::LogLevel::Error, "MoreGame: the catalogue %s is missing; no product has a link",
                      path.c_str());
        return catalogue;
    }
    // With exceptions turned off, broken JSON yields a discarded value. That is not an object, so
    // it ends in the same error branch as a file without the list.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    const auto rows = doc.is_object() ? doc.find("products") : doc.end();
    // is_object() is tested first: for anything else rows is only an end iterator and must not be
    // dereferenced.
    if (!doc.is_object() || rows == doc.end() || !rows->is_array()) {
        engine::logAt(engine::LogLevel::Error,
                      "MoreGame: the catalogue %s has no \"products\" list; no product has a link", path.c_str());
        return catalogue;
    }
    for (const nlohmann::json& row : *rows) {
        const auto key = row.is_object() ? row.find("key") : row.end();
        if (!row.is_object() || key == row.end() || !key->is_number_integer()) {
            engine::logAt(engine::LogLevel::Error, "MoreGame: a row of %s has no integer \"key\"; it is left out",
                          path.c_str());
            continue;
        }
        const auto type = key->get<kMoreGameProductType>();
        if (catalogue.products.count(type) != 0) {
            engine::logAt(engine::LogLevel::Error, "MoreGame: key %d appears twice in %s; the first row holds", type,
                          path.c_str());
            continue;
        }
        Product product{type,
                        text(row, "storeId"),
                        text(row, "packageName"),
                        text(row, "secondId"),
                        text(row, "utmSource"),
                        text(row, "utmMedium"),
                        text(row, "socialScheme")};
        if (product.packageName.empty()) {
            engine::logAt(engine::LogLevel::Error, "MoreGame: product %d has no package name; it has no link", type);
            // Everything but the type is cleared, yet the product is still stored. Its look stays
            // available and its key counts as taken, while getMoreGameProductUrl() returns an
            // empty string for it.
            product = Product{};
            product.productType = type;
        }
        catalogue.products.emplace(type, std::move(product));
        catalogue.looks.emplace(type, ProductLook{text(row, "eventWord"), text(row, "buttonId"),
                                                  text(row, "androidIcon"), text(row, "stripIcon")});
    }
    return catalogue;
}

// Holds the single cached catalogue; null means that it has not been read yet.
std::unique_ptr<Catalogue>& loaded() {
    static std::unique_ptr<Catalogue> catalogue;
    return catalogue;
}

// Read on first use: the resource paths are not set up while the library loads.
const Catalogue& catalogue() {
    std::unique_ptr<Catalogue>& slot = loaded();
    // A failed read fills the slot too, with an empty catalogue. The error is therefore logged
    // once and the file is not tried again until a reset.
    if (!slot) {
        slot = std::make_unique<Catalogue>(readCatalogue(cataloguePath()));
    }
    return *slot;
}

} // namespace

// Drops the cached catalogue, so the next lookup reads the given path. References and pointers
// handed out earlier are invalid from then on.
void resetMoreGameCatalogueForTesting(const std::string& path) {
    loaded().reset();
    cataloguePath() = path;
}

const std::map<kMoreGameProductType, Product>& getMoreGameProducts() {
    return catalogue().products;
}

// Null for an unknown key. The pointer leads into the cached catalogue, so it is borrowed and
// lasts until a reset.
const ProductLook* getMoreGameProductLook(kMoreGameProductType type) {
    const auto& looks = catalogue().looks;
    const auto found = looks.find(type);
    return found == looks.end() ? nullptr : &found->second;
}

std::string getMoreGameProductUrl(kMoreGameProductType type, const std::string& campaign) {
    const auto& products = getMoreGameProducts();
    const auto found = products.find(type);
    if (found == products.end() || found->second.packageName.empty()) {
        return {};
    }
    const Product& p = found->second;
    // %3D and %26 are the escaped "=" and "&", which keep the campaign data together as one
    // referrer value. Source s, medium m and campaign c give
    // referrer=utm_source%3Ds%26utm_medium%3Dm%26utm_campaign%3Dc. The parts are inserted as they
    // are, so they must need no escaping themselves.
    return kMoreGameStoreUrl + "id=" + p.packageName + "&referrer=utm_source%3D" + p.utmSource + "%26utm_medium%3D" +
           p.utmMedium + "%26utm_campaign%3D" + campaign;
}

// An unknown key and a product stored without a package name both give an empty string.
std::string getProductPackageName(kMoreGameProductType type) {
    const auto& products = getMoreGameProducts();
    const auto found = products.find(type);
    return found == products.end() ? std::string() : found->second.packageName;
}

std::string getFbInfoByPackageName(const std::string& packageName) {
    // Products without a package name are stored with an empty one, so an empty argument would
    // match the first of those instead of nothing.
    if (packageName.empty()) {
        return {};
    }
    // Walks the products in ascending key order, so if two share a package name the lower key's
    // scheme is returned.
    for (const auto& [type, product] : getMoreGameProducts()) {
        if (product.packageName == packageName) {
            return product.socialScheme;
        }
    }
    return {};
}
