#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Reads, parses and expands the documents of a chain of scenes on a thread of its own, in
// the chain's order, so that each scene's first load finds its document made
// (sceneDocument keeps it) while the game plays the scenes before. What a load then builds
// and reports is the same as without it: the documents are the same whoever makes them.
// Nothing runs where the platform has no worker threads.
class ScenePrefetch {
public:
    ScenePrefetch(const std::filesystem::path& contentDir, std::vector<std::string> scenes);
    // Tells the thread to stop after the document in hand, without waiting for it: a short
    // run would otherwise end only once a scene it never plays had been made.
    ~ScenePrefetch();
    ScenePrefetch(const ScenePrefetch&) = delete;
    ScenePrefetch& operator=(const ScenePrefetch&) = delete;

private:
    // Shared with the thread, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace eng
