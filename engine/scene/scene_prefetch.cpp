#include "engine/scene/scene_prefetch.h"

#include <system_error>
#include <thread>

#include "engine/platform/content_name.h"
#include "engine/platform/workers.h"
#include "engine/scene/scene_document.h"

namespace eng {

ScenePrefetch::ScenePrefetch(const std::filesystem::path& contentDir, std::vector<std::string> scenes) {
    // On one core the thread would only take turns with the game.
    if (workerThreads() < 2) return;
    try {
        std::thread([stop = stop_, dir = contentDir / "scenes", scenes = std::move(scenes)] {
            for (const std::string& name : scenes) {
                if (*stop) return;
                if (contentNameError(name)) continue;
                // The file a load of the scene reads, named as the load names it.
                const std::filesystem::path file = dir / (name + ".json");
                sceneDocument(file, file.filename().string());
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: each scene is made as it first loads.
    }
}

ScenePrefetch::~ScenePrefetch() { *stop_ = true; }

}  // namespace eng
