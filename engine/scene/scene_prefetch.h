#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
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
    // Stops after the document in hand and waits for the thread.
    ~ScenePrefetch();
    ScenePrefetch(const ScenePrefetch&) = delete;
    ScenePrefetch& operator=(const ScenePrefetch&) = delete;

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace eng
