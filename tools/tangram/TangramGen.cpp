// Builds the tangram archive from a readable picture description:
//
//   tangram_gen pictures.json data.bin
//
// Each picture is drawn as rows of characters (top row first), one character per cell, mapped to colours
// by its palette ("." is transparent). Each small puzzle is a rectangle of the picture; its silhouette is
// the rectangle's opaque cells, cut at random (seeded, so the output is reproducible) into the asked
// number of connected pieces. Every puzzle must be solved by the exact-cover resolver before the archive
// is written.

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"
#include "tangram/TangramResolver.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Turns the JSON description into a zip archive with one msgpack entry per picture plus a "conf"
// index. run drives everything: readPicture fills an image, makePuzzle cuts each rectangle through
// cut and keeps the first cut the resolver solves, and addEntry stores the collected bytes. All
// cuts draw from one shared random engine, seeded once per run, so adding or reordering a puzzle
// changes the cuts that follow it. Bad input throws Failure, which ends the run in main with exit
// code 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sets the high byte so that every parsed colour is opaque and nonzero: "#FF8000" gives
// 0xFFFF8000. makePuzzle relies on this, since it takes pixel value 0 as transparent. Non-hex text
// at the start of the digits makes std::stoul throw its own exception, not Failure; main catches
// that too.
uint32_t parseColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        throw Failure("colour \"" + text + "\" is not #RRGGBB");
    }
    return 0xFF000000u | static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

engine::RefPtr<TangramImage> readPicture(const json& picture) {
    const json& rows = picture.at("rows");
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, and later rows must match it. With no rows the width becomes
    // 0, so the check below also rejects an empty picture.
    const int width = height > 0 ? static_cast<int>(rows[0].get<std::string>().size()) : 0;
    if (width <= 0 || width > 255 || height > 255) {
        throw Failure("picture size must be 1..255 by 1..255");
    }
    std::map<char, uint32_t> colors;
    for (const auto& [key, value] : picture.at("palette").items()) {
        // Rows are read byte by byte, so a key has to be exactly one byte to match a cell.
        if (key.size() != 1 || key == ".") {
            throw Failure("palette keys are single characters other than '.'");
        }
        colors[key[0]] = parseColor(value.get<std::string>());
    }
    engine::RefPtr<TangramImage> image(new TangramImage(width, height, 1));
    // The RefPtr holds its own reference; this gives back the one from construction, so the image
    // is freed when the last RefPtr goes.
    image->release();
    for (int r = 0; r < height; ++r) {
        const std::string row = rows[static_cast<size_t>(r)].get<std::string>();
        if (static_cast<int>(row.size()) != width) {
            throw Failure("row " + std::to_string(r) + " has " + std::to_string(row.size()) + " cells, not " +
                          std::to_string(width));
        }
        for (int x = 0; x < width; ++x) {
            const char c = row[static_cast<size_t>(x)];
            if (c == '.') {
                continue;
            }
            auto it = colors.find(c);
            if (it == colors.end()) {
                throw Failure(std::string("character '") + c + "' is not in the palette");
            }
            // Rows are written top first; the grid counts them from the bottom.
            image->setColor(IVec2{x, height - 1 - r}, it->second);
        }
    }
    if (image->getPalette()->size() < 2) {
        throw Failure("a picture needs at least two colours");
    }
    return image;
}


// Orders cells by row, then by column. The containers below take it as a function pointer, so it
// must be passed to their constructors; a default-constructed CellSet would hold a null
// comparator.
bool lessCell(const IVec2& a, const IVec2& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}
using CellSet = std::set<IVec2, bool (*)(const IVec2&, const IVec2&)>;

const IVec2 kSides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Flood fill over the four side neighbours from the first cell; the set is connected if the fill
// reaches every cell. Cells touching only at a corner do not count as joined. An empty set returns
// false, which also guards the dereference of begin().
bool isConnected(const CellSet& cells) {
    if (cells.empty()) {
        return false;
    }
    CellSet seen(lessCell);
    std::vector<IVec2> stack{*cells.begin()};
    seen.insert(*cells.begin());
    while (!stack.empty()) {
        IVec2 c = stack.back();
        stack.pop_back();
        for (const IVec2& d : kSides) {
            IVec2 n = c + d;
            if (cells.count(n) && !seen.count(n)) {
                // Marking a cell when it is pushed, not when it is popped, keeps it from entering
                // the stack twice.
                seen.insert(n);
                stack.push_back(n);
            }
        }
    }
    return seen.size() == cells.size();
}

/// Grows `count` connected pieces from random seeds until every cell belongs to one; the smallest piece
/// that can grow takes the next cell, which keeps sizes even.
std::vector<std::vector<IVec2>> cut(const CellSet& cells, int count) {
    // The first `count` cells of the shuffled list become the seeds, so they are distinct. `cells`
    // must hold at least `count` cells; makePuzzle checks this before calling.
    std::vector<IVec2> all(cells.begin(), cells.end());
    std::shuffle(all.begin(), all.end(), engine::randomEngine());
    std::vector<std::vector<IVec2>> pieces(static_cast<size_t>(count));
    std::map<IVec2, int, bool (*)(const IVec2&, const IVec2&)> owner(lessCell);
    for (int i = 0; i < count; ++i) {
        pieces[static_cast<size_t>(i)].push_back(all[static_cast<size_t>(i)]);
        owner[all[static_cast<size_t>(i)]] = i;
    }
    // Each round gives exactly one free cell to one piece, so the loop ends after cells.size() -
    // count rounds.
    while (owner.size() < cells.size()) {
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            order[static_cast<size_t>(i)] = i;
        }
        // The shuffle breaks ties: the stable sort keeps the shuffled order among pieces of equal
        // size. With sizes 3, 2, 2 either of the last two may go first, and the piece of 3 grows
        // only if both are walled in.
        std::shuffle(order.begin(), order.end(), engine::randomEngine());
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return pieces[static_cast<size_t>(a)].size() < pieces[static_cast<size_t>(b)].size();
        });
        bool grew = false;
        for (int p : order) {
            std::vector<IVec2> frontier;
            for (const IVec2& c : pieces[static_cast<size_t>(p)]) {
                for (const IVec2& d : kSides) {
                    IVec2 n = c + d;
                    if (cells.count(n) && !owner.count(n)) {
                        // A free cell is listed once for each cell of the piece it touches, so one
                        // touching two cells is twice as likely to be picked as one touching a
                        // single cell.
                        frontier.push_back(n);
                    }
                }
            }
            if (frontier.empty()) {
                continue;
            }
            IVec2 next = frontier[static_cast<size_t>(engine::randomInt(0, static_cast<int>(frontier.size()) - 1))];
            pieces[static_cast<size_t>(p)].push_back(next);
            owner[next] = p;
            grew = true;
            break;
        }
        // In a connected silhouette some piece always borders a free cell, so this is reached only
        // if the caller skipped the connectivity check.
        if (!grew) {
            throw Failure("silhouette is not connected");
        }
    }
    return pieces;
}

// Cuts one rectangle, whose "at" corner counts y from the bottom of the picture, as the image grid
// does. Cells are kept relative to that corner, and setOrigin records where it lies.
engine::RefPtr<TangramPuzzleData> makePuzzle(const TangramImage& image, const json& entry) {
    const int ax = entry.at("at").at(0).get<int>();
    const int ay = entry.at("at").at(1).get<int>();
    const int w = entry.at("size").at(0).get<int>();
    const int h = entry.at("size").at(1).get<int>();
    const int count = entry.at("pieces").get<int>();
    // Bounding ax, ay, w and h first keeps the sums ax + w and ay + h from overflowing on huge
    // input.
    if (ax < 0 || ay < 0 || ax > 255 || ay > 255 || w < 1 || h < 1 || w > 16 || h > 16 ||
        ax + w > image.getWidth() || ay + h > image.getHeight()) {
        throw Failure("puzzle rectangle must lie in the picture and be at most 16 by 16");
    }
    if (count < 1 || count > 20) {
        throw Failure("a puzzle has 1 to 20 pieces");
    }
    CellSet cells(lessCell);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (image.getPixel(ax + x, ay + y) != 0) {
                cells.insert({x, y});
            }
        }
    }
    // Two cells per piece is the least that can avoid single-cell pieces: 5 pieces need at least
    // 10 cells.
    if (!isConnected(cells) || static_cast<int>(cells.size()) < 2 * count) {
        throw Failure("silhouette must be connected and hold at least two cells per piece");
    }
    // The random engine runs on between attempts, so each one tries a fresh cut. Attempts dropped
    // for a single-cell piece count towards the 200 as well.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::vector<std::vector<IVec2>> pieces = cut(cells, count);
        // Single cells fit anywhere and make a dull puzzle.
        if (std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.size() < 2; })) {
            continue;
        }
        engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
        puzzle->release();
        puzzle->setOrigin({ax, ay});
        for (const auto& cellsOfPiece : pieces) {
            // 15 is the largest coordinate in a 16 by 16 rectangle, so the minimum is right for
            // any cell.
            int minX = 15;
            int minY = 15;
            for (const IVec2& c : cellsOfPiece) {
                minX = std::min(minX, c.x);
                minY = std::min(minY, c.y);
            }
            TangramShapeData piece;
            // The offset is the lower left corner of the piece's bounding box and need not be one
            // of its cells. Cells (4,2), (3,3), (4,3) give offset (3,2) and stored cells (1,0),
            // (0,1), (1,1).
            piece.offset = {minX, minY};
            for (const IVec2& c : cellsOfPiece) {
                piece.cells.push_back({c.x - minX, c.y - minY});
            }
            // Cells arrive in the random order of growth; sorting stores them by row, then column.
            std::sort(piece.cells.begin(), piece.cells.end(), [](const BlockData& a, const BlockData& b) {
                return a.y != b.y ? a.y < b.y : a.x < b.x;
            });
            puzzle->addPiece(std::move(piece));
        }
        TangramResolver resolver(puzzle.get());
        resolver.resolvePuzzle();
        if (resolver.isSolved()) {
            return puzzle;
        }
    }
    throw Failure("no cut of this silhouette was solved by the resolver");
}

void addEntry(zip_t* archive, const std::string& name, const std::vector<uint8_t>& bytes) {
    // libzip reads the buffer only when the archive is closed, so it needs a copy that outlives
    // this call. The final 1 below lets libzip free it, which is why it comes from malloc.
    void* copy = std::malloc(bytes.size());
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
        // A successful zip_file_add takes over the source; after a failure it still belongs to the
        // caller.
        zip_source_free(source);
        throw Failure("cannot add entry " + name + ": " + zip_strerror(archive));
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(zip_name_locate(archive, name.c_str(), 0)),
                             ZIP_CM_DEFLATE, 9);
    // Fixed times keep the archive byte-for-byte reproducible.
    zip_file_set_dostime(archive, static_cast<zip_uint64_t>(zip_name_locate(archive, name.c_str(), 0)), 0, 0x21, 0);
}

int run(const std::string& sourcePath, const std::string& outPath) {
    std::ifstream in(sourcePath);
    if (!in) {
        throw Failure("cannot read " + sourcePath);
    }
    std::stringstream text;
    text << in.rdbuf();
    const json source = json::parse(text.str());
    // Must come before the first puzzle is cut. A source without "seed" uses 1.
    engine::seedRandomEngine(source.value("seed", 1u));
    TangramResolver::setGridDumpEnabled(false);

    json conf = {{"release_tag", source.at("release_tag").get<std::string>()}, {"puzzles", json::array()}};
    // The map writes entries in name order, whatever the order in the source: "10" comes before
    // "2", and "conf" after all the numbers. Since ids are positive integers, no picture can take
    // the name "conf".
    std::map<std::string, std::vector<uint8_t>> entries;
    std::set<int> ids;
    for (const json& picture : source.at("pictures")) {
        const int id = picture.at("id").get<int>();
        if (id <= 0 || !ids.insert(id).second) {
            throw Failure("picture ids are positive and unique");
        }
        engine::RefPtr<TangramImage> image = readPicture(picture);
        engine::RefPtr<TangramBigPuzzleData> data(new TangramBigPuzzleData());
        data->release();
        data->setImage(image.get());
        int index = 0;
        for (const json& entry : picture.at("puzzles")) {
            // Adds the picture id and the zero-based puzzle index to the message. Only Failure is
            // caught, so a JSON error such as a missing key reaches main without them.
            try {
                data->addSubPuzzle(makePuzzle(*image, entry).get());
            } catch (const Failure& e) {
                throw Failure("picture " + std::to_string(id) + " puzzle " + std::to_string(index) + ": " + e.what());
            }
            ++index;
        }
        json entry = {{"id", id},
                      {"name", picture.at("name")},
                      {"count", static_cast<int>(data->getSubPuzzles().size())},
                      {"price", picture.value("price", 10)}};
        conf["puzzles"].push_back(entry);
        entries[std::to_string(id)] = json::to_msgpack(json(*data));
        std::printf("picture %d: %zu puzzles\n", id, data->getSubPuzzles().size());
    }
    entries["conf"] = json::to_msgpack(conf);

    // The archive is built beside the target and renamed only after zip_close has written it, so a
    // failed run leaves an earlier output file as it was.
    const std::string temp = outPath + ".tmp";
    std::remove(temp.c_str());
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw Failure("cannot create " + temp);
    }
    for (const auto& [name, bytes] : entries) {
        addEntry(archive, name, bytes);
    }
    if (zip_close(archive) != 0) {
        throw Failure(std::string("cannot write archive: ") + zip_strerror(archive));
    }
    if (std::rename(temp.c_str(), outPath.c_str()) != 0) {
        throw Failure("cannot replace " + outPath);
    }
    std::printf("wrote %s\n", outPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tangram_gen pictures.json data.bin\n");
        return 2;
    }
    // Failure, JSON errors and number parsing errors all derive from std::exception, so each ends
    // as one line on stderr and exit code 1; wrong usage returns 2.
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tangram_gen: %s\n", e.what());
        return 1;
    }
}
