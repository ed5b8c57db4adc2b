#include "engine/backend/sdl/picture_cache.h"

namespace eng::sdl {

SDL_Texture* PictureCache::get(const std::shared_ptr<const Image>& picture) {
    // Pictures nobody holds any more give their textures back (and their addresses may be
    // reused by a new picture).
    std::erase_if(entries_, [](const auto& e) { return e.second.picture.expired(); });
    const Image& image = *picture;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return nullptr;
    auto it = entries_.find(&image);
    if (it != entries_.end()) return it->second.texture.get();
    SdlPtr<SDL_Texture> texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height));
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture.get(), nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_Texture* raw = texture.get();
    entries_[&image] = {picture, std::move(texture)};
    return raw;
}

}  // namespace eng::sdl
