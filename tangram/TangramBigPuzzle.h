#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

class TangramBigPuzzle;
class TangramImage;
class TangramPuzzleData;

/// The loaded content of one picture: its image and its small puzzles in play order.
class TangramBigPuzzleData : public engine::Ref {
public:
    TangramBigPuzzleData();
    ~TangramBigPuzzleData() override;

    /// Null, with a log line, when the image or a puzzle is malformed (the picture then stays unloaded).
    static engine::RefPtr<TangramBigPuzzleData> fromJson(const nlohmann::json& value);

    /// The catalogue entry's id; 0 without one.
    [[nodiscard]] int getId() const;
    [[nodiscard]] TangramBigPuzzle* getBigPuzzle() const { return m_bigPuzzle; }
    void setBigPuzzle(TangramBigPuzzle* bigPuzzle) { m_bigPuzzle = bigPuzzle; }
    [[nodiscard]] TangramImage* getImage() const { return m_image.get(); }
    void setImage(TangramImage* image);
    [[nodiscard]] const std::vector<engine::RefPtr<TangramPuzzleData>>& getSubPuzzles() const { return m_subPuzzles; }
    /// Appends (retained) and links the puzzle to this picture.
    void addSubPuzzle(TangramPuzzleData* puzzle);

private:
    TangramBigPuzzle* m_bigPuzzle = nullptr;
    engine::RefPtr<TangramImage> m_image;
    std::vector<engine::RefPtr<TangramPuzzleData>> m_subPuzzles;
};

/// "i" (nil without an image) and "p".
void to_json(nlohmann::json& out, const TangramBigPuzzleData& data);

/// One catalogue entry: a picture, opened after the one before it is finished.
class TangramBigPuzzle : public engine::Ref {
public:
    TangramBigPuzzle() = default;
    ~TangramBigPuzzle() override;

    /// Fills the keys present ("id", "name", "count", "price") and of the right kind.
    void readJson(const nlohmann::json& value);

    [[nodiscard]] int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    /// Small puzzles the picture has; progress counts against this, not the loaded list.
    [[nodiscard]] int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    /// Keys asked to unlock the picture.
    [[nodiscard]] int getPrice() const { return m_price; }
    void setPrice(int price) { m_price = price; }
    [[nodiscard]] const std::map<std::string, std::string>& getNames() const { return m_names; }
    void setName(const std::string& language, const std::string& name) { m_names[language] = name; }
    /// The current language's name, else "en" (created empty when absent).
    [[nodiscard]] const std::string& getName();

    /// Null until loaded.
    [[nodiscard]] TangramBigPuzzleData* getData() const { return m_data.get(); }
    void setData(TangramBigPuzzleData* data);

    /// 0-based position in the store's list, or -1.
    [[nodiscard]] int getIndex() const;

    /// done(true) at once when loaded, else `loadLocalData`. Synchronous.
    void loadData(const std::function<void(bool)>& done);
    /// Reads the entry named by the id from "data.bin"; done(whether it was read).
    void loadLocalData(const std::function<void(bool)>& done);
    /// From the admin API; without a configured admin token (our build) done(false) at once.
    void loadRemoteData(const std::function<void(bool)>& done);

    [[nodiscard]] int getFinishedSubCount() const;
    [[nodiscard]] bool isFinished() const;
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] bool isFrontLocked() const;
    [[nodiscard]] bool canUnlock() const;

private:
    int m_id = 0;
    int m_count = 0;
    int m_price = 10;
    std::map<std::string, std::string> m_names;
    engine::RefPtr<TangramBigPuzzleData> m_data;
};
