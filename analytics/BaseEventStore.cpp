/*
 * Holds event values in one JSON document in memory and writes the whole of it after each change,
 * while achievements are appended to a log line by line. Data is encoded on the main thread and
 * handed by value to the IO queue, so the file tasks touch no member of the store. Reading the log
 * goes the other way: text is parsed on the queue, then objects are made on the main thread. The
 * active event is created on demand from the first ready asset and dropped when that asset is
 * finished with.
 */
#include "analytics/BaseEventStore.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "framework/util/JsonUtils.h"

#include "analytics/EventAssetManager.h"

#include <cstdio>
#include <limits>

namespace tessera {

std::vector<nlohmann::json> parseAchievementLog(const std::string& text) {
    std::vector<nlohmann::json> records;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Parsing with exceptions off gives a discarded value for a bad line, so one torn or empty
        // line does not cost the records around it.
        nlohmann::json record = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(start),
                                                      text.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        if (!record.is_discarded()) {
            records.push_back(std::move(record));
        }
        // For a last line without a line feed, end is the text size, so this steps past it and
        // ends the loop.
        start = end + 1;
    }
    return records;
}

namespace {

std::string eventKey(const BaseGameEvent* event) {
    return std::to_string(event->getId());
}

// Appends one line; when the file ends in a torn line (a kill mid-append), a line feed first, so the torn
// text stays a line of its own and this record is read back.
void appendLine(const std::string& path, const std::string& line) {
    // Append mode creates a missing file and puts writes at the end, while still allowing the last
    // byte to be read.
    std::FILE* file = std::fopen(path.c_str(), "a+b");
    if (file == nullptr) {
        return;
    }
    std::string out = line + "\n";
    // The seek fails on an empty file, which therefore gets no leading line feed. After a torn
    // {"evt the output becomes a line feed, the record and its own line feed.
    if (std::fseek(file, -1, SEEK_END) == 0) {
        const int last = std::fgetc(file);
        if (last != EOF && last != '\n') {
            out.insert(out.begin(), '\n');
        }
    }
    // C requires a positioning call between reading a stream and writing to it.
    std::fseek(file, 0, SEEK_END);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

} // namespace

// Both paths are fixed here, so a later change of the writable folder does not move this store's
// files.
BaseEventStore::BaseEventStore(EventAssetManager* assets)
    : m_assets(assets), m_statesPath(engine::FileUtils::shared().getWritablePath() + "event_states"),
      m_achvPath(engine::FileUtils::shared().getWritablePath() + "event_achv") {
    loadStates();
}

BaseEventStore::~BaseEventStore() {
    *m_alive = false;
}

EventAssetManager* BaseEventStore::assetManager() const {
    return m_assets != nullptr ? m_assets : EventAssetManager::shared();
}

BaseEventAchv* BaseEventStore::makeAchv(const nlohmann::json& /*record*/) {
    return nullptr;
}

void BaseEventStore::loadStates() {
    // Null means nothing has been loaded or set yet; once values exist in memory, a repeated call
    // must not replace them with the file's.
    if (!states.is_null()) {
        return;
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!files.isFileExist(m_statesPath)) {
        return;
    }
    nlohmann::json doc = parseMsgPackFile(m_statesPath);
    if (doc.is_object()) {
        states = std::move(doc);
        return;
    }
    // A fresh document would replace the file at the next save and lose every event's state: keep it aside.
    engine::keepFileAside(m_statesPath, "[EventStore] event_states does not decode");
}

int BaseEventStore::getEventIntValue(BaseGameEvent* event, const std::string& key) const {
    if (event == nullptr || !states.is_object()) {
        return 0;
    }
    auto values = states.find(eventKey(event));
    if (values == states.end() || !values->is_object()) {
        return 0;
    }
    auto it = values->find(key);
    if (it == values->end() || !it->is_number_integer()) {
        return 0;
    }
    // A value just set is signed, but a non-negative one read back from MessagePack is unsigned,
    // so both forms are handled. One outside the int range reads as 0.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        return value > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(value);
    }
    const auto value = it->get<int64_t>();
    return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ? 0
                                                                                              : static_cast<int>(value);
}

void BaseEventStore::setEventValue(BaseGameEvent* event, const std::string& key, int value) {
    if (event == nullptr) {
        return;
    }
    // Covers a store with no file yet, whose document is still null. An entry for this event that
    // is not an object is likewise replaced below.
    if (!states.is_object()) {
        states = nlohmann::json::object();
    }
    nlohmann::json& values = states[eventKey(event)];
    if (!values.is_object()) {
        values = nlohmann::json::object();
    }
    values[key] = value;
    saveStates();
}

void BaseEventStore::saveStates() {
    // Encoded here: the main thread goes on changing the document while the IO queue writes.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(
        nlohmann::json::to_msgpack(states.is_object() ? states : nlohmann::json::object()));
    // The task owns the bytes and a copy of the path, so it can finish after the store is
    // destroyed.
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, [bytes, path = m_statesPath] {
        if (!engine::writeFileAtomically(path, bytes->data(), bytes->size())) {
            engine::logAt(engine::LogLevel::Warning, "[EventStore] event_states could not be written");
        }
    });
}

BaseGameEvent* BaseEventStore::getActiveEvent() {
    if (activeEvent && activeEvent->getAsset() != nullptr && activeEvent->getAsset()->state != 4) {
        return activeEvent.get();
    }
    activeEvent.reset();
    if (EventAsset* ready = assetManager()->getFirstAsset()) {
        BaseGameEvent* event = createEvent(ready);
        activeEvent = event;
        // createEvent hands over a reference and activeEvent takes its own, so the first is given
        // back here.
        if (event != nullptr) {
            event->release();
        }
    }
    return activeEvent.get();
}

void BaseEventStore::removeEvent(BaseGameEvent* event) {
    if (event == nullptr) {
        return;
    }
    // activeEvent may hold the last reference; this one keeps the event alive until the function
    // ends, after the store has let go.
    engine::RefPtr<BaseGameEvent> held = event;
    event->setState(2);
    if (event->getAsset() != nullptr) {
        assetManager()->removeAsset(event->getAsset());
    }
    if (activeEvent.get() == event) {
        activeEvent.reset();
    }
}

void BaseEventStore::saveAchv(BaseEventAchv* achv) {
    if (achv == nullptr) {
        return;
    }
    // Invalid UTF-8 is replaced, since dump would otherwise throw. Without indentation the record
    // fits on one line, as the log's format needs.
    std::string line = achv->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::erase(line, '\n');
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO,
                                       [line = std::move(line), path = m_achvPath] { appendLine(path, line); });
}

void BaseEventStore::loadAchvs(std::function<void(const engine::RefVector<BaseEventAchv>&)> done) {
    auto records = std::make_shared<std::vector<nlohmann::json>>();
    std::weak_ptr<bool> alive = m_alive;
    // Sharing the IO queue with saveAchv means that achievements saved before this call are in the
    // file when it is read.
    engine::TaskPool::shared().enqueue(
        engine::TaskPool::Queue::IO,
        [records, path = m_achvPath] {
            if (engine::FileUtils::shared().isFileExist(path)) {
                *records = parseAchievementLog(engine::FileUtils::shared().getStringFromFile(path));
            }
        },
        [this, alive, records, done = std::move(done)] {
            // If the store is gone, the result is dropped and `done` is never called.
            if (alive.expired()) {
                return;
            }
            // Made here: achievement objects are reference counted, which is for the main thread only.
            engine::RefVector<BaseEventAchv> list;
            for (const nlohmann::json& record : *records) {
                // A null from makeAchv leaves the record out, so a store that does not override it
                // passes `done` an empty list.
                if (BaseEventAchv* achv = makeAchv(record)) {
                    list.pushBack(achv);
                    achv->release();
                }
            }
            if (done) {
                done(list);
            }
        });
}

} // namespace tessera
