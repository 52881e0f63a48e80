/*
 * Turns stored or downloaded picture content into linked objects, writes it back to JSON, and
 * answers progress questions for a catalogue entry. Ownership runs one way: the entry retains its
 * content, and the content retains its image and puzzles. The links back up do not own, so
 * setData, addSubPuzzle and both destructors set and clear them. Local and remote loading both end
 * in fromJson followed by setData, and a failed parse leaves the entry's present content
 * untouched. Lock and finish state is not kept here but asked of the store and the user data.
 */
#include "tangram/TangramBigPuzzle.h"

#include "engine/base/Log.h"

#include "framework/zip/ZipLoad.h"
#include "services/net/NetworkUtils.h"

#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramUserData.h"
#include "tangram/detail/JsonRead.h"
#include "tangram/detail/Language.h"

#include <nlohmann/json.hpp>

using nlohmann::json;
using namespace tangram_detail;

TangramBigPuzzleData::TangramBigPuzzleData() = default;

TangramBigPuzzleData::~TangramBigPuzzleData() {
    // A puzzle that someone still holds must not point at a freed picture.
    for (auto& puzzle : m_subPuzzles) {
        // A puzzle since added to another picture points there, and that newer link has to stay.
        if (puzzle->getPicture() == this) {
            puzzle->setPicture(nullptr);
        }
    }
}

// Builds all or nothing: a malformed part returns null and the half-built content is freed with
// the local RefPtr. A missing or null image, or a missing puzzle list, is accepted and leaves that
// part empty.
engine::RefPtr<TangramBigPuzzleData> TangramBigPuzzleData::fromJson(const json& value) {
    if (!value.is_object()) {
        engine::logAt(engine::LogLevel::Error, "TangramBigPuzzleData: not a map");
        return nullptr;
    }
    // The RefPtr takes its own reference, so release() gives back the one from new and the RefPtr
    // alone keeps the object alive.
    engine::RefPtr<TangramBigPuzzleData> data(new TangramBigPuzzleData());
    data->release();
    if (const json* image = member(value, "i"); image != nullptr && !image->is_null()) {
        engine::RefPtr<TangramImage> picture = TangramImage::fromJson(*image);
        if (picture == nullptr) {
            return nullptr;
        }
        data->setImage(picture.get());
    }
    if (const json* puzzles = member(value, "p"); puzzles != nullptr && puzzles->is_array()) {
        for (const json& p : *puzzles) {
            engine::RefPtr<TangramPuzzleData> puzzle = TangramPuzzleData::fromJson(p);
            if (puzzle == nullptr) {
                // The count added so far is the 0-based index of the failing one: after two good
                // puzzles the log says 2.
                engine::logAt(engine::LogLevel::Error, "TangramBigPuzzleData: puzzle %zu is malformed",
                              data->m_subPuzzles.size());
                return nullptr;
            }
            data->addSubPuzzle(puzzle.get());
        }
    }
    return data;
}

int TangramBigPuzzleData::getId() const {
    return m_bigPuzzle != nullptr ? m_bigPuzzle->getId() : 0;
}

void TangramBigPuzzleData::setImage(TangramImage* image) {
    m_image = image;
}

void TangramBigPuzzleData::addSubPuzzle(TangramPuzzleData* puzzle) {
    if (puzzle == nullptr) {
        return;
    }
    m_subPuzzles.emplace_back(puzzle);
    puzzle->setPicture(this);
}

void to_json(json& out, const TangramBigPuzzleData& data) {
    json puzzles = json::array();
    for (const auto& p : data.getSubPuzzles()) {
        puzzles.push_back(*p);
    }
    out = json::object();
    if (data.getImage() != nullptr) {
        out["i"] = *data.getImage();
    } else {
        // fromJson reads null as no image, so content without one survives a round trip.
        out["i"] = nullptr;
    }
    out["p"] = std::move(puzzles);
}

TangramBigPuzzle::~TangramBigPuzzle() {
    // setData on another entry may have claimed the same content, whose back link is then not this
    // entry's to clear.
    if (m_data != nullptr && m_data->getBigPuzzle() == this) {
        m_data->setBigPuzzle(nullptr);
    }
}

void TangramBigPuzzle::readJson(const json& value) {
    readInt(value, "id", m_id);
    readInt(value, "count", m_count);
    readInt(value, "price", m_price);
    // Names are merged: a language absent from the value keeps the name it had.
    if (const json* names = member(value, "name"); names != nullptr && names->is_object()) {
        for (auto it = names->begin(); it != names->end(); ++it) {
            if (it.value().is_string()) {
                m_names[it.key()] = it.value().get<std::string>();
            }
        }
    }
}

const std::string& TangramBigPuzzle::getName() {
    auto it = m_names.find(languageCode());
    if (it != m_names.end()) {
        return it->second;
    }
    // operator[] may insert, which is why the method is not const; map nodes do not move, so the
    // returned reference outlasts later insertions.
    return m_names["en"];
}

void TangramBigPuzzle::setData(TangramBigPuzzleData* data) {
    // The old content is unlinked before the assignment, which may drop its last reference.
    // Setting the same content again skips this and just renews the link.
    if (m_data != nullptr && m_data != data && m_data->getBigPuzzle() == this) {
        m_data->setBigPuzzle(nullptr);
    }
    m_data = data;
    if (data != nullptr) {
        data->setBigPuzzle(this);
    }
}

int TangramBigPuzzle::getIndex() const {
    return TangramPuzzleStore::shared()->indexOf(this);
}

void TangramBigPuzzle::loadData(const std::function<void(bool)>& done) {
    if (m_data != nullptr) {
        if (done) {
            done(true);
        }
        return;
    }
    loadLocalData(done);
}

void TangramBigPuzzle::loadLocalData(const std::function<void(bool)>& done) {
    // The entry name is the bare id, so picture 12 reads entry "12".
    const json value = tessera::loadMsgpackInZip("data.bin", std::to_string(m_id));
    bool loaded = false;
    if (!value.is_null()) {
        engine::RefPtr<TangramBigPuzzleData> data = TangramBigPuzzleData::fromJson(value);
        if (data != nullptr) {
            setData(data.get());
            loaded = true;
        } else {
            engine::logAt(engine::LogLevel::Error, "TangramBigPuzzle: picture %d is malformed; not loaded", m_id);
        }
    }
    if (done) {
        done(loaded);
    }
}

void TangramBigPuzzle::loadRemoteData(const std::function<void(bool)>& done) {
    const std::string token = adminToken();
    if (token.empty()) {
        engine::logAt(engine::LogLevel::Warning, "TangramBigPuzzle: no admin token; remote picture %d not loaded",
                      m_id);
        if (done) {
            done(false);
        }
        return;
    }
    // Held until the reply: the catalogue may drop the picture meanwhile.
    engine::RefPtr<TangramBigPuzzle> self(this);
    tessera::NetworkUtils::GET("admin/puzzle/" + std::to_string(m_id) + "/data", {{"X-MTB-ADMIN-TOKEN", token}},
                               [self, done](bool ok, const std::string& body) {
                                   if (ok) {
                                       // Strict parsing without exceptions: malformed or trailing
                                       // bytes give a discarded value, tested below, instead of
                                       // throwing inside the reply callback.
                                       const json value = json::from_msgpack(body, true, false);
                                       engine::RefPtr<TangramBigPuzzleData> data =
                                           value.is_discarded() ? nullptr : TangramBigPuzzleData::fromJson(value);
                                       if (data != nullptr) {
                                           self->setData(data.get());
                                       } else {
                                           engine::logAt(engine::LogLevel::Error, "Invalid network data");
                                       }
                                   }
                                   if (done) {
                                       done(ok);
                                   }
                               });
}

int TangramBigPuzzle::getFinishedSubCount() const {
    return TangramUserData::shared()->getFinishedCount(this);
}

bool TangramBigPuzzle::isFinished() const {
    return TangramUserData::shared()->isFinished(this);
}

bool TangramBigPuzzle::isLocked() const {
    return !TangramUserData::shared()->isUnlocked(this);
}

bool TangramBigPuzzle::isFrontLocked() const {
    return TangramPuzzleStore::shared()->getFrontLockedBigPuzzle() == this;
}

bool TangramBigPuzzle::canUnlock() const {
    return TangramPuzzleStore::shared()->canUnlockBigPuzzle(getIndex());
}
