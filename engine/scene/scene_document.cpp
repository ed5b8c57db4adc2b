#include "engine/scene/scene_document.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/platform/file_read.h"
#include "engine/platform/json_depth.h"
#include "engine/scene/scene_pieces.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Every piece file's name and text, in name order: a kept document stands only while this
// reads the same. Reading a few small files costs far less than parsing and expanding.
std::string piecesText(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (const fs::path& f : files) {
        FileText read = readRegularFile(f, {.maxBytes = kMaxSceneFileBytes});
        all.append(f.filename().string()).push_back('\0');
        all.push_back(char('0' + int(read.status)));
        all.append(read.text).push_back('\0');
    }
    return all;
}

std::shared_ptr<SceneDocument> make(const FileText& read, const fs::path& piecesDir, const std::string& fileName,
                                    KeptPieceUses& uses) {
    auto d = std::make_shared<SceneDocument>();
    if (!read.ok()) {
        const bool missing = read.status == FileText::Status::Missing;
        d->fault = "cannot open the scene file" + (missing ? "" : " (it " + read.error + ")");
        return d;
    }
    try {
        d->doc = json::parse(read.text);
    } catch (const json::exception& e) {
        d->fault = std::string("not valid JSON: ") + e.what();
        return d;
    }
    if (!d->doc.is_object()) {
        d->fault = "the top level must be an object";
    } else if (jsonDeeperThan(d->doc, kMaxContentDepth)) {
        d->fault = "nested more than " + std::to_string(kMaxContentDepth) + " levels deep";
    } else if (d->doc.contains("objects") && d->doc["objects"].is_array()) {
        d->doc["objects"] = expandPieces(d->doc["objects"], piecesDir, fileName, d->expansionErrors, &uses);
    }
    if (!d->fault.empty()) d->doc = nullptr;
    return d;
}

struct Kept {
    std::string text, pieces;
    std::shared_ptr<const SceneDocument> document;
};

// The piece uses of every scene beside a pieces folder, while its files read the same.
struct KeptUses {
    std::string pieces;
    KeptPieceUses uses;
};

}  // namespace

std::shared_ptr<const SceneDocument> sceneDocument(const fs::path& file, const std::string& fileName) {
    static std::mutex lock;
    // Kept for the life of the process and never destroyed: freeing a whole road's
    // documents one node at a time would be a large part of a short run's end.
    static auto& kept = *new std::map<fs::path, Kept>;
    static auto& uses = *new std::map<fs::path, KeptUses>;
    FileText read = readRegularFile(file, {.maxBytes = kMaxSceneFileBytes});
    const fs::path piecesDir = file.parent_path().parent_path() / "pieces";
    std::string pieces = piecesText(piecesDir);
    std::lock_guard hold(lock);
    Kept& k = kept[file];
    if (!k.document || !read.ok() || k.text != read.text || k.pieces != pieces) {
        KeptUses& u = uses[piecesDir];
        if (u.pieces != pieces) u = {pieces, {}};
        k = {read.text, std::move(pieces), make(read, piecesDir, fileName, u.uses)};
    }
    return k.document;
}

}  // namespace eng
